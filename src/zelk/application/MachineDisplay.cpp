// The display facts the registry's machine keys read, taken from the
// application's display at the moment of the call.
#include "zelk/base/MachineKeys.h"

#include "zelk/application/AbstractApp.h"
#include "zelk/graphics/doruvori/DoruvoriDisplay.h"

namespace Zelk {

namespace {

Surface* DisplaySurface()
{
    Display* display = AbstractApp::s_application ? AbstractApp::s_application->GetDisplay() : nullptr;
    return display ? display->m_surface.Get() : nullptr;
}

} // namespace

int32_t MachineDisplayWidth()
{
    Surface* surface = DisplaySurface();
    return surface ? surface->GetWidth() : 0;
}

int32_t MachineDisplayHeight()
{
    Surface* surface = DisplaySurface();
    return surface ? surface->GetHeight() : 0;
}

int32_t MachineDisplayOrientation()
{
    Display* display = AbstractApp::s_application ? AbstractApp::s_application->GetDisplay() : nullptr;
    return display ? display->GetOrientation() : 15;
}

} // namespace Zelk

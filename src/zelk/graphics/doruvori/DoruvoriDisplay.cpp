#include "zelk/graphics/doruvori/DoruvoriDisplay.h"

#include "zelk/application/AbstractApp.h"
#include "zelk/base/WeakRefCounter.h"
#include "zelk/graphics/doruvori/DoruvoriSurface.h"

namespace Zelk {

namespace {

// The one display surface, shared by every display object. The displays own
// it: it goes with the last of them, while the window and its GL context
// still exist, rather than at static destruction after the window system
// has been closed.
WeakPtr<Surface> s_surface;

} // namespace

Display::~Display() {}

Display* DoruvoriDisplay::CreateDisplay()
{
    SmartPtr<Surface> held = s_surface.Lock();
    int mask = ORIENTATION_ALL;
    if (!held) {
        held = DoruvoriSurface::Create();
        if (!held) return nullptr;
        s_surface = held;
    } else {
        // An orientation change: the window follows the device within the
        // orientations the application allowed on the display it replaces.
        Display* current = AbstractApp::s_application ? AbstractApp::s_application->GetDisplay() : nullptr;
        if (current) mask = current->GetOrientation();
        if (!static_cast<DoruvoriSurface*>(held.Get())->SetOrientation(mask)) return nullptr;
    }
    DoruvoriDisplay* display = new DoruvoriDisplay();
    display->m_surface = held;
    display->m_orientationMask = mask;
    return display;
}

bool DoruvoriDisplay::SetOrientation(int mask)
{
    m_orientationMask = mask;
    DoruvoriSurface* surface = static_cast<DoruvoriSurface*>(m_surface.Get());
    return surface && surface->SetOrientation(mask);
}

} // namespace Zelk

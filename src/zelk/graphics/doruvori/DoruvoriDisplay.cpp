#include "zelk/graphics/doruvori/DoruvoriDisplay.h"

#include "platform/WindowSystem.h"
#include "zelk/application/doruvori/DoruvoriApplication.h"
#include "zelk/base/WeakRefCounter.h"
#include "zelk/graphics/doruvori/DoruvoriSurface.h"

namespace Zelk {

namespace {

// The display surface shared by every display; gone when the last display
// holding it was released.
WeakPtr<Surface> s_displaySurface;

} // namespace

Display* DoruvoriDisplay::CreateDisplay()
{
    DoruvoriApplication* app = DoruvoriApplication::s_instance;
    Platform::Window* window = app ? app->GetWindow() : Platform::GetMainWindow();
    SmartPtr<Surface> surface = s_displaySurface.Lock();
    if (surface) {
        if (!static_cast<DoruvoriSurface*>(surface.Get())->Rebuild()) return nullptr;
    } else {
        bool color32 = AbstractApp::s_application &&
                       (AbstractApp::s_application->GetFlags() & AbstractApp::FLAG_COLOR32) != 0;
        surface = DoruvoriSurface::Create(window, color32);
        if (!surface) return nullptr;
        s_displaySurface = surface;
    }
    DoruvoriDisplay* display = new DoruvoriDisplay();
    display->m_surface = surface;
    return display;
}

} // namespace Zelk

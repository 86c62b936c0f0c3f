// The one place that chooses the window-system backend.
#include "platform/Backend.h"
#include "platform/PlatformOptions.h"

#include <cstdlib>
#include <string>

namespace Platform {

std::unique_ptr<Backend> OpenBackend(int choice, std::string& why)
{
    why.clear();
    std::unique_ptr<Backend> backend;
    if (choice == BACKEND_X11 || choice == BACKEND_AUTO) {
        const char* display = std::getenv("DISPLAY");
        // An explicit X11 choice is tried even without DISPLAY; the automatic one then goes
        // straight to headless and leaves why empty.
        if (choice == BACKEND_X11 || (display && *display)) {
            backend = CreateX11Backend();
            if (backend && backend->Open()) return backend;
            // The null test on display comes before the branch that builds a string from it.
            if (!backend)
                why = "this build has no X11 support";
            else if (!display || !*display)
                why = "DISPLAY is not set";
            else
                why = std::string("cannot open X display \"") + display + "\"";
            // The automatic choice instead falls through to headless, with the reason kept in why.
            if (choice == BACKEND_X11) return nullptr;
        }
    }
    backend = CreateHeadlessBackend();
    if (!backend->Open()) return nullptr;
    return backend;
}

} // namespace Platform

#pragma once
// The display surface: the application window's GL context and drawable.
// Drawing onto it draws into the window; End presents the frame.
#include "zelk/graphics/surface/Surface.h"

namespace Platform {
class GlSurface;
class Window;
} // namespace Platform

namespace Zelk {

class DoruvoriSurface : public Surface {
public:
    // Creates and binds the GL context for window, with 32-bit colour when
    // color32, else 16-bit, and sets up the GL state the engine expects.
    // Null when the context or drawable cannot be made.
    static DoruvoriSurface* Create(Platform::Window* window, bool color32);
    ~DoruvoriSurface() override;

    // Starts a frame: binds the context and the viewport.
    bool Begin();
    // Draws what the batcher holds, then presents the frame.
    void End();
    // New drawable for the window's current size and orientation; the
    // context and its GL objects stay. False (and unchanged) on failure.
    bool Rebuild();

private:
    explicit DoruvoriSurface(Platform::GlSurface* gl);
    void TakeSize();

    Platform::GlSurface* m_gl;
};

} // namespace Zelk

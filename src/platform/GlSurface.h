#pragma once
// An OpenGL ES 2.0 context and its drawable for a window: an EGL window
// surface on X11, an off-screen pbuffer of the window's size when headless.
#include <memory>

namespace Platform {

class Window;

class GlSurface {
public:
    // Creates the display connection, configuration, drawable and context and
    // makes them current. color32: 8 bits a channel with alpha, else RGB565.
    // Null on any failure (traced with the failing step).
    static GlSurface* Create(Window* window, bool color32);
    ~GlSurface();

    // Replaces the drawable by one for the window's current size and
    // orientation, keeping the context (and so every GL object). On failure
    // the old drawable stays.
    bool Rebuild();
    // Makes this context current on this drawable.
    bool MakeCurrent();
    // Presents the frame; counts it for the frame limit.
    bool SwapBuffers();
    int GetWidth() const;
    int GetHeight() const;

    struct Impl;

private:
    explicit GlSurface(Impl* impl);
    GlSurface(const GlSurface&) = delete;
    GlSurface& operator=(const GlSurface&) = delete;
    std::unique_ptr<Impl> m_impl;
};

// GL surfaces alive now.
int LiveGlSurfaceCount();

} // namespace Platform

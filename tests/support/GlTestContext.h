#pragma once
// A headless OpenGL ES 2.0 context for tests: EGL on Mesa's surfaceless
// platform with a 32-bit pbuffer as the window framebuffer (dithering off, so
// pixels compare exactly). While it lives, its context is current.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Zelk { class PixelDataGL; }

namespace TestSupport {

class GlTestContext {
public:
    GlTestContext(int width = 64, int height = 64);
    ~GlTestContext();
    GlTestContext(const GlTestContext&) = delete;
    GlTestContext& operator=(const GlTestContext&) = delete;

    // False when no context could be made; Error() tells why.
    bool IsValid() const { return m_valid; }
    const std::string& Error() const { return m_error; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Does what the display surface does around the engine: OpenGL::Init,
    // scissor test on, blend function (source alpha, one minus source alpha),
    // and a pixel data standing for the pbuffer (framebuffer 0) made the
    // batcher's render target with a full-window scissor.
    void InitEngine();
    // OpenGL::Shutdown, if InitEngine ran.
    void ShutdownEngine();
    Zelk::PixelDataGL* Display() const { return m_display; }

    // RGBA of the pixel at (x, y) of the framebuffer currently bound, y
    // counted in GL's bottom-up rows.
    std::array<uint8_t, 4> ReadGL(int x, int y) const;
    // RGBA of the window pixel at (x, y), y counted from the top row.
    std::array<uint8_t, 4> ReadWindow(int x, int yFromTop) const;
    // The whole window, top row first, RGBA.
    std::vector<uint8_t> ReadWindowAll() const;

private:
    bool m_valid;
    std::string m_error;
    int m_width;
    int m_height;
    void* m_eglDisplay; // EGLDisplay
    void* m_surface;   // EGLSurface
    void* m_context;   // EGLContext
    Zelk::PixelDataGL* m_display;
    bool m_engine;
};

} // namespace TestSupport

#include "GlTestContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <algorithm>

#include <dlfcn.h>

#include "zelk/graphics/Rect.h"
#include "zelk/graphics/batcher/Batcher.h"
#include "zelk/graphics/batcher/OpenGL.h"
#include "zelk/graphics/pixeldata/PixelDataGL.h"

namespace TestSupport {

namespace {

EGLDisplay OpenDisplay()
{
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay display = EGL_NO_DISPLAY;
    if (getPlatformDisplay)
        display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    return display;
}

// Mesa's driver probes for libraries a machine may lack (libd3d12.so) while
// a display is initialised. The C library keeps the message of such a failed
// open in a record of the calling thread that only thread-local storage
// points to, which the leak scan of a GL test program skips, so the record
// would read as leaked at exit. A lookup sure to fail gives the record a
// message even where the driver's last open succeeded, the first read marks
// it delivered and the second releases the record. Only the loader's own
// record goes: a leak of ours is still reported.
void ReleaseLoaderMessage()
{
    dlsym(RTLD_DEFAULT, "no-such-symbol");
    dlerror();
    dlerror();
}

} // namespace

GlTestContext::GlTestContext(int width, int height)
    : m_valid(false), m_width(width), m_height(height), m_eglDisplay(EGL_NO_DISPLAY),
      m_surface(EGL_NO_SURFACE), m_context(EGL_NO_CONTEXT), m_display(nullptr), m_engine(false)
{
    EGLDisplay display = OpenDisplay();
    if (display == EGL_NO_DISPLAY) { m_error = "no surfaceless EGL display"; return; }
    const bool initialised = eglInitialize(display, nullptr, nullptr);
    ReleaseLoaderMessage();
    if (!initialised) { m_error = "eglInitialize failed"; return; }
    m_eglDisplay = display;
    const EGLint configAttribs[] = {
        EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
        EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
        EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
        EGL_NONE,
    };
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count < 1) {
        m_error = "no 32-bit pbuffer configuration";
        return;
    }
    if (!eglBindAPI(EGL_OPENGL_ES_API)) { m_error = "eglBindAPI failed"; return; }
    const EGLint surfaceAttribs[] = { EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE };
    EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttribs);
    if (surface == EGL_NO_SURFACE) { m_error = "eglCreatePbufferSurface failed"; return; }
    m_surface = surface;
    const EGLint contextAttribs[] = { EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE };
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT) { m_error = "eglCreateContext failed"; return; }
    m_context = context;
    if (!eglMakeCurrent(display, surface, surface, context)) { m_error = "eglMakeCurrent failed"; return; }
    glDisable(GL_DITHER);
    glViewport(0, 0, width, height);
    m_valid = true;
}

GlTestContext::~GlTestContext()
{
    ShutdownEngine();
    if (m_eglDisplay == EGL_NO_DISPLAY) return;
    eglMakeCurrent(m_eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_context != EGL_NO_CONTEXT) eglDestroyContext(m_eglDisplay, m_context);
    if (m_surface != EGL_NO_SURFACE) eglDestroySurface(m_eglDisplay, m_surface);
    // The display stays initialised: Mesa shares it between contexts, and
    // terminating it would pull it from under any other live test context.
}

void GlTestContext::InitEngine()
{
    if (!m_valid) return;
    Zelk::OpenGL::Init();
    glEnable(GL_SCISSOR_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (!m_display) {
        m_display = Zelk::PixelDataGL::CreateForFramebuffer(m_width, m_height, Zelk::RGBA8888, 0);
        m_display->AddRef();
    }
    Zelk::g_batcher->SetRenderTarget(m_display, 0);
    Zelk::Rect all = { 0, 0, m_width, m_height };
    Zelk::g_batcher->SetScissor(&all);
    m_engine = true;
}

void GlTestContext::ShutdownEngine()
{
    if (m_engine) Zelk::OpenGL::Shutdown();
    m_engine = false;
    if (m_display) m_display->Release();
    m_display = nullptr;
}

std::array<uint8_t, 4> GlTestContext::ReadGL(int x, int y) const
{
    std::array<uint8_t, 4> pixel = { 0, 0, 0, 0 };
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}

std::array<uint8_t, 4> GlTestContext::ReadWindow(int x, int yFromTop) const
{
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    if (bound != 0) glBindFramebuffer(GL_FRAMEBUFFER, 0);
    std::array<uint8_t, 4> pixel = ReadGL(x, m_height - 1 - yFromTop);
    if (bound != 0) glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    return pixel;
}

std::vector<uint8_t> GlTestContext::ReadWindowAll() const
{
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    if (bound != 0) glBindFramebuffer(GL_FRAMEBUFFER, 0);
    std::vector<uint8_t> gl(static_cast<size_t>(m_width) * m_height * 4);
    glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, gl.data());
    if (bound != 0) glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    std::vector<uint8_t> rows(gl.size());
    size_t pitch = static_cast<size_t>(m_width) * 4;
    for (int y = 0; y < m_height; ++y)
        std::copy(gl.begin() + pitch * (m_height - 1 - y), gl.begin() + pitch * (m_height - y),
                  rows.begin() + pitch * y);
    return rows;
}

} // namespace TestSupport

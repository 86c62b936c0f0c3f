// EGL set-up shared by the backends: the backend names the EGL platform and
// its native display and window; without a native window the drawable is a
// pbuffer of the window's size.
#include "platform/GlSurface.h"

#include <cstdio>
#include <cstring>
#include <string>

#include <dlfcn.h>
#include <link.h>

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include "platform/Backend.h"
#include "platform/FrameShots.h"
#include "platform/Platform.h"
#include "platform/WindowSystem.h"

namespace Platform {

namespace {

int s_liveSurfaces = 0;

// One EGL display per platform and native display, shared by every surface
// on it and terminated with the last one: an orientation change creates the
// new surface before the old one goes.
struct SharedDisplay {
    EGLDisplay display = EGL_NO_DISPLAY;
    unsigned int platform = 0;
    void* native = nullptr;
    int users = 0;
};
SharedDisplay s_shared;

bool Fail(const char* step)
{
    char line[96];
    std::snprintf(line, sizeof(line), "gl-surface fail %s 0x%04x", step, static_cast<unsigned>(eglGetError()));
    Trace(line);
    return false;
}

// Mesa unloads its driver when the last display is terminated; memory the
// driver's globals still hold then reads as leaked to the address sanitizer.
// The driver stays mapped until the process ends instead (eglTerminate still
// frees all it owns).
void KeepGlDriverLoaded()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) -> int {
            const char* name = info->dlpi_name;
            if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libgallium")))
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

EGLDisplay AcquireDisplay(const EglBinding& binding)
{
    if (s_shared.users > 0 && s_shared.platform == binding.eglPlatform && s_shared.native == binding.nativeDisplay) {
        ++s_shared.users;
        return s_shared.display;
    }
    if (s_shared.users > 0) return EGL_NO_DISPLAY; // one window system at a time
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    PFNEGLGETPLATFORMDISPLAYEXTPROC getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!extensions || std::string(extensions).find("EGL_EXT_platform_base") == std::string::npos || !getPlatformDisplay) {
        Fail("platform-base");
        return EGL_NO_DISPLAY;
    }
    EGLDisplay display = getPlatformDisplay(binding.eglPlatform, binding.nativeDisplay, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        Fail("display");
        return EGL_NO_DISPLAY;
    }
    KeepGlDriverLoaded();
    s_shared.display = display;
    s_shared.platform = binding.eglPlatform;
    s_shared.native = binding.nativeDisplay;
    s_shared.users = 1;
    return display;
}

void ReleaseDisplay()
{
    if (--s_shared.users > 0) return;
    eglTerminate(s_shared.display);
    eglReleaseThread();
    s_shared = SharedDisplay();
}

} // namespace

struct GlSurface::Impl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLSurface surface = EGL_NO_SURFACE;
    EGLContext context = EGL_NO_CONTEXT;
    EGLConfig config = nullptr;
    EglBinding binding;
    Window* window = nullptr;
    int swaps = 0;
    bool counted = false; // handed out by Create

    EGLSurface CreateDrawable() const
    {
        if (!binding.nativeWindow) {
            const EGLint attribs[] = {EGL_WIDTH, window->GetWidth(), EGL_HEIGHT, window->GetHeight(), EGL_NONE};
            return eglCreatePbufferSurface(display, config, attribs);
        }
        PFNEGLCREATEPLATFORMWINDOWSURFACEEXTPROC createWindowSurface =
            reinterpret_cast<PFNEGLCREATEPLATFORMWINDOWSURFACEEXTPROC>(
                eglGetProcAddress("eglCreatePlatformWindowSurfaceEXT"));
        if (!createWindowSurface) return EGL_NO_SURFACE;
        return createWindowSurface(display, config, binding.nativeWindow, nullptr);
    }

    void Destroy()
    {
        if (display == EGL_NO_DISPLAY) return;
        if (eglGetCurrentContext() == context) eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
        if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
        ReleaseDisplay();
        display = EGL_NO_DISPLAY;
    }
};

GlSurface* GlSurface::Create(Window* window, bool color32)
{
    Backend* backend = GetBackend();
    if (!window || !backend || (GetOptions().failures & FAIL_GL)) {
        Trace("gl-surface fail setup");
        return nullptr;
    }
    EglBinding binding = backend->GetEglBinding();
    std::unique_ptr<Impl> impl(new Impl());
    impl->display = AcquireDisplay(binding);
    if (impl->display == EGL_NO_DISPLAY) return nullptr;

    bool pbuffer = binding.nativeWindow == nullptr;
    const EGLint configAttribs[] = {
        EGL_SURFACE_TYPE, pbuffer ? EGL_PBUFFER_BIT : EGL_WINDOW_BIT,
        EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
        EGL_RED_SIZE, color32 ? 8 : 5,
        EGL_GREEN_SIZE, color32 ? 8 : 6,
        EGL_BLUE_SIZE, color32 ? 8 : 5,
        EGL_ALPHA_SIZE, color32 ? 8 : 0,
        EGL_NONE,
    };
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglBindAPI(EGL_OPENGL_ES_API) || !eglChooseConfig(impl->display, configAttribs, &config, 1, &count) ||
        count < 1) {
        Fail("config");
        impl->Destroy();
        return nullptr;
    }
    impl->config = config;
    impl->binding = binding;
    impl->window = window;
    impl->surface = impl->CreateDrawable();
    if (impl->surface == EGL_NO_SURFACE) {
        Fail("surface");
        impl->Destroy();
        return nullptr;
    }
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    impl->context = eglCreateContext(impl->display, config, EGL_NO_CONTEXT, contextAttribs);
    if (impl->context == EGL_NO_CONTEXT) {
        Fail("context");
        impl->Destroy();
        return nullptr;
    }
    GlSurface* result = new GlSurface(impl.release());
    if (!result->MakeCurrent()) {
        Fail("make-current");
        delete result;
        return nullptr;
    }
    ++s_liveSurfaces;
    result->m_impl->counted = true;
    Trace("gl-surface create " + std::to_string(result->GetWidth()) + "x" + std::to_string(result->GetHeight()) +
          (color32 ? " rgba8888" : " rgb565"));
    return result;
}

GlSurface::GlSurface(Impl* impl) : m_impl(impl) {}

GlSurface::~GlSurface()
{
    if (m_impl->counted) {
        --s_liveSurfaces;
        Trace("gl-surface destroy");
    }
    m_impl->Destroy();
}

bool GlSurface::Rebuild()
{
    EGLSurface fresh = m_impl->CreateDrawable();
    if (fresh == EGL_NO_SURFACE) return Fail("rebuild");
    if (eglGetCurrentContext() == m_impl->context)
        eglMakeCurrent(m_impl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroySurface(m_impl->display, m_impl->surface);
    m_impl->surface = fresh;
    if (!MakeCurrent()) return Fail("make-current");
    Trace("gl-surface rebuild " + std::to_string(GetWidth()) + "x" + std::to_string(GetHeight()));
    return true;
}

bool GlSurface::MakeCurrent()
{
    return eglMakeCurrent(m_impl->display, m_impl->surface, m_impl->surface, m_impl->context) == EGL_TRUE;
}

bool GlSurface::SwapBuffers()
{
    if (Tracing()) {
        // The colour at the window's centre shows what the frame drew.
        unsigned char pixel[4] = {0, 0, 0, 0};
        glReadPixels(GetWidth() / 2, GetHeight() / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        char line[64];
        std::snprintf(line, sizeof(line), "swap %d %02x%02x%02x%02x", ++m_impl->swaps, pixel[0], pixel[1], pixel[2],
                      pixel[3]);
        Trace(line);
    }
    if (!GetOptions().shots.empty()) FrameShots::OnFrame(GetWidth(), GetHeight());
    // Without a window system there is nothing to swap to: the frame is
    // dropped, and the backend posts the exit.
    if (Backend* backend = GetBackend())
        if (!backend->IsConnected()) return true;
    if (!eglSwapBuffers(m_impl->display, m_impl->surface)) return Fail("swap");
    // A pbuffer's swap never waits for the frame to be drawn, so without a
    // window GL work would queue without bound; each frame waits for its own.
    if (!m_impl->binding.nativeWindow) glFinish();
    FramePresented();
    return true;
}

int GlSurface::GetWidth() const
{
    EGLint width = 0;
    eglQuerySurface(m_impl->display, m_impl->surface, EGL_WIDTH, &width);
    return width;
}

int GlSurface::GetHeight() const
{
    EGLint height = 0;
    eglQuerySurface(m_impl->display, m_impl->surface, EGL_HEIGHT, &height);
    return height;
}

int LiveGlSurfaceCount() { return s_liveSurfaces; }

} // namespace Platform

// EGL set-up shared by the backends: the backend names the EGL platform and
// its native display and window; without a native window the drawable is a
// pbuffer of the window's size.
#include "platform/GlSurface.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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

// A configuration's colour channels in bits.
struct ConfigLayout {
    int red, green, blue, alpha;
    bool operator==(const ConfigLayout& other) const
    {
        return red == other.red && green == other.green && blue == other.blue && alpha == other.alpha;
    }
};
const ConfigLayout RGB565 = {5, 6, 5, 0};
const ConfigLayout RGB888 = {8, 8, 8, 0};
const ConfigLayout RGBA8888 = {8, 8, 8, 8};

// The layouts taken for each request, best first. EGL sorts deeper colour
// first, so its own first choice for a 5-6-5 request is a 10-bit one that
// costs the renderer more per pixel; an exact layout is looked for instead.
// When no listed layout is offered (an X server without 16-bit visuals has
// no 5-6-5 window configuration), the nearest wider one follows, and only
// after all of them whatever EGL lists first.
const ConfigLayout FALLBACK_565[] = {RGB565, RGB888, RGBA8888};
const ConfigLayout FALLBACK_8888[] = {RGBA8888, RGB888};

EGLint ConfigAttrib(EGLDisplay display, EGLConfig config, EGLint attribute)
{
    EGLint value = 0;
    eglGetConfigAttrib(display, config, attribute, &value);
    return value;
}

ConfigLayout LayoutOf(EGLDisplay display, EGLConfig config)
{
    return ConfigLayout{ConfigAttrib(display, config, EGL_RED_SIZE), ConfigAttrib(display, config, EGL_GREEN_SIZE),
                        ConfigAttrib(display, config, EGL_BLUE_SIZE), ConfigAttrib(display, config, EGL_ALPHA_SIZE)};
}

// "rgb565", "rgba8888", "rgb10-10-10".
std::string LayoutName(const ConfigLayout& layout)
{
    std::vector<int> bits = {layout.red, layout.green, layout.blue};
    if (layout.alpha > 0) bits.push_back(layout.alpha);
    bool wide = false;
    for (int b : bits) wide = wide || b > 9;
    std::string name = layout.alpha > 0 ? "rgba" : "rgb";
    for (std::size_t i = 0; i < bits.size(); ++i) {
        if (wide && i > 0) name += "-";
        name += std::to_string(bits[i]);
    }
    return name;
}

// Every configuration that can draw OpenGL ES 2.0 into the drawable kind,
// in the order they are to be tried for the asked layout: by the fallback
// list, and within one layout those without a caveat, depth, stencil or
// multisampling first.
std::vector<EGLConfig> ChooseConfigs(EGLDisplay display, bool pbuffer, const ConfigLayout& asked)
{
    const EGLint attribs[] = {
        EGL_SURFACE_TYPE, pbuffer ? EGL_PBUFFER_BIT : EGL_WINDOW_BIT,
        EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
        EGL_NONE,
    };
    EGLint count = 0;
    if (!eglChooseConfig(display, attribs, nullptr, 0, &count) || count < 1) return {};
    std::vector<EGLConfig> configs(static_cast<std::size_t>(count));
    if (!eglChooseConfig(display, attribs, configs.data(), count, &count)) return {};
    configs.resize(static_cast<std::size_t>(count));

    const ConfigLayout* order = asked == RGB565 ? FALLBACK_565 : FALLBACK_8888;
    const int orderSize = asked == RGB565 ? 3 : 2;
    struct Ranked {
        EGLConfig config;
        int layoutRank, caveat, extras;
    };
    std::vector<Ranked> ranked;
    for (EGLConfig config : configs) {
        const ConfigLayout layout = LayoutOf(display, config);
        int rank = orderSize;
        for (int i = 0; i < orderSize; ++i)
            if (layout == order[i]) rank = i;
        const int caveat = ConfigAttrib(display, config, EGL_CONFIG_CAVEAT) == EGL_NONE ? 0 : 1;
        const int extras = ConfigAttrib(display, config, EGL_DEPTH_SIZE) +
                           ConfigAttrib(display, config, EGL_STENCIL_SIZE) +
                           ConfigAttrib(display, config, EGL_SAMPLES);
        // Unlisted layouts keep EGL's own order among themselves.
        ranked.push_back(Ranked{config, rank, rank < orderSize ? caveat : 0, rank < orderSize ? extras : 0});
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        if (a.layoutRank != b.layoutRank) return a.layoutRank < b.layoutRank;
        if (a.caveat != b.caveat) return a.caveat < b.caveat;
        return a.extras < b.extras;
    });
    std::vector<EGLConfig> result;
    for (const Ranked& r : ranked) result.push_back(r.config);
    return result;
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

    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        Fail("config");
        impl->Destroy();
        return nullptr;
    }
    impl->binding = binding;
    impl->window = window;
    const ConfigLayout asked = color32 ? RGBA8888 : RGB565;
    std::vector<EGLConfig> candidates = ChooseConfigs(impl->display, binding.nativeWindow == nullptr, asked);
    if (candidates.empty()) {
        Fail("config");
        impl->Destroy();
        return nullptr;
    }
    // A window system may refuse a drawable for a layout its windows cannot
    // show: the next candidate is tried then.
    for (EGLConfig config : candidates) {
        impl->config = config;
        impl->surface = impl->CreateDrawable();
        if (impl->surface != EGL_NO_SURFACE) break;
    }
    if (impl->surface == EGL_NO_SURFACE) {
        Fail("surface");
        impl->Destroy();
        return nullptr;
    }
    const EGLConfig config = impl->config;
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
    const ConfigLayout chosen = LayoutOf(result->m_impl->display, config);
    std::string line = "gl-surface create " + std::to_string(result->GetWidth()) + "x" +
                       std::to_string(result->GetHeight()) + " " + LayoutName(chosen);
    if (!(chosen == asked)) line += " (asked " + LayoutName(asked) + ")";
    Trace(line);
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

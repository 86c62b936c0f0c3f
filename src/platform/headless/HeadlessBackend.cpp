// The headless backend: no window and no input of its own (input comes from
// the script); GL draws into a pbuffer on Mesa's surfaceless EGL platform.
#include "platform/Backend.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace Platform {

namespace {

class HeadlessBackend : public Backend {
public:
    const char* GetName() const override { return "headless"; }
    bool Open() override { return true; }
    bool CreateNativeWindow(int width, int height) override
    {
        m_width = width;
        m_height = height;
        return true;
    }
    void DestroyNativeWindow() override {}
    void GetWindowSize(int& width, int& height) const override
    {
        width = m_width;
        height = m_height;
    }
    void Pump(std::vector<Event>&) override {}
    EglBinding GetEglBinding() const override
    {
        EglBinding binding;
        binding.eglPlatform = EGL_PLATFORM_SURFACELESS_MESA;
        binding.nativeDisplay = EGL_DEFAULT_DISPLAY;
        binding.nativeWindow = nullptr;
        return binding;
    }
    // Nothing to open URLs with; the event service has recorded it.
    bool LaunchUrl(const std::string&) override { return true; }

private:
    int m_width = DEFAULT_WINDOW_WIDTH;
    int m_height = DEFAULT_WINDOW_HEIGHT;
};

} // namespace

std::unique_ptr<Backend> CreateHeadlessBackend() { return std::unique_ptr<Backend>(new HeadlessBackend()); }

} // namespace Platform

#pragma once
// What a window-system backend provides. Backends live in sub-folders
// (headless, x11); one factory chooses among them when the first context is
// created. The interface carries no window-system types.
#include <memory>
#include <string>
#include <vector>

#include "platform/PlatformEvent.h"

namespace Platform {

// How EGL reaches the backend's drawable. eglPlatform is an EGL platform
// enumerant; a null nativeWindow means an off-screen pbuffer.
struct EglBinding {
    unsigned int eglPlatform = 0;
    void* nativeDisplay = nullptr;
    void* nativeWindow = nullptr;
};

class Backend {
public:
    virtual ~Backend() {}
    virtual const char* GetName() const = 0;
    // Connects to the window system; false when it is not available.
    virtual bool Open() = 0;
    // Makes the application's native window; false on failure.
    virtual bool CreateNativeWindow(int width, int height) = 0;
    virtual void DestroyNativeWindow() = 0;
    // Size of the native window now (it may have been resized).
    virtual void GetWindowSize(int& width, int& height) const = 0;
    // Appends the input that arrived since the last call, without waiting.
    virtual void Pump(std::vector<Event>& events) = 0;
    virtual EglBinding GetEglBinding() const = 0;
    // False once the window or the window system has gone away (destroyed
    // from outside, the server closed the connection): nothing can be drawn
    // any more, and Pump posts the exit. Checked before each swap, which could otherwise wait on a
    // dead connection for ever.
    virtual bool IsConnected() { return true; }
    // Hands a URL to the desktop; false when that is not possible.
    virtual bool LaunchUrl(const std::string& url) { (void)url; return true; }
};

std::unique_ptr<Backend> CreateHeadlessBackend();
// Null when built without X11 support.
std::unique_ptr<Backend> CreateX11Backend();

// Chooses and opens a backend for choice (see PlatformOptions.h); null when
// the chosen one cannot be opened. why says why a window could not be had:
// the reason for null, or for falling back to headless from the automatic
// choice with DISPLAY set; empty otherwise.
std::unique_ptr<Backend> OpenBackend(int choice, std::string& why);

// The backend of the current platform state, or null before CreateContext.
Backend* GetBackend();

// Default size of the application window: the tablet's landscape screen.
static const int DEFAULT_WINDOW_WIDTH = 1024;
static const int DEFAULT_WINDOW_HEIGHT = 600;

} // namespace Platform

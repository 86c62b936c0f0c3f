#pragma once
// The window system: a context, its windows, window groups and window
// properties. The window is drawn into through a GlSurface (GlSurface.h).
// Properties are plain integers by number so tests can observe what the
// application set.
#include <map>
#include <string>

namespace Platform {

enum WindowProperty {
    WINDOW_PROPERTY_VISIBLE = 51,
    WINDOW_PROPERTY_ZORDER = 54,
    WINDOW_PROPERTY_IDLE_MODE = 80, // 1 keeps the device awake
};

class Context;

class Window {
public:
    Context* GetContext() const { return m_context; }
    const std::string& GetGroup() const { return m_group; }
    bool IsChild() const { return m_child; }
    // Size of the window's buffers: the size last set with
    // SetWindowBufferSize, else the native window's for the current orientation.
    int GetWidth() const;
    int GetHeight() const;
    // The property's value, or fallback when it was never set.
    int GetProperty(int property, int fallback) const;

private:
    friend struct WindowSystemAccess;
    Context* m_context = nullptr;
    std::string m_group;
    std::map<int, int> m_properties;
    bool m_child = false;    // a renderer's video window inside a group
    bool m_native = false;   // the backend made a native window for it
    int m_bufferWidth = 0;   // set by SetWindowBufferSize; 0 while unset
    int m_bufferHeight = 0;
};

// Null on failure.
Context* CreateContext();
bool RequestScreenEvents(Context* context);
// Creates the application window (the backend's native window). Null on failure.
Window* CreateWindow(Context* context);
// Makes the window the owner of the named group; false on failure.
bool CreateWindowGroup(Window* window, const char* name);
bool SetWindowProperty(Window* window, int property, int value);
// Sets the source and buffer size of the window (the display turns its
// buffers with the orientation); the window's GL drawable takes this size
// when it is made or rebuilt. False for an unknown window or a size below 1.
bool SetWindowBufferSize(Window* window, int width, int height);
bool FlushContext(Context* context);
bool DestroyWindow(Window* window);
bool DestroyContext(Context* context);

// The window owning the named group, or null.
Window* FindWindowGroup(const std::string& name);
// A child window in the named group (the movie renderer's video output);
// posts the window-created screen event when the context asked for screen
// events. Null when no window owns the group.
Window* CreateChildWindow(const std::string& group);
void DestroyChildWindow(Window* window);

// The orientation angle last reported by an orientation change (0 at start).
int GetOrientationAngle();
void SetOrientationAngle(int angle);

// The application window created last, or null.
Window* GetMainWindow();
int LiveWindowCount();

} // namespace Platform

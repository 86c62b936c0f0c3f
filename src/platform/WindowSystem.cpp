/*
 * Keeps contexts and windows in lists in the shared State, which own them, and hands out raw
 * pointers. The public calls that take a pointer look it up in those lists before following it,
 * and refuse or ignore one they do not find. The first context opens the backend and the last to
 * go closes it, so a context must come before a window. Child windows are made through the window
 * that owns their group and share its context.
 */
#include "platform/WindowSystem.h"

#include <algorithm>

#include "platform/Platform.h"
#include "platform/PlatformState.h"

namespace Platform {

namespace {

bool Fails(unsigned failure) { return (GetState().options.failures & failure) != 0; }

// Compares addresses without following the pointer, so null or a pointer to a context already gone
// can be asked about.
bool OwnsContext(const Context* context)
{
    for (const std::unique_ptr<Context>& c : GetState().contexts)
        if (c.get() == context) return true;
    return false;
}

bool OwnsWindow(const Window* window)
{
    for (const std::unique_ptr<Window>& w : GetState().windows)
        if (w.get() == window) return true;
    return false;
}

// The window must still be in the list, as its native flag is read here. The native window goes
// first; clearing mainWindow lets CreateWindow make another; the erase then frees the object.
void RemoveWindow(Window* window)
{
    State& state = GetState();
    if (WindowSystemAccess::IsNative(window) && state.backend) state.backend->DestroyNativeWindow();
    if (state.mainWindow == window) state.mainWindow = nullptr;
    state.windows.erase(std::remove_if(state.windows.begin(), state.windows.end(),
                                       [window](const std::unique_ptr<Window>& w) { return w.get() == window; }),
                        state.windows.end());
}

} // namespace

Window* WindowSystemAccess::NewWindow(Context* context, bool child)
{
    std::unique_ptr<Window> window(new Window());
    window->m_context = context;
    window->m_child = child;
    GetState().windows.push_back(std::move(window));
    return GetState().windows.back().get();
}

int Window::GetWidth() const
{
    if (m_bufferWidth > 0) return m_bufferWidth;
    int width = DEFAULT_WINDOW_WIDTH, height = DEFAULT_WINDOW_HEIGHT;
    if (GetState().backend) GetState().backend->GetWindowSize(width, height);
    // A quarter turn swaps the sides: at 90 a native 800x480 window is 480 wide, at 180 it is 800
    // again. A set buffer size was returned above without any turn.
    return GetState().orientation % 180 != 0 ? height : width;
}

int Window::GetHeight() const
{
    if (m_bufferHeight > 0) return m_bufferHeight;
    int width = DEFAULT_WINDOW_WIDTH, height = DEFAULT_WINDOW_HEIGHT;
    if (GetState().backend) GetState().backend->GetWindowSize(width, height);
    return GetState().orientation % 180 != 0 ? width : height;
}

int Window::GetProperty(int property, int fallback) const
{
    std::map<int, int>::const_iterator it = m_properties.find(property);
    return it == m_properties.end() ? fallback : it->second;
}

Context* CreateContext()
{
    State& state = GetState();
    if (Fails(FAIL_CONTEXT)) {
        Trace("context fail");
        return nullptr;
    }
    // All contexts share one backend. A failed open leaves it null, so the next call tries again.
    if (!state.backend) {
        std::string why;
        state.backend = OpenBackend(state.options.backend, why);
        if (!state.backend) {
            Notice("--x11: " + why);
            Trace("context fail no-backend");
            return nullptr;
        }
        // Never a silent run without the window the user expected.
        if (!why.empty()) {
            // A reason given along with an open backend means a fallback was taken; a limit of 0
            // or less is worded as none.
            int limit = FrameLimit();
            Notice(why + "; running headless " +
                   (limit > 0 ? "for " + std::to_string(limit) + " frames" : std::string("without a frame limit")) +
                   " (--headless chooses this, --x11 insists on a window, --frames N sets the limit)");
        }
    }
    state.contexts.push_back(std::unique_ptr<Context>(new Context()));
    Trace(std::string("context ") + state.backend->GetName());
    return state.contexts.back().get();
}

bool RequestScreenEvents(Context* context)
{
    if (!OwnsContext(context)) return false;
    context->screenEvents = true;
    return true;
}

Window* CreateWindow(Context* context)
{
    State& state = GetState();
    // The order counts: a listed context means CreateContext has opened a backend, so
    // state.backend may be followed, and the native window is tried last so that a refusal by an
    // earlier test leaves none behind.
    if (!OwnsContext(context) || Fails(FAIL_WINDOW) || state.mainWindow ||
        !state.backend->CreateNativeWindow(DEFAULT_WINDOW_WIDTH, DEFAULT_WINDOW_HEIGHT)) {
        Trace("window fail");
        return nullptr;
    }
    Window* window = WindowSystemAccess::NewWindow(context, false);
    WindowSystemAccess::SetNative(window, true);
    state.mainWindow = window;
    Trace("window " + std::to_string(window->GetWidth()) + "x" + std::to_string(window->GetHeight()));
    return window;
}

bool SetWindowBufferSize(Window* window, int width, int height)
{
    // Sizes below 1 are refused because 0 stands for unset in GetWidth and GetHeight.
    if (!OwnsWindow(window) || width < 1 || height < 1) return false;
    WindowSystemAccess::SetBufferSize(window, width, height);
    Trace("window-buffer-size " + std::to_string(width) + "x" + std::to_string(height));
    return true;
}

bool CreateWindowGroup(Window* window, const char* name)
{
    // A window is named once, and a name another main window owns is refused, so FindWindowGroup
    // has one answer.
    if (!OwnsWindow(window) || Fails(FAIL_GROUP) || !name || !*name || !window->GetGroup().empty() ||
        FindWindowGroup(name)) {
        Trace("window-group fail");
        return false;
    }
    WindowSystemAccess::SetGroup(window, name);
    Trace(std::string("window-group ") + name);
    return true;
}

bool SetWindowProperty(Window* window, int property, int value)
{
    if (!OwnsWindow(window)) return false;
    WindowSystemAccess::SetProperty(window, property, value);
    Trace("window-property " + std::to_string(property) + " " + std::to_string(value) +
          (window->IsChild() ? " child" : " main"));
    return true;
}

bool FlushContext(Context* context)
{
    if (!OwnsContext(context)) return false;
    Trace("flush-context");
    return true;
}

bool DestroyWindow(Window* window)
{
    if (!OwnsWindow(window)) return false;
    RemoveWindow(window);
    Trace("destroy-window");
    return true;
}

bool DestroyContext(Context* context)
{
    State& state = GetState();
    if (!OwnsContext(context)) return false;
    // Gathered first, because RemoveWindow erases from the list this loop walks.
    std::vector<Window*> owned;
    for (const std::unique_ptr<Window>& w : state.windows)
        if (w->GetContext() == context) owned.push_back(w.get());
    // Windows go before their context, which they point to, and before the backend, which still
    // has to destroy the native one. Children go too, as they carry their owner's context.
    for (Window* w : owned) RemoveWindow(w);
    state.contexts.erase(std::remove_if(state.contexts.begin(), state.contexts.end(),
                                        [context](const std::unique_ptr<Context>& c) { return c.get() == context; }),
                         state.contexts.end());
    if (state.contexts.empty()) state.backend.reset();
    Trace("destroy-context");
    return true;
}

Window* FindWindowGroup(const std::string& name)
{
    for (const std::unique_ptr<Window>& w : GetState().windows)
        if (!w->IsChild() && w->GetGroup() == name) return w.get();
    return nullptr;
}

Window* CreateChildWindow(const std::string& group)
{
    Window* owner = FindWindowGroup(group);
    if (!owner) return nullptr;
    Window* child = WindowSystemAccess::NewWindow(owner->GetContext(), true);
    WindowSystemAccess::SetGroup(child, group);
    Trace("child-window " + group);
    // The event carries the bare pointer, which its receiver must not follow once the child is
    // destroyed.
    if (owner->GetContext()->screenEvents) {
        Event created;
        created.domain = DOMAIN_SCREEN;
        created.code = SCREEN_WINDOW_CREATED;
        created.window = child;
        PostEvent(created);
    }
    return child;
}

void DestroyChildWindow(Window* window)
{
    // A main window is left alone, unlike in DestroyWindow; ownership is tested first because
    // IsChild follows the pointer.
    if (OwnsWindow(window) && window->IsChild()) RemoveWindow(window);
}

int GetOrientationAngle() { return GetState().orientation; }

void SetOrientationAngle(int angle)
{
    GetState().orientation = angle;
    Trace("orientation " + std::to_string(angle));
}

Window* GetMainWindow() { return GetState().mainWindow; }

// Children count too, so the result can exceed 1 with a single main window.
int LiveWindowCount() { return static_cast<int>(GetState().windows.size()); }

} // namespace Platform

// The X11 backend: one top-level window; the left mouse button acts as touch
// id 0 and keys as further fingers on the pad (KeyFingers.h), closing the
// window is the navigator's exit, unmapping and mapping it are window-state
// changes. A window destroyed from outside, or a lost
// connection to the server, is the navigator's exit too, posted once: the
// program then ends in order instead of drawing into nothing.
#include "platform/Backend.h"
#include "platform/KeyFingers.h"

#include <cerrno>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

extern char** environ;

namespace Platform {

namespace {

// The window of the open backend once it is gone (destroyed from outside):
// errors about it are expected while the drawing side catches up, and are
// not fatal. Error handlers are process-wide, so this is too.
::Window s_goneWindow = 0;
XErrorHandler s_previousErrorHandler = nullptr;
// Set when the connection to the server broke; the backend that owns it
// then posts an exit and touches the display no more.
bool s_connectionLost = false;

int OnXError(Display* display, XErrorEvent* error)
{
    if (s_goneWindow && (error->resourceid == s_goneWindow || error->error_code == BadWindow ||
                         error->error_code == BadDrawable))
        return 0;
    return s_previousErrorHandler ? s_previousErrorHandler(display, error) : 0;
}

// Called instead of exit() when the connection breaks; returning lets the
// program end in order.
void OnXConnectionLost(Display*, void*) { s_connectionLost = true; }
// The default handler would print and exit() at once; this one only notes
// the loss and returns, so the exit handler above runs and Xlib returns.
int OnXIOError(Display*)
{
    s_connectionLost = true;
    return 0;
}
XIOErrorHandler s_previousIOErrorHandler = nullptr;

class X11Backend : public Backend {
public:
    ~X11Backend() override
    {
        DestroyNativeWindow();
        // A broken connection is left alone: closing it would only raise
        // the same error again.
        if (m_display && !s_connectionLost) XCloseDisplay(m_display);
        XSetErrorHandler(s_previousErrorHandler);
        XSetIOErrorHandler(s_previousIOErrorHandler);
        s_previousErrorHandler = nullptr;
        s_previousIOErrorHandler = nullptr;
        s_goneWindow = 0;
        ReapChildren(true); // openers still running are left to finish on their own
    }

    const char* GetName() const override { return "x11"; }

    bool Open() override
    {
        m_display = XOpenDisplay(nullptr);
        if (!m_display) return false;
        s_connectionLost = false;
        XSetIOErrorExitHandler(m_display, OnXConnectionLost, nullptr);
        s_previousIOErrorHandler = XSetIOErrorHandler(OnXIOError);
        s_previousErrorHandler = XSetErrorHandler(OnXError);
        return true;
    }

    bool CreateNativeWindow(int width, int height) override
    {
        if (!m_display || m_window) return false;
        int screen = DefaultScreen(m_display);
        m_window = XCreateSimpleWindow(m_display, RootWindow(m_display, screen), 0, 0,
                                       static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                                       BlackPixel(m_display, screen), BlackPixel(m_display, screen));
        if (!m_window) return false;
        m_width = width;
        m_height = height;
        m_fingers.SetWindowSize(width, height);
        XStoreName(m_display, m_window, "Tarnwick");
        // A fixed-size window, as the tablet's screen is.
        XSizeHints* hints = XAllocSizeHints();
        if (hints) {
            hints->flags = PMinSize | PMaxSize;
            hints->min_width = hints->max_width = width;
            hints->min_height = hints->max_height = height;
            XSetWMNormalHints(m_display, m_window, hints);
            XFree(hints);
        }
        m_deleteAtom = XInternAtom(m_display, "WM_DELETE_WINDOW", False);
        XSetWMProtocols(m_display, m_window, &m_deleteAtom, 1);
        XSelectInput(m_display, m_window,
                     ButtonPressMask | ButtonReleaseMask | Button1MotionMask | StructureNotifyMask | KeyPressMask |
                         KeyReleaseMask | FocusChangeMask);
        // A held key then repeats presses without releases between them, so
        // one press of Escape is one back key however long it is held.
        Bool detectable = False;
        XkbSetDetectableAutoRepeat(m_display, True, &detectable);
        XMapWindow(m_display, m_window);
        XSync(m_display, False);
        return true;
    }

    void DestroyNativeWindow() override
    {
        if (m_display && m_window && !s_connectionLost) {
            XDestroyWindow(m_display, m_window);
            XSync(m_display, False);
        }
        m_window = 0;
    }

    void GetWindowSize(int& width, int& height) const override
    {
        width = m_width;
        height = m_height;
    }

    void Pump(std::vector<Event>& events) override
    {
        ReapChildren(true);
        if (!m_display || m_ended) return;
        while (!s_connectionLost && XPending(m_display) > 0) {
            XEvent xe;
            XNextEvent(m_display, &xe);
            Translate(xe, events);
        }
        if (s_connectionLost) PostEnd(events);
    }

    bool IsConnected() override
    {
        // Reads what the server sent without waiting; a closed connection
        // shows here as the I/O error, which sets the flag.
        if (m_display && !s_connectionLost && !m_ended) XEventsQueued(m_display, QueuedAfterReading);
        return m_display && !s_connectionLost && !m_ended;
    }

    EglBinding GetEglBinding() const override
    {
        EglBinding binding;
        binding.eglPlatform = EGL_PLATFORM_X11_KHR;
        binding.nativeDisplay = m_display;
        // The X11 EGL platform takes a pointer to the window id.
        binding.nativeWindow = m_window ? const_cast<::Window*>(&m_window) : nullptr;
        return binding;
    }

    // Starts xdg-open with the URL as its own argument: no shell sees it.
    bool LaunchUrl(const std::string& url) override
    {
        std::string program = "xdg-open";
        char* argv[] = {&program[0], const_cast<char*>(url.c_str()), nullptr};
        pid_t pid = 0;
        if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
        m_children.push_back(pid);
        return true;
    }

private:
    void Translate(const XEvent& xe, std::vector<Event>& events)
    {
        Event event;
        switch (xe.type) {
        case ButtonPress:
        case ButtonRelease:
            if (xe.xbutton.button != Button1) return;
            event.domain = DOMAIN_SCREEN;
            event.code = xe.type == ButtonPress ? SCREEN_TOUCH : SCREEN_RELEASE;
            event.x = xe.xbutton.x;
            event.y = xe.xbutton.y;
            break;
        case MotionNotify:
            event.domain = DOMAIN_SCREEN;
            event.code = SCREEN_MOVE;
            event.x = xe.xmotion.x;
            event.y = xe.xmotion.y;
            break;
        case KeyPress:
        case KeyRelease: {
            XKeyEvent key = xe.xkey;
            const KeySym symbol = XLookupKeysym(&key, 0);
            const int finger = FingerKey(symbol);
            if (finger >= 0) {
                m_fingers.OnKey(static_cast<KeyFingers::Key>(finger), xe.type == KeyPress, events);
                return;
            }
            // Escape is the desktop's back key: once per press, not per repeat.
            if (symbol != XK_Escape) return;
            const bool wasDown = m_escapeDown;
            m_escapeDown = xe.type == KeyPress;
            if (!m_escapeDown || wasDown) return;
            event.domain = DOMAIN_SCREEN;
            event.code = SCREEN_KEY;
            event.value = KEYBOARD_BACK;
            break;
        }
        case FocusOut:
            // Keys let go elsewhere send no release here.
            m_fingers.ReleaseAll(events);
            return;
        case ConfigureNotify:
            m_width = xe.xconfigure.width;
            m_height = xe.xconfigure.height;
            m_fingers.SetWindowSize(m_width, m_height);
            return;
        case MapNotify:
        case UnmapNotify:
            event.domain = DOMAIN_NAVIGATOR;
            event.code = NAVIGATOR_WINDOW_STATE;
            event.value = xe.type == MapNotify ? WINDOW_FULLSCREEN : WINDOW_INVISIBLE;
            break;
        case DestroyNotify:
            // Destroyed by someone else (our own destroy clears m_window
            // first): nothing is left to draw into or to read input from.
            if (!m_window || xe.xdestroywindow.window != m_window) return;
            s_goneWindow = m_window;
            m_window = 0;
            PostEnd(events);
            return;
        case ClientMessage:
            if (static_cast<Atom>(xe.xclient.data.l[0]) != m_deleteAtom) return;
            event.domain = DOMAIN_NAVIGATOR;
            event.code = NAVIGATOR_EXIT;
            break;
        default:
            return;
        }
        events.push_back(event);
    }

    // The finger a key holds (a KeyFingers key), or -1 for other keys.
    static int FingerKey(KeySym symbol)
    {
        switch (symbol) {
        case XK_Up: case XK_w: return KeyFingers::KEY_UP;
        case XK_Down: case XK_s: return KeyFingers::KEY_DOWN;
        case XK_Left: case XK_a: return KeyFingers::KEY_LEFT;
        case XK_Right: case XK_d: return KeyFingers::KEY_RIGHT;
        case XK_space: return KeyFingers::KEY_ATTACK;
        default: return -1;
        }
    }

    // The navigator's exit, once.
    void PostEnd(std::vector<Event>& events)
    {
        if (m_ended) return;
        m_ended = true;
        Event event;
        event.domain = DOMAIN_NAVIGATOR;
        event.code = NAVIGATOR_EXIT;
        events.push_back(event);
    }

    void ReapChildren(bool noWait)
    {
        for (size_t i = 0; i < m_children.size();) {
            pid_t done = waitpid(m_children[i], nullptr, noWait ? WNOHANG : 0);
            if (done == 0) {
                ++i;
                continue;
            }
            m_children.erase(m_children.begin() + static_cast<long>(i));
        }
    }

    Display* m_display = nullptr;
    ::Window m_window = 0;
    Atom m_deleteAtom = 0;
    bool m_escapeDown = false;
    KeyFingers m_fingers;
    bool m_ended = false; // the window or the connection is gone
    int m_width = DEFAULT_WINDOW_WIDTH;
    int m_height = DEFAULT_WINDOW_HEIGHT;
    std::vector<pid_t> m_children;
};

} // namespace

std::unique_ptr<Backend> CreateX11Backend() { return std::unique_ptr<Backend>(new X11Backend()); }

} // namespace Platform

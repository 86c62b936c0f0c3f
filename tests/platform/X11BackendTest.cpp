// The X11 backend's input under Xvfb: the left button is touch 0, keys are
// further fingers on the pad, closing the window is the navigator's exit,
// unmapping and mapping are window states.
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

#include "XvfbServer.h"
#include "platform/KeyFingers.h"
#include "platform/Platform.h"
#include "platform/WindowSystem.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

// Another client of the server, standing in for the user and the window manager.
class XUser {
public:
    // XOpenDisplay returns null when it cannot connect. The other methods hand m_display to Xlib
    // unchecked, so a test has to assert Ok() before calling them.
    explicit XUser(const std::string& display) : m_display(XOpenDisplay(display.c_str())) {}
    ~XUser()
    {
        if (m_display) XCloseDisplay(m_display);
    }
    bool Ok() const { return m_display != nullptr; }

    // The one top-level window on the server.
    ::Window FindWindow()
    {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        ::Window found = 0;
        // XQueryTree lists the children in stacking order, bottom first, so the last entry is the
        // topmost window. With no children, or when the query fails, found stays 0, which the
        // tests assert against. The list belongs to the caller and goes back through XFree.
        if (XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count) && count > 0)
            found = children[count - 1];
        if (children) XFree(children);
        return found;
    }

    // Sends a made-up button event; the real pointer does not move, and x and y are simply what
    // the receiver reads. XSendEvent delivers to clients that selected the given mask on the
    // window, so the mask has to match the type: a release sent under ButtonPressMask could miss
    // its receiver.
    void Button(::Window window, int type, unsigned int button, int x, int y)
    {
        XEvent event = {};
        event.xbutton.type = type;
        event.xbutton.window = window;
        event.xbutton.button = button;
        event.xbutton.x = x;
        event.xbutton.y = y;
        XSendEvent(m_display, window, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
        // Xlib buffers requests on the client side. Without the flush the event could still sit in
        // this process while Collect waits for it.
        XFlush(m_display);
    }

    // Button1Mask in state marks the left button as held, which makes this a drag. The event
    // reaches a client that selected Button1MotionMask on the window.
    void Motion(::Window window, int x, int y)
    {
        XEvent event = {};
        event.xmotion.type = MotionNotify;
        event.xmotion.window = window;
        event.xmotion.x = x;
        event.xmotion.y = y;
        event.xmotion.state = Button1Mask;
        XSendEvent(m_display, window, False, Button1MotionMask, &event);
        XFlush(m_display);
    }

    // X key events carry a keycode rather than a symbol, so the symbol is translated through the
    // server's keyboard mapping. The state field stays 0, meaning that no modifier is held.
    void Key(::Window window, int type, KeySym symbol)
    {
        XEvent event = {};
        event.xkey.type = type;
        event.xkey.window = window;
        event.xkey.display = m_display;
        event.xkey.keycode = XKeysymToKeycode(m_display, symbol);
        XSendEvent(m_display, window, False, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
        XFlush(m_display);
    }

    // Plays the window manager's part in the WM_DELETE_WINDOW protocol: a 32-bit client message of
    // type WM_PROTOCOLS whose first item is the atom. With NoEventMask the server delivers it to
    // the client that created the window, whatever that client selected. The message only asks;
    // the window itself stays until its owner acts.
    void Close(::Window window)
    {
        XEvent event = {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
        XSendEvent(m_display, window, False, NoEventMask, &event);
        XFlush(m_display);
    }

    // Unlike the input above this is a real request, so the server itself changes the window's
    // state and generates the notification.
    void Unmap(::Window window)
    {
        XUnmapWindow(m_display, window);
        XFlush(m_display);
    }

private:
    Display* m_display;
};

// Collects events until count arrived or five seconds passed.
std::vector<Platform::Event> Collect(size_t count)
{
    std::vector<Platform::Event> events;
    // The inner loop drains the queue instead of stopping at count, so the result can be longer
    // than asked for, and the callers' exact size checks then catch a surplus event. 500 rounds of
    // 10 ms make up the five seconds.
    for (int i = 0; i < 500 && events.size() < count; ++i) {
        Platform::Event event;
        while (Platform::GetEvent(event)) events.push_back(event);
        usleep(10000);
    }
    return events;
}

TEST(X11Backend, MouseAndWindowEventsBecomePlatformEvents)
{
    if (!XvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed";
    XvfbServer server;
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start: " << server.Failure();
    // Platform is given no display name, so the server is announced through the environment,
    // before Platform is configured. The last argument replaces a DISPLAY inherited from the
    // desktop session.
    setenv("DISPLAY", server.Display().c_str(), 1);

    Platform::Options options;
    options.backend = Platform::BACKEND_X11;
    std::string error;
    ASSERT_TRUE(Platform::Configure(options, error));
    Platform::Initialize();
    ASSERT_TRUE(Platform::RequestNavigatorEvents());
    Platform::Context* context = Platform::CreateContext();
    ASSERT_TRUE(context);
    EXPECT_STREQ(Platform::BackendName(), "x11");
    ASSERT_TRUE(Platform::RequestScreenEvents(context));
    ASSERT_TRUE(Platform::CreateWindow(context));
    // Waiting for the mapping here keeps its event out of the later list and ensures the window is
    // there for FindWindow to find.
    std::vector<Platform::Event> mapped = Collect(1);
    ASSERT_EQ(mapped.size(), 1u);
    EXPECT_EQ(mapped[0].code, Platform::NAVIGATOR_WINDOW_STATE);
    EXPECT_EQ(mapped[0].value, Platform::WINDOW_FULLSCREEN);

    // Declared after server and so destroyed before it: the connection closes while Xvfb still
    // runs.
    XUser user(server.Display());
    ASSERT_TRUE(user.Ok());
    ::Window window = user.FindWindow();
    ASSERT_NE(window, 0u);
    user.Button(window, ButtonPress, Button3, 1, 1); // not the left button: ignored
    user.Button(window, ButtonPress, Button1, 10, 20);
    user.Motion(window, 15, 25);
    user.Button(window, ButtonRelease, Button1, 16, 26);
    // These requests share one connection and the server handles them in order, so the invisible
    // state is expected before the exit.
    user.Unmap(window);
    user.Close(window);

    // Six actions give five events, because the press of Button3 must leave no trace. Had it been
    // reported, it would come first and shift every row.
    std::vector<Platform::Event> events = Collect(5);
    struct Expected {
        int domain, code, value, x, y;
    };
    const Expected expected[] = {
        {Platform::DOMAIN_SCREEN, Platform::SCREEN_TOUCH, 0, 10, 20},
        {Platform::DOMAIN_SCREEN, Platform::SCREEN_MOVE, 0, 15, 25},
        {Platform::DOMAIN_SCREEN, Platform::SCREEN_RELEASE, 0, 16, 26},
        {Platform::DOMAIN_NAVIGATOR, Platform::NAVIGATOR_WINDOW_STATE, Platform::WINDOW_INVISIBLE, 0, 0},
        {Platform::DOMAIN_NAVIGATOR, Platform::NAVIGATOR_EXIT, 0, 0, 0},
    };
    ASSERT_EQ(events.size(), 5u);
    for (size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].domain, expected[i].domain);
        EXPECT_EQ(events[i].code, expected[i].code);
        EXPECT_EQ(events[i].value, expected[i].value);
        EXPECT_EQ(events[i].x, expected[i].x);
        EXPECT_EQ(events[i].y, expected[i].y);
        // This also holds for the two navigator events, which involve no touch.
        EXPECT_EQ(events[i].touchId, 0);
    }
    EXPECT_TRUE(Platform::DestroyContext(context));
    unsetenv("DISPLAY");
}

// The mouse holds the stick while the space bar strikes, or the arrow keys
// walk while the mouse strikes: two fingers at once, as two thumbs on the
// tablet. Every key touch carries its own finger, never the mouse's.
TEST(X11Backend, KeysAreFingersBesideTheMouse)
{
    if (!XvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed";
    XvfbServer server;
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start: " << server.Failure();
    setenv("DISPLAY", server.Display().c_str(), 1);

    Platform::Options options;
    options.backend = Platform::BACKEND_X11;
    std::string error;
    ASSERT_TRUE(Platform::Configure(options, error));
    Platform::Initialize();
    ASSERT_TRUE(Platform::RequestNavigatorEvents());
    Platform::Context* context = Platform::CreateContext();
    ASSERT_TRUE(context);
    ASSERT_TRUE(Platform::RequestScreenEvents(context));
    ASSERT_TRUE(Platform::CreateWindow(context));
    ASSERT_EQ(Collect(1).size(), 1u); // mapped

    XUser user(server.Display());
    ASSERT_TRUE(user.Ok());
    ::Window window = user.FindWindow();
    ASSERT_NE(window, 0u);
    using Platform::KeyFingers;
    // The mouse uses the very points where the key fingers touch down, (130, 515) for the stick
    // and (866, 515) for the attack, so only touchId can tell them apart.
    user.Button(window, ButtonPress, Button1, 130, 515);
    user.Motion(window, 230, 515);
    user.Key(window, KeyPress, XK_space);
    user.Key(window, KeyPress, XK_space); // a repeat: still one finger down
    user.Key(window, KeyRelease, XK_space);
    user.Button(window, ButtonRelease, Button1, 230, 515);
    // The first arrow gives two events, a touch at the stick's centre and a move 100 to the left.
    // That makes up for the repeated space, which gives none: twelve calls, twelve events.
    user.Key(window, KeyPress, XK_Left);
    user.Key(window, KeyPress, XK_Up);
    user.Button(window, ButtonPress, Button1, 866, 515);
    user.Button(window, ButtonRelease, Button1, 866, 515);
    // Up is still held, so the finger does not lift but moves from the diagonal to straight up,
    // (130, 415). Only the release of the last arrow lifts it, at that same point.
    user.Key(window, KeyRelease, XK_Left);
    user.Key(window, KeyRelease, XK_Up);

    struct Expected {
        int code, x, y, finger;
    };
    // Each axis gets 70.7, rounded to 71, so the finger stays about 100 from the centre instead of
    // 141. Left and Up together therefore put it at (59, 444).
    const int diagonal = 71; // 100 / sqrt(2), rounded
    const Expected expected[] = {
        {Platform::SCREEN_TOUCH, 130, 515, 0},
        {Platform::SCREEN_MOVE, 230, 515, 0},
        {Platform::SCREEN_TOUCH, 866, 515, KeyFingers::ATTACK_FINGER},
        {Platform::SCREEN_RELEASE, 866, 515, KeyFingers::ATTACK_FINGER},
        {Platform::SCREEN_RELEASE, 230, 515, 0},
        {Platform::SCREEN_TOUCH, 130, 515, KeyFingers::STICK_FINGER},
        {Platform::SCREEN_MOVE, 30, 515, KeyFingers::STICK_FINGER},
        {Platform::SCREEN_MOVE, 130 - diagonal, 515 - diagonal, KeyFingers::STICK_FINGER},
        {Platform::SCREEN_TOUCH, 866, 515, 0},
        {Platform::SCREEN_RELEASE, 866, 515, 0},
        {Platform::SCREEN_MOVE, 130, 415, KeyFingers::STICK_FINGER},
        {Platform::SCREEN_RELEASE, 130, 415, KeyFingers::STICK_FINGER},
    };
    const size_t count = sizeof expected / sizeof expected[0];
    std::vector<Platform::Event> events = Collect(count);
    ASSERT_EQ(events.size(), count);
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].domain, Platform::DOMAIN_SCREEN);
        EXPECT_EQ(events[i].code, expected[i].code);
        EXPECT_EQ(events[i].x, expected[i].x);
        EXPECT_EQ(events[i].y, expected[i].y);
        EXPECT_EQ(events[i].touchId, expected[i].finger);
    }
    EXPECT_TRUE(Platform::DestroyContext(context));
    unsetenv("DISPLAY");
}

} // namespace

#pragma once
// Events of the platform's event service. Each event belongs to a domain; the
// numbers of codes, states and screen event types are the platform's own and
// fixed, since the event handler of the application reacts to them by value.
#include <cstdint>
#include <string>

namespace Platform {

class Window;

enum EventDomain {
    DOMAIN_NONE = 0,
    DOMAIN_NAVIGATOR = 1, // the system shell: exit, window state, orientation, activity
    DOMAIN_SCREEN = 2,    // touches and window notifications
    DOMAIN_RENDERER = 3,  // multimedia renderer status
    DOMAIN_PAYMENT = 4,   // purchase answers of the payment service (PaymentService.h)
};

enum NavigatorCode {
    NAVIGATOR_INVOKE = 1,
    NAVIGATOR_EXIT = 2,
    NAVIGATOR_WINDOW_STATE = 3,
    NAVIGATOR_SWIPE_DOWN = 4,
    NAVIGATOR_SWIPE_START = 5,
    NAVIGATOR_LOW_MEMORY = 6,
    NAVIGATOR_ORIENTATION_CHECK = 7,
    NAVIGATOR_ORIENTATION = 8,
    NAVIGATOR_BACK = 9,
    NAVIGATOR_WINDOW_ACTIVE = 10,
    NAVIGATOR_WINDOW_INACTIVE = 11,
};

enum WindowState {
    WINDOW_FULLSCREEN = 0,
    WINDOW_THUMBNAIL = 1,
    WINDOW_INVISIBLE = 2,
};

enum ScreenEventType {
    SCREEN_WINDOW_CREATED = 1,
    SCREEN_TOUCH = 100,
    SCREEN_MOVE = 101,
    SCREEN_RELEASE = 102,
    // A key of a keyboard pressed and let go; the event's value is the key.
    SCREEN_KEY = 103,
};

// The keys a keyboard delivers (the tablet has none; a desktop's Escape
// stands in for the device's back key).
enum KeyboardKey {
    KEYBOARD_BACK = 1,
};

enum RendererState {
    RENDERER_DESTROYED = 0,
    RENDERER_IDLE = 1,
    RENDERER_STOPPED = 2,
    RENDERER_PLAYING = 3,
};

struct Event {
    int domain = DOMAIN_NONE;
    // Navigator: the navigator code. Screen: the screen event type.
    // Renderer: the renderer state. Payment: the kind of answer.
    int code = 0;
    // Navigator: the window state or the orientation angle. Payment: the
    // response code (0 success).
    int value = 0;
    // Screen key: the key (KeyboardKey).
    // Screen: touch position and touch id.
    int x = 0;
    int y = 0;
    int touchId = 0;
    // Screen: the window a window-created event is about.
    Window* window = nullptr;
    // Renderer and payment: the user data given when the events were requested.
    void* userData = nullptr;
    // Payment: the request answered, and the good bought (success) or the
    // error text (failure).
    int64_t requestId = 0;
    std::string text;
    // Payment: the store's id of an approved transaction ("" otherwise).
    std::string transactionId;
};

// One line describing the event, as the trace writes it.
std::string DescribeEvent(const Event& event);

} // namespace Platform

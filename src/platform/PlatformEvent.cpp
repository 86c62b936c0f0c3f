/*
 * Turns an event into the one line GetEvent writes to the trace: the domain, a readable name where
 * there is one, the number, then the fields that matter for that kind. Scripts and shots see these
 * lines too, so their wording is more than cosmetic.
 */
#include "platform/PlatformEvent.h"

#include <sstream>

namespace Platform {

namespace {

// An unknown code still reads well because the number follows: code 42 with value 0 gives
// "navigator code 42 0".
const char* NavigatorName(int code)
{
    switch (code) {
    case NAVIGATOR_INVOKE: return "invoke";
    case NAVIGATOR_EXIT: return "exit";
    case NAVIGATOR_WINDOW_STATE: return "window-state";
    case NAVIGATOR_SWIPE_DOWN: return "swipe-down";
    case NAVIGATOR_SWIPE_START: return "swipe-start";
    case NAVIGATOR_LOW_MEMORY: return "low-memory";
    case NAVIGATOR_ORIENTATION_CHECK: return "orientation-check";
    case NAVIGATOR_ORIENTATION: return "orientation";
    case NAVIGATOR_BACK: return "back";
    case NAVIGATOR_WINDOW_ACTIVE: return "active";
    case NAVIGATOR_WINDOW_INACTIVE: return "inactive";
    default: return "code";
    }
}

const char* ScreenName(int type)
{
    switch (type) {
    case SCREEN_WINDOW_CREATED: return "window-created";
    case SCREEN_TOUCH: return "touch";
    case SCREEN_MOVE: return "move";
    case SCREEN_RELEASE: return "release";
    case SCREEN_KEY: return "key";
    default: return "type";
    }
}

} // namespace

std::string DescribeEvent(const Event& event)
{
    std::ostringstream out;
    switch (event.domain) {
    case DOMAIN_NAVIGATOR:
        out << "navigator " << NavigatorName(event.code) << ' ' << event.code << ' ' << event.value;
        break;
    case DOMAIN_SCREEN:
        // A touch at 10,20 with id 0 becomes "screen touch 100 10 20 0"; a window-created event
        // has no position to write.
        out << "screen " << ScreenName(event.code) << ' ' << event.code;
        if (event.code == SCREEN_KEY) out << ' ' << event.value;
        else if (event.code != SCREEN_WINDOW_CREATED) out << ' ' << event.x << ' ' << event.y << ' ' << event.touchId;
        break;
    case DOMAIN_RENDERER:
        out << "renderer state " << event.code;
        break;
    case DOMAIN_PAYMENT:
        // The response code and text are left out, so success and failure read alike here.
        out << "payment " << event.code << ' ' << event.requestId;
        break;
    default:
        out << "domain " << event.domain << ' ' << event.code;
        break;
    }
    return out.str();
}

} // namespace Platform

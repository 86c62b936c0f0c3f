/*
 * Defines the image paths of the shared widgets: button faces and their pressed twins, popup
 * borders, tutorial pictures and icons. Each path carries "@linear" after the file extension, so
 * code that compares or builds such strings has to include it. A pressed face has the path of its
 * normal face with "_push" before ".png".
 */
#include "skirmer/common/UiFileConstants.h"

namespace Skirmer {
namespace UiFileConstants {

const char* BUTTON_RED = "ui/buttons/button_red.png@linear";
const char* BUTTON_RED_PRESSED = "ui/buttons/button_red_push.png@linear";
const char* BUTTON_RED_LONG = "ui/buttons/button_red_long.png@linear";
const char* BUTTON_RED_LONG_PRESSED = "ui/buttons/button_red_long_push.png@linear";
const char* BUTTON_RED_SHORT = "ui/buttons/button_red_short.png@linear";
const char* BUTTON_RED_SHORT_PRESSED = "ui/buttons/button_red_short_push.png@linear";
// Blue comes in normal and long only; red and green also have a short face.
const char* BUTTON_BLUE = "ui/buttons/button_blue.png@linear";
const char* BUTTON_BLUE_PRESSED = "ui/buttons/button_blue_push.png@linear";
const char* BUTTON_BLUE_LONG = "ui/buttons/button_blue_long.png@linear";
const char* BUTTON_BLUE_LONG_PRESSED = "ui/buttons/button_blue_long_push.png@linear";
const char* BUTTON_GREEN = "ui/buttons/button_green.png@linear";
const char* BUTTON_GREEN_PRESSED = "ui/buttons/button_green_push.png@linear";
const char* BUTTON_GREEN_LONG = "ui/buttons/button_green_long.png@linear";
const char* BUTTON_GREEN_LONG_PRESSED = "ui/buttons/button_green_long_push.png@linear";
const char* BUTTON_GREEN_SHORT = "ui/buttons/button_green_short.png@linear";
const char* BUTTON_GREEN_SHORT_PRESSED = "ui/buttons/button_green_short_push.png@linear";
const char* BUTTON_YELLOW = "ui/buttons/button_yellow.png@linear";
const char* BUTTON_YELLOW_PRESSED = "ui/buttons/button_yellow_push.png@linear";
const char* BUTTON_YELLOW_LONG = "ui/buttons/button_yellow_long.png@linear";
const char* BUTTON_YELLOW_LONG_PRESSED = "ui/buttons/button_yellow_long_push.png@linear";
// Cyan exists only as a long button.
const char* BUTTON_CYAN_LONG = "ui/buttons/button_cyan_long.png@linear";
const char* BUTTON_CYAN_LONG_PRESSED = "ui/buttons/button_cyan_long_push.png@linear";
const char* BUTTON_FACEBOOK = "ui/buttons/facebook_button.png@linear";
const char* BUTTON_FACEBOOK_PRESSED = "ui/buttons/facebook_button_push.png@linear";
// The path spells "twiter" with one t, unlike the constant, so a search for one spelling misses
// the other.
const char* BUTTON_TWITTER = "ui/buttons/twiter_button.png@linear";
const char* BUTTON_TWITTER_PRESSED = "ui/buttons/twiter_button_push.png@linear";
const char* BORDER_CORNER = "ui/game/store/corner.png@linear";
const char* BORDER_MIDDLE = "ui/game/store/corner_middle.png@linear";
const char* BORDER_MIDDLE_UP = "ui/game/store/corner_middle_up.png@linear";
const char* BORDER_MIDDLE_DOWN = "ui/game/store/corner_middle_down.png@linear";
// The left and right edges drop "middle" from the file name, while the up and down edges keep it.
const char* BORDER_MIDDLE_LEFT = "ui/game/store/corner_left.png@linear";
const char* BORDER_MIDDLE_RIGHT = "ui/game/store/corner_right.png@linear";
const char* IMAGE_TUTORIAL_LECTOR = "ui/game/menu/girl.png@linear";
const char* IMAGE_TUTORIAL_FINGER = "ui/game/menu/finger.png@linear";
const char* IMAGE_TUTORIAL_FINGER_TAP = "ui/game/menu/finger_tap.png@linear";
const char* IMAGE_TUTORIAL_ARROW = "ui/game/menu/arrow_tutorial.png@linear";
// The capital T belongs to the path; in lower case it would name another file wherever file names
// are case-sensitive.
const char* TWK_ICON = "ui/game/menu/Twk_about_logo.png@linear";
const char* WEATHER_ICON = "ui/game/menu/weather_icon.png@linear";

} // namespace UiFileConstants
} // namespace Skirmer

/*
 * Declares the image path constants that UiFileConstants.cpp defines, so screens name a picture by
 * constant and not by path. A new picture needs a line in both files: with the declaration alone,
 * code that uses it compiles but does not link.
 */
#pragma once
// Images of buttons, popup borders, the tutorial and the pause menu.

namespace Skirmer {
namespace UiFileConstants {

extern const char* BUTTON_RED;
// A pressed face is a constant of its own; nothing here ties it to the normal face, so a button
// has to be given both from the same colour and length.
extern const char* BUTTON_RED_PRESSED;
extern const char* BUTTON_RED_LONG;
extern const char* BUTTON_RED_LONG_PRESSED;
extern const char* BUTTON_RED_SHORT;
extern const char* BUTTON_RED_SHORT_PRESSED;
extern const char* BUTTON_BLUE;
extern const char* BUTTON_BLUE_PRESSED;
extern const char* BUTTON_BLUE_LONG;
extern const char* BUTTON_BLUE_LONG_PRESSED;
extern const char* BUTTON_GREEN;
extern const char* BUTTON_GREEN_PRESSED;
extern const char* BUTTON_GREEN_LONG;
extern const char* BUTTON_GREEN_LONG_PRESSED;
extern const char* BUTTON_GREEN_SHORT;
extern const char* BUTTON_GREEN_SHORT_PRESSED;
extern const char* BUTTON_YELLOW;
extern const char* BUTTON_YELLOW_PRESSED;
extern const char* BUTTON_YELLOW_LONG;
extern const char* BUTTON_YELLOW_LONG_PRESSED;
extern const char* BUTTON_CYAN_LONG;
extern const char* BUTTON_CYAN_LONG_PRESSED;
extern const char* BUTTON_FACEBOOK;
extern const char* BUTTON_FACEBOOK_PRESSED;
extern const char* BUTTON_TWITTER;
extern const char* BUTTON_TWITTER_PRESSED;
extern const char* BORDER_CORNER;
extern const char* BORDER_MIDDLE;
extern const char* BORDER_MIDDLE_UP;
extern const char* BORDER_MIDDLE_DOWN;
extern const char* BORDER_MIDDLE_LEFT;
extern const char* BORDER_MIDDLE_RIGHT;
extern const char* IMAGE_TUTORIAL_LECTOR;
extern const char* IMAGE_TUTORIAL_FINGER;
extern const char* IMAGE_TUTORIAL_FINGER_TAP;
extern const char* IMAGE_TUTORIAL_ARROW;
extern const char* TWK_ICON;
extern const char* WEATHER_ICON;

} // namespace UiFileConstants
} // namespace Skirmer

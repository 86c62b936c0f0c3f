/*
 * Declares font paths by text role, together with the shared text colours, so that drawing code
 * can refer to a role instead of a file name.
 */
#pragma once
// Bitmap fonts by role and the text colours (set before main).
#include "zelk/graphics/Color.h"

namespace Skirmer {
namespace FontConstants {

extern const char* GAME_FONT_MARKER_PICKUP_COIN;
extern const char* GAME_FONT_MARKER_PICKUP_XP;
extern const char* GAME_FONT_MARKER_PICKUP_GEM;
extern const char* GAME_FONT_MARKER_HIT;
extern const char* GAME_FONT_HUD_COUNTER;
extern const char* STORE_FONT_DEFAULT;
extern const char* STORE_FONT_PLAYER_NAME;
extern const char* STORE_FONT_TITLE;
extern const char* PAUSE_FONT;
extern const char* PAUSE_SMALL_FONT;
extern const char* LOADING_FONT_TITLE;
extern const char* LOADING_FONT_TEXT;
extern const char* MAP_FONT;
extern const char* SUMMARY_REWARD_FONT;
extern const char* BUTTON_LABEL_FONT;
extern const char* HIT_COUNTER_GREEN_FONT;
extern const char* HIT_COUNTER_GOLD_FONT;
extern const char* HIT_COUNTER_RED_FONT;

// Writable globals: an assignment anywhere changes the colour for later readers. Read them from
// main onwards, since a static constructor in another source file may run before they are set.
extern Zelk::Color DEFAULT_FONT_COLOR;
extern Zelk::Color YELLOW_FONT_COLOR;
extern Zelk::Color RED_FONT_COLOR;

} // namespace FontConstants
} // namespace Skirmer

/*
 * Assigns a bitmap font to each text role and sets three shared text colours. Several roles name
 * the same file, so editing a constant changes one role, while editing a font file changes all the
 * roles that name it. The paths are constant-initialised; the colours are filled in by a static
 * object's constructor.
 */
#include "skirmer/common/FontConstants.h"

namespace Skirmer {
namespace FontConstants {

const char* GAME_FONT_MARKER_PICKUP_COIN = "fonts/rgba/victory_small_silver.xml@linear";
// The Xp and gem markers share this font with SUMMARY_REWARD_FONT; the coin marker has the silver
// one.
const char* GAME_FONT_MARKER_PICKUP_XP = "fonts/rgba/victory_small.xml@linear";
const char* GAME_FONT_MARKER_PICKUP_GEM = "fonts/rgba/victory_small.xml@linear";
const char* GAME_FONT_MARKER_HIT = "fonts/font_big.xml@linear";
const char* GAME_FONT_HUD_COUNTER = "fonts/font_normal.xml@linear";
const char* STORE_FONT_DEFAULT = "fonts/font_normal.xml@linear";
const char* STORE_FONT_PLAYER_NAME = "fonts/font_big.xml@linear";
const char* STORE_FONT_TITLE = "fonts/font_big.xml@linear";
const char* PAUSE_FONT = "fonts/font_big.xml@linear";
const char* PAUSE_SMALL_FONT = "fonts/font_normal.xml@linear";
const char* LOADING_FONT_TITLE = "fonts/font_big.xml@linear";
const char* LOADING_FONT_TEXT = "fonts/font_normal.xml@linear";
const char* MAP_FONT = "fonts/font_normal.xml@linear";
const char* SUMMARY_REWARD_FONT = "fonts/rgba/victory_small.xml@linear";
const char* BUTTON_LABEL_FONT = "fonts/rgba/font_outline.xml@linear";
const char* HIT_COUNTER_GREEN_FONT = "fonts/rgba/victory_numbers_green.xml@linear";
const char* HIT_COUNTER_GOLD_FONT = "fonts/rgba/victory_numbers.xml@linear";
const char* HIT_COUNTER_RED_FONT = "fonts/rgba/victory_numbers_red.xml@linear";

// These must stay above the initialiser object: statics in one source file are constructed in
// order of definition, so a colour defined after it would be default-constructed over the value
// just assigned.
Zelk::Color DEFAULT_FONT_COLOR;
Zelk::Color YELLOW_FONT_COLOR;
Zelk::Color RED_FONT_COLOR;

namespace {

struct FontColoursInitialiser {
    FontColoursInitialiser()
    {
        DEFAULT_FONT_COLOR = Zelk::Color(248, 236, 198, 255);
        YELLOW_FONT_COLOR = Zelk::Color(255, 177, 39, 255);
        RED_FONT_COLOR = Zelk::Color(255, 0, 10, 255);
    }
};

const FontColoursInitialiser s_fontColoursInitialiser;

} // namespace

} // namespace FontConstants
} // namespace Skirmer

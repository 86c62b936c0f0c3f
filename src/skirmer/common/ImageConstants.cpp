/*
 * Gives the paths of interface, weather and map images, and the lengths of the image arrays. The
 * two rain arrays belong together: the splash list holds equal runs of frames in the same order as
 * the drops, so the index of a drop leads to its splash frames.
 */
#include "skirmer/common/ImageConstants.h"

namespace Skirmer {
namespace ImageConstants {

// These three counts repeat array sizes written out below and in the header. Change them together,
// or a loop using a count could run past its array.
const int GAME_EFFECT_RAIN_DROPS_NUM = 2;
// Two drops with three frames each give 6. The big drop has index 1, so its frames start at 1 x 3
// = 3 and end at 5.
const int GAME_EFFECT_RAIN_SPLASHES_SEQ_NUM = 6;
const int GAME_EFFECT_FOG_CLOUDS_NUM = 3;
const char* GAME_VPAD_MOVE_PAD_BG = "ui/game/vpad/pad_move_bg.png@linear";
const char* GAME_VPAD_MOVE_PAD_BTN = "ui/game/vpad/pad_move.png@linear";
// From here to the statue pad, BTN names the "_push" picture that goes with BG; the move pad above
// pairs two different pictures.
const char* GAME_VPAD_HIT_PAD_BG = "ui/game/vpad/pad_hit.png@linear";
const char* GAME_VPAD_HIT_PAD_BTN = "ui/game/vpad/pad_hit_push.png@linear";
const char* GAME_VPAD_CITIZEN_PAD_BG = "ui/game/vpad/speak_button.png@linear";
const char* GAME_VPAD_CITIZEN_PAD_BTN = "ui/game/vpad/speak_button_push.png@linear";
const char* GAME_VPAD_STATUE_PAD_BG = "ui/game/vpad/statue_button.png@linear";
const char* GAME_VPAD_STATUE_PAD_BTN = "ui/game/vpad/statue_button_push.png@linear";
const char* GAME_MARKER_CITIZEN_PATH = "citizen_atlas/cloud.png@linear";
const char* GAME_MARKER_CITIZEN_WARNING_PATH = "ui/game/hud/exclamation_mark.png@linear";
const char* GAME_MARKER_ENERGY_PATH = "ui/game/hud/enemy_life_bar.png@linear";
const char* GAME_MARKER_ENERGY_FILL_PATH = "ui/game/hud/enemy_life_bar_fill.png@linear";
// Swapping these two means swapping the two runs of splash frames as well.
const char* GAME_EFFECT_RAIN_DROPS[2] = {"rain_atlas/drop_small.png@linear", "rain_atlas/drop_big.png@linear"};
// Three frames of the small drop, then three of the big one.
const char* GAME_EFFECT_RAIN_SPLASHES_SEQ[6] = {
    "rain_atlas/drop_small_hit_01.png@linear",
    "rain_atlas/drop_small_hit_02.png@linear",
    "rain_atlas/drop_small_hit_03.png@linear",
    "rain_atlas/drop_big_hit_01.png@linear",
    "rain_atlas/drop_big_hit_02.png@linear",
    "rain_atlas/drop_big_hit_03.png@linear",
};
const char* GAME_EFFECT_FOG_SPOT = "fog_atlas/fog_spot.png@linear";
const char* GAME_EFFECT_FOG_CLOUDS[3] = {
    "fog_atlas/fog_cloud1.png@linear",
    "fog_atlas/fog_cloud2.png@linear",
    "fog_atlas/fog_cloud3.png@linear",
};
const char* GAME_EFFECT_NIGHT_SPOT = "night_atlas/night_spot.png@linear";
// A name ending in "." gets its extension from the image loader.
const char* MAP_MAP_PATH = "ui/fullscreen/map.@linear";
const char* MAP_GRADIENT_PATH = "ui/raw/map_fog.raw.png@linear";

} // namespace ImageConstants
} // namespace Skirmer

#pragma once
// Images of the virtual pad, world markers, weather effects and the map.

namespace Skirmer {
namespace ImageConstants {

extern const int GAME_EFFECT_RAIN_DROPS_NUM;
extern const int GAME_EFFECT_RAIN_SPLASHES_SEQ_NUM;
extern const int GAME_EFFECT_FOG_CLOUDS_NUM;
extern const char* GAME_VPAD_MOVE_PAD_BG;
extern const char* GAME_VPAD_MOVE_PAD_BTN;
extern const char* GAME_VPAD_HIT_PAD_BG;
extern const char* GAME_VPAD_HIT_PAD_BTN;
extern const char* GAME_VPAD_CITIZEN_PAD_BG;
extern const char* GAME_VPAD_CITIZEN_PAD_BTN;
extern const char* GAME_VPAD_STATUE_PAD_BG;
extern const char* GAME_VPAD_STATUE_PAD_BTN;
extern const char* GAME_MARKER_CITIZEN_PATH;
extern const char* GAME_MARKER_CITIZEN_WARNING_PATH;
extern const char* GAME_MARKER_ENERGY_PATH;
extern const char* GAME_MARKER_ENERGY_FILL_PATH;
extern const char* GAME_EFFECT_RAIN_DROPS[2];
// Three frames of the small drop, then three of the big one.
extern const char* GAME_EFFECT_RAIN_SPLASHES_SEQ[6];
extern const char* GAME_EFFECT_FOG_SPOT;
extern const char* GAME_EFFECT_FOG_CLOUDS[3];
extern const char* GAME_EFFECT_NIGHT_SPOT;
// A name ending in "." gets its extension from the image loader.
extern const char* MAP_MAP_PATH;
extern const char* MAP_GRADIENT_PATH;

} // namespace ImageConstants
} // namespace Skirmer

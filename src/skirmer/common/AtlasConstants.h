#pragma once
// Texture atlases: ids and description files for the atlas manager.

namespace Skirmer {
namespace AtlasConstants {

extern const char* GAME_CHARACTER_WARRIOR_PATH;
extern const char* GAME_CHARACTER_BEAR_PATH;
extern const char* GAME_CHARACTER_SNOT_PATH;
extern const char* GAME_CHARACTER_BANSHEE_PATH;
extern const char* GAME_CHARACTER_EARWIG_PATH;
extern const char* GAME_CHARACTER_RAT_PATH;
extern const char* GAME_CHARACTER_SKELETOR_PATH;
extern const char* GAME_CHARACTER_WOODMAN_PATH;
extern const char* GAME_CHARACTER_FISH_KING_PATH;
extern const char* GAME_CHARACTER_SNAKE_PATH;
extern const char* GAME_CHARACTER_BALL_PATH;
extern const char* GAME_CHARACTER_RAM_PATH;
extern const char* GAME_CHARACTER_CITIZEN_PATH;
extern const char* GAME_CHARACTER_OLDHAG_PATH;
extern const char* GAME_ITEMS_ID;
extern const char* GAME_ITEMS_PATH;
extern const char* GAME_EFFECTS_ID;
extern const char* GAME_EFFECTS_PATH;
extern const char* TOWN_EFFECTS_ID;
extern const char* TOWN_EFFECTS_PATH;
extern const char* GAME_FONTS_ID;
extern const char* GAME_FONTS_PATH;
extern const char* GAME_FONTS_RGBA_ID;
extern const char* GAME_FONTS_RGBA_PATH;
extern const char* GAME_UI_ID;
extern const char* GAME_UI_PATH;
// Atlas files of screens built at the game's start: the perks icons, the
// rank badges, the bestiary and the store icons.
extern const char* PERKS_ICONS_PATH;
extern const char* RANKS_PATH;
extern const char* BESTIARY_PATH;
extern const char* STORE_ICONS_PATH;
// World atlases: ids, and file names the level loader appends to the level's folder.
extern const char* WORLD_DECALS_ID;
extern const char* WORLD_GROUNDS_ID;
extern const char* WORLD_ISOMETRICS_ID;
extern const char* WORLD_DECALS_FILE;
extern const char* WORLD_GROUNDS_FILE;
extern const char* WORLD_ISOMETRICS_FILE;

} // namespace AtlasConstants
} // namespace Skirmer

/*
 * Gives the ids and description files of the texture atlases as plain string literals.
 * AtlasManager takes an id and a file, keeps the id as its key and compares files as whole
 * strings, so the spelling here decides which entries count as one file. The pointers are set by
 * constant initialisation, before the constructor of any global object runs, so such constructors
 * may read them.
 */
#include "skirmer/common/AtlasConstants.h"

namespace Skirmer {
namespace AtlasConstants {

// The character atlases have a path but no id here, unlike the item, effect, font and UI atlases
// below.
const char* GAME_CHARACTER_WARRIOR_PATH = "game/characters/warrior/warrior_atlas.xml@linear";
const char* GAME_CHARACTER_BEAR_PATH = "game/characters/bear/bear_atlas.xml@linear";
const char* GAME_CHARACTER_SNOT_PATH = "game/characters/snot/snot_atlas.xml@linear";
const char* GAME_CHARACTER_BANSHEE_PATH = "game/characters/banshee/banshee_atlas.xml@linear";
const char* GAME_CHARACTER_EARWIG_PATH = "game/characters/earwig/earwig_atlas.xml@linear";
const char* GAME_CHARACTER_RAT_PATH = "game/characters/rat/rat_atlas.xml@linear";
const char* GAME_CHARACTER_SKELETOR_PATH = "game/characters/skeletor/skeletor_atlas.xml@linear";
const char* GAME_CHARACTER_WOODMAN_PATH = "game/characters/woodman/woodman_atlas.xml@linear";
const char* GAME_CHARACTER_FISH_KING_PATH = "game/characters/fishking/fishking_atlas.xml@linear";
const char* GAME_CHARACTER_SNAKE_PATH = "game/characters/snake/snake_atlas.xml@linear";
const char* GAME_CHARACTER_BALL_PATH = "game/characters/ball/ball_atlas.xml@linear";
const char* GAME_CHARACTER_RAM_PATH = "game/characters/ram/ram_atlas.xml@linear";
const char* GAME_CHARACTER_CITIZEN_PATH = "game/characters/citizen/citizen_atlas.xml@linear";
const char* GAME_CHARACTER_OLDHAG_PATH = "game/characters/oldhag/oldhag_atlas.xml@linear";
const char* GAME_ITEMS_ID = "GAME_ITEMS";
const char* GAME_ITEMS_PATH = "game/items/items_atlas.xml@linear";
const char* GAME_EFFECTS_ID = "GAME_EFFECTS";
const char* GAME_EFFECTS_PATH = "game/effects/game_effects_atlas.xml@linear";
const char* TOWN_EFFECTS_ID = "TOWN_EFFECTS";
const char* TOWN_EFFECTS_PATH = "game/effects/town_effects_atlas.xml@linear";
const char* GAME_FONTS_ID = "GAME_FONTS";
const char* GAME_FONTS_PATH = "fonts/fonts_atlas.raw.xml@linear";
const char* GAME_FONTS_RGBA_ID = "GAME_FONTS_RGBA";
const char* GAME_FONTS_RGBA_PATH = "fonts/fonts_rgba_atlas.xml@linear";
const char* GAME_UI_ID = "GAME_UI";
const char* GAME_UI_PATH = "ui/ui_atlas.xml@linear";
// These four paths lack the "@linear" ending. AtlasManager would treat the same path with and
// without it as two files and register both.
const char* PERKS_ICONS_PATH = "ui/game/perks/perks_atlas.xml";
const char* RANKS_PATH = "ui/game/ranks/ranks_atlas.xml";
const char* BESTIARY_PATH = "ui/game/bestiary/bestiary_atlas.xml";
const char* STORE_ICONS_PATH = "ui/game/store/icons/store_icons_atlas.xml";
// World atlases: ids, and file names the level loader appends to the level's folder.
const char* WORLD_DECALS_ID = "WORLD_DECALS";
const char* WORLD_GROUNDS_ID = "WORLD_GROUNDS";
const char* WORLD_ISOMETRICS_ID = "WORLD_ISOMETRICS";
// Bare file names without a leading slash, so the separator must come from the folder they are
// appended to.
const char* WORLD_DECALS_FILE = "decals_atlas.xml@linear";
const char* WORLD_GROUNDS_FILE = "grounds_atlas.xml@linear";
const char* WORLD_ISOMETRICS_FILE = "isometrics_atlas.xml@linear";

} // namespace AtlasConstants
} // namespace Skirmer

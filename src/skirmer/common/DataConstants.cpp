/*
 * Names the files of the game's data as string literals in two groups. The first holds sets of
 * four, one per synchronised data set: a task name, a download path under "save/", a shipped file
 * and a server path. The second holds single paths with no task or server side. Nothing here opens
 * a file or checks that one exists, so a wrong path shows only when it is used.
 */
#include "skirmer/common/DataConstants.h"

namespace Skirmer {
namespace DataConstants {

// Synchronised data sets: task name, downloaded copy, shipped file and the path on the data server.
const char* APP_VERSION_SYNC_TASK = "AppVersionSync";
// This set has the same base name, version.dat, for the copy and for the server file. The sets
// below use a different name for each, so neither can be worked out from the other and both must
// be kept as they are.
const char* APP_VERSION_DOWNLOAD_FILE = "save/version.dat";
const char* APP_VERSION_XML = ".dat";
// Server paths start with a slash and name no host; the download paths have no leading slash and
// are thus relative.
const char* APP_VERSION_REMOTE_FILE = "/grimskirmer/sync_data_twk/doruvori/version.dat";
const char* PLAYER_WEAPONS_DATA_SYNC_TASK = "PlayerWeaponsSync";
const char* PLAYER_WEAPONS_DATA_DOWNLOAD_FILE = "save/4aWupA4a.dat";
const char* PLAYER_WEAPONS_DATA_XML = "data/characters/player_weapons.xml";
const char* PLAYER_WEAPONS_DATA_REMOTE_FILE = "/grimskirmer/sync_data_twk/doruvori/bRPJ1giv.dat";
const char* PLAYER_ARMOR_HELMET_DATA_SYNC_TASK = "HelmetDataSync";
const char* PLAYER_ARMOR_HELMET_DATA_DOWNLOAD_FILE = "save/ce5efRuW.dat";
const char* PLAYER_ARMOR_HELMET_DATA_XML = "data/characters/player_armor_helmet.xml";
const char* PLAYER_ARMOR_HELMET_DATA_REMOTE_FILE = "/grimskirmer/sync_data_twk/doruvori/Dr6xuwrA.dat";
// The constants and the shipped file are spelled BRESTPLATE and brestplate, the task name
// Breastplate; a search for one spelling misses the other.
const char* PLAYER_ARMOR_BRESTPLATE_DATA_SYNC_TASK = "BreastplateDataSync";
const char* PLAYER_ARMOR_BRESTPLATE_DATA_DOWNLOAD_FILE = "save/4Eheb9UP.dat";
const char* PLAYER_ARMOR_BRESTPLATE_DATA_XML = "data/characters/player_armor_brestplate.xml";
const char* PLAYER_ARMOR_BRESTPLATE_DATA_REMOTE_FILE = "/grimskirmer/sync_data_twk/doruvori/pHew7kug.dat";
const char* PLAYER_ARMOR_BOOTS_DATA_SYNC_TASK = "BootsDataSync";
const char* PLAYER_ARMOR_BOOTS_DATA_DOWNLOAD_FILE = "save/phuC4ApE.dat";
const char* PLAYER_ARMOR_BOOTS_DATA_XML = "data/characters/player_armor_boots.xml";
const char* PLAYER_ARMOR_BOOTS_DATA_REMOTE_FILE = "/grimskirmer/sync_data_twk/doruvori/dru6ENaS.dat";
// Task names are run-time strings, so the compiler can't notice a copy typed with another
// spelling; use the constant instead of repeating the text.
const char* PLAYER_RANKS_DATA_SYNC_TASK = "RabksDataSync";
const char* PLAYER_RANKS_DATA_DOWNLOAD_FILE = "save/cRET6atA.dat";
const char* PLAYER_RANKS_DATA_XML = "data/characters/player_ranks.xml";
const char* PLAYER_RANKS_DATA_REMOTE_FILE = "/grimskirmer/sync_data_twk/doruvori/theThu9u.dat";
const char* PLAYER_PERKS_DATA_SYNC_TASK = "PerksDataSync";
const char* PLAYER_PERKS_DATA_DOWNLOAD_FILE = "save/twWVBhSH.dat";
const char* PLAYER_PERKS_DATA_XML = "data/characters/player_perks.xml";
const char* PLAYER_PERKS_DATA_REMOTE_FILE = "/grimskirmer/sync_data_twk/doruvori/vU9uWeFU.dat";
// The constants are grouped with the player's, but the shipped file lies with the missions.
const char* PLAYER_COLLECTIBLES_DATA_SYNC_TASK = "CollectiblesDataSync";
const char* PLAYER_COLLECTIBLES_DATA_DOWNLOAD_FILE = "save/YNjoGEFg.dat";
const char* PLAYER_COLLECTIBLES_DATA_XML = "data/missions/collectible_quests.xml";
const char* PLAYER_COLLECTIBLES_DATA_REMOTE_FILE = "/grimskirmer/sync_data_twk/doruvori/Drad6ena.dat";
const char* STORE_CASH_DATA_SYNC_TASK = "CashSync";
const char* STORE_CASH_DATA_DOWNLOAD_FILE = "save/6adREq3s.dat";
// Shipped in "data-doruvori/", not in "data/" as the potions below are.
const char* STORE_CASH_DATA_XML = "data-doruvori/store/cash.xml";
const char* STORE_CASH_DATA_REMOTE_FILE = "/grimskirmer/sync_data_twk/doruvori/2e6uvAfu.dat";
const char* STORE_POTION_DATA_SYNC_TASK = "PotionSync";
const char* STORE_POTION_DATA_DOWNLOAD_FILE = "save/Q9wRuThe.dat";
const char* STORE_POTION_DATA_XML = "data/store/potions.xml";
const char* STORE_POTION_DATA_REMOTE_FILE = "/grimskirmer/sync_data_twk/doruvori/6Wup3aCH.dat";
const char* ENTITY_DB_DATA_SYNC_TASK = "EntityDbSync";
const char* ENTITY_DB_DATA_DOWNLOAD_FILE = "save/TheCh3Xe.dat";
// The shipped file is a Lua script, hence _SCRIPT where the other sets have _XML.
const char* ENTITY_DB_DATA_SCRIPT = "data/lua/EntityDB.lua";
const char* ENTITY_DB_DATA_REMOTE_FILE = "/grimskirmer/sync_data_twk/doruvori/mu2racRe.dat";
// ConfigurationKeys holds the type and range of each configuration key that the game reads; a new
// key needs a rule there before it can be read by name.
const char* CONFIGURATION_DATA_SYNC_TASK = "ConfigurationSync";
const char* CONFIGURATION_DATA_DOWNLOAD_FILE = "save/muKu9AwR.dat";
const char* CONFIGURATION_DATA_XML = "data/configuration.xml";
const char* CONFIGURATION_DATA_REMOTE_FILE = "/grimskirmer/sync_data_twk/doruvori/rEc7uWuM.dat";
const char* MISSION_DAILY_QUESTS_SYNC_TASK = "DailyQuestsSync";
const char* MISSION_DAILY_QUESTS_DOWNLOAD_FILE = "save/cachU6Ub.dat";
const char* MISSION_DAILY_QUESTS_XML = "data/missions/daily_quests.xml";
const char* MISSION_DAILY_QUESTS_REMOTE_FILE = "/grimskirmer/sync_data_twk/doruvori/xE3Ude4u.dat";
// Files read directly by the level loader and the game-data loaders.
const char* BEAR_WEAPONS_DATA_XML = "data/characters/bear_weapons.xml";
// Each creature has three files: weapons, armors and, under the BESTIARY name, one ending in
// "_data.xml".
const char* BEAR_ARMORS_DATA_XML = "data/characters/bear_armors.xml";
const char* BEAR_BESTIARY_DATA_XML = "data/characters/bear_data.xml";
const char* SNOT_WEAPONS_DATA_XML = "data/characters/snot_weapons.xml";
const char* SNOT_ARMORS_DATA_XML = "data/characters/snot_armors.xml";
const char* SNOT_BESTIARY_DATA_XML = "data/characters/snot_data.xml";
const char* BANSHEE_WEAPONS_DATA_XML = "data/characters/banshee_weapons.xml";
const char* BANSHEE_ARMORS_DATA_XML = "data/characters/banshee_armors.xml";
const char* BANSHEE_BESTIARY_DATA_XML = "data/characters/banshee_data.xml";
const char* EARWIG_WEAPONS_DATA_XML = "data/characters/earwig_weapons.xml";
const char* EARWIG_ARMORS_DATA_XML = "data/characters/earwig_armors.xml";
const char* EARWIG_BESTIARY_DATA_XML = "data/characters/earwig_data.xml";
const char* RAT_WEAPONS_DATA_XML = "data/characters/rat_weapons.xml";
const char* RAT_ARMORS_DATA_XML = "data/characters/rat_armors.xml";
const char* RAT_BESTIARY_DATA_XML = "data/characters/rat_data.xml";
const char* SKELETOR_WEAPONS_DATA_XML = "data/characters/skeletor_weapons.xml";
const char* SKELETOR_ARMORS_DATA_XML = "data/characters/skeletor_armors.xml";
const char* SKELETOR_BESTIARY_DATA_XML = "data/characters/skeletor_data.xml";
const char* WOODMAN_WEAPONS_DATA_XML = "data/characters/woodman_weapons.xml";
const char* WOODMAN_ARMORS_DATA_XML = "data/characters/woodman_armors.xml";
const char* WOODMAN_BESTIARY_DATA_XML = "data/characters/woodman_data.xml";
// The data files are spelled fish_king, while the atlas path in AtlasConstants has fishking, so
// the two can't be built from one common prefix.
const char* FISH_KING_WEAPONS_DATA_XML = "data/characters/fish_king_weapons.xml";
const char* FISH_KING_ARMORS_DATA_XML = "data/characters/fish_king_armors.xml";
const char* FISH_KING_BESTIARY_DATA_XML = "data/characters/fish_king_data.xml";
const char* SNAKE_BOSS_WEAPONS_DATA_XML = "data/characters/snake_boss_weapons.xml";
const char* SNAKE_BOSS_ARMORS_DATA_XML = "data/characters/snake_boss_armors.xml";
const char* SNAKE_BOSS_BESTIARY_DATA_XML = "data/characters/snake_boss_data.xml";
const char* BALL_WEAPONS_DATA_XML = "data/characters/ball_weapons.xml";
const char* BALL_ARMORS_DATA_XML = "data/characters/ball_armors.xml";
const char* BALL_BESTIARY_DATA_XML = "data/characters/ball_data.xml";
const char* RAM_WEAPONS_DATA_XML = "data/characters/ram_weapons.xml";
const char* RAM_ARMORS_DATA_XML = "data/characters/ram_armors.xml";
const char* RAM_BESTIARY_DATA_XML = "data/characters/ram_data.xml";
// Unlike the first daily quests file, this one has no task, download copy or server path, and it
// lies in "data-doruvori/".
const char* MISSION_DAILY_QUESTS_2_XML = "data-doruvori/missions/daily_quests_2.xml";
const char* MISSION_QUESTS_XML = "data-doruvori/missions/quests.xml";
const char* MISSION_KILL_ALL_XML = "data/missions/mission_kill_all.xml";
const char* MISSION_TUTORIAL_XML = "data/missions/mission_tutorial.xml";
// An XML file as well, though the constant lacks the _XML ending.
const char* MAP_LOCATIONS = "data/map/locations.xml";

} // namespace DataConstants
} // namespace Skirmer

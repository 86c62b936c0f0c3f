/*
 * Declares the data file names that DataConstants.cpp defines, so code including this header
 * shares one pointer per name. The texts stay in that one source file: changing a path recompiles
 * it alone, and a name declared without a definition fails at link time once something uses it.
 * The characters are const but the pointers are not, so an assignment anywhere would change the
 * path for the whole program.
 */
#pragma once
// Game-data files. A remote file is a path on the data server; its host is a
// setting of the server synchronisation.

namespace Skirmer {
namespace DataConstants {

// Synchronised data sets: task name, downloaded copy, shipped file and the path on the data server.
extern const char* APP_VERSION_SYNC_TASK;
// The compiler sees no value here, so these names can't serve as case labels or constant
// expressions, and sizeof gives the size of a pointer instead of the text's length.
extern const char* APP_VERSION_DOWNLOAD_FILE;
extern const char* APP_VERSION_XML;
extern const char* APP_VERSION_REMOTE_FILE;
// The four names of this set differ only in their ending: _SYNC_TASK, _DOWNLOAD_FILE, _XML and
// _REMOTE_FILE. Passing them in the wrong order still compiles, since each is a const char*.
extern const char* PLAYER_WEAPONS_DATA_SYNC_TASK;
extern const char* PLAYER_WEAPONS_DATA_DOWNLOAD_FILE;
extern const char* PLAYER_WEAPONS_DATA_XML;
extern const char* PLAYER_WEAPONS_DATA_REMOTE_FILE;
extern const char* PLAYER_ARMOR_HELMET_DATA_SYNC_TASK;
extern const char* PLAYER_ARMOR_HELMET_DATA_DOWNLOAD_FILE;
extern const char* PLAYER_ARMOR_HELMET_DATA_XML;
extern const char* PLAYER_ARMOR_HELMET_DATA_REMOTE_FILE;
extern const char* PLAYER_ARMOR_BRESTPLATE_DATA_SYNC_TASK;
extern const char* PLAYER_ARMOR_BRESTPLATE_DATA_DOWNLOAD_FILE;
extern const char* PLAYER_ARMOR_BRESTPLATE_DATA_XML;
extern const char* PLAYER_ARMOR_BRESTPLATE_DATA_REMOTE_FILE;
extern const char* PLAYER_ARMOR_BOOTS_DATA_SYNC_TASK;
extern const char* PLAYER_ARMOR_BOOTS_DATA_DOWNLOAD_FILE;
extern const char* PLAYER_ARMOR_BOOTS_DATA_XML;
extern const char* PLAYER_ARMOR_BOOTS_DATA_REMOTE_FILE;
extern const char* PLAYER_RANKS_DATA_SYNC_TASK;
extern const char* PLAYER_RANKS_DATA_DOWNLOAD_FILE;
extern const char* PLAYER_RANKS_DATA_XML;
extern const char* PLAYER_RANKS_DATA_REMOTE_FILE;
// Using == on two of these compares addresses, not text; compare with strcmp or through
// std::string.
extern const char* PLAYER_PERKS_DATA_SYNC_TASK;
extern const char* PLAYER_PERKS_DATA_DOWNLOAD_FILE;
extern const char* PLAYER_PERKS_DATA_XML;
extern const char* PLAYER_PERKS_DATA_REMOTE_FILE;
extern const char* PLAYER_COLLECTIBLES_DATA_SYNC_TASK;
extern const char* PLAYER_COLLECTIBLES_DATA_DOWNLOAD_FILE;
extern const char* PLAYER_COLLECTIBLES_DATA_XML;
extern const char* PLAYER_COLLECTIBLES_DATA_REMOTE_FILE;
extern const char* STORE_CASH_DATA_SYNC_TASK;
extern const char* STORE_CASH_DATA_DOWNLOAD_FILE;
extern const char* STORE_CASH_DATA_XML;
extern const char* STORE_CASH_DATA_REMOTE_FILE;
extern const char* STORE_POTION_DATA_SYNC_TASK;
extern const char* STORE_POTION_DATA_DOWNLOAD_FILE;
extern const char* STORE_POTION_DATA_XML;
extern const char* STORE_POTION_DATA_REMOTE_FILE;
extern const char* ENTITY_DB_DATA_SYNC_TASK;
extern const char* ENTITY_DB_DATA_DOWNLOAD_FILE;
extern const char* ENTITY_DB_DATA_SCRIPT;
extern const char* ENTITY_DB_DATA_REMOTE_FILE;
extern const char* CONFIGURATION_DATA_SYNC_TASK;
extern const char* CONFIGURATION_DATA_DOWNLOAD_FILE;
extern const char* CONFIGURATION_DATA_XML;
extern const char* CONFIGURATION_DATA_REMOTE_FILE;
// Last of the synchronised sets. A new set needs its four declarations here and four definitions
// in the source file.
extern const char* MISSION_DAILY_QUESTS_SYNC_TASK;
extern const char* MISSION_DAILY_QUESTS_DOWNLOAD_FILE;
extern const char* MISSION_DAILY_QUESTS_XML;
extern const char* MISSION_DAILY_QUESTS_REMOTE_FILE;
// Files read directly by the level loader and the game-data loaders.
extern const char* BEAR_WEAPONS_DATA_XML;
// A new creature takes a line each for weapons, armors and bestiary here and a definition for each
// in DataConstants.cpp. The two lists keep the same order, which eases comparing them, though the
// language doesn't need it.
extern const char* BEAR_ARMORS_DATA_XML;
extern const char* BEAR_BESTIARY_DATA_XML;
extern const char* SNOT_WEAPONS_DATA_XML;
extern const char* SNOT_ARMORS_DATA_XML;
extern const char* SNOT_BESTIARY_DATA_XML;
extern const char* BANSHEE_WEAPONS_DATA_XML;
extern const char* BANSHEE_ARMORS_DATA_XML;
extern const char* BANSHEE_BESTIARY_DATA_XML;
extern const char* EARWIG_WEAPONS_DATA_XML;
extern const char* EARWIG_ARMORS_DATA_XML;
extern const char* EARWIG_BESTIARY_DATA_XML;
extern const char* RAT_WEAPONS_DATA_XML;
extern const char* RAT_ARMORS_DATA_XML;
extern const char* RAT_BESTIARY_DATA_XML;
extern const char* SKELETOR_WEAPONS_DATA_XML;
extern const char* SKELETOR_ARMORS_DATA_XML;
extern const char* SKELETOR_BESTIARY_DATA_XML;
extern const char* WOODMAN_WEAPONS_DATA_XML;
extern const char* WOODMAN_ARMORS_DATA_XML;
extern const char* WOODMAN_BESTIARY_DATA_XML;
extern const char* FISH_KING_WEAPONS_DATA_XML;
extern const char* FISH_KING_ARMORS_DATA_XML;
extern const char* FISH_KING_BESTIARY_DATA_XML;
extern const char* SNAKE_BOSS_WEAPONS_DATA_XML;
extern const char* SNAKE_BOSS_ARMORS_DATA_XML;
extern const char* SNAKE_BOSS_BESTIARY_DATA_XML;
extern const char* BALL_WEAPONS_DATA_XML;
extern const char* BALL_ARMORS_DATA_XML;
extern const char* BALL_BESTIARY_DATA_XML;
extern const char* RAM_WEAPONS_DATA_XML;
extern const char* RAM_ARMORS_DATA_XML;
extern const char* RAM_BESTIARY_DATA_XML;
extern const char* MISSION_DAILY_QUESTS_2_XML;
extern const char* MISSION_QUESTS_XML;
extern const char* MISSION_KILL_ALL_XML;
extern const char* MISSION_TUTORIAL_XML;
// A definition must repeat the declared type exactly: writing const char* const there would
// conflict with this declaration, because the source file includes this header.
extern const char* MAP_LOCATIONS;

} // namespace DataConstants
} // namespace Skirmer

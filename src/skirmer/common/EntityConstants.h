#pragma once
// Entity type names used by level files, factories, statistics and creature
// parameters. The two monster lists are filled before main; their order is
// the order the world map and the level entity lists index them by.

namespace Skirmer {
namespace EntityConstants {

extern const int NUM_COMMON_MONSTERS;
extern const int NUM_BOSS_MONSTERS;
extern const char* ID_SNOT;
extern const char* ID_BANSHEE;
extern const char* ID_BEAR;
extern const char* ID_WOODMAN;
extern const char* ID_SKELETOR;
extern const char* ID_RAT;
extern const char* ID_EARWIG;
extern const char* ID_FISH_KING;
extern const char* ID_SNAKE;
extern const char* ID_BALL;
extern const char* ID_RAM;
extern const char* ID_PLAYER;
extern const char* PICKUP_ID_COIN;
extern const char* PICKUP_ID_XP;
extern const char* PICKUP_ID_GEM;
extern const char* ID_REWARD;
extern const char* WAYPOINT_ID;
extern const char* SNAKE_WAYPOINT_ID;
extern const char* BRIDGE_WAYPOINT_ID;

// Filled by this unit's static initialiser.
extern const char* COMMON_MONSTERS[7];
extern const char* BOSS_MONSTERS[4];

} // namespace EntityConstants
} // namespace Skirmer

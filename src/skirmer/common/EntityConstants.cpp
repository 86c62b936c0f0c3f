/*
 * Gives the entity type names their text and groups the monsters into a common and a boss list.
 * The names are constant-initialised, so they are ready when the static object at the end copies
 * them into the lists.
 */
#include "skirmer/common/EntityConstants.h"

namespace Skirmer {
namespace EntityConstants {

const int NUM_COMMON_MONSTERS = 7;
const int NUM_BOSS_MONSTERS = 4;
const char* ID_SNOT = "Snot";
const char* ID_BANSHEE = "Banshee";
const char* ID_BEAR = "Bear";
const char* ID_WOODMAN = "Woodman";
const char* ID_SKELETOR = "Skeletor";
const char* ID_RAT = "Rat";
const char* ID_EARWIG = "Earwig";
const char* ID_FISH_KING = "FishKing";
const char* ID_SNAKE = "SnakeBoss";
const char* ID_BALL = "Ball";
const char* ID_RAM = "Ram";
const char* ID_PLAYER = "Player";
const char* PICKUP_ID_COIN = "Coin";
const char* PICKUP_ID_XP = "Xp";
const char* PICKUP_ID_GEM = "Gem";
const char* ID_REWARD = "RewardEntity";
const char* WAYPOINT_ID = "Waypoint";
const char* SNAKE_WAYPOINT_ID = "SnakeGridWaypoint";
const char* BRIDGE_WAYPOINT_ID = "BridgeWaypoint";

// Null until the initialiser below has run; a static constructor in another source file may run
// earlier and still see nulls.
const char* COMMON_MONSTERS[7];
const char* BOSS_MONSTERS[4];

namespace {

struct MonsterListsInitialiser {
    MonsterListsInitialiser()
    {
        // The position here becomes the list index: COMMON_MONSTERS[2] is "Bear" and
        // BOSS_MONSTERS[1] is "SnakeBoss".
        const char* common[] = {ID_SNOT, ID_BANSHEE, ID_BEAR, ID_WOODMAN, ID_SKELETOR, ID_RAT, ID_EARWIG};
        const char* bosses[] = {ID_FISH_KING, ID_SNAKE, ID_BALL, ID_RAM};
        // The counts must agree with the array sizes and with the names listed above; a larger
        // count would run past the ends.
        for (int i = 0; i < NUM_COMMON_MONSTERS; ++i) COMMON_MONSTERS[i] = common[i];
        for (int i = 0; i < NUM_BOSS_MONSTERS; ++i) BOSS_MONSTERS[i] = bosses[i];
    }
};

const MonsterListsInitialiser s_monsterListsInitialiser;

} // namespace

} // namespace EntityConstants
} // namespace Skirmer

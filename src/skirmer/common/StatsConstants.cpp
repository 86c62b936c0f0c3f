/*
 * Defines the text keys under which level statistics are counted, for enemies, pickups, rewards
 * and the combo event. The strings are the identifiers themselves, so changing one changes the key
 * that every user of the constant sees.
 */
#include "skirmer/common/StatsConstants.h"

namespace Skirmer {
namespace StatsConstants {

const char* ID_ENEMY_BEAR = "Bear";
const char* ID_ENEMY_SNOT = "Snot";
const char* ID_ENEMY_BANSHEE = "Banshee";
const char* ID_ENEMY_EARWIG = "Earwig";
const char* ID_ENEMY_RAT = "Rat";
const char* ID_ENEMY_SKELETOR = "Skeletor";
const char* ID_ENEMY_WOODMAN = "Woodman";
const char* ID_ENEMY_BOSS = "Boss";
const char* ID_PICKUP_XP = "XP";
const char* ID_PICKUP_COIN = "Coin";
const char* ID_PICKUP_GEM = "Gem";
const char* ID_PICKUP_ENERGY = "Energy";
const char* ID_REWARD_DESTRUCTIBLE = "Destructible";
const char* ID_REWARD_CHEST = "Chest";
const char* ID_EVENT_COMBO = "ComboHit";

} // namespace StatsConstants
} // namespace Skirmer

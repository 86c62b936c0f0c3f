#pragma once
// Counters of the level statistics. The experience pickup is "XP" here and
// "Xp" among the entity names.

namespace Skirmer {
namespace StatsConstants {

extern const char* ID_ENEMY_BEAR;
extern const char* ID_ENEMY_SNOT;
extern const char* ID_ENEMY_BANSHEE;
extern const char* ID_ENEMY_EARWIG;
extern const char* ID_ENEMY_RAT;
extern const char* ID_ENEMY_SKELETOR;
extern const char* ID_ENEMY_WOODMAN;
extern const char* ID_ENEMY_BOSS;
extern const char* ID_PICKUP_XP;
extern const char* ID_PICKUP_COIN;
extern const char* ID_PICKUP_GEM;
extern const char* ID_PICKUP_ENERGY;
extern const char* ID_REWARD_DESTRUCTIBLE;
extern const char* ID_REWARD_CHEST;
extern const char* ID_EVENT_COMBO;

} // namespace StatsConstants
} // namespace Skirmer

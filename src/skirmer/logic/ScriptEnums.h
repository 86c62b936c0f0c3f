#pragma once
// The enumerations shared by the program and the creature script: the same
// names and numbers on both sides, the numbers used as array indices.
#include "skirmer/common/Collectibles.h"

namespace Zelk {
class Lua;
}

namespace Skirmer {
namespace Logic {

// A humanoid's collection values: the collectible indexes (CI_XP to
// CI_LEVEL by name); the rank (CI_RANK) has no script name.
const int NUM_COLLECTION_VALUES = COLLECTIBLE_COUNT;

// A humanoid's stats, 32-bit floats.
enum CharacterAttrib {
    CA_LIFE = 0,
    CA_LIFE_MAX = 1,
    CA_BASE_STRENGTH = 2,
    CA_STRENGTH = 3,
    CA_BASE_DEFENSE = 4,
    CA_DEFENSE = 5,
    CA_STAMINA = 6,
    CA_WALK_SPEED = 7,
    CA_CHASE_SPEED = 8,
    CA_BASE_DAMAGE = 9,
    CA_KNOCKBACK = 10,
    CA_ATTACK_DELAY = 11,
    CA_DAMAGE_MULTIPLIER = 12,
    CA_ARMOR_MULTIPLIER = 13,
    CA_CASH_IN_COIN = 14,
    CA_XP_IN_STAR = 15,
    CA_COINS_DROP = 16,
    CA_STARS_DROP = 17,
    CA_REVIVE_COST = 18,
    CA_RESTORE_ENERGY_COST = 19,
    NUM_CHARACTER_ATTRIBS = 20
};

// Armour slots and creature tiers as the script names them.
const int NUM_ARMOR_TYPES = 3;
const int NUM_ENTITY_TIERS = 3;

// Each defines its global table in the state; false when it could not.
bool RegisterCollectionItemEnum(Zelk::Lua& lua);
bool RegisterCharacterAttribEnum(Zelk::Lua& lua);
// "EntityTier": ET_TIER_1 0, ET_TIER_2 1, ET_TIER_3 2.
bool RegisterEntityTierEnum(Zelk::Lua& lua);

} // namespace Logic
} // namespace Skirmer

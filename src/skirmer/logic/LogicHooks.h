#pragma once
// What the store, the quest manager, the potions, the level's books and the
// creature script ask of the parts of the game around them: the player's
// owned items, equipment, level and perks (the game data's level gates, the
// script's "PlayerLevel" and perk values too), whether a common monster is
// fighting and the things potions act on. Reached through
// Services::LogicLinks(). Until the game's implementation, joined to the
// world map's player and the loot factory, is installed at start-up
// (GameServices::Join), they answer "nothing there": no player, level 0, no
// perks, none fighting, no world. Tests swap in their own with a
// Services::Scope.
#include <cstdint>
#include <string>

#include "zelk/base/NarrowString.h"

namespace Skirmer {
namespace World {
class Entity;
}

namespace Logic {

class Weapon;
class Armor;

// The player as the store sees it. Categories are the store's: 0 weapons,
// 1..3 the armour slots plus one.
class StoreCustomer {
public:
    virtual ~StoreCustomer() {}
    virtual bool Owns(int category, const Zelk::NarrowString& id) const = 0;
    // Adds the id to the owned set of the category and stores the set.
    virtual void AddOwnedItem(int category, const Zelk::NarrowString& id) = 0;
    // Id of the weapon held (0) or of the armour worn in the category's slot;
    // empty when none.
    virtual Zelk::NarrowString GetEquippedId(int category) const = 0;
    virtual void EquipWeapon(const Weapon& weapon) = 0;
    virtual void EquipArmor(int slot, const Armor& armor) = 0;
    virtual void SaveEquipment() = 0;
    virtual void SavePlayer() = 0;
};

// The world a potion acts on.
class PotionTargets {
public:
    virtual ~PotionTargets() {}
    // False without a player.
    virtual bool GetPlayerLife(float& life, float& maxLife) const = 0;
    virtual void SetPlayerLife(float life) = 0;
    // False without a player.
    virtual bool SetPlayerSpeedBonus(float bonus) = 0;
    // One named bonus of a pickup kind ("Xp", "Coin").
    virtual void SetDropBonus(const char* pickup, float value, const char* name) = 0;
    // Life bars over the level's living common monsters, on or off.
    virtual void SetMonsterLifeBars(bool on) = 0;
};

// The play screen and its HUD as the potions use them.
class PotionScreen {
public:
    virtual ~PotionScreen() {}
    virtual void SetPotionButtonVisible(bool visible) = 0;
    virtual void StartPotionAnimation() = 0;
    // Indicator 1 points at the nearest reward entity.
    virtual void SetIndicatorEnabled(int index, bool enabled) = 0;
};

class LogicLinks {
public:
    virtual ~LogicLinks() {}
    // The player; null when there is none.
    virtual StoreCustomer* Customer() { return nullptr; }
    // The player's level; 0 without a player.
    virtual float PlayerLevel() { return 0.0f; }
    // The player's level as his collection holds it, fraction and all (the
    // level above is rounded).
    virtual float StoredPlayerLevel() { return PlayerLevel(); }
    // Whether the common monster is fighting (the level's books know
    // entities, not what a monster does).
    virtual bool MonsterInCombat(World::Entity*) { return false; }
    // True, with the value at that index, when the player owns a perk of
    // that kind.
    virtual bool PerkValue(int, unsigned int, float&) { return false; }
    // What potions act on; here no player, and nothing happens.
    virtual PotionTargets& Potions();
};

} // namespace Logic
} // namespace Skirmer

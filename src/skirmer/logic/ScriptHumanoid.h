#pragma once
// What the creature script sees of a humanoid: the Lua class "Humanoid" with
// GetStat, GetInventory, GetArmor, GetWeapon, GetTier and SetStat. Humanoids
// derive from it and give their own arrays; the script never creates or
// deletes one. Every index from the script is checked against its array and
// a bad one raises a Lua error.
#include "zelk/base/Lunar.h"

namespace Skirmer {
namespace Logic {

class ScriptItem;

class ScriptHumanoid {
public:
    static const char className[];
    static const Zelk::Lunar<ScriptHumanoid>::RegType methods[];

    virtual ~ScriptHumanoid() { }

    // The NUM_CHARACTER_ATTRIBS stats.
    virtual float* GetStats() = 0;
    // The NUM_COLLECTION_VALUES collection values.
    virtual const float* GetCollection() = 0;
    // The armour record of a slot (0 to NUM_ARMOR_TYPES - 1) and the weapon
    // record; null when the humanoid has none.
    virtual ScriptItem* GetArmorItem(int slot) = 0;
    virtual ScriptItem* GetWeaponItem() = 0;
    // The tier, 0 to NUM_ENTITY_TIERS - 1.
    virtual int GetTierValue() = 0;

    int LuaGetStat(lua_State* L);
    int LuaGetInventory(lua_State* L);
    int LuaGetArmor(lua_State* L);
    int LuaGetWeapon(lua_State* L);
    int LuaGetTier(lua_State* L);
    int LuaSetStat(lua_State* L);

    // The integer index at the argument, truncated toward zero; raises a Lua
    // error unless it is a number from 0 to count - 1.
    static int CheckIndex(lua_State* L, int arg, int count, const char* what);
};

} // namespace Logic
} // namespace Skirmer

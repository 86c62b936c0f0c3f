/*
 * Answers the creature script's calls on humanoids and items: arguments are read from the Lua
 * stack, the object's virtual getters supply the data, and the C++ return value tells Lua how many
 * results were pushed. The two tables tie the script's method names to these functions. Methods
 * that take an index pass it through CheckIndex before touching an array, and equipment records go
 * out through ScriptBinding::Lend.
 */
#include "skirmer/logic/ScriptHumanoid.h"

#include "skirmer/logic/ScriptBinding.h"
#include "skirmer/logic/ScriptEnums.h"
#include "skirmer/logic/ScriptItem.h"

namespace Skirmer {
namespace Logic {

const char ScriptHumanoid::className[] = "Humanoid";

const Zelk::Lunar<ScriptHumanoid>::RegType ScriptHumanoid::methods[] = {
    { "GetStat", &ScriptHumanoid::LuaGetStat },
    { "GetInventory", &ScriptHumanoid::LuaGetInventory },
    { "GetArmor", &ScriptHumanoid::LuaGetArmor },
    { "GetWeapon", &ScriptHumanoid::LuaGetWeapon },
    { "GetTier", &ScriptHumanoid::LuaGetTier },
    { "SetStat", &ScriptHumanoid::LuaSetStat },
    { nullptr, nullptr },
};

const char ScriptItem::className[] = "InventoryDbItem";

const Zelk::Lunar<ScriptItem>::RegType ScriptItem::methods[] = {
    { "GetStrength", &ScriptItem::LuaGetStrength },
    { nullptr, nullptr },
};

int ScriptItem::LuaGetStrength(lua_State* L)
{
    lua_pushnumber(L, DrawStrength());
    return 1;
}

// luaL_error does not return, so callers use the result without a further test. With a count of
// 20, 19.9 becomes 19, while 20 and -1 are refused.
int ScriptHumanoid::CheckIndex(lua_State* L, int arg, int count, const char* what)
{
    double value = luaL_checknumber(L, arg);
    // Truncation toward zero takes -0.5 to 0; NaN fails both comparisons.
    if (!(value > -1.0 && value < count))
        return luaL_error(L, "%s index out of range: %f", what, value);
    return static_cast<int>(value);
}

int ScriptHumanoid::LuaGetStat(lua_State* L)
{
    int index = CheckIndex(L, 1, NUM_CHARACTER_ATTRIBS, "stat");
    lua_pushnumber(L, GetStats()[index]);
    return 1;
}

int ScriptHumanoid::LuaGetInventory(lua_State* L)
{
    int index = CheckIndex(L, 1, NUM_COLLECTION_VALUES, "collection");
    lua_pushnumber(L, GetCollection()[index]);
    return 1;
}

int ScriptHumanoid::LuaGetArmor(lua_State* L)
{
    int slot = CheckIndex(L, 1, NUM_ARMOR_TYPES, "armour");
    // One value is pushed either way: the record, or nil when the slot has none.
    ScriptBinding::Lend(L, GetArmorItem(slot));
    return 1;
}

int ScriptHumanoid::LuaGetWeapon(lua_State* L)
{
    ScriptBinding::Lend(L, GetWeaponItem());
    return 1;
}

int ScriptHumanoid::LuaGetTier(lua_State* L)
{
    lua_pushnumber(L, GetTierValue());
    return 1;
}

int ScriptHumanoid::LuaSetStat(lua_State* L)
{
    int index = CheckIndex(L, 1, NUM_CHARACTER_ATTRIBS, "stat");
    // A second argument that is not a number raises its Lua error before the stat is changed.
    GetStats()[index] = static_cast<float>(luaL_checknumber(L, 2));
    return 0;
}

} // namespace Logic
} // namespace Skirmer

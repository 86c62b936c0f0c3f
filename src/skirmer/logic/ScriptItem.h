#pragma once
// What the creature script sees of an equipment record: the Lua class
// "InventoryDbItem" with its one method, "GetStrength". Equipment records
// derive from it; the script never creates or deletes one.
#include "zelk/base/Lunar.h"

namespace Skirmer {
namespace Logic {

class ScriptItem {
public:
    static const char className[];
    static const Zelk::Lunar<ScriptItem>::RegType methods[];

    virtual ~ScriptItem() { }

    // The item's strength, drawn afresh from its range on every call.
    virtual float DrawStrength() = 0;

    // Lua: item:GetStrength() -> number.
    int LuaGetStrength(lua_State* L);
};

} // namespace Logic
} // namespace Skirmer

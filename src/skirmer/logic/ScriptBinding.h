#pragma once
// Program objects lent to the creature script for one call. The script may
// keep an object in a global, but the object may be gone by the next call:
// after each call the object's userdata is released (its pointer slot
// cleared, so a method called on it raises a Lua error), and lending the
// object again fills the slot once more, reusing the same userdata.
#include "zelk/base/Lunar.h"

namespace Skirmer {
namespace Logic {

namespace ScriptBinding {

// Pushes the class's userdata cached for the object (nil when none) and
// returns its pointer slot, or null. Leaves one value on the stack.
template <class T> T** FindSlot(lua_State* L, T* object)
{
    luaL_getmetatable(L, T::className);
    lua_pushliteral(L, "userdata");
    lua_rawget(L, -2);
    T** slot = nullptr;
    if (lua_istable(L, -1)) {
        lua_pushlightuserdata(L, object);
        lua_rawget(L, -2);
        if (lua_type(L, -1) == LUA_TUSERDATA)
            slot = static_cast<T**>(lua_touserdata(L, -1));
        lua_pop(L, 1);
    }
    lua_pop(L, 2);
    return slot;
}

// Pushes the object as its class (nil for null) with a filled slot.
template <class T> void Lend(lua_State* L, T* object)
{
    if (object) {
        if (T** slot = FindSlot(L, object))
            *slot = object;
    }
    Zelk::Lunar<T>::Push(L, object);
}

// Clears the object's slot, if it has a userdata.
template <class T> void Release(lua_State* L, T* object)
{
    if (!object)
        return;
    if (T** slot = FindSlot(L, object))
        *slot = nullptr;
}

} // namespace ScriptBinding

} // namespace Logic
} // namespace Skirmer

#pragma once
// Exposes objects of a class T to Lua as userdata sharing one metatable per
// class. T provides:
//   static const char className[];                      // Lua-side name
//   static const Zelk::ScriptMethod<T> methods[];       // ends with {nullptr, nullptr}
//   a virtual destructor.
// Each method takes the state and returns the number of results it pushed;
// it sees its own arguments from index 1 (the object is removed).
//
// Objects pushed with Push stay owned by the engine: the same object always
// reaches scripts as the same userdata while that userdata lives, and the
// garbage collector never deletes it. The engine must keep a pushed object
// alive for as long as scripts can reach it.
#include <cstdio>
#include <exception>

#include <lua.hpp>

#include "zelk/base/ScriptMethod.h"

namespace Zelk {

template <class T>
class Lunar {
public:
    typedef ScriptMethod<T> RegType;

    // Builds the class's methods table (global T::className) and its
    // metatable; the stack is left as it was.
    static void Register(lua_State* L)
    {
        lua_newtable(L);
        int methods = lua_gettop(L);
        luaL_newmetatable(L, T::className);
        int metatable = lua_gettop(L);

        lua_pushvalue(L, methods);
        lua_setglobal(L, T::className);

        // getmetatable on an object yields the methods table, and
        // setmetatable is refused.
        lua_pushvalue(L, methods);
        lua_setfield(L, metatable, "__metatable");
        lua_pushvalue(L, methods);
        lua_setfield(L, metatable, "__index");
        lua_pushcfunction(L, tostring_T);
        lua_setfield(L, metatable, "__tostring");
        lua_pushcfunction(L, gc_T);
        lua_setfield(L, metatable, "__gc");

        lua_newtable(L);
        lua_setmetatable(L, methods);

        for (const RegType* entry = T::methods; entry->name; ++entry) {
            lua_pushstring(L, entry->name);
            lua_pushlightuserdata(L, const_cast<RegType*>(entry));
            lua_pushcclosure(L, thunk, 1);
            lua_settable(L, methods);
        }
        lua_pop(L, 2);
    }

    // Pushes the object's userdata (nil for null). Raises a Lua error when
    // the class was not registered in this state.
    static void Push(lua_State* L, T* object)
    {
        if (!object) {
            lua_pushnil(L);
            return;
        }
        luaL_getmetatable(L, T::className);
        if (lua_isnil(L, -1))
            luaL_error(L, "%s missing metatable", T::className);
        int metatable = lua_gettop(L);
        WeakSubtable(L, metatable, "userdata", "v");
        lua_pushlightuserdata(L, object);
        lua_gettable(L, -2);
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            T** block = static_cast<T**>(lua_newuserdata(L, sizeof(T*)));
            *block = object;
            lua_pushlightuserdata(L, object);
            lua_pushvalue(L, -2);
            lua_settable(L, -4);
            lua_pushvalue(L, metatable);
            lua_setmetatable(L, -2);
            WeakSubtable(L, metatable, "do not trash", "k");
            lua_pushvalue(L, -2);
            lua_pushboolean(L, 1);
            lua_settable(L, -3);
            lua_pop(L, 1);
        }
        lua_replace(L, metatable);
        lua_settop(L, metatable);
    }

    // The object in the userdata at index narg when it belongs to this class;
    // null for anything else (never raises).
    static T* Check(lua_State* L, int narg)
    {
        T** block = Block(L, narg);
        return block ? *block : nullptr;
    }

    // Behind every method: checks self, drops it and calls the member.
    static int thunk(lua_State* L)
    {
        T* object = Check(L, 1);
        if (!object)
            return luaL_typerror(L, 1, T::className);
        lua_remove(L, 1);
        const RegType* entry = static_cast<const RegType*>(lua_touserdata(L, lua_upvalueindex(1)));
        // No exception may unwind into Lua: it becomes a Lua error once the
        // handler has been left.
        char failure[160];
        failure[0] = '\0';
        int results = 0;
        try {
            results = (object->*(entry->member))(L);
        } catch (const std::exception& e) {
            snprintf(failure, sizeof(failure), "%s.%s: %s", T::className, entry->name, e.what());
        } catch (...) {
            snprintf(failure, sizeof(failure), "%s.%s: unknown failure", T::className, entry->name);
        }
        if (failure[0])
            return luaL_error(L, "%s", failure);
        return results;
    }

    // "__gc": objects marked "do not trash" (everything pushed) are left
    // alone; anything else is deleted.
    static int gc_T(lua_State* L)
    {
        if (luaL_getmetafield(L, 1, "do not trash")) {
            lua_pushvalue(L, 1);
            lua_gettable(L, -2);
            if (!lua_isnil(L, -1))
                return 0;
        }
        T** block = Block(L, 1);
        if (block && *block) {
            T* object = *block;
            *block = nullptr;
            try {
                delete object;
            } catch (...) {
            }
        }
        return 0;
    }

    // "__tostring": "<className> (<pointer>)".
    static int tostring_T(lua_State* L)
    {
        T** block = Block(L, 1);
        char pointer[32];
        snprintf(pointer, sizeof(pointer), "%p", block ? static_cast<void*>(*block) : nullptr);
        lua_pushfstring(L, "%s (%s)", T::className, pointer);
        return 1;
    }

private:
    // The pointer slot of a userdata of this class at index narg, or null.
    static T** Block(lua_State* L, int narg)
    {
        if (lua_type(L, narg) != LUA_TUSERDATA || !lua_getmetatable(L, narg))
            return nullptr;
        luaL_getmetatable(L, T::className);
        bool same = lua_rawequal(L, -1, -2) != 0;
        lua_pop(L, 2);
        return same ? static_cast<T**>(lua_touserdata(L, narg)) : nullptr;
    }

    // Pushes metatable[name], creating it as its own metatable with the
    // given weak mode when absent.
    static void WeakSubtable(lua_State* L, int metatable, const char* name, const char* mode)
    {
        lua_pushstring(L, name);
        lua_rawget(L, metatable);
        if (!lua_isnil(L, -1))
            return;
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushvalue(L, -1);
        lua_setmetatable(L, -2);
        lua_pushliteral(L, "__mode");
        lua_pushstring(L, mode);
        lua_rawset(L, -3);
        lua_pushstring(L, name);
        lua_pushvalue(L, -2);
        lua_rawset(L, metatable);
    }
};

} // namespace Zelk

// The registry's script face: Registry:Get(path) and Registry:Set(path, value).
#include <cmath>

#include "zelk/base/Registry.h"

#include "zelk/base/Lunar.h"

namespace Zelk {

const char Registry::className[] = "Registry";
// The null pair marks the end of the table.
const Lunar<Registry>::RegType Registry::methods[] = {
    {"Set", &Registry::ScriptSet},
    {"Get", &Registry::ScriptGet},
    {nullptr, nullptr},
};

int Registry::ScriptGet(lua_State* L)
{
    // Raises a Lua error, and so does not return, when the first argument is neither a string nor
    // a number.
    const char* path = luaL_checkstring(L, 1);
    const RegistryKey* key = FindKey(path);
    if (!key) {
        lua_pushnil(L);
        return 1;
    }
    RegistryKey::Data data = key->GetData();
    switch (key->GetType()) {
    case RegistryKey::TYPE_BOOL: lua_pushboolean(L, data.AsBool()); break;
    case RegistryKey::TYPE_INT: lua_pushnumber(L, data.AsInt()); break;
    case RegistryKey::TYPE_FLOAT: lua_pushnumber(L, data.AsFloat()); break;
    case RegistryKey::TYPE_STRING: lua_pushstring(L, data.text ? data.text : ""); break;
    default: lua_pushnil(L); break; // a key without a value yet
    }
    return 1;
}

int Registry::ScriptSet(lua_State* L)
{
    const char* path = luaL_checkstring(L, 1);
    bool result = false;
    switch (lua_type(L, 2)) {
    case LUA_TBOOLEAN: result = SetBool(path, lua_toboolean(L, 2) != 0); break;
    case LUA_TNUMBER:
    case LUA_TSTRING:
        // Also true for strings that Lua can convert, so "12" is stored as the int 12 while "abc"
        // becomes a string key. The key's type follows the new value: writing 2 over 2.5 turns a
        // float key into an int key.
        if (lua_isnumber(L, 2)) {
            lua_Number value = lua_tonumber(L, 2);
            // Whole numbers that fit an int become int keys, the rest floats.
            if (std::floor(value) == value && value >= -2147483648.0 && value <= 2147483647.0)
                result = SetInt(path, static_cast<int32_t>(value));
            else
                result = SetFloat(path, static_cast<float>(value));
        } else {
            result = SetString(path, lua_tostring(L, 2));
        }
        break;
    // Nil, a table or a missing value writes nothing, so the script gets false.
    default: break;
    }
    // Also false when the path is invalid or the key is protected.
    lua_pushboolean(L, result);
    return 1;
}

} // namespace Zelk

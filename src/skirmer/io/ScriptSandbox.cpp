#include "skirmer/io/ScriptSandbox.h"

#include <vector>

#include "skirmer/server/ServerSync.h"
#include "zelk/base/IOStream.h"
#include "zelk/base/Lua.h"

namespace Skirmer {
namespace Io {

namespace {

// Instructions between two looks at the budget.
const int HOOK_STEP = 1000;
// Largest script accepted.
const uint32_t MAX_SCRIPT = 8 * 1024 * 1024;

const char* const REMOVED_GLOBALS[] = {"io",     "os",      "debug",  "load",   "loadstring",
                                       "loadfile", "dofile", "require", "module", "package"};

// The budget of the chunk that runs now, kept in the registry table under a
// key of this unit.
char s_budgetKey;

void CountInstructions(lua_State* L, lua_Debug*)
{
    lua_pushlightuserdata(L, &s_budgetKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    lua_Integer left = lua_tointeger(L, -1);
    lua_pop(L, 1);
    left -= HOOK_STEP;
    lua_pushlightuserdata(L, &s_budgetKey);
    lua_pushinteger(L, left);
    lua_rawset(L, LUA_REGISTRYINDEX);
    if (left <= 0) {
        // From now on every instruction fails, so a pcall in the script
        // cannot catch the stop and carry on: the instruction after it fails
        // too.
        lua_sethook(L, &CountInstructions, LUA_MASKCOUNT, 1);
        luaL_error(L, "script stopped: instruction limit reached");
    }
}

} // namespace

void ScriptSandbox::Restrict(Zelk::Lua& lua)
{
    lua_State* L = lua.GetState();
    if (!L) return;
    for (const char* name : REMOVED_GLOBALS) {
        lua_pushnil(L);
        lua_setglobal(L, name);
    }
    // Loaded modules stay reachable through package.loaded otherwise.
    lua_pushnil(L);
    lua_setfield(L, LUA_REGISTRYINDEX, "_LOADED");
}

const char* ScriptSandbox::Call(Zelk::Lua& lua, const char* name, int argCount, int resultCount,
                                uint32_t instructionLimit)
{
    lua_State* L = lua.GetState();
    if (!L) return "no script state";
    lua_pushlightuserdata(L, &s_budgetKey);
    lua_pushinteger(L, static_cast<lua_Integer>(instructionLimit));
    lua_rawset(L, LUA_REGISTRYINDEX);
    lua_sethook(L, &CountInstructions, LUA_MASKCOUNT, HOOK_STEP);
    const char* error = lua.Call(name, argCount, resultCount);
    lua_sethook(L, nullptr, 0, 0);
    return error;
}

bool ScriptSandbox::RunText(Zelk::Lua& lua, const char* text, uint32_t size, const char* chunkName,
                            uint32_t instructionLimit)
{
    lua_State* L = lua.GetState();
    if (!L || !text) return false;
    Restrict(lua);
    // Precompiled chunks start with the escape byte; they bypass the
    // compiler's checks and are never accepted from save storage.
    if (size > 0 && text[0] == LUA_SIGNATURE[0]) return false;
    int top = lua_gettop(L);
    if (luaL_loadbuffer(L, text, size, chunkName ? chunkName : "=script") != 0) {
        lua_settop(L, top);
        return false;
    }
    lua_pushlightuserdata(L, &s_budgetKey);
    lua_pushinteger(L, static_cast<lua_Integer>(instructionLimit));
    lua_rawset(L, LUA_REGISTRYINDEX);
    lua_sethook(L, &CountInstructions, LUA_MASKCOUNT, HOOK_STEP);
    int status = lua_pcall(L, 0, 0, 0);
    lua_sethook(L, nullptr, 0, 0);
    lua_settop(L, top);
    return status == 0;
}

bool ScriptSandbox::Run(Zelk::Lua& lua, Zelk::SeekableStream* stream, const char* chunkName,
                        uint32_t instructionLimit)
{
    if (!stream) return false;
    uint32_t length = stream->Length();
    uint32_t position = stream->Tell();
    if (position > length || length - position > MAX_SCRIPT) return false;
    std::vector<char> text(length - position);
    if (!text.empty() && !stream->ReadExact(text.data(), static_cast<uint32_t>(text.size()))) return false;
    return RunText(lua, text.data(), static_cast<uint32_t>(text.size()), chunkName, instructionLimit);
}

bool ScriptSandbox::RunSynchronised(Zelk::Lua& lua, const char* taskName, uint32_t instructionLimit)
{
    ServerSync* sync = ServerSync::Instance();
    Zelk::SmartPtr<Zelk::File> stream = sync->Open(taskName);
    std::string chunkName = std::string("=") + taskName;
    bool ran = Run(lua, stream.Get(), chunkName.c_str(), instructionLimit);
    sync->Close(taskName, stream);
    return ran;
}

} // namespace Io
} // namespace Skirmer

#include "skirmer/io/ScriptSandbox.h"

#include <vector>

#include "skirmer/io/ScriptBudget.h"
#include "skirmer/io/ScriptLibrary.h"
#include "skirmer/server/ServerSync.h"
#include "zelk/base/IOStream.h"
#include "zelk/base/Lua.h"

namespace Skirmer {
namespace Io {

namespace {

// Largest script accepted.
const uint32_t MAX_SCRIPT = 8 * 1024 * 1024;

const char* const REMOVED_GLOBALS[] = {"io",     "os",      "debug",  "load",   "loadstring",
                                       "loadfile", "dofile", "require", "module", "package"};

void SetError(std::string* error, const char* text)
{
    if (error) *error = text ? text : "failed";
}

} // namespace

Zelk::SmartPtr<Zelk::Lua> ScriptSandbox::NewState(size_t memoryLimit) { return ScriptBudget::NewState(memoryLimit); }

namespace {

int RestrictAll(lua_State* L)
{
    // Raw: a state that ran a script before may carry its metatables.
    for (const char* name : REMOVED_GLOBALS) {
        lua_pushstring(L, name);
        lua_pushnil(L);
        lua_rawset(L, LUA_GLOBALSINDEX);
    }
    // Loaded modules stay reachable through package.loaded otherwise.
    lua_pushnil(L);
    lua_setfield(L, LUA_REGISTRYINDEX, "_LOADED");
    if (!ScriptLibrary::Install(L)) return luaL_error(L, "the bounded library could not be installed");
    return 0;
}

} // namespace

bool ScriptSandbox::Restrict(Zelk::Lua& lua)
{
    lua_State* L = lua.GetState();
    if (!L) return false;
    // Protected: naming the globals allocates, in a state a script may have
    // filled to its cap.
    if (lua_cpcall(L, &RestrictAll, nullptr) == 0) return true;
    lua_pop(L, 1);
    return false;
}

const char* ScriptSandbox::Call(Zelk::Lua& lua, const char* name, int argCount, int resultCount,
                                uint32_t instructionLimit, uint32_t timeLimitMs)
{
    lua_State* L = lua.GetState();
    if (!L) return "no script state";
    ScriptBudget::Arm(L, instructionLimit, timeLimitMs);
    const char* error = lua.Call(name, argCount, resultCount);
    ScriptBudget::Disarm(L);
    return error;
}

const char* ScriptSandbox::BrokenBound(Zelk::Lua& lua)
{
    lua_State* L = lua.GetState();
    return L ? ScriptBudget::Broken(L) : nullptr;
}

bool ScriptSandbox::RunText(Zelk::Lua& lua, const char* text, uint32_t size, const char* chunkName,
                            uint32_t instructionLimit, std::string* error, uint32_t timeLimitMs)
{
    lua_State* L = lua.GetState();
    if (!L || !text) {
        SetError(error, "no script");
        return false;
    }
    if (!Restrict(lua)) {
        SetError(error, "its state cannot be restricted");
        return false;
    }
    // Precompiled chunks start with the escape byte; they bypass the
    // compiler's checks and are never accepted from save storage.
    if (size > 0 && text[0] == LUA_SIGNATURE[0]) {
        SetError(error, "a precompiled chunk");
        return false;
    }
    int top = lua_gettop(L);
    ScriptBudget::Arm(L, instructionLimit, timeLimitMs);
    // The parser nests without a hook to stop it: it runs only where its
    // deepest nesting fits.
    if (!ScriptBudget::StackFits(L, ScriptBudget::PARSE_STACK)) {
        ScriptBudget::Disarm(L);
        SetError(error, "too little stack left to compile it");
        return false;
    }
    int status = luaL_loadbuffer(L, text, size, chunkName ? chunkName : "=script");
    if (status == 0) status = lua_pcall(L, 0, 0, 0);
    ScriptBudget::Disarm(L);
    // Only a string is read: converting another error value would allocate
    // outside any protected call.
    if (status != 0) SetError(error, lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "error object is not a string");
    lua_settop(L, top);
    return status == 0;
}

bool ScriptSandbox::Run(Zelk::Lua& lua, Zelk::SeekableStream* stream, const char* chunkName,
                        uint32_t instructionLimit, std::string* error, uint32_t timeLimitMs)
{
    if (!stream) {
        SetError(error, "no stream");
        return false;
    }
    uint32_t length = stream->Length();
    uint32_t position = stream->Tell();
    if (position > length || length - position > MAX_SCRIPT) {
        SetError(error, "too large");
        return false;
    }
    std::vector<char> text(length - position);
    if (!text.empty() && !stream->ReadExact(text.data(), static_cast<uint32_t>(text.size()))) {
        SetError(error, "cannot be read");
        return false;
    }
    return RunText(lua, text.data(), static_cast<uint32_t>(text.size()), chunkName, instructionLimit, error,
                   timeLimitMs);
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

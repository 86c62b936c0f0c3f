// Scripts from save storage: text only, no way out of the script's data, and
// an instruction limit.
#include <gtest/gtest.h>

#include <string>

#include "GameStorage.h"
#include "skirmer/CipherKeys.h"
#include "skirmer/io/ScriptSandbox.h"
#include "skirmer/server/ServerSync.h"
#include "zelk/base/Lua.h"

using Skirmer::Io::ScriptSandbox;

namespace {

int Collect(lua_State*, const void* data, size_t size, void* out)
{
    static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
    return 0;
}

std::string Bytecode(const char* source)
{
    Zelk::SmartPtr<Zelk::Lua> lua(new Zelk::Lua(0));
    std::string chunk;
    if (luaL_loadstring(lua->GetState(), source) == 0) lua_dump(lua->GetState(), &Collect, &chunk);
    return chunk;
}

Zelk::SmartPtr<Zelk::Lua> NewState()
{
    Zelk::SmartPtr<Zelk::Lua> lua(new Zelk::Lua(0));
    lua->OpenLib(Zelk::Lua::LIB_BASE);
    lua->OpenLib(Zelk::Lua::LIB_STRING);
    lua->OpenLib(Zelk::Lua::LIB_MATH);
    lua->OpenLib(Zelk::Lua::LIB_DEBUG);
    return lua;
}

bool GlobalIsNil(Zelk::Lua& lua, const char* name)
{
    lua_getglobal(lua.GetState(), name);
    bool nil = lua_isnil(lua.GetState(), -1);
    lua_pop(lua.GetState(), 1);
    return nil;
}

TEST(ScriptSandbox, HostileScriptsAreRefusedOrStopped)
{
    struct Case {
        const char* what;
        std::string chunk;
        bool runs;
    } cases[] = {
        {"plain data", "Value = 7", true},
        {"precompiled chunk", Bytecode("Value = 7"), false},
        {"shell command", "os.execute('touch pwned')", false},
        {"file access", "io.open('pwned', 'w')", false},
        {"loading code", "loadstring('Value = 1')()", false},
        {"debug library", "debug.sethook()", false},
        {"module loader", "require('os')", false},
        {"endless loop", "while true do end", false},
        {"loop that catches the stop", "while true do pcall(function() while true do end end) end", false},
    };
    for (const Case& c : cases) {
        Zelk::SmartPtr<Zelk::Lua> lua = NewState();
        EXPECT_EQ(ScriptSandbox::RunText(*lua, c.chunk.data(), static_cast<uint32_t>(c.chunk.size()), "=test", 200000),
                  c.runs)
            << c.what;
        if (c.runs) {
            lua_getglobal(lua->GetState(), "Value");
            EXPECT_EQ(lua_tointeger(lua->GetState(), -1), 7);
        }
        for (const char* name : {"io", "os", "debug", "load", "loadstring", "dofile", "require"})
            EXPECT_TRUE(GlobalIsNil(*lua, name)) << c.what << ": " << name;
        // The state stays usable once the limit is lifted.
        EXPECT_EQ(lua_gettop(lua->GetState()), c.runs ? 1 : 0) << c.what;
    }
}

TEST(ScriptSandbox, SynchronisedScriptRunsFromTheDownloadedCopy)
{
    SkirmerTest::GameStorage storage;
    ServerSync::Instance()->AddTask("EntityDbSync", "save/TheCh3Xe.dat", "/db.dat", "data/lua/EntityDB.lua");
    TestSupport::WriteFileText(storage.SavePath("TheCh3Xe.dat"),
                               SkirmerTest::Encipher("Downloaded = true", Skirmer::CipherKeys::SYNC_KEY));
    Zelk::SmartPtr<Zelk::Lua> lua = NewState();
    EXPECT_TRUE(ScriptSandbox::RunSynchronised(*lua, "EntityDbSync"));
    EXPECT_FALSE(GlobalIsNil(*lua, "Downloaded"));

    // A precompiled download is refused, the lock is released either way.
    TestSupport::WriteFileText(storage.SavePath("TheCh3Xe.dat"),
                               SkirmerTest::Encipher(Bytecode("Downloaded = 2"), Skirmer::CipherKeys::SYNC_KEY));
    EXPECT_FALSE(ScriptSandbox::RunSynchronised(*lua, "EntityDbSync"));
    EXPECT_TRUE(ScriptSandbox::RunSynchronised(*NewState(), "NoSuchTask") == false);
    Zelk::SmartPtr<Zelk::File> again = ServerSync::Instance()->Open("EntityDbSync");
    EXPECT_TRUE(again.Get());
    ServerSync::Instance()->Close("EntityDbSync", again);
    ServerSync::DeleteInstance();
}

} // namespace

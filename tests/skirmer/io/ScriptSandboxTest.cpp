// Scripts from save storage: text only, no way out of the script's data, and
// bounded work and memory, library calls included; the bounded pattern
// functions answer as Lua's own do.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "GameStorage.h"
#include "skirmer/common/CipherKeys.h"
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

Zelk::SmartPtr<Zelk::Lua> OpenLibraries(Zelk::SmartPtr<Zelk::Lua> lua)
{
    lua->OpenLib(Zelk::Lua::LIB_BASE);
    lua->OpenLib(Zelk::Lua::LIB_TABLE);
    lua->OpenLib(Zelk::Lua::LIB_STRING);
    lua->OpenLib(Zelk::Lua::LIB_MATH);
    lua->OpenLib(Zelk::Lua::LIB_DEBUG);
    return lua;
}

Zelk::SmartPtr<Zelk::Lua> NewState() { return OpenLibraries(ScriptSandbox::NewState()); }

// The global Result of a state as text; empty when it is not a string.
std::string Result(Zelk::Lua& lua)
{
    lua_getglobal(lua.GetState(), "Result");
    std::string text = lua_isstring(lua.GetState(), -1) ? lua_tostring(lua.GetState(), -1) : "";
    lua_pop(lua.GetState(), 1);
    return text;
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

// Each case would hang the loader, exhaust the memory or overflow the stack
// with Lua's own library; here it ends with an error, and the broken bound
// is named.
TEST(ScriptSandbox, HostileLibraryCallsEndWithinTheirBounds)
{
    // Work bounds are met with a small budget, so the cases run quickly;
    // memory and time with the full one.
    const uint32_t SMALL = 300000;
    const uint32_t FULL = ScriptSandbox::DEFAULT_INSTRUCTION_LIMIT;
    struct Case {
        const char* what;
        const char* chunk;
        uint32_t limit;
        const char* bound; // null: an ordinary error
    } cases[] = {
        {"pattern bomb", "string.find(string.rep('a', 40), string.rep('a*', 30) .. 'b')", SMALL, "work"},
        {"pattern bomb in gsub", "string.gsub(string.rep('a', 3000), 'a-a-a-a-b', '')", SMALL, "work"},
        {"pattern bomb in gmatch", "for w in string.gmatch(string.rep('a', 60), string.rep('a?', 25) .. 'b') do end",
         SMALL, "work"},
        {"one huge repetition", "Value = string.rep('x', 2^26)", FULL, "memory"},
        {"allocation loop", "local t = {} for i = 1, 1000 do t[i] = string.rep('x', 2^20) .. i end", FULL, "memory"},
        {"allocation loop that catches the stop",
         "local t = {} while true do pcall(function() t[#t + 1] = string.rep('x', 2^20) .. #t end) end", FULL,
         "memory"},
        {"repetitions as a method", "local s = ('y'):rep(2^40)", FULL, "memory"},
        {"copying a long string", "local s = string.rep('x', 2^16) for i = 1, 1e9 do local t = s .. i end", SMALL,
         "work"},
        {"comparing long strings without allocating",
         "local s, t = string.rep('x', 2^21) .. 'a', string.rep('x', 2^21) .. 'b' while true do local less = s < t end",
         FULL, "time"},
        {"inserting at the front",
         "local t = {} for i = 1, 20000 do t[i] = i end for i = 1, 1e9 do table.insert(t, 1, i) end", SMALL, "work"},
        {"sorting again and again", "local t = {} for i = 1, 20000 do t[i] = -i end while true do table.sort(t) end",
         SMALL, "work"},
        {"full collections", "local t = {} for i = 1, 20000 do t[i] = {} end while true do collectgarbage() end",
         SMALL, "work"},
        {"a pattern deeper than the stack", "string.find(string.rep('a', 100000), string.rep('a?', 100000))", FULL,
         nullptr},
        {"a collector hook outside the budget", "newproxy(true)", FULL, nullptr},
        {"coroutines", "coroutine.create(function() end)", FULL, nullptr},
    };
    for (const Case& c : cases) {
        Zelk::SmartPtr<Zelk::Lua> lua = NewState();
        std::string error;
        EXPECT_FALSE(
            ScriptSandbox::RunText(*lua, c.chunk, static_cast<uint32_t>(strlen(c.chunk)), "=test", c.limit, &error))
            << c.what;
        const char* bound = ScriptSandbox::BrokenBound(*lua);
        EXPECT_STREQ(bound, c.bound) << c.what << ": " << error;
        // Once its garbage is collected, the program can still use the state.
        lua_gc(lua->GetState(), LUA_GCCOLLECT, 0);
        EXPECT_TRUE(ScriptSandbox::RunText(*lua, "Value = 7", 9, "=after", 1000)) << c.what;
    }
}

// Globals the program reads and writes are reached raw, so a metatable on
// the script's globals never runs outside a protected, bounded call.
TEST(ScriptSandbox, MetatablesOnTheGlobalsNeverRunForTheProgram)
{
    Zelk::SmartPtr<Zelk::Lua> lua = NewState();
    const char* chunk = "function Known() return 5 end\n"
                        "setmetatable(_G, {__index = function() while true do end end,\n"
                        "                  __newindex = function() error('no') end})\n";
    ASSERT_TRUE(ScriptSandbox::RunText(*lua, chunk, static_cast<uint32_t>(strlen(chunk)), "=test"));
    EXPECT_FALSE(lua->IsFunction("Unknown"));
    lua_pushnumber(lua->GetState(), 3);
    lua->SetGlobal("PlayerLevel");
    EXPECT_EQ(ScriptSandbox::Call(*lua, "Known", 0, 1), nullptr);
    EXPECT_EQ(lua_tointeger(lua->GetState(), -1), 5);
    lua_pop(lua->GetState(), 1);
    EXPECT_NE(ScriptSandbox::Call(*lua, "Unknown", 0, 1), nullptr);
    lua_pop(lua->GetState(), 1);
}

// The bounded matcher gives what Lua's own gives, captures, anchors,
// classes, sets, balances, frontiers and back-references included.
TEST(ScriptSandbox, PatternFunctionsAnswerAsLuasOwn)
{
    const char* chunk = R"(
local out = {}
local function put(...)
    local n = select('#', ...)
    local parts = {}
    for i = 1, n do parts[i] = tostring((select(i, ...))) end
    out[#out + 1] = n .. ':' .. table.concat(parts, ',')
end
local s = 'The quick (brown) fox, 42 jumps; [x] over 3.5 lazy dogs!'
put(string.find(s, 'quick'))
put(string.find(s, 'o', 20))
put(string.find(s, 'o', -10))
put(string.find(s, '(', 1, true))
put(string.find(s, '%((%a+)%)'))
put(string.find(s, '()fox()'))
put(string.find(s, '^The'))
put(string.find(s, '^quick'))
put(string.find(s, 'dogs!$'))
put(string.find(s, '%d+'))
put(string.find(s, '[%d%.]+', 30))
put(string.find(s, '%b()'))
put(string.find(s, '%f[%a]%a+', 5))
put(string.find(s, '[^%s%a]+'))
put(string.find(s, '[a-c]'))
put(string.find('', ''))
put(string.find('abc', '', 10))
put(string.match(s, '(%a+) (%a+)'))
put(string.match(s, '%s(.-)%s'))
put(string.match(s, '%s(.*)%s'))
put(string.match('  trim me  ', '^%s*(.-)%s*$'))
put(string.match('key = value', '(%w+)%s*=%s*(%w+)'))
put(string.match('abcabc', '(abc)%1'))
put(string.match('hello', '()ll()'))
put(string.match('x', 'y?x'))
put(string.match('aaab', 'a+b'))
put(string.match('aaab', 'a-b'))
put(string.match('THE (quick) fox', '%u+'))
put(string.match('f(a(b)c)d', '%b()', 3))
put(string.match('%', '%%'))
put(string.gsub(s, '%s+', '_'))
put(string.gsub(s, '(%a+)', '<%1>', 3))
put(string.gsub(s, '%a+', {quick = 'slow', fox = false}))
put(string.gsub(s, '%d', function(d) return d * 2 end))
put(string.gsub('abc', '', '-'))
put(string.gsub('hello world', 'o', '%0%0'))
put(string.gsub('abc', '^a', 'A'))
put(string.gsub('x = 1, y = 2', '(%w+) = (%w+)', '%2 = %1'))
for k, v in string.gmatch('a=1, b=2, c=3', '(%w+)=(%w+)') do put(k, v) end
for w in string.gmatch('one two  three', '%a*') do put(w) end
put(string.rep('ab', 3), string.rep('x', 0), string.rep('x', -1))
put(pcall(string.find, 'a', '[a'))
put(pcall(string.find, 'a', '%'))
put(pcall(string.gsub, 'a', '(a', 'b'))
put(pcall(string.match, 'a', '%1'))
Result = table.concat(out, '\n')
)";
    Zelk::SmartPtr<Zelk::Lua> own = OpenLibraries(Zelk::SmartPtr<Zelk::Lua>(new Zelk::Lua(0)));
    ASSERT_EQ(luaL_dostring(own->GetState(), chunk), 0) << lua_tostring(own->GetState(), -1);
    Zelk::SmartPtr<Zelk::Lua> bounded = NewState();
    std::string error;
    ASSERT_TRUE(ScriptSandbox::RunText(*bounded, chunk, static_cast<uint32_t>(strlen(chunk)), "=test",
                                       ScriptSandbox::DEFAULT_INSTRUCTION_LIMIT, &error))
        << error;
    EXPECT_FALSE(Result(*own).empty());
    EXPECT_EQ(Result(*bounded), Result(*own));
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

// Scripts from save storage: text only, no way out of the script's data, and
// bounded work and memory, library calls included; the bounded pattern
// functions answer as Lua's own do.
#include <gtest/gtest.h>

#include <pthread.h>
#include <sys/mman.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>

#include "GameStorage.h"
#include "skirmer/common/CipherKeys.h"
#include "skirmer/io/ScriptBudget.h"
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

// Runs body on a thread of its own with a stack of that many bytes, as the
// loaders run downloaded scripts. The stack is the test's own: a stack the
// C library keeps for reuse may be larger than asked.
void OnThread(size_t stackBytes, const std::function<void()>& body)
{
    void* stack = mmap(nullptr, stackBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(stack, MAP_FAILED);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstack(&attributes, stack, stackBytes);
    pthread_t thread;
    auto entry = [](void* argument) -> void* {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    const bool started = pthread_create(&thread, &attributes, entry, const_cast<std::function<void()>*>(&body)) == 0;
    pthread_attr_destroy(&attributes);
    if (started) pthread_join(thread, nullptr);
    munmap(stack, stackBytes);
    ASSERT_TRUE(started);
}

// The start-up loader's stack in a build without sanitizers.
const size_t LOADER_STACK = 512 * 1024;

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
        // A set is walked from end to end for every character it is matched
        // against: these cost some 10^10 steps, charged so before they run.
        {"a large set tried at every position",
         "string.find(string.rep('a', 1e5), '[' .. string.rep('b', 1e5) .. ']')", FULL, "work"},
        {"a large set repeated", "string.find(string.rep('a', 1e5), '[' .. string.rep('b', 1e5) .. 'a]*c')", FULL,
         "work"},
        {"a large set as a frontier", "string.gsub(string.rep('a', 1e5), '%f[' .. string.rep('b', 1e5) .. ']', '')",
         FULL, "work"},
        {"small matches again and again",
         "local s = string.rep('a', 400) for i = 1, 1e9 do string.find(s, 'a*b') end", SMALL, "work"},
        {"converting a long string again and again",
         "local s = string.rep(' ', 2^20) .. '1' for i = 1, 1e6 do tonumber(s) end", SMALL, "work"},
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

// Lua 5.1's quicksort takes some n^2 / 4 comparisons on an input made for
// it (McIlroy's adversary, run here in a plain state to make one), and
// compares numbers without an instruction a hook could count: the sort
// charges each comparison, so the input breaks a budget that n log n
// comparisons would fit in many times over.
TEST(ScriptSandbox, SortingAnInputMadeForQuicksortIsChargedPerComparison)
{
    const char* adversary = R"(
local n = 3000
local val, gas, solid, candidate = {}, 3001, 0, nil
local items = {}
for i = 1, n do val[i] = gas items[i] = i end
Comparisons = 0
table.sort(items, function(x, y)
    Comparisons = Comparisons + 1
    if val[x] == gas and val[y] == gas then
        solid = solid + 1
        if x == candidate then val[x] = solid else val[y] = solid end
    end
    if val[x] == gas then candidate = x elseif val[y] == gas then candidate = y end
    return val[x] < val[y]
end)
Result = 'local t = {' .. table.concat(val, ',') .. '} table.sort(t)'
)";
    Zelk::SmartPtr<Zelk::Lua> plain = OpenLibraries(Zelk::SmartPtr<Zelk::Lua>(new Zelk::Lua(0)));
    ASSERT_EQ(luaL_dostring(plain->GetState(), adversary), 0) << lua_tostring(plain->GetState(), -1);
    lua_getglobal(plain->GetState(), "Comparisons");
    const double comparisons = lua_tonumber(plain->GetState(), -1);
    const double nLogN = 3000 * 12;
    EXPECT_GT(comparisons, 20 * nLogN);
    const std::string chunk = Result(*plain);
    ASSERT_FALSE(chunk.empty());
    Zelk::SmartPtr<Zelk::Lua> lua = NewState();
    std::string error;
    EXPECT_FALSE(ScriptSandbox::RunText(*lua, chunk.data(), static_cast<uint32_t>(chunk.size()), "=sort",
                                        static_cast<uint32_t>(10 * nLogN), &error));
    EXPECT_STREQ(ScriptSandbox::BrokenBound(*lua), "work") << error;
}

// Library functions that call back into Lua nest up to Lua's C-call limit,
// each level with C frames of its own (gsub's buffer alone is 8 KiB): on
// the start-up loader's stack that would overflow it. Each case recurses
// without end through one such path. On the loader's stack it stops with
// the stack bound broken or Lua's own refusal at its limit; on a stack with
// little more than the guard left it stops at the guard, whatever the path;
// never a crash, and the state is usable after. The parser, which nests
// without a hook, compiles only where its deepest nesting fits.
TEST(ScriptSandbox, NestedCallbacksAtTheCCallLimitStopCleanlyOnALoaderStack)
{
    struct Case {
        const char* what;
        const char* body;
        bool stack; // on the loader's stack too, the stack bound must stop it
    } cases[] = {
        {"gsub calling gsub", "local function f() string.gsub('a', 'a', f) end f()", true},
        {"gsub through a table's index", "local t = {} setmetatable(t, {__index = function(_, k)"
                                         " return (string.gsub('a', 'a', t)) end}) local _ = t.x", true},
        {"gsub with a deep pattern in every level",
         "local s = string.rep('a', 150) local p = string.rep('a?', 150)"
         " local function f() string.find(s, p) string.gsub('a', 'a', f) end f()", true},
        {"sort comparing by sorting",
         "local function less(a, b) table.sort({3, 2, 1}, less) return a < b end table.sort({3, 2, 1}, less)", false},
        {"an index metamethod", "local t = setmetatable({}, {__index = function(t, k) return t[k] end}) local _ = t.x",
         false},
        {"tostring", "local mt = {} mt.__tostring = function(s) return tostring(s) end tostring(setmetatable({}, mt))",
         false},
        {"pcall", "local function f() pcall(f) end f()", false},
        {"xpcall with a handler that nests", "local function f() xpcall(f, function() return f() end) end f()", false},
        {"a comparison metamethod",
         "local mt = {} mt.__lt = function(a, b) return a < b end local a, b = setmetatable({}, mt), setmetatable({}, mt)"
         " local _ = a < b", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string chunk = std::string("function Nest() ") + c.body + " end";
        Zelk::SmartPtr<Zelk::Lua> lua = NewState();
        ASSERT_TRUE(ScriptSandbox::RunText(*lua, chunk.data(), static_cast<uint32_t>(chunk.size()), "=test"));
        OnThread(LOADER_STACK, [&] {
            const char* error = ScriptSandbox::Call(*lua, "Nest", 0, 0);
            const std::string text = error ? error : "";
            if (error) lua_pop(lua->GetState(), 1);
            const char* bound = ScriptSandbox::BrokenBound(*lua);
            if (c.stack) {
                EXPECT_STREQ(bound, "stack") << text;
            } else if (error) {
                EXPECT_TRUE((bound && std::string(bound) == "stack") || text.find("stack overflow") != std::string::npos)
                    << text;
            }
        });
        // The guard is checked at every call, not at one path's own levels.
        OnThread(Skirmer::Io::ScriptBudget::STACK_GUARD + 16 * 1024, [&] {
            EXPECT_NE(ScriptSandbox::Call(*lua, "Nest", 0, 0), nullptr);
            lua_pop(lua->GetState(), 1);
            EXPECT_STREQ(ScriptSandbox::BrokenBound(*lua), "stack");
        });
        lua_gc(lua->GetState(), LUA_GCCOLLECT, 0);
        EXPECT_TRUE(ScriptSandbox::RunText(*lua, "Value = 7", 9, "=after", 1000));
    }
    // Where the stack is deep enough, the same paths nest as far as a data
    // script may want.
    OnThread(8 << 20, [] {
        Zelk::SmartPtr<Zelk::Lua> lua = NewState();
        const char* chunk = "Value = 0 local function f() Value = Value + 1"
                            " if Value < 100 then string.gsub('a', 'a', f) end end f()";
        std::string error;
        EXPECT_TRUE(ScriptSandbox::RunText(*lua, chunk, static_cast<uint32_t>(strlen(chunk)), "=deep",
                                           ScriptSandbox::DEFAULT_INSTRUCTION_LIMIT, &error))
            << error;
    });
    // A chunk nested as deep as the parser allows compiles on the loader's
    // stack, and is refused, not compiled, where the parser's nesting does
    // not fit.
    std::string nested = "Value = ";
    for (int i = 0; i < 95; ++i) nested += "function() return ";
    nested += "1";
    for (int i = 0; i < 95; ++i) nested += " end";
    for (const size_t stack : {LOADER_STACK, Skirmer::Io::ScriptBudget::STACK_GUARD + 64 * 1024}) {
        SCOPED_TRACE(stack);
        OnThread(stack, [&] {
            Zelk::SmartPtr<Zelk::Lua> lua = NewState();
            std::string error;
            const bool fits = stack == LOADER_STACK;
            EXPECT_EQ(ScriptSandbox::RunText(*lua, nested.data(), static_cast<uint32_t>(nested.size()), "=nested",
                                             ScriptSandbox::DEFAULT_INSTRUCTION_LIMIT, &error),
                      fits)
                << error;
            if (fits) EXPECT_EQ(ScriptSandbox::BrokenBound(*lua), nullptr);
            else EXPECT_STREQ(ScriptSandbox::BrokenBound(*lua), "stack");
        });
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
// classes, sets, balances, frontiers and back-references included; the
// charged sort orders as Lua's own, ties and bad comparators included.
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
local records = {}
for i = 1, 200 do records[i] = {key = (i * 7919) % 13, id = i} end
table.sort(records, function(a, b) return a.key < b.key end)
local ids = {}
for i, r in ipairs(records) do ids[i] = r.id end
put(table.concat(ids, ','))
local numbers = {}
for i = 1, 100 do numbers[i] = (i * 37) % 101 end
table.sort(numbers)
put(table.concat(numbers, ','))
put(pcall(table.sort, {3, 1, 2, 5, 4}, function() return true end))
put(xpcall(function() return 1, 2 end, error))
put(xpcall(function() error('x', 0) end, function(e) return e .. '!' end))
put(tonumber('  12  '), tonumber('z', 36), tonumber('1e', 16))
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

// Every function a downloaded script can reach, one row each, with how it
// is bounded. Each is called with every combination of up to three extreme
// arguments (int limits, 2^53, infinities, NaN, empty and long strings, a
// pattern character, a set of 10^4 characters, a table, nil, and a callback
// that calls the same function with the same arguments again, so that a
// function which calls back nests to Lua's C-call limit) and with the calls
// of its row, each on a call's budget and on the start-up loader's stack:
// none may crash or break the sanitizers, and every call ends, with its
// answer, an error or a broken bound (string.rep of 2^31 bytes,
// table.insert at -2^31 and table.concat over int's whole range stop
// there). A function exposed without a row fails the test.
struct LibraryRow {
    const char* name;
    const char* bound;
    const char* calls; // a chunk of extreme calls that must run to its end
};

const LibraryRow LIBRARY_ROWS[] = {
    {"ZelkMsg", "does nothing", "ZelkMsg(string.rep('x', 1e6))"},
    {"assert", "safe as is: no size or range argument", "assert(not pcall(assert, false, string.rep('x', 1e5)))"},
    {"collectgarbage", "collect, count and step of at most 1 GiB, charged by memory held; stop, restart and pace refused",
     "assert(not pcall(collectgarbage, 'stop')) assert(not pcall(collectgarbage, 'setpause', 2^31))"
     " assert(not pcall(collectgarbage, 'step', 2^31)) collectgarbage('step', 1) assert(collectgarbage('count') > 0)"},
    {"error", "safe as is: any level, any value", "assert(not pcall(error, 'x', 2^31 - 1)) assert(not pcall(error, {}, -1))"},
    {"gcinfo", "safe as is: no argument", "assert(gcinfo() > 0)"},
    {"getfenv", "safe as is: levels are checked against the call stack", "assert(not pcall(getfenv, 2^31 - 1)) assert(not pcall(getfenv, -1))"},
    {"getmetatable", "safe as is: class metatables are hidden", "getmetatable('')"},
    {"ipairs", "safe as is: stops at the first nil", "for _ in ipairs({1, 2, nil, 4}) do end"},
    {"next", "safe as is: keys are checked", "assert(not pcall(next, {}, 0/0)) assert(not pcall(next, {}, 2^53))"},
    {"pairs", "safe as is", "for _ in pairs({1, x = 2}) do end"},
    {"pcall", "safe as is: a broken bound cannot be caught", "assert(not pcall(pcall))"},
    {"rawequal", "safe as is", "assert(rawequal(0/0, 0/0) == false)"},
    {"rawget", "safe as is", "assert(rawget({}, 0/0) == nil)"},
    {"rawset", "safe as is: nil and NaN keys refused", "assert(not pcall(rawset, {}, 0/0, 1)) assert(not pcall(rawset, {}, nil, 1))"},
    {"select", "safe as is: the index is checked against the count",
     "assert(not pcall(select, -2^31, 1)) assert(select(2^31 - 1, 1) == nil) assert(select('#', 1, 2) == 2)"},
    {"setfenv", "safe as is: C functions refused; a script's own environments only",
     "assert(not pcall(setfenv, 2^31 - 1, {})) assert(not pcall(setfenv, print or tostring, {}))"},
    {"setmetatable", "safe as is: class metatables are protected; tables have no collector hook in Lua 5.1",
     "setmetatable({}, {__gc = function() end})"},
    {"tonumber", "charged by the length of a string; the base is checked (2 to 36)",
     "assert(not pcall(tonumber, '1', 2^31 - 1)) assert(tonumber(string.rep('9', 1e5)) == 1/0)"},
    {"tostring", "safe as is", "tostring(0/0) tostring(-1/0)"},
    {"type", "safe as is", "assert(type(nil) == 'nil')"},
    {"unpack", "range checked in doubles, at most 8000 values, charged per value",
     "assert(not pcall(unpack, {}, 0, 2147483647)) assert(not pcall(unpack, {}, -2147483648, 2147483647))"
     " assert(not pcall(unpack, {}, 1, 2^40)) assert(select('#', unpack({}, 1, 1000)) == 1000)"
     " assert(not pcall(unpack, {}, 1, 8001)) assert(select('#', unpack({1, 2, 3})) == 3)"},
    {"xpcall", "the handler runs once the failed call has unwound; an error in it ends as an error",
     "assert(not xpcall(error, error)) assert(select(2, xpcall(error, function(e) return 'handled' end)) == 'handled')"
     " assert(select(2, xpcall(function() return 1 end, error)) == 1)"},
    {"math.abs", "safe as is: arithmetic on doubles", nullptr},
    {"math.acos", "safe as is", nullptr},
    {"math.asin", "safe as is", nullptr},
    {"math.atan", "safe as is", nullptr},
    {"math.atan2", "safe as is", nullptr},
    {"math.ceil", "safe as is", nullptr},
    {"math.cos", "safe as is", nullptr},
    {"math.cosh", "safe as is", nullptr},
    {"math.deg", "safe as is", nullptr},
    {"math.exp", "safe as is", nullptr},
    {"math.floor", "safe as is", nullptr},
    {"math.fmod", "safe as is", "assert(math.fmod(1, 0) ~= math.fmod(1, 0))"},
    {"math.frexp", "safe as is", nullptr},
    {"math.ldexp", "safe as is: the exponent is an int", "math.ldexp(1, 2^31 - 1)"},
    {"math.log", "safe as is", nullptr},
    {"math.log10", "safe as is", nullptr},
    {"math.max", "safe as is: needs one number", "assert(not pcall(math.max))"},
    {"math.min", "safe as is: needs one number", "assert(not pcall(math.min))"},
    {"math.mod", "safe as is (math.fmod)", nullptr},
    {"math.modf", "safe as is", nullptr},
    {"math.pow", "safe as is", nullptr},
    {"math.rad", "safe as is", nullptr},
    {"math.random", "the state's own generator; the interval is checked and a draw of 1.0 stays inside it",
     "for i = 1, 1000 do local r = math.random(-2^31, 2^31 - 1) assert(r >= -2^31 and r <= 2^31 - 1) end"
     " for i = 1, 1000 do assert(math.random(3) <= 3) end assert(not pcall(math.random, 0))"},
    {"math.randomseed", "safe as is", "math.randomseed(0/0) math.randomseed(2^53)"},
    {"math.sin", "safe as is", nullptr},
    {"math.sinh", "safe as is", nullptr},
    {"math.sqrt", "safe as is", nullptr},
    {"math.tan", "safe as is", nullptr},
    {"math.tanh", "safe as is", nullptr},
    {"string.byte", "positions clamped to the string; the count of results is checked against the stack",
     "assert(not pcall(string.byte, string.rep('x', 1e5), -2^31, 2^31 - 1)) assert(string.byte('x', 2^53) == nil)"},
    {"string.char", "safe as is: every code checked to 0..255", "assert(not pcall(string.char, 256)) assert(not pcall(string.char, -1))"},
    {"string.find", "the bounded matcher: every step charged, a set by its length; 200 levels deep at most, and "
                    "only while the stack has room",
     "assert(string.find('abc', 'b', -2^31) == 2) assert(string.find('abc', 'b', 2^53) == nil)"},
    {"string.format", "safe as is: flags, width and precision are checked (two digits at most)",
     "assert(not pcall(string.format, '%100d', 1)) string.format('%99.99f', -1e308) string.format('%q', string.rep('\\0', 1e5))"},
    {"string.gfind", "the bounded matcher (string.gmatch)", nullptr},
    {"string.gmatch", "the bounded matcher; the iterator is charged per step",
     "for w in string.gmatch(string.rep('ab', 1e4), '()') do end"},
    {"string.gsub", "the bounded matcher; the replacement is charged by its length; the count is an int",
     "assert(select(2, string.gsub('aaa', 'a', 'b', 2^31 - 1)) == 3) assert(string.gsub('aaa', 'a', 'b', -2^31) == 'aaa')"},
    {"string.len", "safe as is", nullptr},
    {"string.lower", "safe as is: work in step with the memory it allocates", nullptr},
    {"string.match", "the bounded matcher", "assert(string.match('abc', '()', 2^53) == nil or true)"},
    {"string.rep", "the result is checked against the memory cap before it is built; charged by its length",
     "assert(string.rep('x', -2^31) == '') assert(string.rep('ab', 3) == 'ababab')"},
    {"string.reverse", "safe as is: work in step with the memory it allocates", nullptr},
    {"string.sub", "safe as is: positions clamped to the string",
     "assert(string.sub('abc', -2^31, 2^31 - 1) == 'abc') assert(string.sub('abc', 2^53) == '')"},
    {"string.upper", "safe as is: work in step with the memory it allocates", nullptr},
    {"table.concat", "the range it is given is charged; positions beyond int refused",
     "assert(not pcall(table.concat, {}, '', 1, 2^40)) assert(table.concat({'a', 'b'}, '', 2^31 - 1) == '')"},
    {"table.getn", "safe as is", nullptr},
    {"table.insert", "the elements it moves are charged; positions beyond int refused",
     "assert(not pcall(table.insert, {}, 2^40, 1)) local t = {} table.insert(t, 1, 1) table.insert(t, 1, 2) assert(t[2] == 1)"},
    {"table.maxn", "charged per key", nullptr},
    {"table.remove", "charged by the table's length; the position is checked against it",
     "assert(table.remove({}, -2^31) == nil) assert(table.remove({1}, 2^31 - 1) == nil)"},
    {"table.setn", "safe as is: always an error", "assert(not pcall(table.setn, {}, 2^31 - 1))"},
    {"table.sort", "Lua 5.1's own order, each comparison charged; a comparator's own work counts per instruction; "
                   "a bad order is an error",
     "pcall(table.sort, {3, 1, 2, 5, 4, 7, 6, 9, 8}, function() return true end)"
     " local t = {5, 3, 9, 1} table.sort(t) assert(t[1] == 1 and t[4] == 9)"
     " table.sort(t, function(a, b) return a > b end) assert(t[1] == 9 and t[4] == 1)"},
};

// The driver a sweep runs: Names() lists the exposed functions as
// "library.name"; Try(name, i) calls one with the i-th combination of three
// extreme values, protected, with its own copies of what it uses so that
// nothing a call changes in the globals reaches it.
const char* const SWEEP_DRIVER = R"(
local pcall, floor, rep, type, pairs, sort, insert = pcall, math.floor, string.rep, type, pairs, table.sort, table.insert
local functions = {}
local function Collect(prefix, t)
    for name, value in pairs(t) do
        if type(value) == 'function' then functions[prefix .. name] = value end
    end
end
Collect('', _G)
for _, lib in pairs({'string', 'table', 'math'}) do Collect(lib .. '.', _G[lib]) end
local long = rep('x', 1000)
local set = '[' .. rep('y', 1e4) .. ']'
local values = {0, -1, 2^31 - 1, -2^31, 2^53, -1/0, 0/0, 1e308, '', long, '%', set, 'table', 'nil', 'callback'}
local count = #values
local function Value(i, callback)
    local v = values[i]
    if v == 'table' then return {1, 2, 3} end
    if v == 'nil' then return nil end
    if v == 'callback' then return callback end
    return v
end
SweepCount = count * count * count
function Names()
    local list = {}
    for name in pairs(functions) do insert(list, name) end
    sort(list)
    return list
end
function Try(name, i)
    local f = functions[name]
    local a, b, c
    local function Again() return f(a, b, c) end
    a, b, c = Value(i % count + 1, Again), Value(floor(i / count) % count + 1, Again),
              Value(floor(i / count / count) % count + 1, Again)
    return pcall(f, a, b, c)
end
)";

// The libraries a creature script is given, restricted.
Zelk::SmartPtr<Zelk::Lua> CreatureScriptState()
{
    Zelk::SmartPtr<Zelk::Lua> lua = ScriptSandbox::NewState();
    lua->OpenLib(Zelk::Lua::LIB_BASE);
    lua->OpenLib(Zelk::Lua::LIB_TABLE);
    lua->OpenLib(Zelk::Lua::LIB_STRING);
    lua->OpenLib(Zelk::Lua::LIB_MATH);
    ScriptSandbox::Restrict(*lua);
    return lua;
}

// A state as the creature database makes one for a downloaded copy, with
// the sweep's driver run in it (Try kept in the registry under tryRef).
struct SweepState {
    SweepState()
    {
        lua = CreatureScriptState();
        L = lua->GetState();
        ran = ScriptSandbox::RunText(*lua, SWEEP_DRIVER, static_cast<uint32_t>(strlen(SWEEP_DRIVER)), "=driver");
        lua_getglobal(L, "Try");
        tryRef = luaL_ref(L, LUA_REGISTRYINDEX);
        lua_getglobal(L, "SweepCount");
        combinations = static_cast<int>(lua_tointeger(L, -1));
        lua_pop(L, 1);
    }
    Zelk::SmartPtr<Zelk::Lua> lua;
    lua_State* L = nullptr;
    bool ran = false;
    int tryRef = LUA_NOREF;
    int combinations = 0;
};

TEST(ScriptLibrary, EveryExposedFunctionTakesExtremeArguments)
{
    std::set<std::string> exposed;
    {
        SweepState state;
        ASSERT_TRUE(state.ran);
        ASSERT_EQ(ScriptSandbox::Call(*state.lua, "Names", 0, 1), nullptr);
        for (int i = 1; lua_rawgeti(state.L, -1, i), !lua_isnil(state.L, -1); ++i) {
            exposed.insert(lua_tostring(state.L, -1));
            lua_pop(state.L, 1);
        }
        lua_pop(state.L, 2);
    }
    exposed.erase("Names");
    exposed.erase("Try");

    std::set<std::string> rows;
    for (const LibraryRow& row : LIBRARY_ROWS) {
        rows.insert(row.name);
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(exposed.count(row.name)) << "a row for a function that is not exposed";
        // A state of its own: a sweep may change the globals (setfenv).
        SweepState state;
        lua_State* L = state.L;
        OnThread(LOADER_STACK, [&] {
            for (int i = 0; i < state.combinations; ++i) {
                Skirmer::Io::ScriptBudget::Arm(L, 1000000, ScriptSandbox::TIME_LIMIT_MS);
                lua_rawgeti(L, LUA_REGISTRYINDEX, state.tryRef);
                lua_pushstring(L, row.name);
                lua_pushinteger(L, i);
                const int status = lua_pcall(L, 2, 0, 0);
                Skirmer::Io::ScriptBudget::Disarm(L);
                if (status != 0) {
                    // Only a broken bound stops the protected call itself.
                    EXPECT_NE(ScriptSandbox::BrokenBound(*state.lua), nullptr) << i << ": " << lua_tostring(L, -1);
                    lua_pop(L, 1);
                }
            }
        });
        if (row.calls) {
            SweepState fresh;
            std::string error;
            EXPECT_TRUE(ScriptSandbox::RunText(*fresh.lua, row.calls, static_cast<uint32_t>(strlen(row.calls)), "=row",
                                               ScriptSandbox::DEFAULT_INSTRUCTION_LIMIT, &error))
                << error;
        }
    }
    for (const std::string& name : exposed) EXPECT_TRUE(rows.count(name)) << name << " is exposed without a row";
    // Closed: what a data script has no use for.
    for (const char* closed : {"load", "loadstring", "loadfile", "dofile", "require", "module", "print", "newproxy",
                               "string.dump", "table.foreach", "table.foreachi"})
        EXPECT_FALSE(exposed.count(closed)) << closed;
}

} // namespace

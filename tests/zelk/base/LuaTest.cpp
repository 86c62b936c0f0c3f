/*
 * Exercises the Lua state wrapper: its library and key set-up, random numbers, calls, globals,
 * arena memory and script loading. Most checks run through Eval, which wraps an expression in
 * tostring and therefore needs LIB_BASE opened first. Tests that need files use the LuaFiles
 * fixture, where an archive and a save folder are mounted over a temporary directory. Load errors
 * reach g_reported through a static reporter while a ReporterScope exists. Many tests end by
 * checking the stack height, because a value left behind would shift the indices of later calls.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "PakPacker.h"
#include "support/TestSupport.h"
#include "zelk/base/KeyCode.h"
#include "zelk/base/Lua.h"
#include "zelk/base/RNG.h"
#include "zelk/vfs/Vfs.h"
#include "zelk/vfs/VfsMount.h"

using Zelk::Lua;
using Zelk::NarrowString;

namespace {

// Runs a Lua expression on a clean stack and returns it as text ("nil" for nil).
std::string Eval(Lua& lua, const std::string& expression)
{
    lua_State* L = lua.GetState();
    // Remembering the height lets both exits drop just what this call pushed.
    int top = lua_gettop(L);
    // Without the base library tostring is nil, and the result is an error text. Of several values
    // only the first is shown, so a pcall expression yields "true" or "false".
    std::string chunk = "return tostring(" + expression + ")";
    // Whether loading or running fails, one message is left on the stack, so both share a single
    // error path.
    if (luaL_loadstring(L, chunk.c_str()) != 0 || lua_pcall(L, 0, 1, 0) != 0) {
        std::string error = std::string("error: ") + lua_tostring(L, -1);
        lua_settop(L, top);
        return error;
    }
    // Copied before the stack is reset, since Lua may collect the string once nothing refers to
    // it.
    std::string result = lua_tostring(L, -1);
    lua_settop(L, top);
    return result;
}

std::vector<uint8_t> Bytes(const std::string& text)
{
    // Copies the characters without a terminator. A literal argument becomes a std::string first
    // and so ends at its first zero byte.
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Compiles Lua source with the packaged compiler into precompiled bytes.
bool Compile(const std::string& source, std::vector<uint8_t>& out)
{
    if (!TestSupport::WriteFileText("compile_me.lua", source))
        return false;
    // A missing compiler gives a non-zero status and so false, which lets a caller skip its test
    // instead of failing it.
    if (std::system("luac5.1 -o compiled.out compile_me.lua") != 0)
        return false;
    out = TestSupport::ReadFileBytes("compiled.out");
    return !out.empty();
}

// Reports in the order they arrive, as file line and message. It is global because RecordError
// receives no argument that could carry a destination.
std::vector<std::pair<std::string, std::string>> g_reported;

void RecordError(const char* fileLine, const char* message)
{
    // Builds std::string copies, so the records do not depend on how long the caller's pointers
    // stay valid.
    g_reported.emplace_back(fileLine, message);
}

// Starts with an empty record and removes the reporter on destruction, so an early return from a
// failed assertion cannot leave it installed for later tests.
struct ReporterScope {
    ReporterScope()
    {
        g_reported.clear();
        Lua::s_errorReporter = RecordError;
    }
    ~ReporterScope() { Lua::s_errorReporter = nullptr; }
};

// A temporary working directory with the game's mounts: the resource archive
// at the root and save storage under "save/" in front of it.
class LuaFiles : public testing::Test {
protected:
    void SetUp() override { Zelk::Vfs::Init(); }
    void TearDown() override { Zelk::Vfs::Shutdown(); }

    // Called by the test itself, after SetUp has initialised the Vfs. The archive must be on disk
    // before it is mounted.
    void MountGameFiles(const std::vector<PakPack::Entry>& entries)
    {
        std::vector<uint8_t> archive;
        ASSERT_TRUE(PakPack::BuildArchive(entries, PakPack::Options(), archive));
        ASSERT_TRUE(TestSupport::MakeDirs("app/native"));
        ASSERT_TRUE(TestSupport::WriteFileBytes("app/native/res.pak", archive));
        ASSERT_NE(Zelk::Vfs::MountPak("res.pak", "", 0), nullptr);
        ASSERT_TRUE(TestSupport::MakeDirs("data"));
        // The fall-through flag lets a name missing from the save folder continue to the archive.
        // That is how save/d.lua can be read from the archive although the save folder is mounted
        // over "save/".
        Zelk::Vfs::MountSaveFolder("data", "save/", Zelk::VfsMount::FLAG_FALL_THROUGH);
    }

    // The path carries the "save/" prefix of the mount. The file object is released on return,
    // before the test loads what was written.
    void WriteSave(const char* path, const std::vector<uint8_t>& bytes)
    {
        Zelk::SmartPtr<Zelk::File> file(Zelk::Vfs::OpenWrite(path));
        ASSERT_TRUE(file);
        ASSERT_EQ(file->Write(bytes.data(), uint32_t(bytes.size())), int32_t(bytes.size()));
    }

    TestSupport::ScopedTempDir m_dir;
};

} // namespace

TEST(Lua, NewStateHasKeysRequireAndZelkMsgButNoLibraries)
{
    Lua lua(0);
    ASSERT_TRUE(lua.IsValid());
    lua_State* L = lua.GetState();
    EXPECT_EQ(lua_gettop(L), 0);
    EXPECT_TRUE(lua.IsFunction("require"));
    EXPECT_TRUE(lua.IsFunction("ZelkMsg"));
    // Checked before OpenLib: print and tostring come from the base library, which a new state
    // does not have.
    EXPECT_FALSE(lua.IsFunction("print"));
    EXPECT_FALSE(lua.IsFunction("tostring"));
    EXPECT_EQ(lua.GetOpenedLibraries(), 0u);

    lua.OpenLib(Lua::LIB_BASE);
    EXPECT_EQ(Eval(lua, "string"), "nil");
    // select('#', ...) counts the values passed, so "0" means that ZelkMsg returns nothing at all,
    // whatever argument types it gets.
    EXPECT_EQ(Eval(lua, "select('#', ZelkMsg('nothing', 1, {}))"), "0");

    // Spot checks of the numbering. Digits and letters are consecutive runs: KEY_0 to KEY_9 span
    // 13 to 22, and KEY_A to KEY_Z span 41 to 66.
    struct Key {
        const char* name;
        int value;
    } keys[] = {{"KEY_INVALID", 0}, {"KEY_LEFT", 1},    {"KEY_GAMING_B", 12},
                {"KEY_0", 13},      {"KEY_9", 22},      {"KEY_EQUALS", 34},
                {"KEY_LEFT_BRACKET", 38}, {"KEY_RIGHT_BRACKET", 39}, {"KEY_A", 41},
                {"KEY_Z", 66},      {"KEY_PS_TRIANGLE", 71}, {"KEY_MENU", 79}};
    for (const Key& key : keys)
        EXPECT_EQ(Eval(lua, std::string("keys.") + key.name), std::to_string(key.value)) << key.name;
    // Counts the names and records each value in used; dup turns true when a second name has a
    // value already seen.
    lua.RunString("n = 0; used = {}; dup = false "
                  "for k, v in pairs(keys) do n = n + 1; dup = dup or used[v] ~= nil; used[v] = true end");
    EXPECT_EQ(Eval(lua, "n"), "72");
    EXPECT_EQ(Eval(lua, "dup"), "false");
    // Entries of used are either true or nil, so the chain gives nil only if none of these six
    // values belongs to a key.
    EXPECT_EQ(Eval(lua, "used[35] or used[36] or used[37] or used[40] or used[67] or used[70]"),
              "nil");
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST(Lua, OpenLibOpensEachKnownLibraryOnce)
{
    Lua lua;
    lua.OpenLib(Lua::LIB_BASE);
    lua.OpenLib(Lua::LIB_TABLE);
    lua.RunString("table.insert = 5");
    lua.OpenLib(Lua::LIB_TABLE); // a second open would restore table.insert
    EXPECT_EQ(Eval(lua, "table.insert"), "5");
    // 32 matches no known library, so the call is ignored and its bit does not appear in the mask
    // checked next.
    lua.OpenLib(32);
    EXPECT_EQ(lua.GetOpenedLibraries(), uint32_t(Lua::LIB_BASE | Lua::LIB_TABLE));
    lua.OpenLib(Lua::LIB_STRING);
    lua.OpenLib(Lua::LIB_MATH);
    EXPECT_EQ(Eval(lua, "string.rep('ab', 2) .. math.floor(2.5)"), "abab2");
    EXPECT_EQ(Eval(lua, "debug"), "nil");
    EXPECT_EQ(lua_gettop(lua.GetState()), 0);
}

// A state's math.random draws from a generator of its own: under a run seed
// every state draws the same numbers, and the C library's generator, which
// other code seeds for its own use, is left alone.
TEST(Lua, MathRandomDrawsFromTheStatesOwnSeededGenerator)
{
    // The run seed only has to be in force while the states are constructed. It is cleared before
    // the math library is opened, and the two sequences still agree.
    Zelk::RNG::SetRunSeed(42);
    Lua first;
    Lua second;
    Zelk::RNG::ClearRunSeed();
    for (Lua* lua : {&first, &second}) {
        lua->OpenLib(Lua::LIB_BASE);
        lua->OpenLib(Lua::LIB_MATH);
    }
    std::srand(3);
    // The first value after srand(3) is noted and the generator rewound. If math.random drew from
    // rand, the twenty rounds would advance it and the later comparison would fail.
    const int expected = std::rand();
    std::srand(3);
    // Both states draw once per round. With a shared generator they would receive successive
    // numbers instead of equal ones.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Eval(first, "math.random(1000)"), Eval(second, "math.random(1000)")) << "draw " << i;
    EXPECT_EQ(std::rand(), expected);

    // randomseed restarts the state's sequence.
    first.RunString("math.randomseed(9) a = {math.random(), math.random(50)} "
                    "math.randomseed(9) b = {math.random(), math.random(50)}");
    EXPECT_EQ(Eval(first, "a[1] == b[1] and a[2] == b[2]"), "true");
}

TEST(Lua, MathRandomKeepsItsRangesAndRefusesEmptyOnes)
{
    Lua lua;
    lua.OpenLib(Lua::LIB_BASE);
    lua.OpenLib(Lua::LIB_MATH);
    // m % 1 == 0 holds only for whole numbers. The table seen collects the results of random(3);
    // in 300 draws the chance of missing one of three values is negligible.
    lua.RunString("ok = true seen = {} "
                  "for i = 1, 300 do "
                  "  local x = math.random() ok = ok and x >= 0 and x < 1 "
                  "  local m = math.random(3) ok = ok and m % 1 == 0 and m >= 1 and m <= 3 seen[m] = true "
                  "  local n = math.random(-2, 2) ok = ok and n % 1 == 0 and n >= -2 and n <= 2 "
                  "end");
    EXPECT_EQ(Eval(lua, "ok"), "true");
    EXPECT_EQ(Eval(lua, "seen[1] and seen[2] and seen[3]"), "true");
    EXPECT_EQ(Eval(lua, "math.random(5, 5)"), "5");
    // Adding 12 skips "math.random(", so "math.random(3, 1)" leaves "3, 1)" and the script becomes
    // pcall(math.random, 3, 1). The refused calls have an empty range, too many arguments or a
    // non-number.
    for (const char* bad : {"math.random(0)", "math.random(3, 1)", "math.random(1, 2, 3)", "math.random('x')"})
        EXPECT_EQ(Eval(lua, std::string("pcall(math.random, ") + (bad + 12)), "false") << bad;
    EXPECT_EQ(lua_gettop(lua.GetState()), 0);
}

TEST(Lua, EnumTablesKeepOnlyTheLastNamePart)
{
    NarrowString text;
    Lua::BeginEnumTable(text, "kinds");
    Lua::AddEnumValue(text, "Zelk::KeyCode::KEY_A", 41);
    ZELK_LUA_ENUM_VALUE(text, Zelk::KEY_MENU);
    Lua::AddEnumValue(text, "PLAIN", -3);
    // The text is still open: each value ends in a comma, which Lua accepts before a closing
    // brace, and EndEnumTable completes and runs it.
    EXPECT_EQ(text, "kinds={KEY_A=41,KEY_MENU=79,PLAIN=-3,");

    Lua lua;
    lua.OpenLib(Lua::LIB_BASE);
    EXPECT_TRUE(lua.EndEnumTable(text));
    // 41 + 79 - 3 = 117.
    EXPECT_EQ(Eval(lua, "kinds.KEY_A + kinds.KEY_MENU + kinds.PLAIN"), "117");

    NarrowString broken;
    Lua::BeginEnumTable(broken, "bad");
    // A key with spaces makes the finished text invalid Lua. EndEnumTable reports that as false
    // and leaves no message on the stack.
    Lua::AddEnumValue(broken, "not a name", 1);
    EXPECT_FALSE(lua.EndEnumTable(broken));
    EXPECT_EQ(lua_gettop(lua.GetState()), 0);
}

TEST(Lua, CallPassesArgumentsAndKeepsResultsOrTheError)
{
    Lua lua;
    lua.OpenLib(Lua::LIB_BASE);
    lua_State* L = lua.GetState();
    // math_floor is defined after divmod, which is fine because a global is looked up when the
    // call runs. It replaces math.floor, as the math library is not opened here.
    lua.RunString("function divmod(a, b) return math_floor(a / b), a % b end "
                  "math_floor = function(x) return x - x % 1 end "
                  "function count(...) return select('#', ...) end "
                  "function fail(text) error(text, 0) end");
    ASSERT_EQ(lua_gettop(L), 0);

    lua_pushnumber(L, 17);
    lua_pushnumber(L, 5);
    // 17 / 5 is 3.4, which rounds down to 3, and 17 % 5 is 2. Call consumes both arguments, so the
    // results start at index 1.
    EXPECT_EQ(lua.Call("divmod", 2, 2), nullptr);
    ASSERT_EQ(lua_gettop(L), 2);
    EXPECT_EQ(lua_tonumber(L, 1), 3);
    EXPECT_EQ(lua_tonumber(L, 2), 2);
    lua_settop(L, 0);

    lua_pushnil(L);
    lua_pushnil(L);
    lua_pushnil(L);
    // Three nils still count as three arguments. LUA_MULTRET keeps however many results the
    // function returns, here one.
    EXPECT_EQ(lua.Call("count", 3, LUA_MULTRET), nullptr);
    ASSERT_EQ(lua_gettop(L), 1);
    EXPECT_EQ(lua_tonumber(L, 1), 3);
    lua_settop(L, 0);

    lua_pushstring(L, "went wrong");
    // Level 0 in error(text, 0) adds no position, so the message returns unchanged. It also stays
    // on the stack in place of the results, and the caller has to remove it.
    const char* error = lua.Call("fail", 1, 1);
    ASSERT_NE(error, nullptr);
    EXPECT_STREQ(error, "went wrong");
    ASSERT_EQ(lua_gettop(L), 1);
    EXPECT_STREQ(lua_tostring(L, 1), "went wrong");
    lua_settop(L, 0);

    error = lua.Call("missing", 0, 1);
    ASSERT_NE(error, nullptr);
    EXPECT_NE(std::string(error).find("attempt to call a nil value"), std::string::npos);
    EXPECT_EQ(lua_gettop(L), 1);
}

TEST(Lua, GlobalsFunctionsAndPointers)
{
    Lua lua;
    lua_State* L = lua.GetState();
    EXPECT_FALSE(lua.IsFunction("missing"));
    EXPECT_EQ(lua_gettop(L), 0);

    lua_pushnumber(L, 7);
    lua.SetGlobal("seven");
    // GetUserdata leaves the global's value on the stack even when it returns null, so its callers
    // must clear it.
    EXPECT_EQ(lua.GetUserdata("seven"), nullptr);
    ASSERT_EQ(lua_gettop(L), 1);
    EXPECT_EQ(lua_tonumber(L, 1), 7);
    lua_settop(L, 0);

    int target = 0;
    lua.SetGlobalPointer("target", &target);
    EXPECT_EQ(lua.GetUserdata("target"), &target);
    lua_settop(L, 0);

    void* block = lua_newuserdata(L, 16);
    lua.SetGlobal("block");
    EXPECT_EQ(lua.GetUserdata("block"), block);
    lua_settop(L, 0);

    // A C function wraps the calling state to reach the same operations.
    lua.RegisterFunction("poke", [](lua_State* state) -> int {
        // The wrapper borrows the running state, which stays open when the wrapper is destroyed.
        // GetUserdata pushes the pointer above the argument, so index 1 is still 42; the pop then
        // removes that pushed value.
        Lua wrapper(state);
        int* p = static_cast<int*>(wrapper.GetUserdata("target"));
        *p = int(lua_tonumber(state, 1));
        lua_pop(state, 1);
        return 0;
    });
    EXPECT_TRUE(lua.IsFunction("poke"));
    lua.RunString("poke(42)");
    EXPECT_EQ(target, 42);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST(Lua, RunStringKeepsResultsAndDropsErrors)
{
    Lua lua;
    lua_State* L = lua.GetState();
    lua.RunString("return 1, 2");
    EXPECT_EQ(lua_gettop(L), 2);
    lua_settop(L, 0);
    // One chunk fails to compile and the next fails while running. Neither message may remain on
    // the stack.
    lua.RunString("this is not lua");
    lua.RunString("local t = nil; t.x = 1");
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST(Lua, KeepsThePackagedNumberConversion)
{
    Lua lua;
    lua.OpenLib(Lua::LIB_BASE);
    EXPECT_EQ(Eval(lua, "1e3"), "1000");
    EXPECT_EQ(Eval(lua, "2.5 == 5 / 2"), "true");
    EXPECT_EQ(Eval(lua, "tonumber('   ')"), "nil");
    // Both the literal and the string, converted by the addition, are hexadecimal 16, giving 32.
    EXPECT_EQ(Eval(lua, "0x10 + '0x10'"), "32");
}

TEST(Lua, ArenaStateLivesInsideItsHeap)
{
    // Declared outside the inner scope because the state lives in this memory and must be closed
    // before the buffer is freed.
    std::vector<uint8_t> buffer(512 * 1024);
    {
        Lua lua(uint32_t(buffer.size()), buffer.data());
        ASSERT_TRUE(lua.IsValid());
        lua.OpenLib(Lua::LIB_BASE);
        lua.OpenLib(Lua::LIB_STRING);
        EXPECT_EQ(Eval(lua, "keys.KEY_MENU"), "79");
        lua_State* L = lua.GetState();
        EXPECT_GE(reinterpret_cast<uint8_t*>(L), buffer.data());
        EXPECT_LT(reinterpret_cast<uint8_t*>(L), buffer.data() + buffer.size());

        // Running out of the arena is a script error; the state stays usable.
        lua.RunString("function grow() local t = {} for i = 1, 1e7 do t[i] = string.rep('x', 100) .. i end end");
        const char* error = lua.Call("grow", 0, 0);
        ASSERT_NE(error, nullptr);
        EXPECT_STREQ(error, "not enough memory");
        lua_settop(L, 0);
        // The table built by grow is unreachable after the error, and a full collection returns
        // its memory to the arena before the next script runs.
        lua_gc(L, LUA_GCCOLLECT, 0);
        EXPECT_EQ(Eval(lua, "string.rep('ab', 3)"), "ababab");
    }

    Lua owning(256 * 1024);
    EXPECT_TRUE(owning.IsValid());
    EXPECT_EQ(owning.Call("nothing", 0, 0) != nullptr, true);

    // Too small for Lua's own start-up: no state, every operation harmless.
    Lua tiny(2000);
    EXPECT_FALSE(tiny.IsValid());
    tiny.OpenLib(Lua::LIB_BASE);
    tiny.RunString("x = 1");
    tiny.Load("anything.lua");
    EXPECT_FALSE(tiny.IsFunction("require"));
    // Even without a state Call returns a message and not null, so a caller testing for null still
    // sees the failure.
    EXPECT_NE(tiny.Call("x", 0, 0), nullptr);
}

TEST(Lua, ProfilerCountsCallsAndDumpsQuietly)
{
    Lua lua;
    lua.OpenLib(Lua::LIB_BASE);
    lua.OpenLib(Lua::LIB_STRING);
    lua.StartProfiler();
    lua.RunString("function f() end for i = 1, 5 do f() end");
    // The profiler stores its counts in a global table keyed by the function itself, and f was
    // called five times.
    EXPECT_EQ(Eval(lua, "Counters[f]"), "5");
    EXPECT_EQ(lua_gettop(lua.GetState()), 0);
}

TEST_F(LuaFiles, LoadPrefersAValidCompiledSiblingFromTheArchive)
{
    std::vector<uint8_t> compiled;
    // Comes before mounting because the archive has to contain real compiled bytes.
    if (!Compile("source = 'compiled'", compiled))
        GTEST_SKIP() << "luac5.1 is not available";
    // Text and compiled variants assign different values to source, so the value seen afterwards
    // tells which file ran.
    MountGameFiles({
        {"scripts/a.lua", Bytes("source = 'text'")},
        {"scripts/a.luac", compiled},
        {"scripts/b.lua", Bytes("source = 'text b'")},
        {"scripts/b.luac", Bytes("source = 'not compiled'")},
        {"scripts/c.lua", Bytes("source = 'text c'")},
        {"save/d.lua", Bytes("source = 'archive text d'")},
        {"save/d.luac", compiled},
    });
    Lua lua;
    lua.OpenLib(Lua::LIB_BASE);
    struct Case {
        const char* script;
        const char* expected;
    } cases[] = {
        {"scripts/a.lua", "compiled"},
        {"scripts/b.lua", "text b"},     // sibling without the signature
        {"scripts/c.lua", "text c"},     // no sibling
        {"save/d.lua", "archive text d"}, // save storage shadows the archive
    };
    std::vector<uint8_t> downloaded;
    ASSERT_TRUE(Compile("source = 'downloaded code'", downloaded));
    // Puts a compiled file in front of the archive's valid save/d.luac. Neither is used, and the
    // text from the archive runs instead.
    WriteSave("save/d.luac", downloaded);
    for (const Case& c : cases) {
        // Cleared first, so a load that does nothing cannot pass on the value of the previous
        // case.
        lua.RunString("source = nil");
        lua.Load(c.script);
        EXPECT_EQ(Eval(lua, "source"), c.expected) << c.script;
    }

    // Compiled code is never taken from save storage, even without an archive entry.
    WriteSave("save/e.luac", downloaded);
    WriteSave("save/e.lua", Bytes("source = 'saved text e'"));
    lua.Load("save/e.lua");
    EXPECT_EQ(Eval(lua, "source"), "saved text e");

    lua.Load("scripts/missing.lua");
    EXPECT_EQ(lua_gettop(lua.GetState()), 0);
}

TEST_F(LuaFiles, ScriptErrorsAreReportedAndLeaveTheStackAlone)
{
    // damaged.luac begins with the compiled signature but breaks off. It is chosen over the text
    // beside it, and when it fails to load there is no return to the text.
    MountGameFiles({
        {"scripts/syntax.lua", Bytes("x = = 1")},
        {"scripts/runtime.lua", Bytes("local t = nil\nt.x = 1")},
        {"scripts/damaged.lua", Bytes("source = 'text'")},
        {"scripts/damaged.luac", Bytes("\x1bLuaQ-truncated")},
    });
    ReporterScope reporter;
    Lua lua;
    lua_State* L = lua.GetState();
    // A value already on the stack shows that the failed loads neither remove the caller's entries
    // nor leave their own.
    lua_pushstring(L, "sentinel");

    lua.Load("scripts/runtime.lua");
    lua.Load("scripts/syntax.lua");
    lua.Load("scripts/damaged.lua"); // a sibling with the signature is trusted
    ASSERT_EQ(lua_gettop(L), 1);
    EXPECT_STREQ(lua_tostring(L, 1), "sentinel");

    ASSERT_EQ(g_reported.size(), 3u);
    EXPECT_EQ(g_reported[0].first, "Fatal error reading file scripts/runtime.lua");
    // The chunk is named after the script path, and the 2 is the line within that script.
    EXPECT_EQ(g_reported[0].second,
              "[string \"scripts/runtime.lua\"]:2: attempt to index local 't' (a nil value)");
    EXPECT_EQ(g_reported[1].first, "Fatal error reading file scripts/syntax.lua");
    EXPECT_EQ(g_reported[1].second, "[string \"scripts/syntax.lua\"]:1: unexpected symbol near '='");
    EXPECT_EQ(g_reported[2].first, "Fatal error reading file scripts/damaged.lua");
    EXPECT_NE(g_reported[2].second.find("scripts/damaged.lua"), std::string::npos)
        << g_reported[2].second;
}

TEST_F(LuaFiles, RequireRunsTheNamedFileEveryTime)
{
    MountGameFiles({
        {"lib/counter.lua", Bytes("loaded = (loaded or 0) + 1")},
        {"main.lua", Bytes("require('lib/counter.lua') require('lib/counter.lua')")},
    });
    Lua lua;
    lua.OpenLib(Lua::LIB_BASE);
    lua.Load("main.lua");
    EXPECT_EQ(Eval(lua, "loaded"), "2");
    // A missing file raises no error here; require simply returns no values.
    EXPECT_EQ(Eval(lua, "select('#', require('lib/missing.lua'))"), "0");

    // The bad call sits inside a function so that Call can return its message, which RunString
    // would have dropped.
    lua.RunString("function bad() require({}) end");
    const char* error = lua.Call("bad", 0, 0);
    ASSERT_NE(error, nullptr);
    EXPECT_NE(std::string(error).find("bad argument #1 to 'require' (string expected, got table)"),
              std::string::npos)
        << error;
}

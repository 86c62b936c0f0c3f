/*
 * Checks the binding that exposes C++ objects to Lua scripts. The fixture registers two small
 * classes in a fresh state, which must happen before an object of either is pushed. Counter
 * records its member calls and destructions, so a test can tell whether a script reached the
 * object and whether garbage collection deleted it. Pushed objects stay owned by C++, while a
 * userdata given the class metatable by hand is owned by Lua.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "zelk/base/Lua.h"
#include "zelk/base/Lunar.h"

using Zelk::Lua;
using Zelk::Lunar;

namespace {

// Raised by Counter's destructor only and reset in SetUp, so the counts are relative to one test.
int g_destroyed = 0;

class Counter {
public:
    static const char className[];
    static const Lunar<Counter>::RegType methods[];

    virtual ~Counter() { ++g_destroyed; }

    int Add(lua_State* L)
    {
        // Index 1 is the first script argument, because self has been removed before the member
        // runs. The cast truncates, so 2.9 adds 2.
        m_value += int(luaL_checknumber(L, 1));
        return 0;
    }
    int Value(lua_State* L)
    {
        ++m_calls;
        lua_pushnumber(L, m_value);
        return 1;
    }
    // Stands for a member that throws; the binding has to turn the exception into a Lua error.
    int Fail(lua_State*) { throw std::runtime_error("boom"); }

    int m_value = 0;
    int m_calls = 0;
};
const char Counter::className[] = "Counter";
// The null pair marks the end of the table, which carries no length.
const Lunar<Counter>::RegType Counter::methods[] = {
    {"Add", &Counter::Add}, {"Value", &Counter::Value}, {"Fail", &Counter::Fail}, {nullptr, nullptr}};

class Other {
public:
    static const char className[];
    static const Lunar<Other>::RegType methods[];
    virtual ~Other() {}
};
const char Other::className[] = "Other";
const Lunar<Other>::RegType Other::methods[] = {{nullptr, nullptr}};

std::string Eval(Lua& lua, const std::string& expression)
{
    lua_State* L = lua.GetState();
    int top = lua_gettop(L);
    std::string chunk = "return tostring(" + expression + ")";
    std::string result;
    if (luaL_loadstring(L, chunk.c_str()) != 0 || lua_pcall(L, 0, 1, 0) != 0)
        result = std::string("error: ") + lua_tostring(L, -1);
    else
        result = lua_tostring(L, -1);
    lua_settop(L, top);
    return result;
}

class LunarTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_destroyed = 0;
        lua.OpenLib(Lua::LIB_BASE);
        L = lua.GetState();
        Lunar<Counter>::Register(L);
        Lunar<Other>::Register(L);
    }

    // SetGlobal takes the userdata off the stack again, so the height is unchanged.
    void PushAs(const char* global, Counter* object)
    {
        Lunar<Counter>::Push(L, object);
        lua.SetGlobal(global);
    }

    // The state closes after the test body's local objects are gone, so closing it must not touch
    // pushed objects.
    Lua lua;
    lua_State* L = nullptr;
};

} // namespace

TEST_F(LunarTest, MethodsReachTheObjectWithTheirOwnArguments)
{
    EXPECT_EQ(lua_gettop(L), 0);
    Counter counter;
    PushAs("c", &counter);
    lua.RunString("c:Add(5) c:Add(2.9)");
    EXPECT_EQ(counter.m_value, 7);
    EXPECT_EQ(Eval(lua, "c:Value()"), "7");
    EXPECT_EQ(Eval(lua, "type(Counter.Value)"), "function");
    // Lua counts the removed self when it names the argument.
    EXPECT_NE(Eval(lua, "c:Add('x')").find("'Add' on bad self (number expected, got string)"),
              std::string::npos);
    // The first call returns nothing, so "or" goes on to the second. With the dot form self is
    // passed explicitly, and the message numbers the table as argument 1.
    EXPECT_NE(Eval(lua, "c.Add(c, 1, 2) or c.Add(c, {})").find("bad argument #1 to 'Add' (number expected, got table)"),
              std::string::npos);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LunarTest, ForeignSelfIsRefusedWithoutCallingTheMember)
{
    Counter counter;
    Other other;
    PushAs("c", &counter);
    Lunar<Other>::Push(L, &other);
    lua.SetGlobal("o");
    // The address is that of a real Counter, but a light userdata does not carry the class
    // metatable, so it is refused like the other values.
    lua_pushlightuserdata(L, &counter);
    lua.SetGlobal("light");

    const char* selves[] = {"o", "light", "42", "nil", "Counter"};
    for (const char* self : selves) {
        std::string result = Eval(lua, std::string("c.Value(") + self + ")");
        EXPECT_NE(result.find("bad argument #1 to 'Value' (Counter expected, got "), std::string::npos)
            << self << ": " << result;
    }
    EXPECT_EQ(counter.m_calls, 0);
    EXPECT_EQ(Eval(lua, "c.Value(c)"), "0");
    EXPECT_EQ(counter.m_calls, 1);
}

TEST_F(LunarTest, SameObjectSameUserdataAndNullIsNil)
{
    Counter counter;
    Lunar<Counter>::Push(L, &counter);
    Lunar<Counter>::Push(L, &counter);
    EXPECT_EQ(lua_gettop(L), 2);
    EXPECT_TRUE(lua_rawequal(L, 1, 2));
    lua_settop(L, 0);

    PushAs("first", &counter);
    lua_gc(L, LUA_GCCOLLECT, 0); // a referenced userdata stays the object's identity
    PushAs("second", &counter);
    EXPECT_EQ(Eval(lua, "rawequal(first, second)"), "true");

    Counter another;
    PushAs("third", &another);
    EXPECT_EQ(Eval(lua, "rawequal(first, third)"), "false");

    Lunar<Counter>::Push(L, nullptr);
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_settop(L, 0);
}

TEST_F(LunarTest, ToStringAndProtectedMetatable)
{
    Counter counter;
    PushAs("c", &counter);
    char expected[64];
    // %p is applied to the same address the binding prints, so the comparison does not depend on
    // the platform's pointer format.
    snprintf(expected, sizeof(expected), "Counter (%p)", static_cast<void*>(&counter));
    EXPECT_EQ(Eval(lua, "c"), expected);
    // Scripts see the methods table instead of the real metatable, and setmetatable fails because
    // the metatable is protected.
    EXPECT_EQ(Eval(lua, "getmetatable(c) == Counter"), "true");
    EXPECT_EQ(Eval(lua, "setmetatable(c, {})").rfind("error:", 0), 0u);
    EXPECT_EQ(Eval(lua, "getmetatable(c) == Counter"), "true");
    // The methods table does not construct objects.
    EXPECT_NE(Eval(lua, "Counter()").find("attempt to call global 'Counter'"), std::string::npos);
}

TEST_F(LunarTest, PushedObjectsSurviveCollectionOthersAreDeleted)
{
    Counter* pushed = new Counter;
    PushAs("c", pushed);
    lua.RunString("c = nil");
    lua_gc(L, LUA_GCCOLLECT, 0);
    // In Lua 5.1 one collection finalizes a userdata and a later one frees its memory, so two
    // passes cover both steps.
    lua_gc(L, LUA_GCCOLLECT, 0);
    EXPECT_EQ(g_destroyed, 0);
    PushAs("again", pushed); // a fresh userdata for the same, living object
    EXPECT_EQ(Eval(lua, "again:Value()"), "0");
    lua.RunString("again = nil");
    lua_gc(L, LUA_GCCOLLECT, 0);

    // A userdata of the class that was not pushed belongs to Lua.
    Counter** block = static_cast<Counter**>(lua_newuserdata(L, sizeof(Counter*)));
    *block = new Counter;
    // The metatable is found in the registry under the class name. Attaching it by hand skips
    // Push, so nothing marks the object as owned by C++.
    luaL_getmetatable(L, Counter::className);
    lua_setmetatable(L, -2);
    lua_pop(L, 1);
    lua_gc(L, LUA_GCCOLLECT, 0);
    // Only the object made by hand was deleted; the pushed one is still alive and is deleted by
    // the test below.
    EXPECT_EQ(g_destroyed, 1);

    delete pushed;
    EXPECT_EQ(g_destroyed, 2);
}

TEST_F(LunarTest, PushWithoutRegistrationRaisesALuaError)
{
    // Runs inside lua_pcall, since an error raised outside a protected call would end the program.
    // The object is static because a Lua error may leave by longjmp, which skips the destructors
    // of locals.
    lua_pushcfunction(L, [](lua_State* state) -> int {
        static Counter counter;
        lua_pushnil(state);
        // Clears the registry entry that holds the metatable, which undoes the registration made
        // in SetUp.
        lua_setfield(state, LUA_REGISTRYINDEX, Counter::className);
        Lunar<Counter>::Push(state, &counter);
        return 1;
    });
    ASSERT_NE(lua_pcall(L, 0, 1, 0), 0);
    EXPECT_STREQ(lua_tostring(L, -1), "Counter missing metatable");
    lua_settop(L, 0);
}

TEST_F(LunarTest, ExceptionsBecomeLuaErrors)
{
    Counter counter;
    PushAs("c", &counter);
    EXPECT_EQ(Eval(lua, "pcall(c.Fail, c)"), "false");
    // select(2, ...) skips pcall's false and returns the message: class name, method name and the
    // exception's text.
    EXPECT_EQ(Eval(lua, "select(2, pcall(c.Fail, c))"), "Counter.Fail: boom");
    EXPECT_EQ(lua_gettop(L), 0);
}

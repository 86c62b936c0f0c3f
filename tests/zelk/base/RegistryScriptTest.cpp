#include <gtest/gtest.h>

#include "zelk/base/Lua.h"
#include "zelk/base/Lunar.h"
#include "zelk/base/Registry.h"
#include "zelk/base/TextDict.h"

using Zelk::Lua;
using Zelk::Lunar;
using Zelk::Registry;
using Zelk::RegistryKey;
using Zelk::SmartPtr;
using Zelk::TextDict;

namespace {

class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_lua = new Lua(0);
        ASSERT_TRUE(m_lua->IsValid());
        m_lua->OpenLib(Lua::LIB_BASE);
        lua_State* L = m_lua->GetState();
        Lunar<Registry>::Register(L);
        Lunar<TextDict>::Register(L);
        Lunar<Registry>::Push(L, m_registry.Get());
        m_lua->SetGlobal("reg");
        Lunar<TextDict>::Push(L, m_dict.Get());
        m_lua->SetGlobal("dict");
    }

    // Runs the chunk and returns what it left as its first result, as text.
    std::string Eval(const char* source)
    {
        lua_State* L = m_lua->GetState();
        int top = lua_gettop(L);
        m_lua->RunString(source);
        std::string result = lua_gettop(L) > top ? (lua_isnil(L, top + 1) ? "nil" : luaL_tolstring_compat(L, top + 1)) : "";
        lua_settop(L, top);
        return result;
    }

    static std::string luaL_tolstring_compat(lua_State* L, int index)
    {
        if (lua_isboolean(L, index)) return lua_toboolean(L, index) ? "true" : "false";
        const char* s = lua_tostring(L, index);
        return s ? s : "?";
    }

    SmartPtr<Registry> m_registry{new Registry()};
    SmartPtr<TextDict> m_dict{new TextDict(0)};
    SmartPtr<Lua> m_lua;
};

} // namespace

TEST_F(ScriptTest, SetChoosesTheKeyTypeFromTheValue)
{
    struct Case {
        const char* script;
        const char* path;
        int type;
    } cases[] = {
        {"return reg:Set('/s/b', true)", "/s/b", RegistryKey::TYPE_BOOL},
        {"return reg:Set('/s/i', 42)", "/s/i", RegistryKey::TYPE_INT},
        {"return reg:Set('/s/f', 2.5)", "/s/f", RegistryKey::TYPE_FLOAT},
        {"return reg:Set('/s/ni', '17')", "/s/ni", RegistryKey::TYPE_INT},
        {"return reg:Set('/s/nf', '0.25')", "/s/nf", RegistryKey::TYPE_FLOAT},
        {"return reg:Set('/s/t', 'hello')", "/s/t", RegistryKey::TYPE_STRING},
        {"return reg:Set('/s/big', 3000000000)", "/s/big", RegistryKey::TYPE_FLOAT},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Eval(c.script), "true") << c.script;
        ASSERT_NE(m_registry->FindKey(c.path), nullptr) << c.script;
        EXPECT_EQ(m_registry->FindKey(c.path)->GetType(), c.type) << c.script;
    }
    EXPECT_EQ(m_registry->GetIntValue("/s/ni"), 17);
    EXPECT_EQ(Eval("return reg:Set('/s/x', {})"), "false");
    EXPECT_EQ(m_registry->FindKey("/s/x"), nullptr);
    EXPECT_EQ(Eval("return reg:Set('/machine/platform', 'x')"), "false");
    EXPECT_EQ(Eval("return reg:Set('relative', 1)"), "false");
}

TEST_F(ScriptTest, GetReturnsValuesByTypeAndNilWhenMissing)
{
    m_registry->SetBool("/g/b", true);
    m_registry->SetInt("/g/i", -3);
    m_registry->SetFloat("/g/f", 0.5f);
    m_registry->SetString("/g/t", "text");
    EXPECT_EQ(Eval("return reg:Get('/g/b')"), "true");
    EXPECT_EQ(Eval("return reg:Get('/g/i')"), "-3");
    EXPECT_EQ(Eval("return reg:Get('/g/f')"), "0.5");
    EXPECT_EQ(Eval("return reg:Get('/g/t')"), "text");
    EXPECT_EQ(Eval("return reg:Get('/g/none')"), "nil");
    EXPECT_EQ(Eval("return reg:Get('/machine/platform')"), "doruvori");
    // A path that is not a string is the usual argument error.
    EXPECT_EQ(Eval("return pcall(reg.Get, reg, {})"), "false");
}

TEST_F(ScriptTest, TextDictGetGivesUtf8OrTheId)
{
    EXPECT_EQ(Eval("return dict:Get('IDS_MISSING')"), "IDS_MISSING");
    EXPECT_EQ(Eval("return pcall(dict.Get, dict, nil)"), "false");
}

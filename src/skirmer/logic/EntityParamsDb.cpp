#include "skirmer/logic/EntityParamsDb.h"

#include <cmath>
#include <cstdio>

#include "skirmer/ApplicationSettings.h"
#include "skirmer/common/DataConstants.h"
#include "skirmer/io/ScriptSandbox.h"
#include "skirmer/logic/Armor.h"
#include "skirmer/logic/ScriptBinding.h"
#include "skirmer/logic/ScriptEnums.h"
#include "skirmer/logic/ScriptHumanoid.h"
#include "skirmer/logic/ScriptItem.h"
#include "skirmer/server/ServerSync.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/Player.h"

namespace Skirmer {
namespace Logic {

namespace {

double WorldPlayerLevel()
{
    World::WorldMap* world = World::WorldMap::Instance();
    World::Player* player = world ? world->GetPlayer() : nullptr;
    return player ? player->GetLevel() : 1.0;
}

void LogToStandardError(const char* line) { fprintf(stderr, "%s\n", line); }

} // namespace

bool EntityParamsDb::TruncateToInt(const char* function, double value, int& out)
{
    // The integer part; NaN and numbers beyond int fail both comparisons.
    if (!(value > -2147483649.0 && value < 2147483648.0)) {
        Log(function, "the result is out of range");
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

bool EntityParamsDb::ToFloat(const char* function, double value, float& out)
{
    if (std::isnan(value) || std::fabs(value) > 3.4e38) {
        Log(function, "the result is out of range");
        return false;
    }
    out = static_cast<float>(value);
    return true;
}

EntityParamsDb::PlayerLevelFn EntityParamsDb::s_playerLevel = &WorldPlayerLevel;
EntityParamsDb::LogFn EntityParamsDb::s_log = &LogToStandardError;

EntityParamsDb::EntityParamsDb()
    : m_scriptVersion(0)
    , m_sandboxed(false)
{
    s_pInstance = this;
}

EntityParamsDb::~EntityParamsDb() { }

void EntityParamsDb::LoadOnStartup() { Instance()->Load(); }

void EntityParamsDb::CreateState()
{
    m_lua = new Zelk::Lua(0);
    m_sandboxed = false;
    if (!m_lua->IsValid())
        return;
    m_lua->OpenLib(Zelk::Lua::LIB_BASE);
    m_lua->OpenLib(Zelk::Lua::LIB_TABLE);
    m_lua->OpenLib(Zelk::Lua::LIB_STRING);
    m_lua->OpenLib(Zelk::Lua::LIB_MATH);
    Zelk::Lunar<ScriptHumanoid>::Register(m_lua->GetState());
    Zelk::Lunar<ScriptItem>::Register(m_lua->GetState());
    RegisterCollectionItemEnum(*m_lua);
    RegisterCharacterAttribEnum(*m_lua);
    Armor::RegisterLuaEnum(*m_lua);
    RegisterEntityTierEnum(*m_lua);
}

void EntityParamsDb::RunPackaged()
{
    CreateState();
    m_lua->Load(DataConstants::ENTITY_DB_DATA_SCRIPT);
}

void EntityParamsDb::Load()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    RunPackaged();
    m_scriptVersion = ReadVersion();
    LoadSyncedScript();
}

void EntityParamsDb::LoadSyncedScript()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    ServerSync* sync = ServerSync::Instance();
    Zelk::SmartPtr<Zelk::File> stream = sync->Open(DataConstants::ENTITY_DB_DATA_SYNC_TASK);
    if (!stream) {
        sync->Close(DataConstants::ENTITY_DB_DATA_SYNC_TASK, stream);
        Log("LoadSyncedScript", "no synchronised copy; the packaged script runs");
        RunPackaged();
        return;
    }
    CreateState();
    if (!Io::ScriptSandbox::Run(*m_lua, stream.Get(), "=stream"))
        Log("LoadSyncedScript", "the synchronised copy failed to run");
    sync->Close(DataConstants::ENTITY_DB_DATA_SYNC_TASK, stream);
    m_sandboxed = true;
    if (m_scriptVersion > ReadVersion())
        RunPackaged();
}

void EntityParamsDb::LoadText(const std::string& text, const char* chunkName)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    CreateState();
    lua_State* L = m_lua->GetState();
    if (!L)
        return;
    if (luaL_loadbuffer(L, text.data(), text.size(), chunkName) != 0 || lua_pcall(L, 0, 0, 0) != 0) {
        Log(chunkName, lua_tostring(L, -1));
        lua_pop(L, 1);
    }
}

const char* EntityParamsDb::CallScript(const char* function, int argCount, int resultCount)
{
    if (m_sandboxed)
        return Io::ScriptSandbox::Call(*m_lua, function, argCount, resultCount);
    return m_lua->Call(function, argCount, resultCount);
}

int EntityParamsDb::ReadVersion()
{
    if (!m_lua || !m_lua->IsFunction("GetScriptVersion"))
        return 0;
    double version = 0;
    int result = 0;
    if (!CallForNumber("GetScriptVersion", 0, version)
        || !TruncateToInt("GetScriptVersion", version + 0.5, result))
        return 0;
    return result;
}

int EntityParamsDb::GetScriptVersion()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return ReadVersion();
}

void EntityParamsDb::SetPlayerLevel()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_lua || !m_lua->IsValid())
        return;
    lua_pushnumber(m_lua->GetState(), s_playerLevel());
    m_lua->SetGlobal("PlayerLevel");
}

void EntityParamsDb::Log(const char* function, const char* reason)
{
    std::string line = std::string("creature script: ") + function + ": " + (reason ? reason : "failed");
    s_log(line.c_str());
}

bool EntityParamsDb::BeginQuery(const char* function)
{
    if (!m_lua || !m_lua->IsValid()) {
        Log(function, "no script loaded");
        return false;
    }
    SetPlayerLevel();
    if (!m_lua->IsFunction(function)) {
        Log(function, "not defined by the script");
        return false;
    }
    return true;
}

bool EntityParamsDb::CallForNumber(const char* function, int argCount, double& result)
{
    lua_State* L = m_lua->GetState();
    int base = lua_gettop(L) - argCount;
    const char* error = CallScript(function, argCount, 1);
    bool number = !error && lua_isnumber(L, -1);
    if (number)
        result = lua_tonumber(L, -1);
    else
        Log(function, error ? error : "the result is not a number");
    lua_settop(L, base);
    return number;
}

int EntityParamsDb::GetMaxPlayerLevel()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    double result = 0;
    float value = 0;
    int level = 0;
    if (!BeginQuery("GetMaxPlayerLevel") || !CallForNumber("GetMaxPlayerLevel", 0, result))
        return 0;
    if (!ToFloat("GetMaxPlayerLevel", result, value)
        || !TruncateToInt("GetMaxPlayerLevel", value + 0.5f, level))
        return 0;
    return level;
}

float EntityParamsDb::GetLevelUpReq(int level)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    double result = 0;
    float value = 0;
    if (!BeginQuery("GetLevelUpReq"))
        return 0.0f;
    lua_pushnumber(m_lua->GetState(), level);
    if (!CallForNumber("GetLevelUpReq", 1, result) || !ToFloat("GetLevelUpReq", result, value))
        return 0.0f;
    return value;
}

int EntityParamsDb::GetRandomTier(const std::string& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    double result = 0;
    int tier = 0;
    if (!BeginQuery("GetRandomTier"))
        return 0;
    lua_pushlstring(m_lua->GetState(), name.data(), name.size());
    if (!CallForNumber("GetRandomTier", 1, result) || !TruncateToInt("GetRandomTier", result, tier))
        return 0;
    return tier;
}

int EntityParamsDb::GetEntityRequiredLevel(const std::string& name, int tier)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    double result = 0;
    int level = 0;
    if (!BeginQuery("GetEntityRequiredLevel"))
        return 0;
    lua_pushlstring(m_lua->GetState(), name.data(), name.size());
    lua_pushnumber(m_lua->GetState(), tier);
    if (!CallForNumber("GetEntityRequiredLevel", 2, result)
        || !TruncateToInt("GetEntityRequiredLevel", result + 0.5, level))
        return 0;
    return level;
}

int EntityParamsDb::GetEntitySwarmFactor(const std::string& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    double result = 0;
    int factor = 0;
    if (!BeginQuery("GetEntitySwarmFactor"))
        return 0;
    lua_pushlstring(m_lua->GetState(), name.data(), name.size());
    if (!CallForNumber("GetEntitySwarmFactor", 1, result)
        || !TruncateToInt("GetEntitySwarmFactor", result + 0.5, factor))
        return 0;
    return factor;
}

bool EntityParamsDb::IsEntityAvailable(const std::string& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!BeginQuery("IsEntityAvailable"))
        return false;
    lua_State* L = m_lua->GetState();
    int base = lua_gettop(L);
    lua_pushlstring(L, name.data(), name.size());
    const char* error = CallScript("IsEntityAvailable", 1, 1);
    bool boolean = !error && lua_isboolean(L, -1);
    bool available = boolean && lua_toboolean(L, -1);
    if (!boolean)
        Log("IsEntityAvailable", error ? error : "the result is not a boolean");
    lua_settop(L, base);
    return available;
}

float EntityParamsDb::GetDailyQuestRewardMultiplier()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    double result = 0;
    float value = 0;
    if (!BeginQuery("GetDailyQuestRewardMultiplier")
        || !CallForNumber("GetDailyQuestRewardMultiplier", 0, result))
        return 0.0f;
    return ToFloat("GetDailyQuestRewardMultiplier", result, value) ? value : 0.0f;
}

std::string EntityParamsDb::SetEntityParams(ScriptHumanoid* humanoid, const std::string& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::string failure;
    if (BeginQuery("SetEntityParams")) {
        lua_State* L = m_lua->GetState();
        int base = lua_gettop(L);
        ScriptBinding::Lend(L, humanoid);
        lua_pushlstring(L, name.data(), name.size());
        if (const char* error = CallScript("SetEntityParams", 2, 0)) {
            failure = error;
            Log("SetEntityParams", error);
        }
        lua_settop(L, base);
        // The humanoid may die before the next call; a script that kept it or
        // its equipment in a global must find them unusable, not dangling.
        if (humanoid) {
            ScriptBinding::Release(L, humanoid);
            ScriptBinding::Release(L, humanoid->GetWeaponItem());
            for (int slot = 0; slot < NUM_ARMOR_TYPES; ++slot)
                ScriptBinding::Release(L, humanoid->GetArmorItem(slot));
        }
    } else {
        failure = "SetEntityParams is not available";
    }
    // The script writes speeds in unscaled units.
    if (humanoid) {
        float* stats = humanoid->GetStats();
        stats[CA_WALK_SPEED] *= ApplicationSettings::s_gameScale;
        stats[CA_CHASE_SPEED] *= ApplicationSettings::s_gameScale;
    }
    return failure;
}

} // namespace Logic
} // namespace Skirmer

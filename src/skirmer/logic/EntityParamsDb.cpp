#include "skirmer/logic/EntityParamsDb.h"

#include <cmath>
#include <cstdio>

#include "skirmer/common/ApplicationSettings.h"
#include "skirmer/common/DataConstants.h"
#include "skirmer/io/ScriptSandbox.h"
#include "skirmer/logic/Armor.h"
#include "skirmer/logic/LevelQueries.h"
#include "skirmer/logic/ScriptBinding.h"
#include "skirmer/logic/ScriptEnums.h"
#include "skirmer/logic/ScriptHumanoid.h"
#include "skirmer/logic/ScriptItem.h"
#include "skirmer/server/ServerSync.h"

namespace Skirmer {
namespace Logic {

namespace {

void LogToStandardError(const char* line) { fprintf(stderr, "%s\n", line); }

// The functions a creature script offers the game.
const char* const CONTRACT_FUNCTIONS[] = {
    "GetScriptVersion",       "GetMaxPlayerLevel",    "GetLevelUpReq",   "GetRandomTier",
    "GetEntityRequiredLevel", "GetEntitySwarmFactor", "IsEntityAvailable", "SetEntityParams",
    "GetDailyQuestRewardMultiplier",
};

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

EntityParamsDb::LogFn EntityParamsDb::s_log = &LogToStandardError;

EntityParamsDb::EntityParamsDb()
    : m_scriptVersion(0)
    , m_sandboxed(false)
{
    s_pInstance = this;
}

EntityParamsDb::~EntityParamsDb() { }

void EntityParamsDb::LoadOnStartup() { Instance()->Load(); }

void EntityParamsDb::CreateState(bool sandboxed)
{
    m_lua = sandboxed ? Io::ScriptSandbox::NewState() : Zelk::SmartPtr<Zelk::Lua>(new Zelk::Lua(0));
    m_sandboxed = sandboxed;
    m_pendingReject.clear();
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
    CreateState(false);
    m_syncedFile.clear();
    m_lua->Load(DataConstants::ENTITY_DB_DATA_SCRIPT);
}

void EntityParamsDb::Load()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    RunPackaged();
    m_scriptVersion = ReadVersion();
    m_packagedFunctions.clear();
    for (const char* function : CONTRACT_FUNCTIONS)
        if (m_lua->IsFunction(function)) m_packagedFunctions.push_back(function);
    LoadSyncedScript();
}

std::string EntityParamsDb::MissingFunction()
{
    for (const std::string& function : m_packagedFunctions)
        if (!m_lua->IsFunction(function.c_str())) return "it lacks " + function + ", which the packaged script has";
    return std::string();
}

void EntityParamsDb::Reject(const std::string& reason)
{
    const std::string file = m_syncedFile;
    std::string line = file;
    if (ServerSync::Instance()->SetAside(DataConstants::ENTITY_DB_DATA_SYNC_TASK, file))
        line += " set aside as " + file + ".bad: ";
    else
        line += " not used: ";
    line += reason + "; the packaged script runs";
    Log("LoadSyncedScript", line.c_str());
    RunPackaged();
}

bool EntityParamsDb::FellBack()
{
    if (m_pendingReject.empty()) return false;
    const std::string reason = m_pendingReject;
    m_pendingReject.clear();
    Reject(reason);
    return true;
}

void EntityParamsDb::LoadSyncedScript()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    ServerSync* sync = ServerSync::Instance();
    std::string file;
    Zelk::SmartPtr<Zelk::File> stream = sync->Open(DataConstants::ENTITY_DB_DATA_SYNC_TASK, &file);
    if (!stream) {
        sync->Close(DataConstants::ENTITY_DB_DATA_SYNC_TASK, stream);
        Log("LoadSyncedScript", "no synchronised copy; the packaged script runs");
        RunPackaged();
        return;
    }
    CreateState(true);
    m_syncedFile = file;
    std::string error;
    const bool ran = Io::ScriptSandbox::Run(*m_lua, stream.Get(), "=stream",
                                            Io::ScriptSandbox::DEFAULT_INSTRUCTION_LIMIT, &error);
    sync->Close(DataConstants::ENTITY_DB_DATA_SYNC_TASK, stream);
    std::string problem;
    if (!ran) {
        // A stopped script's own error text may be lost with its memory.
        const char* bound = Io::ScriptSandbox::BrokenBound(*m_lua);
        problem = bound ? std::string("it broke the ") + bound + " limit" : "it failed to run (" + error + ")";
    } else {
        problem = MissingFunction();
    }
    const int version = problem.empty() ? ReadVersion() : 0;
    if (problem.empty()) problem = m_pendingReject;
    m_pendingReject.clear();
    if (!problem.empty()) {
        Reject(problem);
        return;
    }
    if (m_scriptVersion > version)
        RunPackaged();
}

void EntityParamsDb::LoadText(const std::string& text, const char* chunkName)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    CreateState(false);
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
    if (!m_sandboxed)
        return m_lua->Call(function, argCount, resultCount);
    const char* error = Io::ScriptSandbox::Call(*m_lua, function, argCount, resultCount);
    // The state is swapped only once the caller has restored its stack.
    if (const char* bound = Io::ScriptSandbox::BrokenBound(*m_lua))
        if (m_pendingReject.empty())
            m_pendingReject = std::string(function) + " broke the " + bound + " limit";
    return error;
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
    const int version = ReadVersion();
    return FellBack() ? ReadVersion() : version;
}

void EntityParamsDb::SetPlayerLevel()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_lua || !m_lua->IsValid())
        return;
    lua_pushnumber(m_lua->GetState(), Services::LevelQueries().PlayerLevel());
    m_lua->SetGlobal("PlayerLevel");
}

void EntityParamsDb::Log(const char* function, const char* reason)
{
    // A call that broke a bound is reported once, by the line that sets the
    // copy aside.
    if (!m_pendingReject.empty()) return;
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

// Each query runs its call once more when the synchronised copy broke a
// bound in it: the packaged script, which has taken its place, answers.
int EntityParamsDb::GetMaxPlayerLevel()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto query = [this]() {
        double result = 0;
        float value = 0;
        int level = 0;
        if (!BeginQuery("GetMaxPlayerLevel") || !CallForNumber("GetMaxPlayerLevel", 0, result))
            return 0;
        if (!ToFloat("GetMaxPlayerLevel", result, value)
            || !TruncateToInt("GetMaxPlayerLevel", value + 0.5f, level))
            return 0;
        return level;
    };
    const int answer = query();
    return FellBack() ? query() : answer;
}

float EntityParamsDb::GetLevelUpReq(int level)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto query = [this, level]() {
        double result = 0;
        float value = 0;
        if (!BeginQuery("GetLevelUpReq"))
            return 0.0f;
        lua_pushnumber(m_lua->GetState(), level);
        if (!CallForNumber("GetLevelUpReq", 1, result) || !ToFloat("GetLevelUpReq", result, value))
            return 0.0f;
        return value;
    };
    const float answer = query();
    return FellBack() ? query() : answer;
}

int EntityParamsDb::GetRandomTier(const std::string& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto query = [this, &name]() {
        double result = 0;
        int tier = 0;
        if (!BeginQuery("GetRandomTier"))
            return 0;
        lua_pushlstring(m_lua->GetState(), name.data(), name.size());
        if (!CallForNumber("GetRandomTier", 1, result) || !TruncateToInt("GetRandomTier", result, tier))
            return 0;
        return tier;
    };
    const int answer = query();
    return FellBack() ? query() : answer;
}

int EntityParamsDb::GetEntityRequiredLevel(const std::string& name, int tier)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto query = [this, &name, tier]() {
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
    };
    const int answer = query();
    return FellBack() ? query() : answer;
}

int EntityParamsDb::GetEntitySwarmFactor(const std::string& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto query = [this, &name]() {
        double result = 0;
        int factor = 0;
        if (!BeginQuery("GetEntitySwarmFactor"))
            return 0;
        lua_pushlstring(m_lua->GetState(), name.data(), name.size());
        if (!CallForNumber("GetEntitySwarmFactor", 1, result)
            || !TruncateToInt("GetEntitySwarmFactor", result + 0.5, factor))
            return 0;
        return factor;
    };
    const int answer = query();
    return FellBack() ? query() : answer;
}

bool EntityParamsDb::IsEntityAvailable(const std::string& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto query = [this, &name]() {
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
    };
    const bool answer = query();
    return FellBack() ? query() : answer;
}

float EntityParamsDb::GetDailyQuestRewardMultiplier()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto query = [this]() {
        double result = 0;
        float value = 0;
        if (!BeginQuery("GetDailyQuestRewardMultiplier")
            || !CallForNumber("GetDailyQuestRewardMultiplier", 0, result))
            return 0.0f;
        return ToFloat("GetDailyQuestRewardMultiplier", result, value) ? value : 0.0f;
    };
    const float answer = query();
    return FellBack() ? query() : answer;
}

std::string EntityParamsDb::SetEntityParams(ScriptHumanoid* humanoid, const std::string& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto query = [this, humanoid, &name]() {
        std::string failure;
        if (!BeginQuery("SetEntityParams"))
            return std::string("SetEntityParams is not available");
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
        return failure;
    };
    std::string failure = query();
    if (FellBack()) failure = query();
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

#include "skirmer/logic/EntityParamsDb.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "skirmer/common/ApplicationSettings.h"
#include "skirmer/common/DataConstants.h"
#include "skirmer/common/Services.h"
#include "skirmer/io/ScriptBudget.h"
#include "skirmer/io/ScriptSandbox.h"
#include "skirmer/logic/Armor.h"
#include "skirmer/logic/LogicHooks.h"
#include "skirmer/logic/ScriptBinding.h"
#include "skirmer/logic/ScriptEnums.h"
#include "skirmer/logic/ScriptHumanoid.h"
#include "skirmer/logic/ScriptItem.h"
#include "skirmer/server/ServerSync.h"

namespace Skirmer {
namespace Logic {

namespace {

void LogToStandardError(const char* line) { fprintf(stderr, "%s\n", line); }

// Text from a script, cut to a log line's share.
std::string Cut(const char* text)
{
    std::string cut = text ? text : "failed";
    if (cut.size() > EntityParamsDb::MAX_MESSAGE) {
        cut.resize(EntityParamsDb::MAX_MESSAGE);
        cut += "...";
    }
    for (char& c : cut)
        if (c == '\n' || c == '\r') c = ' ';
    return cut;
}

double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Causes said at most; past that nothing more is said.
const size_t MAX_CAUSES = 256;

// The functions a creature script offers the game.
const char* const CONTRACT_FUNCTIONS[] = {
    "GetScriptVersion",       "GetMaxPlayerLevel",    "GetLevelUpReq",   "GetRandomTier",
    "GetEntityRequiredLevel", "GetEntitySwarmFactor", "IsEntityAvailable", "SetEntityParams",
    "GetDailyQuestRewardMultiplier",
};

} // namespace

// A level load of the packaged script spends some ten thousand units; a
// frame a few hundred. The shared budgets leave a copy room for far more,
// while a copy that spends nearly a call's bound on every call costs a load
// a fraction of a second, not minutes.
const EntityParamsDb::Budgets EntityParamsDb::DEFAULT_BUDGETS = {
    Io::ScriptSandbox::DEFAULT_INSTRUCTION_LIMIT, Io::ScriptSandbox::TIME_LIMIT_MS, 20000000, 500, 2000000, 50};
EntityParamsDb::Budgets EntityParamsDb::s_budgets = EntityParamsDb::DEFAULT_BUDGETS;
std::atomic<uint32_t> EntityParamsDb::s_frame(0);

bool EntityParamsDb::TruncateToInt(const char* function, double value, int& out)
{
    // The integer part; NaN and numbers beyond int fail both comparisons.
    if (!(value > -2147483649.0 && value < 2147483648.0)) {
        Log(function, "the result is out of range", "range");
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

bool EntityParamsDb::ToFloat(const char* function, double value, float& out)
{
    if (std::isnan(value) || std::fabs(value) > 3.4e38) {
        Log(function, "the result is out of range", "range");
        return false;
    }
    out = static_cast<float>(value);
    return true;
}

EntityParamsDb::LogFn EntityParamsDb::s_log = &LogToStandardError;

EntityParamsDb::EntityParamsDb()
    : m_scriptVersion(0)
    , m_sandboxed(false)
    , m_downloaded(false)
    , m_loading(false)
    , m_budgetName("level load")
    , m_budgetWork(0)
    , m_budgetMs(0)
    , m_budgetFrame(0)
{
    s_pInstance = this;
}

EntityParamsDb::~EntityParamsDb() { }

void EntityParamsDb::LoadOnStartup() { Instance()->Load(); }

void EntityParamsDb::CreateState(bool sandboxed)
{
    m_lua = sandboxed ? Io::ScriptSandbox::NewState() : Zelk::SmartPtr<Zelk::Lua>(new Zelk::Lua(0));
    m_sandboxed = sandboxed;
    m_downloaded = false;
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

void EntityParamsDb::BeginLoadBudget()
{
    m_loading = true;
    m_budgetName = "level load";
    m_budgetWork = s_budgets.loadWork;
    m_budgetMs = s_budgets.loadMs;
}

void EntityParamsDb::EndLevelLoad()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_loading = false;
    m_budgetFrame = s_frame.load() - 1; // the next query starts a frame's budget
}

void EntityParamsDb::BeginFrame() { s_frame.fetch_add(1); }

void EntityParamsDb::NextCallBudget(int64_t& work, uint32_t& ms, const char*& workBudget, const char*& timeBudget)
{
    work = s_budgets.callWork;
    ms = s_budgets.callMs;
    workBudget = timeBudget = nullptr;
    if (!m_downloaded) return;
    const uint32_t frame = s_frame.load();
    if (!m_loading && frame != m_budgetFrame) {
        m_budgetFrame = frame;
        m_budgetName = "frame";
        m_budgetWork = s_budgets.frameWork;
        m_budgetMs = s_budgets.frameMs;
    }
    // A spent budget still lets the call start: it stops at its first look.
    if (m_budgetWork < work) {
        work = std::max<int64_t>(m_budgetWork, 1);
        workBudget = m_budgetName;
    }
    if (m_budgetMs < ms) {
        ms = static_cast<uint32_t>(std::max(m_budgetMs, 1.0));
        timeBudget = m_budgetName;
    }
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
    EndLevelLoad();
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
    line += Cut(reason.c_str()) + "; the packaged script runs";
    s_log(("creature script: LoadSyncedScript: " + line).c_str());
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
    m_downloaded = sync->IsDownloadedCopy(DataConstants::ENTITY_DB_DATA_SYNC_TASK, file);
    BeginLoadBudget();
    int64_t work = 0;
    uint32_t ms = 0;
    const char* workBudget = nullptr;
    const char* timeBudget = nullptr;
    NextCallBudget(work, ms, workBudget, timeBudget);
    std::string error;
    const double started = ThreadCpuMs();
    const bool ran = Io::ScriptSandbox::Run(*m_lua, stream.Get(), "=stream", static_cast<uint32_t>(work), &error, ms);
    sync->Close(DataConstants::ENTITY_DB_DATA_SYNC_TASK, stream);
    if (m_downloaded) {
        m_budgetWork -= work - Io::ScriptBudget::Remaining(m_lua->GetState());
        m_budgetMs -= ThreadCpuMs() - started;
    }
    std::string problem;
    if (!ran) {
        // A stopped script's own error text may be lost with its memory.
        const char* bound = Io::ScriptSandbox::BrokenBound(*m_lua);
        problem = bound ? std::string("it broke the ") + bound + " limit" : "it failed to run (" + Cut(error.c_str()) + ")";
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
    int64_t work = 0;
    uint32_t ms = 0;
    const char* workBudget = nullptr;
    const char* timeBudget = nullptr;
    NextCallBudget(work, ms, workBudget, timeBudget);
    const double started = ThreadCpuMs();
    const char* error = Io::ScriptSandbox::Call(*m_lua, function, argCount, resultCount,
                                                static_cast<uint32_t>(work), ms);
    if (m_downloaded) {
        m_budgetWork -= work - Io::ScriptBudget::Remaining(m_lua->GetState());
        m_budgetMs -= ThreadCpuMs() - started;
    }
    // The state is swapped only once the caller has restored its stack.
    if (const char* bound = Io::ScriptSandbox::BrokenBound(*m_lua)) {
        if (m_pendingReject.empty()) {
            const char* shared = std::string(bound) == "work" ? workBudget
                                 : std::string(bound) == "time" ? timeBudget : nullptr;
            m_pendingReject = std::string(function) + " broke the " + (shared ? std::string(shared) + " " : "") +
                              bound + " limit";
        }
    } else if (error && m_downloaded && m_pendingReject.empty()) {
        m_pendingReject = std::string(function) + " failed: " + Cut(error);
    }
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
    lua_pushnumber(m_lua->GetState(), Services::LogicLinks().PlayerLevel());
    m_lua->SetGlobal("PlayerLevel");
}

void EntityParamsDb::Log(const char* function, const char* reason, const char* kind, bool fault)
{
    // A fault of a downloaded copy is reported once, by the line that sets
    // the copy aside.
    if (!m_pendingReject.empty()) return;
    if (fault && m_downloaded) {
        m_pendingReject = std::string(function) + ": " + Cut(reason);
        return;
    }
    if (m_said.size() >= MAX_CAUSES || !m_said.insert(std::string(function) + "/" + kind).second) return;
    std::string line = std::string("creature script: ") + function + ": " + Cut(reason);
    s_log(line.c_str());
}

bool EntityParamsDb::InRange(const char* function, double value, double low, double high)
{
    if (!m_downloaded || (value >= low && value <= high)) return true;
    char reason[128];
    snprintf(reason, sizeof reason, "the answer %g is outside %g to %g", value, low, high);
    Log(function, reason, "range");
    return false;
}

void EntityParamsDb::CheckStats(const float* stats)
{
    for (int stat = 0; stat < NUM_CHARACTER_ATTRIBS; ++stat) {
        const bool count = stat == CA_COINS_DROP || stat == CA_STARS_DROP;
        const double low = count ? 0 : -MAX_STAT;
        const double high = count ? MAX_DROPS : MAX_STAT;
        if (!(stats[stat] >= low && stats[stat] <= high)) {
            char reason[128];
            snprintf(reason, sizeof reason, "stat %d set to %g, outside %g to %g", stat,
                     static_cast<double>(stats[stat]), low, high);
            Log("SetEntityParams", reason, "range");
            return;
        }
    }
}

bool EntityParamsDb::IsLoaded()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_lua && m_lua->IsValid();
}

bool EntityParamsDb::BeginQuery(const char* function)
{
    if (!m_lua || !m_lua->IsValid()) {
        Log(function, "no script loaded", "missing", false);
        return false;
    }
    SetPlayerLevel();
    if (!m_lua->IsFunction(function)) {
        Log(function, "not defined by the script", "missing", false);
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
        Log(function, error ? error : "the result is not a number", error ? "failed" : "type");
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
            || !TruncateToInt("GetMaxPlayerLevel", value + 0.5f, level)
            || !InRange("GetMaxPlayerLevel", level, 1, MAX_LEVEL))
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
        // Nothing to gain would raise level after level at once.
        if (!InRange("GetLevelUpReq", value > 0 ? value : -1, 0, MAX_LEVEL_UP_REQ))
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
        if (!CallForNumber("GetRandomTier", 1, result) || !TruncateToInt("GetRandomTier", result, tier)
            || !InRange("GetRandomTier", tier, 0, NUM_ENTITY_TIERS - 1))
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
            || !TruncateToInt("GetEntityRequiredLevel", result + 0.5, level)
            || !InRange("GetEntityRequiredLevel", level, 0, MAX_LEVEL))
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
            || !TruncateToInt("GetEntitySwarmFactor", result + 0.5, factor)
            || !InRange("GetEntitySwarmFactor", factor, 0, MAX_SWARM))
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
            Log("IsEntityAvailable", error ? error : "the result is not a boolean", error ? "failed" : "type");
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
        return ToFloat("GetDailyQuestRewardMultiplier", result, value)
                && InRange("GetDailyQuestRewardMultiplier", value, 0, MAX_DAILY_MULTIPLIER) ? value : 0.0f;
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
            failure = Cut(error);
            Log("SetEntityParams", error);
        } else if (humanoid && m_downloaded) {
            CheckStats(humanoid->GetStats());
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
    // A copy set aside after the call leaves no stat of its own behind.
    float before[NUM_CHARACTER_ATTRIBS] = {};
    if (humanoid) std::copy(humanoid->GetStats(), humanoid->GetStats() + NUM_CHARACTER_ATTRIBS, before);
    std::string failure = query();
    if (!m_pendingReject.empty() && humanoid)
        std::copy(before, before + NUM_CHARACTER_ATTRIBS, humanoid->GetStats());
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

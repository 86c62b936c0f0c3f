#include "skirmer/logic/EntityParamsDb.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "skirmer/common/ApplicationSettings.h"
#include "skirmer/common/DataConstants.h"
#include "skirmer/common/Services.h"
#include "skirmer/io/ProgressManager.h"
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
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        RunPackaged();
        m_scriptVersion = ReadVersion();
        m_packagedFunctions.clear();
        for (const char* function : CONTRACT_FUNCTIONS)
            if (Defined(function)) m_packagedFunctions.push_back(function);
    }
    LoadSyncedScript();
    EndLevelLoad();
}

std::string EntityParamsDb::MissingFunction()
{
    for (const std::string& function : m_packagedFunctions)
        if (!Defined(function.c_str()))
            return m_pendingReject.empty() ? "it lacks " + function + ", which the packaged script has" : std::string();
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
    Io::ProgressManager* progress = Io::ProgressManager::s_pInstance;
    int cap = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        RunSyncedScript();
        if (progress && m_lua && m_lua->IsValid()) cap = GetMaxPlayerLevel();
    }
    // Outside the lock: the progress manager's observers ask this object
    // while they hear a change, which they may on another thread.
    if (progress) progress->SetLevelCap(cap);
}

void EntityParamsDb::RunSyncedScript()
{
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
    // Stopped because the program is ending: no fault of the copy, which
    // stays for the next start.
    const char* stopped = ran ? nullptr : Io::ScriptSandbox::BrokenBound(*m_lua);
    if (stopped && strcmp(stopped, "ended") == 0) {
        RunPackaged();
        return;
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

// One call of a script function as the program makes it. Everything the
// program does on the state for it (publishing "PlayerLevel", looking the
// function up, pushing the arguments, calling, reading the answer,
// releasing the lent objects) runs inside one protected call: an
// allocation of the program's own can fail in a state whose memory is
// capped, and must end as an error, never in Lua's panic. Plain data only,
// since an error leaves the step by a long jump.
struct EntityParamsDb::ScriptCall {
    explicit ScriptCall(const char* name) : function(name) { }

    // What to do.
    const char* function;  // the global looked up; null: none
    bool call = true;      // call it when it is a function
    bool publishLevel = false;
    double level = 0;
    bool lend = false;     // the humanoid (nil when null) is the first argument
    ScriptHumanoid* humanoid = nullptr;
    const char* name = nullptr; // pushed next when not null
    size_t nameLength = 0;
    bool hasNumber = false; // pushed last
    double number = 0;
    int resultCount = 1;
    bool budgeted = false;
    int64_t work = 0;
    uint32_t ms = 0;
    // What came of it.
    bool defined = false;  // the global is a function
    bool called = false;   // the call was made
    bool failed = false;   // the script's call raised an error, text in error
    bool ended = false;    // stopped because the program is ending (no fault)
    bool isNumber = false; // the first result converts to a number
    double value = 0;
    int type = LUA_TNONE;  // the first result's type
    bool truth = false;
    char error[MAX_MESSAGE + 2] = {};
};

namespace {

void CopyError(lua_State* L, char* out, size_t size)
{
    size_t length = 0;
    const char* text = lua_type(L, -1) == LUA_TSTRING ? lua_tolstring(L, -1, &length) : nullptr;
    if (!text) {
        text = "error object is not a string";
        length = strlen(text);
    }
    length = std::min(length, size - 1);
    memcpy(out, text, length);
    out[length] = '\0';
}

// The protected step of a ScriptCall (its only argument, a light userdata).
int MakeCall(lua_State* L)
{
    EntityParamsDb::ScriptCall& c = *static_cast<EntityParamsDb::ScriptCall*>(lua_touserdata(L, 1));
    lua_settop(L, 0);
    // Raw: a metatable the script put on its globals never runs from here.
    if (c.publishLevel) {
        lua_pushliteral(L, "PlayerLevel");
        lua_pushnumber(L, c.level);
        lua_rawset(L, LUA_GLOBALSINDEX);
    }
    if (!c.function) return 0;
    lua_pushstring(L, c.function);
    lua_rawget(L, LUA_GLOBALSINDEX);
    c.defined = lua_isfunction(L, -1);
    if (!c.defined || !c.call) return 0;
    int arguments = 0;
    if (c.lend) {
        ScriptBinding::Lend(L, c.humanoid);
        ++arguments;
    }
    if (c.name) {
        lua_pushlstring(L, c.name, c.nameLength);
        ++arguments;
    }
    if (c.hasNumber) {
        lua_pushnumber(L, c.number);
        ++arguments;
    }
    c.called = true;
    if (c.budgeted) Io::ScriptBudget::Arm(L, c.work, c.ms);
    const int status = lua_pcall(L, arguments, c.resultCount, 0);
    if (c.budgeted) Io::ScriptBudget::Disarm(L);
    if (status != 0) {
        c.failed = true;
        CopyError(L, c.error, sizeof c.error);
    } else if (c.resultCount > 0) {
        c.type = lua_type(L, 1);
        c.isNumber = lua_isnumber(L, 1) != 0;
        c.value = lua_tonumber(L, 1);
        c.truth = lua_toboolean(L, 1) != 0;
    }
    lua_settop(L, 0);
    // The humanoid may die before the next call; a script that kept it or
    // its equipment in a global must find them unusable, not dangling.
    if (c.lend && c.humanoid) {
        ScriptBinding::Release(L, c.humanoid);
        ScriptBinding::Release(L, c.humanoid->GetWeaponItem());
        for (int slot = 0; slot < NUM_ARMOR_TYPES; ++slot)
            ScriptBinding::Release(L, c.humanoid->GetArmorItem(slot));
    }
    return 0;
}

} // namespace

bool EntityParamsDb::MakeProtected(ScriptCall& call)
{
    lua_State* L = m_lua ? m_lua->GetState() : nullptr;
    if (!L) return false;
    const int top = lua_gettop(L);
    const int status = lua_cpcall(L, &MakeCall, &call);
    if (status == 0) return true;
    char text[MAX_MESSAGE + 2];
    CopyError(L, text, sizeof text);
    lua_settop(L, top);
    const std::string reason = std::string("the program's own work on its state failed (") + Cut(text) + ")";
    // A copy whose state cannot take the program's work is at fault; the
    // packaged script's state has no cap, so there it means the machine is
    // out of memory.
    if (m_sandboxed) {
        if (m_pendingReject.empty()) m_pendingReject = std::string(call.function ? call.function : "PlayerLevel") + ": " + reason;
    } else {
        Log(call.function ? call.function : "PlayerLevel", reason.c_str());
    }
    return false;
}

bool EntityParamsDb::CallScript(ScriptCall& call)
{
    if (!m_sandboxed || !call.call)
        return MakeProtected(call);
    const char* workBudget = nullptr;
    const char* timeBudget = nullptr;
    NextCallBudget(call.work, call.ms, workBudget, timeBudget);
    call.budgeted = true;
    const double started = ThreadCpuMs();
    const bool made = MakeProtected(call);
    if (m_downloaded && call.called) {
        m_budgetWork -= call.work - Io::ScriptBudget::Remaining(m_lua->GetState());
        m_budgetMs -= ThreadCpuMs() - started;
    }
    // The state is swapped only once the query is over.
    const char* bound = call.called ? Io::ScriptSandbox::BrokenBound(*m_lua) : nullptr;
    if (bound && strcmp(bound, "ended") == 0) {
        call.ended = true;
    } else if (bound) {
        if (m_pendingReject.empty()) {
            const char* shared = std::string(bound) == "work" ? workBudget
                                 : std::string(bound) == "time" ? timeBudget : nullptr;
            m_pendingReject = std::string(call.function) + " broke the " + (shared ? std::string(shared) + " " : "") +
                              bound + " limit";
        }
    } else if (call.failed && m_downloaded && m_pendingReject.empty()) {
        m_pendingReject = std::string(call.function) + " failed: " + Cut(call.error);
    }
    return made;
}

bool EntityParamsDb::Defined(const char* function)
{
    ScriptCall call(function);
    call.call = false;
    return MakeProtected(call) && call.defined;
}

int EntityParamsDb::ReadVersion()
{
    if (!m_lua || !m_lua->IsValid())
        return 0;
    ScriptCall call("GetScriptVersion");
    if (!CallScript(call) || !call.defined || call.ended)
        return 0;
    double version = 0;
    int result = 0;
    if (!Answered(call, version) || !TruncateToInt("GetScriptVersion", version + 0.5, result))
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
    ScriptCall call(nullptr);
    call.publishLevel = true;
    call.level = Services::LogicLinks().PlayerLevel();
    MakeProtected(call);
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

namespace {

// Where each stat a creature script sets keeps the game playable, taken from
// the game's rules and the packaged script's numbers: a creature lives with
// a life of at least a sliver and at most a million, takes and deals no
// negative damage, never heals its foe by a blow, steps at most MAX_SPEED
// pixels a second (a tenth of a second, the longest frame, moves it a
// hundred pixels: a stride inside any level and its walls), pushes back by
// at most MAX_KNOCKBACK, waits at most a minute between blows, and its
// coins, stars and prices are worth nothing below zero.
struct StatRange {
    double low;
    double high;
    bool aboveLow; // the low end itself is outside
};

const double MAX_SPEED = 1000;
const double MAX_KNOCKBACK = 1000;
const double MAX_MULTIPLIER = 100;

StatRange RangeOf(int stat)
{
    const double most = EntityParamsDb::MAX_STAT;
    switch (stat) {
    case CA_LIFE:
    case CA_LIFE_MAX: return {0, most, true};
    case CA_WALK_SPEED:
    case CA_CHASE_SPEED: return {0, MAX_SPEED, false};
    case CA_KNOCKBACK: return {0, MAX_KNOCKBACK, false};
    case CA_ATTACK_DELAY: return {0, 60, false};
    case CA_DAMAGE_MULTIPLIER:
    case CA_ARMOR_MULTIPLIER: return {0, MAX_MULTIPLIER, false};
    case CA_COINS_DROP:
    case CA_STARS_DROP: return {0, static_cast<double>(EntityParamsDb::MAX_DROPS), false};
    default: return {0, most, false};
    }
}

} // namespace

void EntityParamsDb::CheckStats(const float* stats)
{
    for (int stat = 0; stat < NUM_CHARACTER_ATTRIBS; ++stat) {
        const StatRange range = RangeOf(stat);
        const double value = stats[stat];
        const bool inside = (range.aboveLow ? value > range.low : value >= range.low) && value <= range.high;
        if (!inside) {
            char reason[128];
            snprintf(reason, sizeof reason, "stat %d set to %g, outside %s%g to %g", stat, value,
                     range.aboveLow ? "above " : "", range.low, range.high);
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

bool EntityParamsDb::Query(ScriptCall& call)
{
    if (!m_lua || !m_lua->IsValid()) {
        Log(call.function, "no script loaded", "missing", false);
        return false;
    }
    call.publishLevel = true;
    call.level = Services::LogicLinks().PlayerLevel();
    // A call stopped because the program is ending answers the default.
    if (!CallScript(call) || call.ended)
        return false;
    if (!call.defined) {
        // A downloaded copy that has dropped a function of the packaged
        // script since its load (removed it, or swapped its globals) is at
        // fault like one that lacked it from the start.
        const bool packagedHasIt = std::find(m_packagedFunctions.begin(), m_packagedFunctions.end(),
                                             std::string(call.function)) != m_packagedFunctions.end();
        Log(call.function, "not defined by the script", "missing", packagedHasIt);
        return false;
    }
    if (call.failed) {
        Log(call.function, call.error);
        return false;
    }
    return true;
}

bool EntityParamsDb::Answered(const ScriptCall& call, double& result)
{
    if (call.failed) {
        Log(call.function, call.error);
        return false;
    }
    if (!call.isNumber) {
        Log(call.function, "the result is not a number", "type");
        return false;
    }
    result = call.value;
    return true;
}

// Each query runs its call once more when the synchronised copy broke a
// bound in it: the packaged script, which has taken its place, answers.
int EntityParamsDb::GetMaxPlayerLevel()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto query = [this]() {
        ScriptCall call("GetMaxPlayerLevel");
        double result = 0;
        float value = 0;
        int level = 0;
        if (!Query(call) || !Answered(call, result))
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
        ScriptCall call("GetLevelUpReq");
        call.hasNumber = true;
        call.number = level;
        double result = 0;
        float value = 0;
        if (!Query(call) || !Answered(call, result) || !ToFloat("GetLevelUpReq", result, value))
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
        ScriptCall call("GetRandomTier");
        call.name = name.data();
        call.nameLength = name.size();
        double result = 0;
        int tier = 0;
        if (!Query(call) || !Answered(call, result) || !TruncateToInt("GetRandomTier", result, tier)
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
        ScriptCall call("GetEntityRequiredLevel");
        call.name = name.data();
        call.nameLength = name.size();
        call.hasNumber = true;
        call.number = tier;
        double result = 0;
        int level = 0;
        if (!Query(call) || !Answered(call, result)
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
        ScriptCall call("GetEntitySwarmFactor");
        call.name = name.data();
        call.nameLength = name.size();
        double result = 0;
        int factor = 0;
        if (!Query(call) || !Answered(call, result)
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
        ScriptCall call("IsEntityAvailable");
        call.name = name.data();
        call.nameLength = name.size();
        if (!Query(call))
            return false;
        if (call.type != LUA_TBOOLEAN) {
            Log("IsEntityAvailable", "the result is not a boolean", "type");
            return false;
        }
        return call.truth;
    };
    const bool answer = query();
    return FellBack() ? query() : answer;
}

float EntityParamsDb::GetDailyQuestRewardMultiplier()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto query = [this]() {
        ScriptCall call("GetDailyQuestRewardMultiplier");
        double result = 0;
        float value = 0;
        if (!Query(call) || !Answered(call, result))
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
        ScriptCall call("SetEntityParams");
        call.lend = true;
        call.humanoid = humanoid;
        call.name = name.data();
        call.nameLength = name.size();
        call.resultCount = 0;
        if (!Query(call))
            return std::string(call.failed ? Cut(call.error) : "SetEntityParams is not available");
        if (humanoid && m_downloaded)
            CheckStats(humanoid->GetStats());
        return std::string();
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

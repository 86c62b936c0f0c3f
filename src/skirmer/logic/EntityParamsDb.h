#pragma once
// Creature parameters and the player's level curve come from a Lua script,
// "data/lua/EntityDB.lua", which the data synchronisation may replace by a
// newer downloaded copy. This object owns the state that runs the script and
// answers typed queries by calling the script's functions; before each it
// publishes the player's level (Services::LogicLinks().PlayerLevel()) as
// the global "PlayerLevel".
//
// A downloaded copy is text only and runs restricted, in a state whose memory
// is capped, and its load and every call into it run on a bounded budget of
// work; on top of that, all of its work during one level load (the run of
// the chunk and every call until EndLevelLoad) and all of it during one
// frame share a budget each. Everything the program itself does on the
// state (publishing a global, pushing arguments, reading answers) runs
// protected, so an allocation that the copy's memory leaves no room for
// fails as an error, never in Lua's panic. A copy that fails to run, lacks
// a function the packaged script has, breaks a bound, fails a call, answers
// outside the range a query allows (a stat where play stops being possible:
// a life of nothing, a stride past the level, coins worth less than
// nothing) or leaves no room for the program's
// step (at load or in any later call; a function removed after the load,
// or the globals swapped, counts as lacking it) is not used: it is
// moved aside to "<file>.bad", the packaged script takes its place (the
// query that met the fault is asked again of the packaged script, with the
// humanoid's stats as they were before the call), and one log line says why.
// With the packaged script, a missing function, a failed call or a result of
// the wrong type gives the query's default (0, 0.0, false) and one log line
// per query and cause. A script stopped because the program is ending
// (ScriptBudget::StopAll) is no fault of the copy: the query gives its
// default. Text from a script is cut to MAX_MESSAGE bytes in
// every line. One thread at a time: the loaders run while only a loading
// screen shows; a lock keeps the state whole should two threads meet.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "pellux/patterns/Singleton.h"
#include "skirmer/common/Collectibles.h"
#include "zelk/base/Lua.h"
#include "zelk/base/RefCounter.h"

namespace Skirmer {
namespace Logic {

class ScriptHumanoid;

class EntityParamsDb : public Pellux::Patterns::Singleton<EntityParamsDb, Pellux::Patterns::LazyCreation> {
public:
    // Receives one line for each query that fell back to its default.
    typedef void (*LogFn)(const char* line);

    // By default standard error.
    static LogFn s_log;

    // What a downloaded copy may spend: work units (about one Lua
    // instruction each) and processor milliseconds per call, per level load
    // and per frame.
    struct Budgets {
        int64_t callWork;
        uint32_t callMs;
        int64_t loadWork;
        uint32_t loadMs;
        int64_t frameWork;
        uint32_t frameMs;
    };
    static const Budgets DEFAULT_BUDGETS;
    // DEFAULT_BUDGETS; tests lower it.
    static Budgets s_budgets;
    // Longest text from a script that a log line carries.
    static const size_t MAX_MESSAGE = 200;
    // The ranges of a downloaded copy's answers.
    static const int MAX_LEVEL = MAX_PLAYER_LEVEL;
    static const int MAX_SWARM = 100;
    static const int MAX_DROPS = 100;
    static constexpr double MAX_LEVEL_UP_REQ = 1e9;
    static constexpr double MAX_DAILY_MULTIPLIER = 100;
    static constexpr double MAX_STAT = 1e6;

    EntityParamsDb();
    ~EntityParamsDb() override;

    // The start-up loader's entry point: Load on the singleton.
    static void LoadOnStartup();

    // Runs the packaged script, keeps its version, then LoadSyncedScript.
    void Load();
    // A fresh state running the synchronised copy, or the packaged script
    // when that copy is older than the packaged one or when there is none.
    // Equal versions keep the synchronised copy. Then the progress manager
    // learns the level cap of the script that runs.
    void LoadSyncedScript();

    // The version of the script now running; 0 without "GetScriptVersion".
    int GetScriptVersion();
    // The version of the packaged script, read by Load.
    int GetPackagedVersion() const { return m_scriptVersion; }
    // True when the running script is the synchronised copy.
    bool IsRunningSyncedCopy() const { return m_sandboxed; }
    // True once a script is running (none before a load, or after a failed
    // one).
    bool IsLoaded();

    int GetMaxPlayerLevel();
    float GetLevelUpReq(int level);
    int GetRandomTier(const std::string& name);
    int GetEntityRequiredLevel(const std::string& name, int tier);
    int GetEntitySwarmFactor(const std::string& name);
    bool IsEntityAvailable(const std::string& name);
    float GetDailyQuestRewardMultiplier();
    // Lets the script write the humanoid's stats, then scales its walk and
    // chase speeds by the game scale whatever the outcome. Empty on success,
    // otherwise the reason the call failed.
    std::string SetEntityParams(ScriptHumanoid* humanoid, const std::string& name);
    // Publishes the player's level only.
    void SetPlayerLevel();

    // The level load that LoadSyncedScript began is over: from now on the
    // downloaded copy's work is counted per frame.
    void EndLevelLoad();
    // A new frame begins (any thread, never blocks): the next query starts
    // the frame's budget afresh.
    static void BeginFrame();

    // Runs a script text in place of the current one (a fresh state, not
    // restricted); for tools and tests that bring their own script.
    void LoadText(const std::string& text, const char* chunkName);

    // One call of a script function as the program makes it (see the
    // queries).
    struct ScriptCall;

private:
    void CreateState(bool sandboxed);
    void RunPackaged();
    // The first function the packaged script has and the running one lacks,
    // as a reason; empty when none is missing.
    std::string MissingFunction();
    // Moves the synchronised copy that runs aside, logs why and runs the
    // packaged script.
    void Reject(const std::string& reason);
    // After a query: when its call broke a bound, rejects the copy and
    // answers true, so the query is asked again of the packaged script.
    bool FellBack();
    int ReadVersion();
    // Makes the call with all of the program's own work on the state
    // protected. False when that work failed (a fault of a downloaded
    // copy, set aside after the query; otherwise a log line).
    bool MakeProtected(ScriptCall& call);
    // The same, on the copy's budgets when the state is restricted; a broken
    // bound or a failed call of a downloaded copy is a fault.
    bool CallScript(ScriptCall& call);
    // The global is a function (looked up protected).
    bool Defined(const char* function);
    // Publishes "PlayerLevel" and makes the call; false (with a log line, or
    // a fault of a downloaded copy) when the function is missing, the call
    // failed or the program's work failed.
    bool Query(ScriptCall& call);
    // The call's first result as a number; false, with a log line, when the
    // call failed or the result is not a number.
    bool Answered(const ScriptCall& call, double& result);
    // A query cannot be answered as asked. With a downloaded copy, a fault
    // sets the copy aside (after the query); otherwise one line per
    // function and kind of cause.
    void Log(const char* function, const char* reason, const char* kind = "failed", bool fault = true);
    // The work and time the next call of a downloaded copy may spend, and
    // the name of the shared budget when that is the tighter one.
    void NextCallBudget(int64_t& work, uint32_t& ms, const char*& workBudget, const char*& timeBudget);
    void BeginLoadBudget();
    // The answer lies in [low, high]; otherwise a fault of the copy.
    bool InRange(const char* function, double value, double low, double high);
    // LoadSyncedScript but for telling the progress manager the level cap
    // of the script now running, which bounds every level the player keeps.
    void RunSyncedScript();
    // A downloaded copy's SetEntityParams left every stat within the range
    // where play stays possible.
    void CheckStats(const float* stats);
    // Conversions of a script number; false, with a log line, when the
    // number has no value of the type (NaN, out of range).
    bool TruncateToInt(const char* function, double value, int& out);
    bool ToFloat(const char* function, double value, float& out);

    std::recursive_mutex m_mutex;
    Zelk::SmartPtr<Zelk::Lua> m_lua;
    int32_t m_scriptVersion;
    bool m_sandboxed;
    // The contract functions the packaged script defines, read by Load.
    std::vector<std::string> m_packagedFunctions;
    // The file the running synchronised copy came from.
    std::string m_syncedFile;
    // Why the last call of the synchronised copy cannot stand; empty if it can.
    std::string m_pendingReject;
    // The running script is a downloaded copy (not the built-in file).
    bool m_downloaded;
    // The shared budget now drawn from: the level load's until EndLevelLoad,
    // then the frame's.
    bool m_loading;
    const char* m_budgetName;
    int64_t m_budgetWork;
    double m_budgetMs;
    uint32_t m_budgetFrame;
    static std::atomic<uint32_t> s_frame;
    // The causes already said (function and kind).
    std::set<std::string> m_said;
};

} // namespace Logic
} // namespace Skirmer

#pragma once
// Creature parameters and the player's level curve come from a Lua script,
// "data/lua/EntityDB.lua", which the data synchronisation may replace by a
// newer downloaded copy. This object owns the state that runs the script and
// answers typed queries by calling the script's functions; before each it
// publishes the player's level (Services::LevelQueries().PlayerLevel()) as
// the global "PlayerLevel".
//
// A downloaded copy is text only and runs restricted, in a state whose memory
// is capped, and its load and every call into it run on a bounded budget of
// work. A copy that fails to run, lacks a function the packaged script has or
// breaks a bound (at load or in any later call) is not used: it is moved
// aside to "<file>.bad", the packaged script takes its place (a call that
// broke a bound is asked again of the packaged script), and one log line
// says why. A missing function, a failed call or a result of the wrong type
// gives the query's default (0, 0.0, false) and one log line. One thread at a time: the loaders run while only a loading
// screen shows; a lock keeps the state whole should two threads meet.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "pellux/patterns/Singleton.h"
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

    EntityParamsDb();
    ~EntityParamsDb() override;

    // The start-up loader's entry point: Load on the singleton.
    static void LoadOnStartup();

    // Runs the packaged script, keeps its version, then LoadSyncedScript.
    void Load();
    // A fresh state running the synchronised copy, or the packaged script
    // when that copy is older than the packaged one or when there is none.
    // Equal versions keep the synchronised copy.
    void LoadSyncedScript();

    // The version of the script now running; 0 without "GetScriptVersion".
    int GetScriptVersion();
    // The version of the packaged script, read by Load.
    int GetPackagedVersion() const { return m_scriptVersion; }
    // True when the running script is the synchronised copy.
    bool IsRunningSyncedCopy() const { return m_sandboxed; }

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

    // Runs a script text in place of the current one (a fresh state, not
    // restricted); for tools and tests that bring their own script.
    void LoadText(const std::string& text, const char* chunkName);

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
    // Publishes "PlayerLevel" and checks the function exists; false (with a
    // log line) when the query cannot be made.
    bool BeginQuery(const char* function);
    // Calls the function with argCount pushed arguments and one result.
    // False, with the stack restored and a log line, on failure.
    bool CallForNumber(const char* function, int argCount, double& result);
    const char* CallScript(const char* function, int argCount, int resultCount);
    void Log(const char* function, const char* reason);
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
};

} // namespace Logic
} // namespace Skirmer

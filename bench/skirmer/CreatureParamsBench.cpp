// Creature-parameter queries as a level load makes them: for each of a
// level's 40 creatures a random tier, a swarm factor and its stats, asked of
// the shipped creature script. Three ways: the database on the packaged
// script, the database on a synchronised copy (restricted, every call under
// the instruction limit), and a baseline of bare Lua calls into the same
// script with no checks, no lock and no defaults. Compare items per second:
// the database's checks should cost little against the baseline.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

#include "skirmer/common/Services.h"
#include "skirmer/logic/Armor.h"
#include "skirmer/logic/EntityParamsDb.h"
#include "skirmer/logic/LogicHooks.h"
#include "skirmer/logic/ScriptEnums.h"
#include "skirmer/logic/ScriptHumanoid.h"
#include "skirmer/logic/ScriptItem.h"
#include "skirmer/server/ServerSync.h"
#include "zelk/base/Registry.h"
#include "zelk/vfs/Vfs.h"
#include "zelk/vfs/VfsMount.h"

namespace {

namespace Logic = Skirmer::Logic;

const int CREATURES = 40;
const char* const KINDS[] = { "Snot", "Rat", "Bear", "Earwig", "Banshee", "Skeletor", "Woodman", "Ram" };

class Item : public Logic::ScriptItem {
public:
    float DrawStrength() override { return 5; }
};

class Creature : public Logic::ScriptHumanoid {
public:
    float* GetStats() override { return m_stats; }
    const float* GetCollection() override { return m_collection; }
    Logic::ScriptItem* GetArmorItem(int slot) override { return &m_armor[slot]; }
    Logic::ScriptItem* GetWeaponItem() override { return &m_weapon; }
    int GetTierValue() override { return m_tier; }

    float m_stats[Logic::NUM_CHARACTER_ATTRIBS] = {};
    float m_collection[Logic::NUM_COLLECTION_VALUES] = {};
    Item m_armor[Logic::NUM_ARMOR_TYPES];
    Item m_weapon;
    int m_tier = 0;
};

std::string ShippedScript()
{
    std::ifstream in(CONTENT_PAK "/data/lua/EntityDB.lua");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

double Level() { return 8; }
void Quiet(const char*) { }

// The hero's level the script sees.
class FixedLevel : public Logic::LogicLinks {
public:
    float PlayerLevel() override { return static_cast<float>(Level()); }
};

// The game's file system over a temporary folder holding the shipped script,
// with the synchronisation task that yields it when no download exists.
class Storage {
public:
    Storage()
    {
        char folder[] = "/tmp/creature-bench-XXXXXX";
        m_dir = mkdtemp(folder) ? folder : "/tmp";
        getcwd(m_previous, sizeof(m_previous));
        for (const char* sub : { "/app", "/app/native", "/app/native/res", "/app/native/res/data",
                 "/app/native/res/data/lua", "/data" })
            mkdir((m_dir + sub).c_str(), 0700);
        std::ofstream(m_dir + "/app/native/res/data/lua/EntityDB.lua") << ShippedScript();
        chdir(m_dir.c_str());
        Zelk::g_registry = new Zelk::Registry;
        Zelk::Vfs::Init();
        Zelk::Vfs::MountNative("res/", "", Zelk::VfsMount::FLAG_FALL_THROUGH);
        Zelk::Vfs::MountSaveFolder("data", "save/", Zelk::VfsMount::FLAG_FALL_THROUGH);
        Logic::EntityParamsDb::s_log = &Quiet;
    }
    ~Storage()
    {
        Logic::EntityParamsDb::DeleteInstance();
        ServerSync::DeleteInstance();
        Zelk::Vfs::Shutdown();
        Zelk::g_registry = nullptr;
        chdir(m_previous);
        std::system(("rm -rf " + m_dir).c_str());
    }

private:
    std::string m_dir;
    char m_previous[4096];
    FixedLevel m_level;
    Skirmer::Services::Scope<Logic::LogicLinks> m_levelScope{m_level};
};

void LoadLevel(Logic::EntityParamsDb* db, Creature* creatures, benchmark::State& state)
{
    int64_t answers = 0;
    for (auto _ : state) {
        for (int i = 0; i < CREATURES; ++i) {
            const char* kind = KINDS[i % 8];
            creatures[i].m_tier = db->GetRandomTier(kind);
            answers += db->GetEntitySwarmFactor(kind);
            db->SetEntityParams(&creatures[i], kind);
        }
    }
    benchmark::DoNotOptimize(answers);
    state.SetItemsProcessed(state.iterations() * CREATURES * 3);
}

void CreatureQueriesPackaged(benchmark::State& state)
{
    Storage storage;
    Logic::EntityParamsDb::LoadOnStartup();
    Creature creatures[CREATURES];
    LoadLevel(Logic::EntityParamsDb::Instance(), creatures, state);
}
BENCHMARK(CreatureQueriesPackaged);

void CreatureQueriesSynchronised(benchmark::State& state)
{
    Storage storage;
    ServerSync::Instance()->AddTask(
        "EntityDbSync", "save/creatures.dat", "/creatures.dat", "data/lua/EntityDB.lua");
    Logic::EntityParamsDb::LoadOnStartup();
    if (!Logic::EntityParamsDb::Instance()->IsRunningSyncedCopy())
        state.SkipWithError("the synchronised copy did not run");
    Creature creatures[CREATURES];
    LoadLevel(Logic::EntityParamsDb::Instance(), creatures, state);
}
BENCHMARK(CreatureQueriesSynchronised);

// Bare calls: what the queries cost without checks, defaults, lock or limit.
void CreatureQueriesBareLua(benchmark::State& state)
{
    Zelk::SmartPtr<Zelk::Lua> lua(new Zelk::Lua(0));
    for (uint32_t lib :
        { Zelk::Lua::LIB_BASE, Zelk::Lua::LIB_TABLE, Zelk::Lua::LIB_STRING, Zelk::Lua::LIB_MATH })
        lua->OpenLib(lib);
    lua_State* L = lua->GetState();
    Zelk::Lunar<Logic::ScriptHumanoid>::Register(L);
    Zelk::Lunar<Logic::ScriptItem>::Register(L);
    Logic::RegisterCollectionItemEnum(*lua);
    Logic::RegisterCharacterAttribEnum(*lua);
    Logic::Armor::RegisterLuaEnum(*lua);
    Logic::RegisterEntityTierEnum(*lua);
    std::string script = ShippedScript();
    luaL_loadbuffer(L, script.data(), script.size(), "=script");
    lua_pcall(L, 0, 0, 0);
    Creature creatures[CREATURES];
    double answers = 0;
    for (auto _ : state) {
        for (int i = 0; i < CREATURES; ++i) {
            const char* kind = KINDS[i % 8];
            for (const char* function : { "GetRandomTier", "GetEntitySwarmFactor" }) {
                lua_pushnumber(L, Level());
                lua_setglobal(L, "PlayerLevel");
                lua_getglobal(L, function);
                lua_pushstring(L, kind);
                lua_pcall(L, 1, 1, 0);
                answers += lua_tonumber(L, -1);
                lua_pop(L, 1);
            }
            lua_pushnumber(L, Level());
            lua_setglobal(L, "PlayerLevel");
            lua_getglobal(L, "SetEntityParams");
            Zelk::Lunar<Logic::ScriptHumanoid>::Push(L, &creatures[i]);
            lua_pushstring(L, kind);
            lua_pcall(L, 2, 0, 0);
        }
    }
    benchmark::DoNotOptimize(answers);
    state.SetItemsProcessed(state.iterations() * CREATURES * 3);
}
BENCHMARK(CreatureQueriesBareLua);

} // namespace

// The creature-parameter script database: typed queries and their rounding,
// defaults for missing functions and wrong results, the humanoid binding with
// its checked indices, and which of the packaged and synchronised scripts runs.
#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>

#include "../io/GameStorage.h"
#include "LogicTestSupport.h"
#include "skirmer/common/ApplicationSettings.h"
#include "skirmer/common/CipherKeys.h"
#include "skirmer/server/ServerSync.h"

using LogicTest::FakeHumanoid;
using LogicTest::ScriptDbScope;
using Skirmer::Logic::EntityParamsDb;
namespace Logic = Skirmer::Logic;

namespace {

// Queries return the number their name spells, so one table drives the
// conversions; a few names stand for hostile answers.
const char* const QUERY_SCRIPT = R"(
function GetScriptVersion() return 4 end
local function Value(name)
    if name == "table" then return {} end
    if name == "nan" then return 0/0 end
    if name == "huge" then return 2^40 end
    if name == "error" then error("hostile") end
    return tonumber(name)
end
function GetMaxPlayerLevel() return PlayerLevel end
function GetLevelUpReq(level) return level * 10 + 0.25 end
function GetRandomTier(name) return Value(name) end
function GetEntityRequiredLevel(name, tier) return Value(name) + tier end
function GetEntitySwarmFactor(name) return Value(name) end
function IsEntityAvailable(name)
    if name == "number" then return 1 end
    return name == "Rat" and PlayerLevel >= 3
end
function GetDailyQuestRewardMultiplier() return PlayerLevel / 4 end

local C = CharacterAttrib
local CASES = {
    Speeds = function(h)
        h:SetStat(C.CA_WALK_SPEED, 2)
        h:SetStat(C.CA_CHASE_SPEED, 3)
        h:SetStat(C.CA_LIFE, 40)
    end,
    Reads = function(h)
        h:SetStat(C.CA_STRENGTH, h:GetWeapon():GetStrength())
        h:SetStat(C.CA_DEFENSE, h:GetArmor(ArmorType.AT_BOOTS):GetStrength())
        h:SetStat(C.CA_BASE_DEFENSE, h:GetArmor(ArmorType.AT_HELMET):GetStrength())
        h:SetStat(C.CA_BASE_DAMAGE, h:GetInventory(CollectionItem.CI_LEVEL))
        h:SetStat(C.CA_XP_IN_STAR, h:GetInventory(5))
        h:SetStat(C.CA_STAMINA, h:GetTier())
        h:SetStat(C.CA_KNOCKBACK, h:GetStat(C.CA_LIFE_MAX))
        h:SetStat(C.CA_ATTACK_DELAY, PlayerLevel)
        h:SetStat(-0.5, 7)
        h:SetStat(19.9, 9)
    end,
    NoEquipment = function(h)
        h:SetStat(C.CA_LIFE, (h:GetWeapon() == nil and h:GetArmor(1) == nil) and 1 or 2)
    end,
    ToString = function(h) error(tostring(h), 0) end,
    Collect = function(h)
        local weapon = h:GetWeapon()
        weapon = nil
        h = nil
        collectgarbage("collect")
    end,
    Keep = function(h)
        Kept = h
        KeptWeapon = h:GetWeapon()
    end,
    UseKept = function(h) Kept:SetStat(C.CA_LIFE, 5) end,
    UseKeptWeapon = function(h) h:SetStat(C.CA_LIFE, KeptWeapon:GetStrength()) end,
    SameObject = function(h)
        h:SetStat(C.CA_LIFE, rawequal(h:GetWeapon(), h:GetWeapon()) and 1 or 2)
    end,
}
-- Hostile calls, one per name.
local BAD = {
    StatTooHigh = function(h) h:SetStat(20, 1) end,
    StatNegative = function(h) h:SetStat(-1, 1) end,
    StatHuge = function(h) h:GetStat(2^40) end,
    StatNaN = function(h) h:SetStat(0/0, 1) end,
    StatNotNumber = function(h) h:GetStat("x") end,
    ValueNotNumber = function(h) h:SetStat(0, {}) end,
    InventoryTooHigh = function(h) h:GetInventory(6) end,
    ArmorTooHigh = function(h) h:GetArmor(3) end,
    ArmorNegative = function(h) h:GetArmor(-1) end,
    TableAsHumanoid = function(h) Humanoid.SetStat({}, 0, 1) end,
    ItemAsHumanoid = function(h) Humanoid.SetStat(h:GetWeapon(), 0, 1) end,
    HumanoidAsItem = function(h) InventoryDbItem.GetStrength(h) end,
    Constructor = function(h) Humanoid() end,
    NewMetatable = function(h) setmetatable(h, {}) end,
}
function SetEntityParams(h, name)
    if BAD[name] then return BAD[name](h) end
    CASES[name](h)
end
)";

class ScriptQueries : public ::testing::Test {
protected:
    void SetUp() override { EntityParamsDb::Instance()->LoadText(QUERY_SCRIPT, "=fixture"); }

    ScriptDbScope m_scope;
    EntityParamsDb* m_db = EntityParamsDb::Instance();
};

TEST_F(ScriptQueries, NumbersAreRoundedOrTruncatedPerQuery)
{
    struct Case {
        const char* result;
        int tier;
        int swarm;
        int requiredAtTier0;
    } cases[] = {
        { "2.5", 2, 3, 3 },
        { "2.49", 2, 2, 2 },
        { "-0.7", 0, 0, 0 },
        { "-1.7", -1, -1, -1 },
        { "0", 0, 0, 0 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m_db->GetRandomTier(c.result), c.tier) << c.result;
        EXPECT_EQ(m_db->GetEntitySwarmFactor(c.result), c.swarm) << c.result;
        EXPECT_EQ(m_db->GetEntityRequiredLevel(c.result, 0), c.requiredAtTier0) << c.result;
    }
    EXPECT_EQ(m_db->GetEntityRequiredLevel("2.5", 2), 5);
    EXPECT_FLOAT_EQ(m_db->GetLevelUpReq(7), 70.25f);
    EXPECT_TRUE(ScriptDbScope::s_lines.empty());
}

TEST_F(ScriptQueries, PlayerLevelIsPublishedWithItsFraction)
{
    ScriptDbScope::s_level = 29.5;
    EXPECT_EQ(m_db->GetMaxPlayerLevel(), 30);
    ScriptDbScope::s_level = 29.25;
    EXPECT_EQ(m_db->GetMaxPlayerLevel(), 29);
    EXPECT_FLOAT_EQ(m_db->GetDailyQuestRewardMultiplier(), 29.25f / 4);

    ScriptDbScope::s_level = 2.5;
    EXPECT_FALSE(m_db->IsEntityAvailable("Rat"));
    ScriptDbScope::s_level = 3;
    EXPECT_TRUE(m_db->IsEntityAvailable("Rat"));
    EXPECT_FALSE(m_db->IsEntityAvailable("Bear"));
    EXPECT_EQ(m_db->GetScriptVersion(), 4);
}

TEST_F(ScriptQueries, WrongResultsAndMissingFunctionsGiveTheDefaultAndOneLogLine)
{
    // One line per query and cause: a second answer of the same kind of
    // fault says nothing more.
    struct Answer {
        const char* name;
        size_t lines;
    } answers[] = {{"table", 1}, {"nan", 1}, {"huge", 0}, {"error", 1}, {"not a number", 0}, {"error", 0}};
    for (const Answer& answer : answers) {
        ScriptDbScope::s_lines.clear();
        EXPECT_EQ(m_db->GetRandomTier(answer.name), 0) << answer.name;
        EXPECT_EQ(ScriptDbScope::s_lines.size(), answer.lines) << answer.name;
    }
    ScriptDbScope::s_lines.clear();
    EXPECT_FALSE(m_db->IsEntityAvailable("number"));
    EXPECT_EQ(ScriptDbScope::s_lines.size(), 1u);

    m_db->LoadText("function GetScriptVersion() return 'x' end", "=empty");
    ScriptDbScope::s_lines.clear();
    EXPECT_EQ(m_db->GetMaxPlayerLevel(), 0);
    EXPECT_FLOAT_EQ(m_db->GetLevelUpReq(3), 0.0f);
    EXPECT_FALSE(m_db->IsEntityAvailable("Rat"));
    EXPECT_FLOAT_EQ(m_db->GetDailyQuestRewardMultiplier(), 0.0f);
    EXPECT_EQ(ScriptDbScope::s_lines.size(), 4u);
    EXPECT_EQ(m_db->GetScriptVersion(), 0);
    FakeHumanoid humanoid;
    EXPECT_FALSE(m_db->SetEntityParams(&humanoid, "Rat").empty());
}

TEST_F(ScriptQueries, SetEntityParamsScalesSpeedsAndReadsTheHumanoid)
{
    float savedScale = Skirmer::ApplicationSettings::s_gameScale;
    Skirmer::ApplicationSettings::s_gameScale = 1.5f;
    FakeHumanoid humanoid;
    EXPECT_EQ(m_db->SetEntityParams(&humanoid, "Speeds"), "");
    EXPECT_FLOAT_EQ(humanoid.m_stats[Logic::CA_WALK_SPEED], 3.0f);
    EXPECT_FLOAT_EQ(humanoid.m_stats[Logic::CA_CHASE_SPEED], 4.5f);
    EXPECT_FLOAT_EQ(humanoid.m_stats[Logic::CA_LIFE], 40.0f);
    // Scaled even when the call fails.
    EXPECT_NE(m_db->SetEntityParams(&humanoid, "StatTooHigh"), "");
    EXPECT_FLOAT_EQ(humanoid.m_stats[Logic::CA_WALK_SPEED], 4.5f);
    Skirmer::ApplicationSettings::s_gameScale = savedScale;

    FakeHumanoid reader;
    reader.m_collection[Skirmer::CI_LEVEL] = 6;
    reader.m_collection[5] = 2;
    reader.m_stats[Logic::CA_LIFE_MAX] = 80;
    reader.m_tier = 2;
    ScriptDbScope::s_level = 6.75;
    EXPECT_EQ(m_db->SetEntityParams(&reader, "Reads"), "");
    EXPECT_FLOAT_EQ(reader.m_stats[Logic::CA_STRENGTH], 21);
    EXPECT_FLOAT_EQ(reader.m_stats[Logic::CA_DEFENSE], 13);
    EXPECT_FLOAT_EQ(reader.m_stats[Logic::CA_BASE_DEFENSE], 11);
    EXPECT_FLOAT_EQ(reader.m_stats[Logic::CA_BASE_DAMAGE], 6);
    EXPECT_FLOAT_EQ(reader.m_stats[Logic::CA_XP_IN_STAR], 2);
    EXPECT_FLOAT_EQ(reader.m_stats[Logic::CA_STAMINA], 2);
    EXPECT_FLOAT_EQ(reader.m_stats[Logic::CA_KNOCKBACK], 80);
    EXPECT_FLOAT_EQ(reader.m_stats[Logic::CA_ATTACK_DELAY], 6.75f);
    EXPECT_FLOAT_EQ(reader.m_stats[Logic::CA_LIFE], 7);
    EXPECT_FLOAT_EQ(reader.m_stats[Logic::CA_RESTORE_ENERGY_COST], 9);

    FakeHumanoid bare;
    bare.m_hasEquipment = false;
    EXPECT_EQ(m_db->SetEntityParams(&bare, "NoEquipment"), "");
    EXPECT_FLOAT_EQ(bare.m_stats[Logic::CA_LIFE], 1);
    EXPECT_EQ(m_db->SetEntityParams(&bare, "SameObject"), "");
    EXPECT_FLOAT_EQ(bare.m_stats[Logic::CA_LIFE], 1);
}

TEST_F(ScriptQueries, ObjectsPrintTheirClassAndAreNeverCollected)
{
    FakeHumanoid humanoid;
    char expected[64];
    snprintf(expected, sizeof(expected), "Humanoid (%p)",
        static_cast<void*>(static_cast<Logic::ScriptHumanoid*>(&humanoid)));
    EXPECT_EQ(m_db->SetEntityParams(&humanoid, "ToString"), expected);
    // Under AddressSanitizer a deleted stack object would be reported here.
    EXPECT_EQ(m_db->SetEntityParams(&humanoid, "Collect"), "");
    EXPECT_EQ(m_db->SetEntityParams(&humanoid, "SameObject"), "");
    EXPECT_FLOAT_EQ(humanoid.m_stats[Logic::CA_LIFE], 1);
}

TEST_F(ScriptQueries, ObjectsKeptByTheScriptAreUnusableAfterTheCall)
{
    // Declared first, so it never takes the stack slot the kept one leaves:
    // an optimised build would otherwise lend the same address again.
    FakeHumanoid next;
    {
        FakeHumanoid gone;
        EXPECT_EQ(m_db->SetEntityParams(&gone, "Keep"), "");
    }
    // Under AddressSanitizer a dangling humanoid or weapon would be reported.
    EXPECT_NE(m_db->SetEntityParams(&next, "UseKept"), "");
    EXPECT_NE(m_db->SetEntityParams(&next, "UseKeptWeapon"), "");
    EXPECT_EQ(next.m_stats[Logic::CA_LIFE], 0.0f);
    // A humanoid lent again works, through the same userdata.
    EXPECT_EQ(m_db->SetEntityParams(&next, "Keep"), "");
    EXPECT_EQ(m_db->SetEntityParams(&next, "SameObject"), "");
    EXPECT_FLOAT_EQ(next.m_stats[Logic::CA_LIFE], 1);
}

TEST_F(ScriptQueries, HostileCallsRaiseLuaErrorsAndTouchNothing)
{
    const char* const cases[] = { "StatTooHigh", "StatNegative", "StatHuge", "StatNaN", "StatNotNumber",
        "ValueNotNumber", "InventoryTooHigh", "ArmorTooHigh", "ArmorNegative", "TableAsHumanoid",
        "ItemAsHumanoid", "HumanoidAsItem", "Constructor", "NewMetatable" };
    for (const char* name : cases) {
        FakeHumanoid humanoid;
        EXPECT_NE(m_db->SetEntityParams(&humanoid, name), "") << name;
        for (float stat : humanoid.m_stats)
            EXPECT_EQ(stat, 0.0f) << name;
    }
    // The state stays usable.
    EXPECT_EQ(m_db->GetRandomTier("1"), 1);
}

// Which script runs: the packaged one by path, the synchronised copy from the
// data synchronisation's task. Each answers GetMaxPlayerLevel with its mark.
struct VersionCase {
    const char* what;
    const char* packaged;
    const char* download; // null: no download
    bool registerTask;
    int maxLevel;
    bool synced;
};

// Failure messages and test listings show the case's description.
void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.what; }

class ScriptVersions : public ::testing::TestWithParam<VersionCase> { };

TEST_P(ScriptVersions, NewerOrEqualSynchronisedCopyRuns)
{
    const VersionCase& c = GetParam();
    ScriptDbScope scope;
    SkirmerTest::GameStorage storage;
    storage.WriteData("data/lua/EntityDB.lua", c.packaged);
    if (c.registerTask)
        ServerSync::Instance()->AddTask(
            "EntityDbSync", "save/TheCh3Xe.dat", "/db.dat", "data/lua/EntityDB.lua");
    if (c.download)
        TestSupport::WriteFileText(storage.SavePath("TheCh3Xe.dat"),
            SkirmerTest::Encipher(c.download, Skirmer::CipherKeys::SYNC_KEY));
    EntityParamsDb::LoadOnStartup();
    EntityParamsDb* db = EntityParamsDb::Instance();
    EXPECT_EQ(db->GetMaxPlayerLevel(), c.maxLevel);
    EXPECT_EQ(db->IsRunningSyncedCopy(), c.synced);
    // Every level load starts again from the synchronised copy.
    db->LoadSyncedScript();
    EXPECT_EQ(db->GetMaxPlayerLevel(), c.maxLevel);
    ServerSync::DeleteInstance();
}

const char* const PACKAGED_V3
    = "function GetScriptVersion() return 3 end function GetMaxPlayerLevel() return 30 end";
const char* const PACKAGED_V0 = "function GetMaxPlayerLevel() return 30 end";
const char* const DOWNLOAD_V3
    = "function GetScriptVersion() return 3 end function GetMaxPlayerLevel() return 40 end";
const char* const DOWNLOAD_V2
    = "function GetScriptVersion() return 2 end function GetMaxPlayerLevel() return 40 end";
const char* const DOWNLOAD_V0 = "function GetMaxPlayerLevel() return 40 end";

INSTANTIATE_TEST_SUITE_P(Cases, ScriptVersions,
    ::testing::Values(
        VersionCase { "equal versions keep the download", PACKAGED_V3, DOWNLOAD_V3, true, 40, true },
        VersionCase { "an older download is replaced", PACKAGED_V3, DOWNLOAD_V2, true, 30, false },
        VersionCase { "a download without a version counts as 0", PACKAGED_V3, DOWNLOAD_V0, true, 30, false },
        VersionCase { "an unversioned package keeps any download", PACKAGED_V0, DOWNLOAD_V0, true, 40, true },
        VersionCase { "a broken download is replaced", PACKAGED_V3, "function GetScriptVersion( return 9",
            true, 30, false },
        VersionCase {
            "without a download the packaged file runs restricted", PACKAGED_V3, nullptr, true, 30, true },
        VersionCase {
            "without any stream the packaged script runs", PACKAGED_V3, nullptr, false, 30, false }),
    // Each case is named by its description in camel case, so the names stay
    // the same from run to run and read as what they check.
    [](const ::testing::TestParamInfo<VersionCase>& info) {
        std::string name;
        bool upper = true;
        for (const char* p = info.param.what; *p; ++p) {
            if (!std::isalnum(static_cast<unsigned char>(*p))) {
                upper = true;
                continue;
            }
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*p))) : *p;
            upper = false;
        }
        return name;
    });

// The game's storage holding the packaged script and, where the script's
// synchronisation leaves it, an enciphered downloaded copy; the script
// database is started on them as at start-up.
struct PlantedDownload {
    PlantedDownload(const std::string& packaged, const std::string& download)
        : stored(SkirmerTest::Encipher(download, Skirmer::CipherKeys::SYNC_KEY))
    {
        storage.WriteData("data/lua/EntityDB.lua", packaged);
        ServerSync::Instance()->AddTask("EntityDbSync", "save/TheCh3Xe.dat", "/db.dat", "data/lua/EntityDB.lua");
        TestSupport::WriteFileText(storage.SavePath("TheCh3Xe.dat"), stored);
        EntityParamsDb::LoadOnStartup();
    }
    ~PlantedDownload() { ServerSync::DeleteInstance(); }
    PlantedDownload(const PlantedDownload&) = delete;
    PlantedDownload& operator=(const PlantedDownload&) = delete;

    ScriptDbScope scope;
    SkirmerTest::GameStorage storage;
    const std::string stored; // the copy as it lies in the save folder
};

// A chunk that leaves its globals table full at 2^18 entries of 40 bytes:
// the next new global doubles it, 21 MB, more than the state's cap and the
// program's reserve above it.
const char* const FULL_GLOBALS =
    "local n = 0 for _ in pairs(_G) do n = n + 1 end for i = 1, 2^18 - n do _G[i + 0.5] = true end\n";

// A download that cannot be used, at its load or in any later call, is moved
// aside to ".bad" with one log line; the packaged script answers, the query
// that met the fault included, and the bad copy is never loaded again.
TEST(ScriptSandboxing, UnusableDownloadsAreSetAsideAndThePackagedScriptAnswers)
{
    const char* const packaged = "function GetScriptVersion() return 3 end\n"
                                 "function GetMaxPlayerLevel() return 30 end\n"
                                 "function GetRandomTier() return 1 end\n";
    const std::string good = "function GetScriptVersion() return 5 end\n"
                             "function GetRandomTier() return os == nil and 2 or 9 end\n";
    struct Case {
        const char* what;
        std::string download;
        const char* reason;
    } cases[] = {
        {"a pattern bomb at load", good + "function GetMaxPlayerLevel() return 40 end\n"
                                          "string.find(string.rep('a', 40), string.rep('a*', 30) .. 'b')\n",
         "work limit"},
        {"an allocation loop at load",
         good + "function GetMaxPlayerLevel() return 40 end\n"
                "local t = {} for i = 1, 1000 do t[i] = string.rep('x', 2^20) .. i end\n",
         "memory limit"},
        {"a failure after a high version", "function GetScriptVersion() return 99 end\nerror('broken')\n",
         "failed to run"},
        {"a missing function", good, "it lacks GetMaxPlayerLevel"},
        {"an endless loop in a query", good + "function GetMaxPlayerLevel() while true do end end\n",
         "GetMaxPlayerLevel broke the frame"},
        {"a pattern bomb in a query",
         good + "function GetMaxPlayerLevel() return string.find(string.rep('a', 40), string.rep('a*', 30) .. 'b') end\n",
         "GetMaxPlayerLevel broke the frame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlantedDownload planted(packaged, c.download);
        EntityParamsDb* db = EntityParamsDb::Instance();
        EXPECT_EQ(db->GetMaxPlayerLevel(), 30);
        EXPECT_FALSE(db->IsRunningSyncedCopy());
        EXPECT_EQ(db->GetRandomTier("Rat"), 1);
        int setAside = 0;
        for (const std::string& line : ScriptDbScope::s_lines)
            if (line.find("save/TheCh3Xe.dat set aside as save/TheCh3Xe.dat.bad") != std::string::npos) {
                ++setAside;
                EXPECT_NE(line.find(c.reason), std::string::npos) << line;
            }
        EXPECT_EQ(setAside, 1);
        EXPECT_NE(access(planted.storage.SavePath("TheCh3Xe.dat").c_str(), F_OK), 0);
        EXPECT_EQ(TestSupport::ReadFileText(planted.storage.SavePath("TheCh3Xe.dat.bad")), planted.stored);
        // The next level load runs the packaged file restricted, nothing else
        // is set aside.
        ScriptDbScope::s_lines.clear();
        db->LoadSyncedScript();
        EXPECT_EQ(db->GetMaxPlayerLevel(), 30);
        EXPECT_TRUE(ScriptDbScope::s_lines.empty()) << ScriptDbScope::s_lines.front();
    }
}

// A downloaded copy that fails a call or answers outside the range a query
// allows is set aside at once with one short line, and the packaged script
// answers that very query; stats a faulty SetEntityParams wrote are undone.
TEST(ScriptSandboxing, DownloadedCopiesThatFailOrAnswerOutOfRangeAreSetAside)
{
    const char* const packaged = "function GetScriptVersion() return 3 end\n"
                                 "function GetMaxPlayerLevel() return 30 end\n"
                                 "function GetLevelUpReq(level) return 50 end\n"
                                 "function GetRandomTier() return 1 end\n"
                                 "function GetEntityRequiredLevel() return 4 end\n"
                                 "function GetEntitySwarmFactor() return 2 end\n"
                                 "function IsEntityAvailable() return true end\n"
                                 "function GetDailyQuestRewardMultiplier() return 1.5 end\n"
                                 "function SetEntityParams(h) h:SetStat(CharacterAttrib.CA_LIFE, 40) end\n";
    // A copy like the packaged one with one function replaced.
    auto copy = [packaged](const std::string& replaced) {
        return std::string(packaged) + "function GetScriptVersion() return 5 end\n" + replaced;
    };
    struct Case {
        const char* what;
        std::string download;
        std::function<bool(EntityParamsDb&, FakeHumanoid&)> packagedAnswers;
        const char* reason;
    } cases[] = {
        {"a maximum level of 0", copy("function GetMaxPlayerLevel() return 0 end"),
         [](EntityParamsDb& db, FakeHumanoid&) { return db.GetMaxPlayerLevel() == 30; }, "GetMaxPlayerLevel"},
        {"nothing to gain for a level", copy("function GetLevelUpReq() return 0 end"),
         [](EntityParamsDb& db, FakeHumanoid&) { return db.GetLevelUpReq(2) == 50.0f; }, "GetLevelUpReq"},
        {"a fourth tier", copy("function GetRandomTier() return 3 end"),
         [](EntityParamsDb& db, FakeHumanoid&) { return db.GetRandomTier("Rat") == 1; }, "GetRandomTier"},
        {"a negative required level", copy("function GetEntityRequiredLevel() return -5 end"),
         [](EntityParamsDb& db, FakeHumanoid&) { return db.GetEntityRequiredLevel("Rat", 0) == 4; },
         "GetEntityRequiredLevel"},
        {"a swarm of a thousand", copy("function GetEntitySwarmFactor() return 1000 end"),
         [](EntityParamsDb& db, FakeHumanoid&) { return db.GetEntitySwarmFactor("Rat") == 2; },
         "GetEntitySwarmFactor"},
        {"availability as a number", copy("function IsEntityAvailable() return 1 end"),
         [](EntityParamsDb& db, FakeHumanoid&) { return db.IsEntityAvailable("Rat"); }, "IsEntityAvailable"},
        {"a negative multiplier", copy("function GetDailyQuestRewardMultiplier() return -1 end"),
         [](EntityParamsDb& db, FakeHumanoid&) { return db.GetDailyQuestRewardMultiplier() == 1.5f; },
         "GetDailyQuestRewardMultiplier"},
        {"a life of NaN",
         copy("function SetEntityParams(h) h:SetStat(CharacterAttrib.CA_XP_IN_STAR, 9) "
              "h:SetStat(CharacterAttrib.CA_LIFE, 0/0) end"),
         [](EntityParamsDb& db, FakeHumanoid& h) {
             return db.SetEntityParams(&h, "Rat").empty() && h.m_stats[Logic::CA_LIFE] == 40 &&
                    h.m_stats[Logic::CA_XP_IN_STAR] == 0;
         },
         "SetEntityParams"},
        {"a million coins to drop",
         copy("function SetEntityParams(h) h:SetStat(CharacterAttrib.CA_COINS_DROP, 1e6) end"),
         [](EntityParamsDb& db, FakeHumanoid& h) {
             return db.SetEntityParams(&h, "Rat").empty() && h.m_stats[Logic::CA_COINS_DROP] == 0;
         },
         "SetEntityParams"},
        {"a flood of error text",
         copy("function GetRandomTier() error(string.rep('x', 2^20)) end"),
         [](EntityParamsDb& db, FakeHumanoid&) { return db.GetRandomTier("Rat") == 1; }, "GetRandomTier failed"},
        // The contract broken after the load check: a function removed, the
        // globals swapped for an empty table.
        {"a function removed after the load", copy("function GetRandomTier() GetMaxPlayerLevel = nil return 1 end"),
         [](EntityParamsDb& db, FakeHumanoid&) { return db.GetRandomTier("Rat") == 1 && db.GetMaxPlayerLevel() == 30; },
         "GetMaxPlayerLevel: not defined"},
        {"the globals swapped after the load", copy("function GetRandomTier() setfenv(0, {}) return 1 end"),
         [](EntityParamsDb& db, FakeHumanoid&) { return db.GetRandomTier("Rat") == 1 && db.GetMaxPlayerLevel() == 30; },
         "GetMaxPlayerLevel: not defined"},
        // Globals filled until their table is full: publishing "PlayerLevel"
        // makes it twice as large, more than the program's reserve.
        {"memory filled for the program's next step", copy(FULL_GLOBALS),
         [](EntityParamsDb& db, FakeHumanoid&) { return db.GetMaxPlayerLevel() == 30; }, "not enough memory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlantedDownload planted(packaged, c.download);
        EntityParamsDb* db = EntityParamsDb::Instance();
        ASSERT_TRUE(db->IsRunningSyncedCopy());
        FakeHumanoid humanoid;
        // Asked twice: the second time the packaged script answers alone.
        EXPECT_TRUE(c.packagedAnswers(*db, humanoid));
        EXPECT_TRUE(c.packagedAnswers(*db, humanoid));
        EXPECT_FALSE(db->IsRunningSyncedCopy());
        ASSERT_EQ(ScriptDbScope::s_lines.size(), 1u);
        const std::string& line = ScriptDbScope::s_lines[0];
        EXPECT_NE(line.find("set aside as save/TheCh3Xe.dat.bad: "), std::string::npos) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        EXPECT_LT(line.size(), 400u);
        EXPECT_EQ(access(planted.storage.SavePath("TheCh3Xe.dat").c_str(), F_OK), -1);
    }
}

// Every call of this copy spends nearly a call's whole bound. The calls of
// one level load share one budget, those of one frame another: the copy is
// set aside, with one line naming the budget, once a load or a frame has
// spent its own; calls spread over frames go on.
TEST(ScriptSandboxing, CallsJustUnderTheirBoundShareALoadAndAFrameBudget)
{
    struct Scope {
        Scope() { EntityParamsDb::s_budgets = {200000, 2000, 1000000, 2000, 500000, 2000}; }
        ~Scope() { EntityParamsDb::s_budgets = EntityParamsDb::DEFAULT_BUDGETS; }
    } budgets;
    const char* const packaged = "function GetScriptVersion() return 3 end\n"
                                 "function GetEntitySwarmFactor() return 2 end\n";
    // About 180,000 instructions a call.
    const std::string download = "function GetScriptVersion() return 5 end\n"
                                 "function GetEntitySwarmFactor() for i = 1, 180000 do end return 3 end\n";
    struct Case {
        const char* what;
        bool loading;
        int framesEvery; // a new frame before every this many calls; 0: none
        int answeredByCopy;
        const char* reason;
    } cases[] = {
        {"one level load", true, 1, 5, "broke the level load work limit"},
        {"one frame", false, 0, 2, "broke the frame work limit"},
        {"two calls a frame", false, 2, 40, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlantedDownload planted(packaged, download);
        EntityParamsDb* db = EntityParamsDb::Instance();
        if (c.loading) db->LoadSyncedScript();
        int byCopy = 0;
        for (int call = 0; call < 40; ++call) {
            if (c.framesEvery && call % c.framesEvery == 0) EntityParamsDb::BeginFrame();
            byCopy += db->GetEntitySwarmFactor("Rat") == 3;
        }
        EXPECT_EQ(byCopy, c.answeredByCopy);
        if (c.reason) {
            ASSERT_EQ(ScriptDbScope::s_lines.size(), 1u);
            EXPECT_NE(ScriptDbScope::s_lines[0].find(c.reason), std::string::npos) << ScriptDbScope::s_lines[0];
        } else {
            EXPECT_TRUE(ScriptDbScope::s_lines.empty());
        }
    }
}

TEST(ScriptDatabase, QueriesBeforeLoadGiveDefaults)
{
    ScriptDbScope scope;
    EntityParamsDb* db = EntityParamsDb::Instance();
    FakeHumanoid humanoid;
    humanoid.m_stats[Logic::CA_WALK_SPEED] = 2;
    EXPECT_EQ(db->GetScriptVersion(), 0);
    EXPECT_EQ(db->GetRandomTier("Rat"), 0);
    EXPECT_FALSE(db->IsEntityAvailable("Rat"));
    EXPECT_NE(db->SetEntityParams(&humanoid, "Rat"), "");
    EXPECT_FLOAT_EQ(humanoid.m_stats[Logic::CA_WALK_SPEED], 2 * Skirmer::ApplicationSettings::s_gameScale);
    EXPECT_EQ(ScriptDbScope::s_lines.size(), 3u);
}

} // namespace

namespace {

// The level loader renews the script while another thread still asks it: the
// database's lock keeps each call on one whole state.
TEST(ScriptThreads, LevelLoaderRenewsTheScriptWhileQueriesRun)
{
    ScriptDbScope scope;
    SkirmerTest::GameStorage storage;
    storage.WriteData("data/lua/EntityDB.lua",
        "function GetScriptVersion() return 1 end\n"
        "function GetRandomTier(name) return 2 end\n");
    ServerSync::Instance()->AddTask("EntityDbSync", "save/TheCh3Xe.dat", "/db.dat", "data/lua/EntityDB.lua");
    EntityParamsDb* db = EntityParamsDb::Instance();
    db->Load();
    std::atomic<bool> loading(true);
    std::thread loader([&] {
        for (int i = 0; i < 20; ++i)
            db->LoadSyncedScript();
        loading = false;
    });
    int asked = 0;
    while (loading || asked < 20) {
        EXPECT_EQ(db->GetRandomTier("Rat"), 2);
        ++asked;
    }
    loader.join();
    ServerSync::DeleteInstance();
}

} // namespace

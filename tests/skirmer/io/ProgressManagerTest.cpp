// The progress manager over a fresh registry with a fake clock: the energy
// schedule, the catch-up after a pause, the maximum and interval from the
// configuration, the collection-item observers and the boss-fight choice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "GameStorage.h"
#include "skirmer/io/ProgressManager.h"
#include "skirmer/io/ProgressObserver.h"
#include "skirmer/io/SaveManager.h"
#include "zelk/base/Registry.h"

using Skirmer::Io::ProgressManager;
using Skirmer::Io::ProgressObserver;

namespace {

const char* const ENERGY = "/progress/inventory/collectible/1";
const char* const RESTORE_TIME = "/progress/inventory/energy-restore-time";
const char* const ENERGY_MAX = "/configuration/player-energy-max";
const char* const INTERVAL = "/configuration/player-energy-restore-interval";
const int32_t NONE = ProgressManager::NO_RESTORE;
const int32_t T = 1800000000; // an epoch-sized now

int32_t g_now = T;
int32_t FakeNow() { return g_now; }

class Recorder : public ProgressObserver {
public:
    Recorder() : ProgressObserver(true) {}
    void OnCollectibleChanged(int index, float value) override { calls.emplace_back(index, value); }
    std::vector<std::pair<int, float>> calls;
};

class ProgressManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_now = T;
        ProgressManager::SetClock(&FakeNow);
        new Skirmer::Io::SaveManager();
        new ProgressManager();
    }
    void TearDown() override
    {
        ProgressManager::DeleteInstance();
        Skirmer::Io::SaveManager::DeleteInstance();
        ProgressManager::SetClock(nullptr);
    }

    ProgressManager& Progress() { return *ProgressManager::Instance(); }
    Zelk::Registry& Registry() { return *Zelk::g_registry; }
    float Energy() { return Registry().GetFloatValue(ENERGY); }

    SkirmerTest::GameStorage m_storage;
};

TEST_F(ProgressManagerTest, EnergyChangesScheduleTheNextPoint)
{
    struct Case {
        const char* name;
        float before; // energy written at T - 100 (a negative value writes nothing)
        float energy; // energy written at T
        int32_t restoreTime;
        float stored;
    };
    const Case cases[] = {
        {"full bar has no point due", -1.0f, 5.0f, NONE, 5.0f},
        {"above the maximum is clamped and full", -1.0f, 7.0f, NONE, 5.0f},
        {"from a full bar the point is one interval away", 5.0f, 2.0f, T + 600, 2.0f},
        {"a pending point is never pushed later", 3.0f, 2.0f, T - 100 + 600, 2.0f},
        {"filling the bar cancels the pending point", 3.0f, 5.0f, NONE, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Registry().SetInt(RESTORE_TIME, NONE);
        if (c.before >= 0.0f) {
            g_now = T - 100;
            Registry().SetFloat(ENERGY, c.before);
        }
        g_now = T;
        Registry().SetFloat(ENERGY, c.energy);
        EXPECT_EQ(c.restoreTime, Progress().GetEnergyRestoreTime());
        EXPECT_EQ(c.restoreTime, Registry().GetIntValue(RESTORE_TIME));
        EXPECT_EQ(c.stored, Energy());
    }
}

TEST_F(ProgressManagerTest, FullBarTimeCountsTheMissingPointsInWholeSeconds)
{
    struct Case {
        float energy;
        float max;
        int32_t expected;
    };
    // At epoch magnitudes a float sum would round to 128-second steps.
    const Case cases[] = {
        {4.0f, 5.0f, T + 600}, {2.0f, 5.0f, T + 600 + 1200}, {0.0f, 5.0f, T + 600 + 2400}, {4.5f, 5.0f, T + 600},
        {3.5f, 5.0f, T + 600 + 300},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, ProgressManager::FullEnergyTime(T + 600, c.energy, c.max, 600)) << c.energy;
    EXPECT_EQ(INT32_MAX, ProgressManager::FullEnergyTime(INT32_MAX - 10, 0.0f, 5.0f, 600));
}

TEST_F(ProgressManagerTest, UpdateAddsEveryPointThatFellDueInOneWrite)
{
    struct Case {
        const char* name;
        float energy;
        int32_t late; // seconds past the restore time when the frame runs
        float expected;
        int32_t restoreTime; // relative to the frame's now; NONE when full
        size_t writes;
    };
    const Case cases[] = {
        {"exactly at the restore time nothing happens", 2.0f, 0, 2.0f, -1, 0},
        {"one second later one point", 2.0f, 1, 3.0f, 600, 1},
        {"two whole intervals late three points", 1.0f, 1201, 4.0f, 600, 1},
        {"a long pause is capped at the maximum", 0.0f, 3000, 5.0f, NONE, 1},
        {"the last point fills the bar", 4.0f, 1, 5.0f, NONE, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Registry().SetInt(RESTORE_TIME, NONE);
        g_now = T;
        Registry().SetFloat(ENERGY, c.energy);
        const int32_t due = Progress().GetEnergyRestoreTime();
        ASSERT_EQ(T + 600, due);
        Recorder recorder;
        g_now = due + c.late;
        Progress().Update(0.1f);
        EXPECT_EQ(c.expected, Energy());
        EXPECT_EQ(c.writes, recorder.calls.size());
        if (c.restoreTime == -1)
            EXPECT_EQ(due, Progress().GetEnergyRestoreTime());
        else if (c.restoreTime == NONE)
            EXPECT_EQ(NONE, Progress().GetEnergyRestoreTime());
        else
            EXPECT_EQ(g_now + c.restoreTime, Progress().GetEnergyRestoreTime());
    }
}

TEST_F(ProgressManagerTest, UpdateWithoutAnEnergyKeyChangesNothing)
{
    Registry().SetInt(RESTORE_TIME, T - 5000);
    Progress().Update(0.1f);
    EXPECT_EQ(T - 5000, Progress().GetEnergyRestoreTime());
    float energy = -1.0f;
    EXPECT_FALSE(Registry().GetFloat(ENERGY, &energy));
}

// Observers hear the energy as the maximum keeps it, never more: a copy
// that held more (the hero's) would spend energy the registry does not hold.
TEST_F(ProgressManagerTest, ObserversHearTheEnergyAsTheMaximumKeepsIt)
{
    Recorder recorder;
    Registry().SetFloat(ENERGY, 9.0f);
    ASSERT_EQ(1u, recorder.calls.size());
    EXPECT_EQ(std::make_pair(1, 5.0f), recorder.calls[0]);
    EXPECT_EQ(5.0f, Energy());

    // A lowered maximum writes the energy down through the registry.
    recorder.calls.clear();
    Registry().SetFloat(ENERGY_MAX, 3.0f);
    EXPECT_EQ(3.0f, Progress().GetEnergyMax());
    EXPECT_EQ(3.0f, Energy());
    ASSERT_EQ(1u, recorder.calls.size());
    EXPECT_EQ(std::make_pair(1, 3.0f), recorder.calls[0]);

    // A raised one changes nothing else.
    recorder.calls.clear();
    Registry().SetFloat(ENERGY_MAX, 8.0f);
    EXPECT_EQ(3.0f, Energy());
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(NONE, Progress().GetEnergyRestoreTime());
}

TEST_F(ProgressManagerTest, IntervalFromTheConfiguration)
{
    Registry().SetInt(RESTORE_TIME, NONE);
    Registry().SetFloat(ENERGY, 2.0f);
    ASSERT_EQ(T + 600, Progress().GetEnergyRestoreTime());

    g_now = T + 10;
    Registry().SetInt(INTERVAL, 60); // shorter: the pending point comes forward
    EXPECT_EQ(60, Progress().GetEnergyRestoreInterval());
    EXPECT_EQ(T + 70, Progress().GetEnergyRestoreTime());
    Registry().SetInt(INTERVAL, 6000); // longer: it stays
    EXPECT_EQ(T + 70, Progress().GetEnergyRestoreTime());

    for (int invalid : {0, -600}) {
        Registry().SetInt(INTERVAL, invalid);
        EXPECT_EQ(6000, Progress().GetEnergyRestoreInterval()) << invalid;
        EXPECT_EQ(T + 70, Progress().GetEnergyRestoreTime()) << invalid;
    }
    g_now = T + 70 + 6000 * 2;
    Progress().Update(0.1f); // divides by the kept interval
    EXPECT_EQ(5.0f, Energy());
}

TEST_F(ProgressManagerTest, ObserversJoinOnceInOrderAndHearEveryWatchedItem)
{
    Recorder first;
    Recorder second;
    EXPECT_FALSE(Progress().AddObserver(&first));
    for (int index = 0; index <= 5; ++index)
        Registry().SetFloat(("/progress/inventory/collectible/" + std::to_string(index)).c_str(), 1.0f + index);
    Registry().SetFloat("/progress/inventory/owned/x", 1.0f);
    ASSERT_EQ(6u, first.calls.size());
    EXPECT_EQ(first.calls, second.calls);
    EXPECT_EQ(std::make_pair(5, 6.0f), first.calls[5]);

    {
        Recorder gone;
    }
    EXPECT_EQ(1u, Progress().RemoveObserver(&second));
    EXPECT_EQ(0u, Progress().RemoveObserver(&second));
    EXPECT_TRUE(Progress().AddObserver(&second));
}

TEST_F(ProgressManagerTest, SuppressedWritesSkipObserversButKeepTheEnergyRules)
{
    Recorder recorder;
    Progress().SuppressNotifications(true);
    Registry().SetFloat("/progress/inventory/collectible/2", 40.0f);
    Registry().SetFloat(ENERGY, 7.0f);
    Progress().SuppressNotifications(false);
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(5.0f, Energy());
    EXPECT_EQ(NONE, Progress().GetEnergyRestoreTime());
}

const char* const LEVEL = "/progress/inventory/collectible/4";

// A progress document as a save holds it, with one collection value.
std::string SavedValue(int index, const char* type, const std::string& value)
{
    return "<registry><node name=\"/progress\"><node name=\"inventory\"><node name=\"collectible\"><key name=\"" +
           std::to_string(index) + "\" type=\"" + type + "\">" + value + "</key></node></node></node></registry>";
}

// Whoever writes a value (a pickup's worth, an award, a save edited by
// hand), the key keeps what play could make of it and the observers hear
// that.
TEST_F(ProgressManagerTest, WritesFromAnySourceKeepWhatPlayCouldMake)
{
    Progress().SetLevelCap(20);
    struct Case {
        const char* what;
        int index;
        float written;
        float kept;
    };
    const Case cases[] = {
        {"coins after a pickup worth minus a million", 2, -131999896.0f, 0.0f},
        {"experience after stars worth minus a million", 0, -321000000.0f, 0.0f},
        {"gems that are not a number", 3, std::nanf(""), 0.0f},
        {"coins past what a counter holds", 2, 1e12f, ProgressManager::MAX_FIGURE},
        {"a level award of two hundred million", 4, 2e8f, 20.0f},
        {"three thousand level-ups", 4, 6001.0f, 20.0f},
        {"a level below the cap", 4, 7.0f, 7.0f},
        {"energy below zero", 1, -3.0f, 0.0f},
        {"energy past the maximum", 1, 7.0f, 5.0f},
        {"coins as play makes them", 2, 40.0f, 40.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string key = "/progress/inventory/collectible/" + std::to_string(c.index);
        for (bool fromSave : {false, true}) {
            Recorder recorder;
            if (fromSave) {
                char text[64];
                // Plain decimals: the engine's number parser takes no exponent.
                std::snprintf(text, sizeof text, "%.3f", static_cast<double>(c.written));
                ASSERT_TRUE(Registry().LoadFromString(SavedValue(c.index, "float", text), true));
            } else {
                Registry().SetFloat(key.c_str(), c.written);
            }
            EXPECT_EQ(c.kept, Registry().GetFloatValue(key.c_str())) << fromSave;
            ASSERT_FALSE(recorder.calls.empty());
            EXPECT_EQ(std::make_pair(c.index, c.kept), recorder.calls[0]) << fromSave;
        }
    }
}

// A figure a save holds as an int is the number it says, bounded as any
// other, never a float read from its bits.
TEST_F(ProgressManagerTest, AFigureSavedAsAnIntKeepsItsNumber)
{
    Progress().SetLevelCap(20);
    const struct {
        int index;
        const char* text;
        float kept;
    } cases[] = {{2, "5000", 5000.0f}, {0, "-40", 0.0f}, {4, "6001", 20.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(Registry().LoadFromString(SavedValue(c.index, "int", c.text), true));
        const std::string key = "/progress/inventory/collectible/" + std::to_string(c.index);
        EXPECT_EQ(c.kept, Registry().GetFloatValue(key.c_str()));
    }
}

// The cap comes from the creature script after the saves have loaded, and
// again with every script, a downloaded one too: a gain stops at it, but a
// level the player holds, stored or saved, stays whatever cap comes, and a
// gain from above the cap keeps the level where it is.
TEST_F(ProgressManagerTest, ACapStopsGainsButNeverTakesALevelHeld)
{
    Registry().SetFloat(LEVEL, 5.0f);
    Recorder recorder;
    struct Step {
        const char* what;
        int cap;       // a creature script names it first; 0: none loaded
        float written; // then this is written (negative: nothing)
        float kept;
    };
    const Step steps[] = {
        {"a downloaded script whose cap is below the level", 3, -1.0f, 5.0f},
        {"the hero's save writes his level back", 3, 5.0f, 5.0f},
        {"a level-up from above the cap", 3, 6.0f, 5.0f},
        {"a script whose cap is 1", 1, -1.0f, 5.0f},
        {"a level award from above the cap", 1, 205.0f, 5.0f},
        {"the packaged script's cap", 30, -1.0f, 5.0f},
        {"a level-up below it", 30, 6.0f, 6.0f},
        {"a level award past it", 30, 40.0f, 30.0f},
        {"a save whose level is past every cap a script may name", 30, 2e8f, 30.0f},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        recorder.calls.clear();
        Progress().SetLevelCap(step.cap);
        if (step.written < 0.0f) {
            EXPECT_TRUE(recorder.calls.empty()) << "a cap writes no level";
        } else {
            Registry().SetFloat(LEVEL, step.written);
            ASSERT_EQ(1u, recorder.calls.size());
            EXPECT_EQ(std::make_pair(4, step.kept), recorder.calls[0]);
        }
        EXPECT_EQ(step.kept, Registry().GetFloatValue(LEVEL));
    }
}

// A save read before any script names a cap keeps its level, within the
// highest cap a script may name; a manager made over a stored level holds
// it as well.
TEST_F(ProgressManagerTest, ALevelLoadedBeforeAnyCapIsKeptWithinTheHighestCap)
{
    const struct {
        const char* text;
        float kept;
    } cases[] = {{"5.000", 5.0f}, {"999.000", 999.0f}, {"200000000.000", 1000.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ProgressManager::DeleteInstance();
        new ProgressManager();
        ASSERT_TRUE(Registry().LoadFromString(SavedValue(4, "float", c.text), true));
        EXPECT_EQ(c.kept, Registry().GetFloatValue(LEVEL));
        // The next run: the manager is made over the level the save holds.
        ProgressManager::DeleteInstance();
        new ProgressManager();
        Progress().SetLevelCap(3);
        Registry().SetFloat(LEVEL, c.kept);
        EXPECT_EQ(c.kept, Registry().GetFloatValue(LEVEL));
    }
}

TEST_F(ProgressManagerTest, TheNextEnergyPointIsDueWithinOneIntervalWhileTheBarIsNotFull)
{
    Registry().SetFloat(ENERGY, 2.0f);
    struct Case {
        const char* what;
        int32_t written;
        int32_t kept;
    };
    const Case cases[] = {
        {"a point due in 2038", INT32_MAX - 1, T + 600},
        {"no point due on a bar not full", NONE, T + 600},
        {"a point due sooner", T + 300, T + 300},
        {"a point long overdue", T - 5000, T - 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Registry().SetInt(RESTORE_TIME, c.written);
        EXPECT_EQ(c.kept, Registry().GetIntValue(RESTORE_TIME));
        EXPECT_EQ(c.kept, Progress().GetEnergyRestoreTime());
    }
    // A time written as a float is no time.
    Registry().SetFloat(RESTORE_TIME, 1e9f);
    EXPECT_EQ(T + 600, Progress().GetEnergyRestoreTime());
    // A full bar has no point due.
    Registry().SetFloat(ENERGY, 5.0f);
    Registry().SetInt(RESTORE_TIME, NONE);
    EXPECT_EQ(NONE, Progress().GetEnergyRestoreTime());
}

// The registry keeps a typed word; read as the other type, the int 5 is a
// maximum of 7e-45 and the float 600 an interval past 2038. Such a key, or
// one outside where play stays possible, leaves the setting as it was.
TEST_F(ProgressManagerTest, AConfigurationKeyOfAnotherTypeIsRefusedNotReinterpreted)
{
    Registry().SetFloat(ENERGY, 4.0f);
    const int32_t due = Progress().GetEnergyRestoreTime();
    ASSERT_EQ(T + 600, due);
    Registry().SetInt(ENERGY_MAX, 5);
    Registry().SetBool(ENERGY_MAX, true);
    Registry().SetFloat(ENERGY_MAX, 0.0f);
    Registry().SetString(ENERGY_MAX, "3");
    EXPECT_EQ(5.0f, Progress().GetEnergyMax());
    EXPECT_EQ(4.0f, Energy());
    g_now = T + 10;
    Registry().SetFloat(INTERVAL, 60.0f);
    Registry().SetInt(INTERVAL, 8 * 86400);
    EXPECT_EQ(600, Progress().GetEnergyRestoreInterval());
    EXPECT_EQ(due, Progress().GetEnergyRestoreTime());
    Registry().SetFloat(ENERGY_MAX, 4.0f);
    EXPECT_EQ(4.0f, Progress().GetEnergyMax());
}

// Random writes of every kind a download, a save or play can make (each
// type, sign and size, straight or added to what is held, one key or a whole
// document, the configuration and the level cap, time passing) to the
// progress, checked after every one: coins, gems and experience between
// zero and what a counter holds, the level raised no further than the cap
// and never lowered by one, energy between
// zero and its maximum, and the next point due within one interval from now
// when one is due.
TEST_F(ProgressManagerTest, RandomWritesOfEveryKindLeaveWhatPlayCouldMake)
{
    std::mt19937 random(20261217);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto number = [&]() -> double {
        switch (pick(6)) {
        case 0: return std::nan("");
        case 1: return (pick(2) ? 1 : -1) * HUGE_VAL;
        case 2: return pick(2001) - 1000;
        default: return (pick(2) ? 1.0 : -1.0) * std::pow(10.0, pick(80) - 20) * (random() % 1000) / 100.0;
        }
    };
    const char* const types[] = {"int", "float", "bool", "string"};
    Recorder heard;
    Progress().SetLevelCap(20);
    int cap = 20;
    float levelBefore = Registry().GetFloatValue(LEVEL);
    for (int step = 0; step < 3000; ++step) {
        const double value = number();
        const int index = pick(5);
        const std::string key = "/progress/inventory/collectible/" + std::to_string(index);
        const float asFloat = static_cast<float>(value);
        const int32_t asInt = value >= -2147483648.0 && value < 2147483648.0 ? static_cast<int32_t>(value) : 0;
        switch (pick(9)) {
        case 0: Registry().SetFloat(key.c_str(), asFloat); break;
        case 1: Registry().SetInt(key.c_str(), asInt); break;
        case 2: Registry().SetBool(key.c_str(), value > 0); break;
        case 3: Registry().SetString(key.c_str(), std::to_string(value).c_str()); break;
        case 4: Registry().SetFloat(key.c_str(), Registry().GetFloatValue(key.c_str()) + asFloat); break;
        case 5: {
            char text[64];
            std::snprintf(text, sizeof text, "%.3f", value);
            Registry().LoadFromString(SavedValue(index, types[pick(4)], text), true);
            break;
        }
        case 6:
            if (pick(2)) Registry().SetInt(RESTORE_TIME, asInt);
            else Registry().SetFloat(RESTORE_TIME, asFloat);
            break;
        case 7: {
            const char* setting = pick(2) ? ENERGY_MAX : INTERVAL;
            switch (pick(3)) {
            case 0: Registry().SetFloat(setting, asFloat); break;
            case 1: Registry().SetInt(setting, asInt); break;
            default: Registry().SetBool(setting, value > 0); break;
            }
            break;
        }
        default:
            if (pick(2)) {
                cap = 1 + pick(1000);
                Progress().SetLevelCap(cap);
            } else {
                g_now += pick(100000);
                Progress().Update(0.025f);
            }
            break;
        }
        SCOPED_TRACE("step " + std::to_string(step));
        for (int figure : {0, 2, 3}) {
            const float held = Registry().GetFloatValue(("/progress/inventory/collectible/" + std::to_string(figure)).c_str());
            ASSERT_TRUE(held >= 0.0f && held <= ProgressManager::MAX_FIGURE) << figure << " " << held;
        }
        // A write raises the level to the cap at most, or keeps it where it
        // was above it; a new cap takes nothing.
        const float level = Registry().GetFloatValue(LEVEL);
        ASSERT_TRUE(level >= 0.0f && level <= static_cast<float>(Skirmer::MAX_PLAYER_LEVEL)) << level;
        ASSERT_TRUE(level <= std::max(levelBefore, static_cast<float>(cap))) << levelBefore << " " << level;
        levelBefore = level;
        const float energy = Energy();
        ASSERT_TRUE(energy >= 0.0f && energy <= Progress().GetEnergyMax()) << energy;
        ASSERT_GE(Progress().GetEnergyMax(), 1.0f);
        // The manager's time, and the saved one (which a catch-up that finds
        // the bar full leaves as it was).
        int32_t stored = NONE;
        Registry().GetInt(RESTORE_TIME, &stored);
        for (int32_t due : {Progress().GetEnergyRestoreTime(), stored})
            ASSERT_TRUE(due == NONE || static_cast<int64_t>(due) <=
                                           static_cast<int64_t>(g_now) + Progress().GetEnergyRestoreInterval())
                << due;
        for (const auto& call : heard.calls) {
            if (call.first == 1) continue;
            ASSERT_TRUE(call.second >= 0.0f) << call.first << " " << call.second;
        }
        heard.calls.clear();
    }
}

TEST_F(ProgressManagerTest, BossFightKeepsTheCallersValuesUntilChosen)
{
    int index = -7;
    int level = -8;
    Progress().GetBossFight(&index, &level, false);
    EXPECT_EQ(-7, index);
    EXPECT_EQ(-8, level);

    Progress().SetBossFight(3, 12, false);
    Progress().GetBossFight(&index, &level, false);
    EXPECT_EQ(3, index);
    EXPECT_EQ(12, level);

    // A saved choice comes back from the progress file on a reload.
    Skirmer::Io::SaveManager::Instance()->SetSaveEnabled(true);
    Progress().SetBossFight(4, 20, true);
    Progress().SetBossFight(1, 1, false);
    Progress().GetBossFight(&index, &level, true);
    EXPECT_EQ(4, index);
    EXPECT_EQ(20, level);
}

} // namespace

namespace {

// The level loader builds and drops players (observers) on its thread while
// the main thread's registry writes notify the observers; run under
// ThreadSanitizer too.
TEST_F(ProgressManagerTest, ObserversJoinAndLeaveFromALoaderThreadWhileTheMainThreadNotifies)
{
    struct Quiet : ProgressObserver {
        Quiet() : ProgressObserver(false) {}
        void OnCollectibleChanged(int, float) override {}
    };
    Recorder resident;
    std::thread loader([this] {
        // Joins once whole and leaves before its destruction, as the player
        // does.
        for (int i = 0; i < 500; ++i) {
            Quiet visitor;
            Progress().AddObserver(&visitor);
            Progress().RemoveObserver(&visitor);
        }
    });
    for (int i = 0; i < 500; ++i) Registry().SetFloat("/progress/inventory/collectible/2", static_cast<float>(i));
    loader.join();
    ASSERT_EQ(resident.calls.size(), 500u);
    EXPECT_EQ(resident.calls.back(), std::make_pair(2, 499.0f));
}

} // namespace

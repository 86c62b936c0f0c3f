// The progress manager over a fresh registry with a fake clock: the energy
// schedule, the catch-up after a pause, the maximum and interval from the
// configuration, the collection-item observers and the boss-fight choice.
#include <gtest/gtest.h>

#include <cstdint>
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

TEST_F(ProgressManagerTest, ObserversHearTheWrittenValueThenTheClampHolds)
{
    Recorder recorder;
    Registry().SetFloat(ENERGY, 9.0f);
    ASSERT_EQ(1u, recorder.calls.size());
    EXPECT_EQ(std::make_pair(1, 9.0f), recorder.calls[0]);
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

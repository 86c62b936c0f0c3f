// The quest manager over fake missions, a fresh registry, the game's clock
// fixed in UTC and a creature script of its own: quest sets and rank-up, the
// daily draw with a seeded generator, the rollover at midnight, and the
// choice of the collectible quest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "../io/GameStorage.h"
#include "LogicFakes.h"
#include "skirmer/common/DataConstants.h"
#include "skirmer/common/TimeUtils.h"
#include "skirmer/io/EventHandlers.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/logic/EntityParamsDb.h"
#include "skirmer/logic/QuestManager.h"
#include "skirmer/server/ServerSync.h"
#include "zelk/base/Registry.h"
#include "zelk_ext/monetization/Playhaven.h"

using namespace Skirmer::Logic;

namespace {

const char* const DATE_KEY = "/missions/daily_quest_creation_date";
const char* const MULTIPLIER_KEY = "/missions/daily_quest_multiplier";
const char* const RANK = "/progress/inventory/collectible/5";
const char* const GEMS = "/progress/inventory/collectible/3";
// 10 s before a midnight (UTC).
const int64_t BEFORE_MIDNIGHT = 1800000000 - 1800000000 % 86400 + 86400 - 10;

struct FakeMission : QuestMission {
    FakeMission(const std::string& id_, int type_, int map_, bool active_)
        : id(id_), type(type_), map(map_), active(active_)
    {
    }
    const Zelk::NarrowString& GetId() const override { return id; }
    int GetType() const override { return type; }
    bool IsActive() const override { return active; }
    void SetActive(bool on) override { active = on; }
    void Reset() override { ++resets; }
    bool AreObjectivesAvailable() const override { return available; }
    void SetAwardMultiplier(float m) override { multiplier = m; }
    bool UpdateObjectives() override { return pending; }
    Zelk::WideString GetCollectibleName() const override { return Zelk::WideString(collectible.c_str()); }

    Zelk::NarrowString id;
    int type;
    int map;
    bool active;
    bool available = true;
    bool pending = false;
    float multiplier = 0.0f;
    int resets = 0;
    std::string collectible;
};

// Missions in load order; each sits in one of the solver's three maps.
struct FakeSolver : QuestMissionSource {
    std::vector<Zelk::SmartPtr<FakeMission>> all;

    FakeMission* Add(const std::string& id, int type, int map = 0, bool active = false)
    {
        all.push_back(Zelk::SmartPtr<FakeMission>(new FakeMission(id, type, map, active)));
        return all.back().Get();
    }
    QuestMissionList GetMissions(int index, bool loadOrder) override
    {
        QuestMissionList list;
        for (const auto& m : all)
            if (m->map == index) list.push_back(Zelk::SmartPtr<QuestMission>(m.Get()));
        if (!loadOrder)
            std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->GetId() < b->GetId(); });
        return list;
    }
    Zelk::SmartPtr<QuestMission> FindMission(const Zelk::NarrowString& id) override
    {
        for (const auto& m : all)
            if (m->id == id) return Zelk::SmartPtr<QuestMission>(m.Get());
        return Zelk::SmartPtr<QuestMission>();
    }
    void RecheckCompletedMissions() override {}
};


struct EventCount : Skirmer::Io::GameEventHandler {
    EventCount() : Skirmer::Io::GameEventHandler(true) {}
    bool OnEvent(const Skirmer::Io::GameEvent& event) override
    {
        dailyChanges += event.type == Skirmer::Io::GameEvent::DAILY_QUESTS_CHANGED;
        return false;
    }
    int dailyChanges = 0;
};

class QuestManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* tz = std::getenv("TZ");
        m_savedTz = tz ? tz : "";
        m_hadTz = tz != nullptr;
        setenv("TZ", "UTC", 1);
        tzset();
        hooks.missions = &solver;
        // The creature script gives the bonus quest's multiplier.
        EntityParamsDb::Instance()->LoadText("function GetDailyQuestRewardMultiplier() return 1.5 end\n",
                                             "=quest test");
        hooks.clock.Set(BEFORE_MIDNIGHT);
        new Skirmer::Io::SaveManager();
        new Skirmer::Io::GameEventDispatcher();
        events.reset(new EventCount());
        storage.WriteData("data/characters/player_ranks.xml",
                          "<ranks><rank><name>R0</name></rank><rank><name>R1</name><reward-gem>5</reward-gem></rank>"
                          "<rank><name>R2</name><reward-gem>9</reward-gem></rank></ranks>");
        ::ServerSync::Instance()->AddTask(Skirmer::DataConstants::PLAYER_RANKS_DATA_SYNC_TASK, "save/ranks.dat",
                                          "/ranks.dat", "data/characters/player_ranks.xml");
        bonus = solver.Add(QuestManager::COMPLETE_ALL_DAILY, QuestMission::DAILY_QUEST, 0, true);
    }
    void TearDown() override
    {
        QuestManager::DeleteInstance();
        EntityParamsDb::DeleteInstance();
        ::ServerSync::DeleteInstance();
        events.reset();
        Skirmer::Io::GameEventDispatcher::DeleteInstance();
        Skirmer::Io::SaveManager::DeleteInstance();
        if (m_hadTz)
            setenv("TZ", m_savedTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    QuestManager& Quests() { return *QuestManager::Instance(); }
    static std::vector<std::string> Ids(const QuestManager::QuestList& list)
    {
        std::vector<std::string> ids;
        for (const auto& m : list) ids.push_back(m->GetId());
        return ids;
    }
    void AddDailies(int count, bool active)
    {
        for (int i = 0; i < count; ++i)
            solver.Add("dq_" + std::to_string(i), QuestMission::DAILY_QUEST, i % 3, active);
    }

    SkirmerTest::GameStorage storage;
    LogicTest::LogicHookScope hooks;
    LogicTest::LoggedEvents analytics;
    FakeSolver solver;
    FakeMission* bonus = nullptr;
    std::unique_ptr<EventCount> events;
    std::string m_savedTz;
    bool m_hadTz = false;
};

TEST_F(QuestManagerTest, FirstStartDrawsThreeDailiesWithTheSeededGenerator)
{
    AddDailies(5, false);
    solver.Add("dq_none", QuestMission::DAILY_QUEST)->available = false;
    Quests().SeedRandom(7);
    Quests().UpdateDailyQuests();
    const std::vector<std::string> first = Ids(Quests().GetDailyQuests());
    ASSERT_EQ(first.size(), 3u);
    int active = 0;
    for (const auto& m : solver.all) active += m->active && m->id != QuestManager::COMPLETE_ALL_DAILY;
    EXPECT_EQ(active, 3) << "the ones not drawn are deactivated";
    EXPECT_TRUE(bonus->active);
    EXPECT_EQ(bonus->resets, 1);
    EXPECT_FLOAT_EQ(bonus->multiplier, 1.5f);
    EXPECT_STREQ(Zelk::g_registry->GetStringValue(DATE_KEY), Skirmer::TimeUtils::DateStringAt(hooks.clock.Now()).c_str());
    EXPECT_FLOAT_EQ(Zelk::g_registry->GetFloatValue(MULTIPLIER_KEY), 1.5f);
    EXPECT_EQ(events->dailyChanges, 1);
    EXPECT_EQ(Quests().GetRanks().GetRankCount(), 3u);

    // The same seed draws the same set.
    Quests().SetQuestsActive(false);
    Zelk::g_registry->SetString(DATE_KEY, "");
    Quests().SeedRandom(7);
    Quests().UpdateDailyQuests();
    EXPECT_EQ(Ids(Quests().GetDailyQuests()), first);
}

TEST_F(QuestManagerTest, RestartOnTheSameDayKeepsACompleteSetOnly)
{
    AddDailies(3, true);
    Zelk::g_registry->SetString(DATE_KEY, Skirmer::TimeUtils::DateStringAt(hooks.clock.Now()).c_str());
    Zelk::g_registry->SetFloat(MULTIPLIER_KEY, 2.0f);
    Quests().UpdateDailyQuests();
    EXPECT_EQ(Ids(Quests().GetDailyQuests()), (std::vector<std::string>{"dq_0", "dq_1", "dq_2"}));
    EXPECT_FLOAT_EQ(bonus->multiplier, 2.0f);
    EXPECT_EQ(events->dailyChanges, 0);

    // Saved with two of the three still active.
    Quests().SetQuestsActive(false);
    solver.all[1]->active = true;
    solver.all[2]->active = true;
    Quests().UpdateDailyQuests();
    EXPECT_EQ(events->dailyChanges, 1) << "fewer than three active dailies: a new set";
    EXPECT_FLOAT_EQ(bonus->multiplier, 1.5f);
}

TEST_F(QuestManagerTest, MidnightDrawsANewSetAtTheFirstFrameAfterIt)
{
    AddDailies(3, false);
    Quests().UpdateDailyQuests();
    ASSERT_EQ(events->dailyChanges, 1);
    EXPECT_EQ(Quests().GetTimeToNextDailyQuests(), Zelk::WideString(U"00:00:10"));
    hooks.clock.Advance(9);
    Quests().Update(0.025f);
    EXPECT_EQ(events->dailyChanges, 1);
    hooks.clock.Advance(6); // 5 s past midnight
    Quests().Update(0.025f);
    EXPECT_EQ(events->dailyChanges, 2);
    EXPECT_EQ(Quests().GetTimeToNextDailyQuests(), Zelk::WideString(U"23:59:55"));
    EXPECT_STREQ(Zelk::g_registry->GetStringValue(DATE_KEY), Skirmer::TimeUtils::DateStringAt(hooks.clock.Now()).c_str());
    Quests().Update(0.025f);
    EXPECT_EQ(events->dailyChanges, 2);
}

TEST_F(QuestManagerTest, QuestSetsAdvanceAndRaiseTheRankUpToTheLast)
{
    for (int i = 0; i < 5; ++i) solver.Add("q_" + std::to_string(i), QuestMission::QUEST, 0, true);
    Quests().UpdateDailyQuests();
    EXPECT_EQ(Ids(Quests().GetQuests()), (std::vector<std::string>{"q_0", "q_1", "q_2"}));
    EXPECT_FALSE(solver.all[4]->active);
    EXPECT_FALSE(solver.all[5]->active);

    // One quest still pending: nothing happens.
    solver.all[2]->pending = true;
    EXPECT_FALSE(Quests().CheckQuestSetCompleted());
    EXPECT_EQ(Zelk::g_registry->GetFloatValue(RANK), 0.0f);

    // The set is done: the first three quests of the in-progress map, the
    // done ones moved to the completed map.
    solver.all[2]->pending = false;
    for (int i = 1; i <= 3; ++i) solver.all[i]->map = 2;
    EXPECT_TRUE(Quests().CheckQuestSetCompleted());
    // Two new quests replace the two oldest of the set.
    EXPECT_EQ(Ids(Quests().GetQuests()), (std::vector<std::string>{"q_2", "q_3", "q_4"}));
    EXPECT_FALSE(solver.all[1]->active);
    EXPECT_EQ(Zelk::g_registry->GetFloatValue(RANK), 1.0f);
    EXPECT_EQ(hooks.customer.playerSaves, 1);
    EXPECT_EQ(analytics.names, std::vector<std::string>{"rank_up"});
    EXPECT_EQ(Quests().GetPendingRankReward(), 5);
    EXPECT_EQ(Quests().GetPlayerRank().GetName(), "R1");

    Zelk::g_registry->SetFloat(GEMS, 2.0f);
    Quests().GrantRankReward();
    Quests().GrantRankReward();
    EXPECT_EQ(Zelk::g_registry->GetFloatValue(GEMS), 7.0f) << "paid once";

    // At the last rank the next set still comes, but no rank and no reward.
    for (int i = 4; i <= 5; ++i) solver.all[i]->map = 2;
    solver.Add("q_5", QuestMission::QUEST);
    Zelk::g_registry->SetFloat(RANK, 2.0f);
    EXPECT_FALSE(Quests().CheckQuestSetCompleted());
    EXPECT_EQ(Zelk::g_registry->GetFloatValue(RANK), 2.0f);
    EXPECT_EQ(Quests().GetPendingRankReward(), 0);
    EXPECT_EQ(Ids(Quests().GetQuests()), (std::vector<std::string>{"q_3", "q_4", "q_5"}));
    EXPECT_TRUE(solver.all.back()->active);
    EXPECT_EQ(Quests().GetRankName(7), "R2");
}

TEST_F(QuestManagerTest, CollectibleQuestAsksForAnotherCollectibleWhenThereIsOne)
{
    FakeMission* current = solver.Add("cq_a", QuestMission::COLLECTIBLE_QUEST, 0, true);
    current->collectible = "Feather";
    solver.Add("cq_b", QuestMission::COLLECTIBLE_QUEST)->collectible = "Feather";
    solver.Add("cq_c", QuestMission::COLLECTIBLE_QUEST)->collectible = "Bone";
    solver.Add("cq_d", QuestMission::COLLECTIBLE_QUEST)->available = false;
    Quests().UpdateDailyQuests();
    ASSERT_EQ(Quests().GetCollectibleQuest().Get(), current);

    for (uint32_t seed = 0; seed < 20; ++seed) {
        Quests().SeedRandom(seed);
        Quests().RefreshCollectibleQuests();
        EXPECT_EQ(Quests().GetCollectibleQuest()->GetId(), "cq_c");
        EXPECT_TRUE(Quests().GetCollectibleQuest()->IsActive());
        // Back to a Feather quest for the next round.
        Quests().SetQuestsActive(false);
        for (const auto& m : solver.all) m->active = m.Get() == current;
        Quests().UpdateDailyQuests();
    }

    // Every candidate asks for the current collectible: the draw still ends.
    solver.all.back()->collectible = "Feather";
    solver.all[solver.all.size() - 2]->collectible = "Feather";
    Quests().RefreshCollectibleQuests();
    EXPECT_EQ(Quests().GetCollectibleQuestItemName(Quests().GetCollectibleQuest()), Zelk::WideString(U"Feather"));
}

TEST_F(QuestManagerTest, FinishingTheBonusQuestIsReportedAndEventsSaveTheMissions)
{
    Quests();
    Skirmer::Io::GameEventDispatcher::SendEvent(Skirmer::Io::GameEvent::MISSION_COMPLETED, 0.0f, "dq_unknown");
    EXPECT_TRUE(analytics.names.empty());
    Skirmer::Io::GameEventDispatcher::SendEvent(Skirmer::Io::GameEvent::MISSION_COMPLETED, 0.0f,
                                                QuestManager::COMPLETE_ALL_DAILY);
    EXPECT_EQ(analytics.names, std::vector<std::string>{"daily_quests_completed"});
    ZelkExt::Playhaven::Release();
}

} // namespace

// The quest manager over the real mission solver and its missions, a fresh
// registry, the game's clock fixed in UTC and a creature script of its own:
// quest sets and rank-up, the daily draw with a seeded generator, the
// rollover at midnight, and the choice of the collectible quest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "../io/GameStorage.h"
#include "LogicFakes.h"
#include "missions/MissionTestSupport.h"
#include "skirmer/common/DataConstants.h"
#include "skirmer/common/TimeUtils.h"
#include "skirmer/io/EventHandlers.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/logic/CharacterDatabase.h"
#include "skirmer/logic/CollectibleManager.h"
#include "skirmer/logic/EntityParamsDb.h"
#include "skirmer/logic/QuestManager.h"
#include "skirmer/logic/missions/Awards.h"
#include "skirmer/logic/missions/MissionFactories.h"
#include "skirmer/logic/missions/MissionSolver.h"
#include "skirmer/server/ServerSync.h"
#include "zelk/base/Registry.h"
#include "zelk/base/Xml.h"
#include "zelk_ext/monetization/Playhaven.h"

using namespace Skirmer::Logic;

namespace {

const char* const DATE_KEY = "/missions/daily_quest_creation_date";
const char* const MULTIPLIER_KEY = "/missions/daily_quest_multiplier";
const char* const RANK = "/progress/inventory/collectible/5";
const char* const GEMS = "/progress/inventory/collectible/3";
// The bonus quest's progress: how many of the day's dailies are done.
const char* const BONUS_PROGRESS = "/missions/dq_complete_all_daily/CompleteDailyQuest3";
// 10 s before a midnight (UTC).
const int64_t BEFORE_MIDNIGHT = 1800000000 - 1800000000 % 86400 + 86400 - 10;
// What the bonus quest gives before its multiplier.
const int BONUS_GEMS = 100;

typedef MissionSolver::MissionPtr MissionPtr;

// The objectives of the missions here: a quest is done by an interaction
// named after it; a daily quest wants five splashed bugs; a collectible
// quest wants one collectible of the given name; a mission with
// unavailable objectives asks for a perk while there is none to buy.
std::string QuestObjectives(const std::string& id) { return MissionTest::Objective("id='Interact' type='" + id + "'"); }
std::string DailyObjectives() { return MissionTest::Objective("id='SplashBugs' count='5'"); }
std::string CollectibleObjectives(const std::string& name)
{
    return MissionTest::Objective("id='GetCollectible'",
                                  "<collectible id='" + name + "'><name>" + name + "</name></collectible>");
}
std::string UnavailableObjectives() { return MissionTest::Objective("id='GetPerks'"); }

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
        Missions::RegisterKinds();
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
        // Yesterday's bonus quest had two of its three dailies.
        Zelk::g_registry->SetFloat(BONUS_PROGRESS, 2.0f);
        Add(QuestManager::COMPLETE_ALL_DAILY, "dailyQuest", true,
            MissionTest::Objective("id='CompleteDailyQuest' count='3'"),
            "<award id='Inventory' type='Gems' value='" + std::to_string(BONUS_GEMS) + "'/>");
    }
    void TearDown() override
    {
        QuestManager::DeleteInstance();
        MissionSolver::DeleteInstance();
        CollectibleManager::DeleteInstance();
        CharacterDatabase::DeleteInstance();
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
    // One mission of the type ("quest", "dailyQuest", "collectibleQuest")
    // read by the solver after the ones it holds, then set active or not.
    static void Add(const std::string& id, const char* type, bool active, const std::string& objectives,
                    const std::string& awards = std::string())
    {
        const std::string xml =
            "<missions>" + MissionTest::MissionXml("id='" + id + "' type='" + type + "'", objectives, awards) +
            "</missions>";
        Zelk::SmartPtr<Zelk::Xml> doc(Zelk::Xml::CreateFromString(xml));
        ASSERT_TRUE(doc);
        Zelk::XmlIterator root = Zelk::XmlIterator::Root(doc.Get());
        ASSERT_TRUE(MissionSolver::Instance()->LoadFromXml(root));
        MissionSolver::Instance()->SetMissionActive(id, active);
    }
    static Mission* Find(const std::string& id) { return MissionSolver::Instance()->FindMission(id); }
    static Mission* Bonus() { return Find(QuestManager::COMPLETE_ALL_DAILY); }
    // Every mission of the solver, in load order.
    static std::vector<MissionPtr> All()
    {
        std::vector<MissionPtr> all;
        for (int map = 0; map < MissionSolver::MAP_COUNT; ++map) {
            std::vector<MissionPtr> missions;
            MissionSolver::Instance()->GetMissions(map, missions);
            all.insert(all.end(), missions.begin(), missions.end());
        }
        std::stable_sort(all.begin(), all.end(),
                         [](const MissionPtr& a, const MissionPtr& b) { return a->GetOrder() < b->GetOrder(); });
        return all;
    }
    // The bonus quest's award over what it gives before its multiplier.
    static float BonusMultiplier()
    {
        const Missions::Awards::Inventory* gems =
            dynamic_cast<const Missions::Awards::Inventory*>(Bonus()->GetAwards().at(0));
        return gems ? static_cast<float>(gems->GetAmount()) / BONUS_GEMS : 0.0f;
    }
    void AddDailies(int count, bool active)
    {
        for (int i = 0; i < count; ++i) Add("dq_" + std::to_string(i), "dailyQuest", active, DailyObjectives());
    }
    // The quests' objectives done (their interactions), then the solver's
    // frame parks them for the captain, who hands them in.
    static void HandInQuests(const std::vector<std::string>& ids)
    {
        for (const std::string& id : ids)
            Skirmer::Io::GameEventDispatcher::SendEvent(Skirmer::Io::GameEvent::INTERACTION, 1.0f, id);
        MissionSolver::Instance()->Update(0.025f);
        MissionSolver::Instance()->CompleteMissionsOfType(Mission::TYPE_QUEST);
    }

    SkirmerTest::GameStorage storage;
    LogicTest::LogicHookScope hooks;
    LogicTest::LoggedEvents analytics;
    std::unique_ptr<EventCount> events;
    std::string m_savedTz;
    bool m_hadTz = false;
};

TEST_F(QuestManagerTest, FirstStartDrawsThreeDailiesWithTheSeededGenerator)
{
    AddDailies(5, false);
    Add("dq_none", "dailyQuest", false, UnavailableObjectives());
    Quests().SeedRandom(7);
    Quests().UpdateDailyQuests();
    const std::vector<std::string> first = Ids(Quests().GetDailyQuests());
    ASSERT_EQ(first.size(), 3u);
    int active = 0;
    for (const MissionPtr& m : All()) active += m->IsActive() && m->GetId() != QuestManager::COMPLETE_ALL_DAILY;
    EXPECT_EQ(active, 3) << "the ones not drawn are deactivated";
    EXPECT_TRUE(Bonus()->IsActive());
    EXPECT_EQ(Zelk::g_registry->GetFloatValue(BONUS_PROGRESS), 0.0f) << "the bonus quest starts the day over";
    EXPECT_FLOAT_EQ(BonusMultiplier(), 1.5f);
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
    // One of today's dailies is done already: it waits among the completed.
    Zelk::g_registry->SetBool("/missions/dq_2/completed", true);
    AddDailies(3, true);
    Zelk::g_registry->SetString(DATE_KEY, Skirmer::TimeUtils::DateStringAt(hooks.clock.Now()).c_str());
    Zelk::g_registry->SetFloat(MULTIPLIER_KEY, 2.0f);
    Quests().UpdateDailyQuests();
    EXPECT_EQ(Ids(Quests().GetDailyQuests()), (std::vector<std::string>{"dq_0", "dq_1", "dq_2"}));
    EXPECT_FLOAT_EQ(BonusMultiplier(), 2.0f);
    EXPECT_EQ(events->dailyChanges, 0);

    // Saved with two of the three still active.
    Quests().SetQuestsActive(false);
    Find("dq_0")->SetActive(true);
    Find("dq_1")->SetActive(true);
    Quests().UpdateDailyQuests();
    EXPECT_EQ(events->dailyChanges, 1) << "fewer than three active dailies: a new set";
    EXPECT_FLOAT_EQ(BonusMultiplier(), 1.5f);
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
    for (int i = 0; i < 5; ++i) {
        const std::string id = "q_" + std::to_string(i);
        Add(id, "quest", true, QuestObjectives(id));
    }
    Quests().UpdateDailyQuests();
    EXPECT_EQ(Ids(Quests().GetQuests()), (std::vector<std::string>{"q_0", "q_1", "q_2"}));
    EXPECT_FALSE(Find("q_3")->IsActive());
    EXPECT_FALSE(Find("q_4")->IsActive());

    // One quest still pending: nothing happens.
    for (const char* id : {"q_0", "q_2"})
        Skirmer::Io::GameEventDispatcher::SendEvent(Skirmer::Io::GameEvent::INTERACTION, 1.0f, id);
    EXPECT_FALSE(Quests().CheckQuestSetCompleted());
    EXPECT_EQ(Zelk::g_registry->GetFloatValue(RANK), 0.0f);

    // The set is done: the first three quests of the in-progress map, the
    // done ones handed in to the completed map.
    HandInQuests({"q_1"});
    EXPECT_TRUE(Quests().CheckQuestSetCompleted());
    // Two new quests replace the two oldest of the set.
    EXPECT_EQ(Ids(Quests().GetQuests()), (std::vector<std::string>{"q_2", "q_3", "q_4"}));
    EXPECT_FALSE(Find("q_0")->IsActive());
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
    HandInQuests({"q_3", "q_4"});
    Add("q_5", "quest", false, QuestObjectives("q_5"));
    Zelk::g_registry->SetFloat(RANK, 2.0f);
    EXPECT_FALSE(Quests().CheckQuestSetCompleted());
    EXPECT_EQ(Zelk::g_registry->GetFloatValue(RANK), 2.0f);
    EXPECT_EQ(Quests().GetPendingRankReward(), 0);
    EXPECT_EQ(Ids(Quests().GetQuests()), (std::vector<std::string>{"q_3", "q_4", "q_5"}));
    EXPECT_TRUE(Find("q_5")->IsActive());
    EXPECT_EQ(Quests().GetRankName(7), "R2");
}

TEST_F(QuestManagerTest, TheLastSetStaysListedAndRaisesTheRankOnceNotAtEveryVisitOrRestart)
{
    // The captain's last set, followed by no other quest.
    const std::vector<std::string> set{"q_0", "q_1", "q_2"};
    for (const std::string& id : set) Add(id, "quest", true, QuestObjectives(id));
    Quests().UpdateDailyQuests();
    HandInQuests(set);
    EXPECT_TRUE(Quests().CheckQuestSetCompleted());
    Quests().GrantRankReward();
    ASSERT_EQ(Zelk::g_registry->GetFloatValue(RANK), 1.0f);
    ASSERT_EQ(Zelk::g_registry->GetFloatValue(GEMS), 5.0f);

    // Each later visit to the captain checks the set again; so does a
    // restart, which picks up the quests saved as active and the mark
    // saved with the rank.
    for (const char* visit : {"the next visit", "the one after", "after a restart"}) {
        SCOPED_TRACE(visit);
        if (std::string(visit) == "after a restart") {
            QuestManager::DeleteInstance();
            Quests().UpdateDailyQuests();
        }
        EXPECT_FALSE(Quests().CheckQuestSetCompleted());
        Quests().GrantRankReward();
        EXPECT_EQ(Ids(Quests().GetQuests()), set) << "the done set is still the captain's list";
        for (const std::string& id : set) EXPECT_TRUE(Find(id)->IsActive()) << id;
        EXPECT_EQ(Zelk::g_registry->GetFloatValue(RANK), 1.0f) << "the set's rank was earned once";
        EXPECT_EQ(Zelk::g_registry->GetFloatValue(GEMS), 5.0f);
        EXPECT_EQ(Quests().GetPendingRankReward(), 0);
    }
    EXPECT_EQ(analytics.names, std::vector<std::string>{"rank_up"});
    EXPECT_EQ(hooks.customer.playerSaves, 1);

    // A quest that comes later takes the oldest place; the set it makes up
    // with the two done ones is a new set, with its own rank once done.
    Add("q_3", "quest", false, QuestObjectives("q_3"));
    EXPECT_FALSE(Quests().CheckQuestSetCompleted());
    EXPECT_EQ(Ids(Quests().GetQuests()), (std::vector<std::string>{"q_1", "q_2", "q_3"}));
    EXPECT_FALSE(Find("q_0")->IsActive());
    EXPECT_EQ(Zelk::g_registry->GetFloatValue(RANK), 1.0f);
    HandInQuests({"q_3"});
    EXPECT_TRUE(Quests().CheckQuestSetCompleted());
    EXPECT_FALSE(Quests().CheckQuestSetCompleted());
    EXPECT_EQ(Zelk::g_registry->GetFloatValue(RANK), 2.0f);
}

TEST_F(QuestManagerTest, ADoneSetIsKnownAsCountedWhateverOrderARestartPicksItUpIn)
{
    // Counted as q_1, q_0; the restart loads the quests in the other order.
    for (const char* id : {"q_1", "q_0"}) Add(id, "quest", true, QuestObjectives(id));
    Quests().UpdateDailyQuests();
    HandInQuests({"q_0", "q_1"});
    EXPECT_TRUE(Quests().CheckQuestSetCompleted());
    QuestManager::DeleteInstance();
    MissionSolver::DeleteInstance();
    for (const char* id : {"q_0", "q_1"}) Add(id, "quest", true, QuestObjectives(id));
    Quests().UpdateDailyQuests();
    ASSERT_EQ(Ids(Quests().GetQuests()), (std::vector<std::string>{"q_0", "q_1"}));
    HandInQuests({"q_0", "q_1"});
    EXPECT_FALSE(Quests().CheckQuestSetCompleted());
    EXPECT_EQ(Zelk::g_registry->GetFloatValue(RANK), 1.0f);
}

TEST_F(QuestManagerTest, ASaveThatLostItsDoneLastSetGetsItBackAsCounted)
{
    // Saves of earlier versions: every quest handed in and let go, the rank
    // given; or one quest still to do, which the captain takes up as ever.
    const struct {
        const char* prefix; // of the case's own quests
        int done;
        std::vector<std::string> set;
        const char* mark;
    } cases[] = {
        {"a", 5, {"a2", "a3", "a4"}, "a2,a3,a4"},
        {"b", 4, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        Zelk::g_registry->SetFloat(RANK, 1.0f);
        Zelk::g_registry->SetString("/progress/quests/counted_set", "");
        std::vector<std::string> done;
        for (int i = 0; i < 5; ++i) {
            const std::string id = c.prefix + std::to_string(i);
            Add(id, "quest", i < c.done, QuestObjectives(id));
            if (i < c.done) done.push_back(id);
        }
        HandInQuests(done);
        for (const std::string& id : done) Find(id)->SetActive(false);

        Quests().UpdateDailyQuests();
        EXPECT_EQ(Ids(Quests().GetQuests()), c.set);
        for (const std::string& id : c.set) EXPECT_TRUE(Find(id)->IsActive()) << id;
        EXPECT_STREQ(Zelk::g_registry->GetStringValue("/progress/quests/counted_set"), c.mark);
        EXPECT_FALSE(Quests().CheckQuestSetCompleted());
        EXPECT_EQ(Zelk::g_registry->GetFloatValue(RANK), 1.0f) << "no second rank for the set";
        QuestManager::DeleteInstance();
        MissionSolver::DeleteInstance();
    }
}

TEST_F(QuestManagerTest, CollectibleQuestAsksForAnotherCollectibleWhenThereIsOne)
{
    Add("cq_a", "collectibleQuest", true, CollectibleObjectives("Feather"));
    Add("cq_b", "collectibleQuest", false, CollectibleObjectives("Feather"));
    Add("cq_c", "collectibleQuest", false, CollectibleObjectives("Bone"));
    Add("cq_d", "collectibleQuest", false, UnavailableObjectives());
    const Mission* current = Find("cq_a");
    Quests().UpdateDailyQuests();
    ASSERT_EQ(Quests().GetCollectibleQuest().Get(), current);

    for (uint32_t seed = 0; seed < 20; ++seed) {
        Quests().SeedRandom(seed);
        Quests().RefreshCollectibleQuests();
        EXPECT_EQ(Quests().GetCollectibleQuest()->GetId(), "cq_c");
        EXPECT_TRUE(Quests().GetCollectibleQuest()->IsActive());
        // Back to a Feather quest for the next round.
        Quests().SetQuestsActive(false);
        for (const MissionPtr& m : All()) m->SetActive(m->GetId() == "cq_a");
        Quests().UpdateDailyQuests();
    }

    // Every candidate asks for the current collectible: the draw still ends.
    QuestManager::DeleteInstance();
    MissionSolver::DeleteInstance();
    Add("cq_a", "collectibleQuest", true, CollectibleObjectives("Feather"));
    Add("cq_b", "collectibleQuest", false, CollectibleObjectives("Feather"));
    Add("cq_c", "collectibleQuest", false, CollectibleObjectives("Feather"));
    Add("cq_d", "collectibleQuest", false, UnavailableObjectives());
    Quests().UpdateDailyQuests();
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

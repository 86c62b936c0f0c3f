// The mission solver over scripted game events: filing at load, the
// per-frame pass by mission type, turning quests in by type, events 38 and
// 39, and the progress keys it leaves in the registry.
#include "MissionTestSupport.h"
#include "skirmer/logic/QuestManager.h"

#include "skirmer/io/GameEvent.h"

using namespace MissionTest;

namespace {

const int KILL = GameEvent::ENEMY_KILLED;

class MissionSolverTest : public MissionFixture {
protected:
    MissionSolver& Solver() { return *MissionSolver::Instance(); }
};

const std::string COINS = "<award id='Inventory' value='5' type='Coins'><info><icon>c</icon></info></award>";
const char* const COIN_KEY = "/progress/inventory/collectible/2";

std::string File()
{
    std::string bear = Objective("id='KillEnemy' type='Bear' count='2'");
    return "<missions>" + MissionXml("id='primary' type='mission'", bear, COINS) +
           MissionXml("id='q_bears' type='quest'", bear, COINS) +
           MissionXml("id='q_loop' type='quest' cyclic='yes'", bear, COINS) +
           MissionXml("id='dq_bears' type='dailyQuest'", bear, COINS) +
           MissionXml("id='side' type='quest'", Objective("id='SplashBugs'"), COINS) + "</missions>";
}

TEST_F(MissionSolverTest, APassFilesEachTypeAndPostsItsEventsOnce)
{
    ASSERT_TRUE(LoadSolver(File()));
    EXPECT_EQ("primary q_bears q_loop dq_bears side", Ids(0));
    EXPECT_TRUE(Solver().SetMissionActive("side", false));
    m_events.Take();

    Send(KILL, 0.0f, "Bear");
    Solver().Update(0.025f);
    EXPECT_TRUE(m_events.Take().size() == 1u) << "only the kill itself";
    EXPECT_EQ(1.0f, FloatKey("/missions/q_bears/KillEnemyBear2"));

    Send(KILL, 0.0f, "Bear");
    Send(GameEvent::BUG_SPLASHED); // the inactive mission's objective does not count
    m_events.Take();
    Registry().SetFloat(COIN_KEY, 0.0f);
    Solver().Update(0.025f);
    // Map 0 is walked in id order; the daily quest's own awards give 5 too.
    EXPECT_EQ((std::vector<std::string>{"38 0 dq_bears", "39 0 dq_bears", "38 0 primary", "39 0 primary",
                                        "38 0 q_bears", "38 0 q_loop"}),
              m_events.Take());
    EXPECT_EQ(10.0f, FloatKey(COIN_KEY));
    EXPECT_EQ("q_loop side", Ids(0));
    EXPECT_EQ("q_bears q_loop", Ids(1));
    EXPECT_EQ("primary dq_bears", Ids(2));

    // The cyclic quest stays in map 0 with its objectives finished, and says
    // so on every pass until it is turned in.
    Solver().Update(0.025f);
    EXPECT_EQ((std::vector<std::string>{"38 0 q_loop"}), m_events.Take());

    Solver().CompleteMissionsOfType(Mission::TYPE_QUEST);
    EXPECT_EQ((std::vector<std::string>{"39 0 q_bears", "39 0 q_loop"}), m_events.Take());
    EXPECT_EQ(20.0f, FloatKey(COIN_KEY));
    EXPECT_EQ("", Ids(1));
    EXPECT_EQ("primary q_bears dq_bears", Ids(2));
    // The cyclic quest starts over.
    EXPECT_EQ(0.0f, FloatKey("/missions/q_loop/KillEnemyBear2"));
    EXPECT_EQ(1u, Solver().FindMission("q_loop")->GetPending().size());
    Solver().Update(0.025f);
    EXPECT_TRUE(m_events.Take().empty());
    // Turning in again finds nothing waiting.
    Solver().CompleteMissionsOfType(Mission::TYPE_QUEST);
    EXPECT_TRUE(m_events.Take().empty());
    EXPECT_EQ(20.0f, FloatKey(COIN_KEY));
    bool completed = false;
    EXPECT_TRUE(Registry().GetBool("/missions/q_bears/completed", &completed) && completed);
}

TEST_F(MissionSolverTest, LoadingAgainKeepsTheFirstMissionsAndTheirOrder)
{
    ASSERT_TRUE(LoadSolver(File()));
    Mission* first = Solver().FindMission("q_bears");
    ASSERT_TRUE(LoadSolver(File()));
    EXPECT_EQ(first, Solver().FindMission("q_bears"));
    EXPECT_EQ("primary q_bears q_loop dq_bears side", Ids(0));

    Solver().RemoveMissionsOfType(Mission::TYPE_MISSION);
    EXPECT_EQ(nullptr, Solver().FindMission("primary"));
    EXPECT_FALSE(Solver().SetMissionActive("primary", true));
    // The next load numbers from the count held, so orders repeat; equal
    // orders list by id.
    ASSERT_TRUE(LoadSolver("<m>" + MissionXml("id='a_new' type='quest'", Objective("id='SplashBugs'")) + "</m>"));
    EXPECT_EQ("q_bears q_loop dq_bears a_new side", Ids(0)) << "a_new has side's order, 4";
    ASSERT_TRUE(LoadSolver("<m>" + MissionXml("id='b_new' type='quest'", Objective("id='SplashBugs'")) + "</m>"));
    EXPECT_EQ("q_bears q_loop dq_bears a_new side b_new", Ids(0));
}

TEST_F(MissionSolverTest, FilingAtLoad)
{
    Registry().SetBool("/missions/done/completed", true);
    Registry().SetFloat("/missions/ready/SplashBugs1", 1.0f);
    ASSERT_TRUE(LoadSolver("<m>" + MissionXml("id='done' type='quest'", Objective("id='SplashBugs' count='4'")) +
                           MissionXml("id='ready' type='mission'", Objective("id='SplashBugs'")) +
                           MissionXml("id='open' type='quest'", Objective("id='SplashBugs'")) +
                           // Ids that would leave the missions branch are refused.
                           MissionXml("id='../progress' type='quest'", "") + MissionXml("id='a/b' type='quest'", "") +
                           MissionXml("type='quest'", "") + "</m>"));
    EXPECT_EQ("open", Ids(0));
    EXPECT_EQ("ready", Ids(1));
    EXPECT_EQ("done", Ids(2));

    // A completed mission whose objectives were reset goes back to map 0.
    Solver().FindMission("done")->Reset();
    Solver().RecheckCompletedMissions();
    EXPECT_EQ("done open", Ids(0));
}

TEST_F(MissionSolverTest, FilesThatGiveNothing)
{
    EXPECT_FALSE(LoadSolver("<missions><quest id='x'/></missions>"));
    EXPECT_FALSE(Solver().LoadFromFile("data/missions/none.xml"));
    EXPECT_FALSE(Solver().LoadFromFile(nullptr));
    EXPECT_FALSE(Solver().LoadFromStream(nullptr));
    ASSERT_TRUE(m_storage.WriteData("data/missions/bad.xml", "<missions><mission"));
    EXPECT_FALSE(Solver().LoadFromFile("data/missions/bad.xml"));
    ASSERT_TRUE(m_storage.WriteData("data/missions/one.xml", "<missions>" + MissionXml("id='one' type='quest'", "") +
                                                                 "</missions>"));
    EXPECT_TRUE(Solver().LoadFromFile("data/missions/one.xml"));
    EXPECT_EQ("one", Ids(1));
}

TEST_F(MissionSolverTest, AnInactiveMissionIsNeverCompleted)
{
    Registry().SetBool("/missions/p/active", false);
    ASSERT_TRUE(LoadSolver("<m>" + MissionXml("id='p' type='mission'", Objective("id='SplashBugs'"), COINS) + "</m>"));
    for (int i = 0; i < 3; ++i) Send(GameEvent::BUG_SPLASHED);
    Solver().Update(0.025f);
    EXPECT_EQ("p", Ids(0));
    EXPECT_EQ(-1.0f, FloatKey(COIN_KEY));
}

TEST_F(MissionSolverTest, CompleteDailyQuestCountsOnlyDailyQuests)
{
    std::string splash = Objective("id='SplashBugs'");
    ASSERT_TRUE(LoadSolver("<m>" + MissionXml("id='all' type='quest'", Objective("id='CompleteDailyQuest' count='2'")) +
                           MissionXml("id='dq1' type='dailyQuest'", splash) +
                           MissionXml("id='q1' type='quest'", splash) + "</m>"));
    Send(GameEvent::MISSION_COMPLETED, 0.0f, "unknown");
    Send(GameEvent::BUG_SPLASHED);
    Solver().Update(0.025f);
    EXPECT_EQ(1.0f, FloatKey("/missions/all/CompleteDailyQuest2"));
    EXPECT_EQ("all", Ids(0));
}

} // namespace

namespace {

// What the quest manager reads of the solver: a map's missions in load order
// or in id order, one mission object per id, and a quest's pending objectives
// in the mission's own sense (true once nothing is pending).
TEST_F(MissionSolverTest, TheQuestManagerReadsTheSolversMapsInLoadOrIdOrder)
{
    using Skirmer::Logic::Mission;
    using Skirmer::Logic::QuestManager;
    std::string bear = Objective("id='KillEnemy' type='Bear' count='1'");
    ASSERT_TRUE(LoadSolver("<missions>" + MissionXml("id='q_b' type='quest'", bear, COINS) +
                           MissionXml("id='q_a' type='quest'", bear, COINS) + "</missions>"));

    auto ids = [this](int map, bool loadOrder) {
        std::vector<MissionSolver::MissionPtr> list;
        if (loadOrder)
            Solver().GetMissions(map, list);
        else
            Solver().GetMissionsById(map, list);
        std::string out;
        for (const auto& mission : list) out += std::string(mission->GetId().c_str()) + " ";
        return out;
    };
    EXPECT_EQ("q_b q_a ", ids(0, true));
    EXPECT_EQ("q_a q_b ", ids(0, false));
    Zelk::SmartPtr<Mission> quest = Solver().FindMission("q_b");
    ASSERT_TRUE(quest);
    EXPECT_EQ(quest.Get(), Solver().FindMission("q_b"));
    EXPECT_EQ(Mission::TYPE_QUEST, quest->GetType());
    EXPECT_FALSE(Solver().FindMission("missing"));
    EXPECT_FALSE(quest->UpdateObjectives()) << "its bear is still to be killed";
    EXPECT_TRUE(QuestManager::Instance()->GetCollectibleQuestItemName(quest).empty());
    QuestManager::DeleteInstance();

    Send(KILL, 0.0f, "Bear");
    EXPECT_TRUE(quest->UpdateObjectives());

    // A quest the quest manager holds outlives the solver.
    MissionSolver::DeleteInstance();
    EXPECT_EQ("q_b", std::string(quest->GetId().c_str()));
}

} // namespace

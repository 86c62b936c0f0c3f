// The mission files the game ships, loaded in the level loader's order: what
// each provides, and the level goal winning a level again and again.
#include "MissionTestSupport.h"
#include "skirmer/common/DataConstants.h"
#include "zelk/base/IOStream.h"
#include "zelk/vfs/Vfs.h"

using namespace MissionTest;
namespace Data = Skirmer::DataConstants;

namespace {

int g_enemiesLeft = 0;
int EnemiesLeft(int category, const std::string&) { return category == 0 ? g_enemiesLeft : 0; }
int FourEnemies(int category, const std::string&) { return category == 0 ? 4 : 0; }

class ShippedMissionsTest : public MissionFixture {
protected:
    ShippedMissionsTest()
    {
        for (const char* name : {Data::MISSION_TUTORIAL_XML, Data::MISSION_KILL_ALL_XML, Data::MISSION_QUESTS_XML,
                                 Data::MISSION_DAILY_QUESTS_XML, Data::MISSION_DAILY_QUESTS_2_XML,
                                 Data::PLAYER_COLLECTIBLES_DATA_XML}) {
            std::string text = TestSupport::ReadFileText(TestSupport::SourceDir() + "/content/pak/" + name);
            EXPECT_FALSE(text.empty()) << name;
            m_storage.WriteData(name, text);
        }
    }
    // The types of one map's missions, counted.
    static std::map<int, int> Types(int map)
    {
        std::vector<MissionPtr> missions;
        MissionSolver::Instance()->GetMissions(map, missions);
        std::map<int, int> types;
        for (const MissionPtr& m : missions) ++types[m->GetType()];
        return types;
    }
};

Zelk::SmartPtr<Zelk::File> NoDownloads(const char*) { return Zelk::SmartPtr<Zelk::File>(); }

// A downloaded daily set of one quest stands in for the shipped one.
Zelk::SmartPtr<Zelk::File> DownloadedDaily(const char* task)
{
    if (std::string(task) != Data::MISSION_DAILY_QUESTS_SYNC_TASK) return Zelk::SmartPtr<Zelk::File>();
    return Zelk::SmartPtr<Zelk::File>(Zelk::Vfs::Open("data/downloaded_daily.xml"));
}

TEST_F(ShippedMissionsTest, EveryFileLoadsWhatTheGameNeeds)
{
    MissionSolver& solver = *MissionSolver::Instance();
    MissionSolver::LoadState state;
    // The tutorial's level, then the village: the tutorial's missions give
    // way to the level goal; the quests are read once.
    solver.LoadLevelMissions(true, state, &NoDownloads);
    EXPECT_TRUE(solver.FindMission("tutorial_buy_helmet"));
    EXPECT_TRUE(solver.FindMission("q_bears"));
    EXPECT_EQ(nullptr, solver.FindMission("Primary"));
    solver.LoadLevelMissions(false, state, &NoDownloads);
    solver.LoadLevelMissions(false, state, &NoDownloads);
    EXPECT_EQ(nullptr, solver.FindMission("tutorial_buy_helmet"));

    std::map<int, int> types = Types(0);
    EXPECT_EQ(1, types[0]) << "the level goal alone";
    EXPECT_GE(types[1], 6) << "two sets of quests";
    EXPECT_GE(types[2], 4) << "three daily quests and the bonus quest";
    EXPECT_GE(types[3], 1);
    EXPECT_TRUE(Types(1).empty());
    EXPECT_TRUE(Types(2).empty());

    Mission* primary = solver.FindMission("Primary");
    ASSERT_TRUE(primary);
    EXPECT_TRUE(primary->IsCyclic());
    ASSERT_TRUE(solver.FindMission("dq_complete_all_daily"));
    EXPECT_EQ(Mission::TYPE_DAILY_QUEST, solver.FindMission("dq_complete_all_daily")->GetType());

    // Every mission and objective has its texts; collectible quests wait,
    // so no collectible drops yet.
    for (int map = 0; map < 3; ++map) {
        std::vector<MissionPtr> missions;
        solver.GetMissions(map, missions);
        for (const MissionPtr& m : missions) {
            EXPECT_FALSE(m->GetInfo().GetSummaryId().empty()) << m->GetId();
            EXPECT_FALSE(m->GetPending().empty()) << m->GetId();
            EXPECT_FALSE(m->GetAwards().empty()) << m->GetId();
            for (auto* o : m->GetPending()) EXPECT_FALSE(o->GetSummaryId().empty()) << m->GetId();
            EXPECT_EQ(m->GetType() != Mission::TYPE_COLLECTIBLE_QUEST, m->IsActive()) << m->GetId();
        }
    }
    EXPECT_TRUE(Skirmer::Logic::CollectibleManager::Instance()->GetCollectibles().empty());
}

TEST_F(ShippedMissionsTest, ADownloadedDailySetReplacesTheShippedOne)
{
    m_storage.WriteData("data/downloaded_daily.xml",
                        "<missions>" + MissionXml("id='dq_fresh' type='dailyQuest'", Objective("id='SplashBugs'")) +
                            "</missions>");
    MissionSolver::LoadState state;
    MissionSolver::Instance()->LoadLevelMissions(false, state, &DownloadedDaily);
    EXPECT_TRUE(MissionSolver::Instance()->FindMission("dq_fresh"));
    EXPECT_EQ(nullptr, MissionSolver::Instance()->FindMission("dq_complete_all_daily"));
    EXPECT_TRUE(MissionSolver::Instance()->FindMission("dq_buy_potion")) << "the second set is shipped only";
}

TEST_F(ShippedMissionsTest, TheLevelGoalWinsEveryLevel)
{
    MissionSolver& solver = *MissionSolver::Instance();
    ASSERT_TRUE(solver.LoadFromFile(Data::MISSION_KILL_ALL_XML));
    m_links.statCurrent = &EnemiesLeft;
    m_links.statTotal = &FourEnemies;
    for (int level = 0; level < 2; ++level) {
        g_enemiesLeft = 1;
        solver.Update(0.025f);
        EXPECT_TRUE(m_events.Take().empty());
        g_enemiesLeft = 0;
        solver.Update(0.025f);
        EXPECT_EQ((std::vector<std::string>{"3 1", "38 0 Primary"}), m_events.Take()) << level;
        EXPECT_FALSE(solver.FindMission("Primary")->IsCompleted());
    }
}

} // namespace

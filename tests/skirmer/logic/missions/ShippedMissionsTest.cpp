// The level goal the game ships winning a level again and again (what the
// level loader reads, and in which order, is checked with the loader).
#include "MissionTestSupport.h"
#include "skirmer/common/DataConstants.h"

using namespace MissionTest;
namespace Data = Skirmer::DataConstants;

namespace {

const int ENEMIES = Skirmer::Logic::LevelStats::CATEGORY_ENEMIES;

class ShippedMissionsTest : public MissionFixture {
protected:
    ShippedMissionsTest()
    {
        const std::string text =
            TestSupport::ReadFileText(TestSupport::SourceDir() + "/content/pak/" + Data::MISSION_KILL_ALL_XML);
        EXPECT_FALSE(text.empty());
        m_storage.WriteData(Data::MISSION_KILL_ALL_XML, text);
    }
};

TEST_F(ShippedMissionsTest, TheLevelGoalWinsEveryLevel)
{
    MissionSolver& solver = *MissionSolver::Instance();
    ASSERT_TRUE(solver.LoadFromFile(Data::MISSION_KILL_ALL_XML));
    for (int level = 0; level < 2; ++level) {
        LevelStat(ENEMIES, "Bear", 4, 1); // four enemies, one left
        solver.Update(0.025f);
        EXPECT_TRUE(m_events.Take().empty());
        LevelStat(ENEMIES, "Bear", 4, 0);
        solver.Update(0.025f);
        EXPECT_EQ((std::vector<std::string>{"3 1", "38 0 Primary"}), m_events.Take()) << level;
        EXPECT_FALSE(solver.FindMission("Primary")->IsCompleted());
    }
}

} // namespace

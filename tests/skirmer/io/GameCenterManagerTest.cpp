// The leaderboard front over a recording service: achievements are reported
// once each and announced, a refused report is tried again, and the list the
// service delivers stops reports of what it holds. The analytics forwarders
// reach a service before the session starts and after it ends.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ServiceFakes.h"
#include "skirmer/io/AnalyticsManager.h"
#include "skirmer/io/GameCenterManager.h"
#include "skirmer/io/GameEventDispatcher.h"

using Skirmer::Io::GameCenterManager;

namespace {

const std::string RANK = "com.brightfen.twk.premium.rank";

// Runs the manager over a dispatcher and a fake service made anew for each test. The objects made
// with a bare new are reached through their static instance, so TearDown has to delete them there.
class GameCenterManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        new Skirmer::Io::GameEventDispatcher();
        m_service = new SkirmerTest::FakeGameCenter();
        new GameCenterManager(m_service);
        m_recorder.reset(new SkirmerTest::EventRecorder());
    }
    void TearDown() override
    {
        // The recorder goes while the dispatcher still exists, and so does the manager. Deleting
        // the manager also ends the service it owns, so m_service must not be used after that.
        m_recorder.reset();
        GameCenterManager::DeleteInstance();
        Skirmer::Io::GameEventDispatcher::DeleteInstance();
    }
    GameCenterManager& Manager() { return *GameCenterManager::Instance(); }

    SkirmerTest::FakeGameCenter* m_service = nullptr; // owned by the manager
    std::unique_ptr<SkirmerTest::EventRecorder> m_recorder;
};

TEST_F(GameCenterManagerTest, EachAchievementIsReportedAndAnnouncedOnce)
{
    // The second argument becomes a suffix of the id: 3 gives RANK.3, "boss" gives RANK.boss, and
    // leaving it out gives RANK itself. A full id names the same achievement, so the last call is
    // turned down as a repeat of the "boss" one.
    EXPECT_TRUE(Manager().ReportAchievement(0, 3));
    EXPECT_FALSE(Manager().ReportAchievement(0, 3));
    EXPECT_TRUE(Manager().ReportAchievement(0, "boss"));
    EXPECT_TRUE(Manager().ReportAchievement(0));
    EXPECT_FALSE(Manager().ReportAchievement(RANK + ".boss"));
    EXPECT_EQ(m_service->reports, std::vector<std::string>({RANK + ".3@100", RANK + ".boss@100", RANK + "@100"}));
    // Five calls leave three events: a repeat is neither sent to the service nor announced.
    EXPECT_EQ(m_recorder->events, std::vector<std::string>({"43 " + RANK + ".3", "43 " + RANK + ".boss", "43 " + RANK}));
}

TEST_F(GameCenterManagerTest, ARefusedReportIsTriedAgain)
{
    m_service->accept = false;
    EXPECT_FALSE(Manager().ReportAchievement(0, 7));
    EXPECT_TRUE(m_recorder->events.empty());
    m_service->accept = true;
    EXPECT_TRUE(Manager().ReportAchievement(0, 7));
    // The service saw both attempts but only the accepted one was announced, so a refusal must not
    // mark the achievement as done.
    EXPECT_EQ(m_service->reports.size(), 2u);
    EXPECT_EQ(m_recorder->events, std::vector<std::string>({"43 " + RANK + ".7"}));
}

TEST_F(GameCenterManagerTest, TheLoadedListSuppressesReports)
{
    // Reported before the list arrives and missing from it, which tells replacing from merging:
    // after a merge the third check below would still be refused.
    Manager().ReportAchievement(0, 1);
    m_service->NotifyAchievementsLoaded({{RANK + ".2", 100.0f}, {RANK + ".4", 50.0f}});
    EXPECT_EQ(m_recorder->events.back(), "44 ");
    // Drops the first report so that the final comparison holds only what was sent after the list.
    m_service->reports.clear();

    EXPECT_FALSE(Manager().ReportAchievement(0, 2)) << "done according to the service";
    EXPECT_TRUE(Manager().ReportAchievement(0, 4)) << "half done is reported";
    EXPECT_TRUE(Manager().ReportAchievement(0, 1)) << "the list replaced what this device knew";
    EXPECT_EQ(m_service->reports, std::vector<std::string>({RANK + ".4@100", RANK + ".1@100"}));
}

TEST(AnalyticsManagerTest, ForwardsEventsWhetherOrNotTheSessionRuns)
{
    SkirmerTest::RecordingAnalytics analytics;
    Skirmer::Io::AnalyticsManager::SetService(&analytics);
    Skirmer::Io::AnalyticsManager::LogEvent("daily_quests_completed");
    Skirmer::Io::AnalyticsManager::Start();
    EXPECT_TRUE(Skirmer::Io::AnalyticsManager::IsRunning());
    Skirmer::Io::AnalyticsManager::LogEvent("rank_up", "rank", "0007");
    Skirmer::Io::AnalyticsManager::Stop();
    EXPECT_FALSE(Skirmer::Io::AnalyticsManager::IsRunning());
    Skirmer::Io::AnalyticsManager::LogEvent("ads_removed");
    // The recording service is a local of this test, so it is detached before it goes out of
    // scope.
    Skirmer::Io::AnalyticsManager::SetService(nullptr);
    EXPECT_EQ(analytics.events, std::vector<std::string>({"daily_quests_completed", "rank_up rank=0007", "ads_removed"}));

    // Without a given service the process-wide one is made on demand.
    Skirmer::Io::AnalyticsManager::Stop();
    // Nothing is compared here: the calls only have to return, with no Start before them.
    Skirmer::Io::AnalyticsManager::LogEvent("after_stop");
    Skirmer::Io::AnalyticsManager::Stop();
}

} // namespace

// The quest books' answers over the real quest manager, mission solver and
// character database: nothing while a book is missing (and no book made by
// asking), the collectible quest from its start to its hand-in, and the
// quests that wait for the captain.
#include <gtest/gtest.h>

#include <string>

#include "missions/MissionTestSupport.h"
#include "skirmer/logic/CharacterDatabase.h"
#include "skirmer/logic/QuestBooks.h"
#include "skirmer/logic/QuestManager.h"
#include "skirmer/server/ServerSync.h"

using namespace MissionTest;
using namespace Skirmer::Logic;

namespace {

class QuestBooksTest : public MissionFixture {
protected:
    ~QuestBooksTest() override
    {
        QuestManager::DeleteInstance();
        CharacterDatabase::DeleteInstance();
        ::ServerSync::DeleteInstance();
    }
    // The solver's missions from their text, then the quest manager picks
    // up the active ones.
    void Start(const std::string& missions)
    {
        ASSERT_TRUE(LoadSolver("<missions>" + missions + "</missions>"));
        QuestManager::Instance()->UpdateDailyQuests();
    }
};

// A mission of the type whose one objective the level's bug count meets.
std::string BugMission(const std::string& id, const std::string& type)
{
    return "<mission id='" + id + "' type='" + type + "'><objectives>" + Objective("id='SplashBugs'") +
           "</objectives></mission>";
}

TEST_F(QuestBooksTest, WithoutTheBooksEveryAnswerIsNothingAndNoBookIsMade)
{
    MissionSolver::DeleteInstance();
    EXPECT_EQ(CollectibleMission(), nullptr);
    EXPECT_FALSE(CollectibleQuestOpen());
    EXPECT_TRUE(CollectibleQuestText().empty());
    EXPECT_FALSE(CollectibleQuestReady());
    EXPECT_FALSE(QuestWaiting());
    EXPECT_EQ(UnlockedPerks(), 0);
    EXPECT_EQ(ShownObjective(nullptr), nullptr);
    EXPECT_EQ(QuestManager::s_pInstance, nullptr);
    EXPECT_EQ(MissionSolver::s_pInstance, nullptr);
    EXPECT_EQ(CharacterDatabase::s_pInstance, nullptr);

    // A quest manager that has not read its quests yet is not ready either.
    QuestManager::Instance();
    EXPECT_FALSE(CollectibleQuestReady());
    EXPECT_FALSE(CollectibleQuestOpen());
}

TEST_F(QuestBooksTest, TheCollectibleQuestFromItsStartToItsHandIn)
{
    // Read, but no collectible quest runs: the old hag can offer one.
    Start(BugMission("q_bugs", "quest"));
    EXPECT_FALSE(CollectibleQuestOpen());
    EXPECT_TRUE(CollectibleQuestText().empty());
    EXPECT_TRUE(CollectibleQuestReady());
    QuestManager::DeleteInstance();
    MissionSolver::DeleteInstance();

    Registry().SetBool("/missions/cq_horn/active", true);
    Start("<mission id='cq_horn' type='collectibleQuest'><objectives><objective id='GetCollectible' count='2'>"
          "<info><briefing>Find $(TARGET) horns</briefing></info>"
          "<collectible id='horn'><name>IDS_HORN</name></collectible></objective></objectives></mission>");
    ASSERT_NE(CollectibleMission(), nullptr);
    EXPECT_EQ(CollectibleMission()->GetId(), "cq_horn");
    EXPECT_TRUE(CollectibleQuestOpen());
    EXPECT_FALSE(CollectibleQuestReady());
    EXPECT_EQ(CollectibleQuestText(), Zelk::WideString(U"Find 2 horns"));
    EXPECT_EQ(ShownObjective(CollectibleMission()), CollectibleMission()->GetPending().front());

    Send(GameEvent::COLLECTIBLE_PICKED, 1.0f, "horn");
    EXPECT_TRUE(CollectibleQuestOpen()) << "one of two";
    Send(GameEvent::COLLECTIBLE_PICKED, 1.0f, "horn");
    EXPECT_FALSE(CollectibleQuestOpen());
    EXPECT_TRUE(CollectibleQuestReady()) << "the finished quest can be handed in";
    // The finished objective is still named.
    EXPECT_EQ(ShownObjective(CollectibleMission()), CollectibleMission()->GetDone().front());
    EXPECT_EQ(CollectibleQuestText(), Zelk::WideString(U"Find 2 horns"));
}

TEST_F(QuestBooksTest, OnlyAFinishedQuestWaitsForTheCaptain)
{
    struct Case {
        const char* type;
        bool finished, waiting;
    } cases[] = {{"quest", true, true}, {"quest", false, false}, {"dailyQuest", true, false}};
    for (const Case& c : cases) {
        MissionSolver::DeleteInstance();
        Registry().SetFloat("/missions/m/SplashBugs1", c.finished ? 1.0f : 0.0f);
        ASSERT_TRUE(LoadSolver("<missions>" + BugMission("m", c.type) + "</missions>"));
        EXPECT_EQ(QuestWaiting(), c.waiting) << c.type << ' ' << c.finished;
    }
}

} // namespace

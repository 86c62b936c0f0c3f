// The captain's quests screen over the real mission solver: a visit with
// nothing finished runs the sequence through without a save; handing in the
// last quests of a set ticks them one by one, brings the new quests, raises
// the rank and pays its gems; the bestiary page and the way back.
#include <gtest/gtest.h>

#include "../logic/LogicFakes.h"
#include "HudFixture.h"
#include "skirmer/common/DataConstants.h"
#include "skirmer/game_states/GameStateQuests.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/io/TouchEvent.h"
#include "skirmer/logic/QuestManager.h"
#include "skirmer/logic/missions/MissionFactories.h"
#include "skirmer/logic/missions/MissionSolver.h"
#include "skirmer/server/ServerSync.h"
#include "skirmer/ui/PanelSwitch.h"
#include "support/TestSupport.h"
#include "zelk/base/Registry.h"
#include "zelk/base/Xml.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/ui/UIList.h"
#include "zelk_ext/ui/UIPanel.h"
#include "zelk_ext/uix/UIXImageLabelButton.h"
#include "zelk_ext/uix/UIXScrolledComponent.h"
#include "skirmer/ui/BestiaryPanel.h"
#include "skirmer/ui/QuestPanel.h"

namespace {

using Skirmer::GameStateQuests;
using Skirmer::Io::GameEvent;
using Skirmer::Io::TouchEvent;
using Skirmer::Logic::MissionSolver;
using Skirmer::Logic::QuestManager;

const int QUESTS = 5;

// The captain's quests q_0 to q_4, each done by one interaction named after
// it, read by the mission solver as the game reads its mission file.
void LoadQuests()
{
    Skirmer::Logic::Missions::RegisterKinds();
    std::string xml = "<missions>";
    for (int i = 0; i < QUESTS; ++i) {
        const std::string id = "q_" + std::to_string(i);
        xml += "<mission id='" + id + "' type='quest'><info><briefing>b</briefing></info><objectives>"
               "<objective id='Interact' type='" + id + "'><info><summary>s</summary></info></objective>"
               "</objectives></mission>";
    }
    xml += "</missions>";
    Zelk::SmartPtr<Zelk::Xml> doc(Zelk::Xml::CreateFromString(xml));
    ASSERT_TRUE(doc);
    Zelk::XmlIterator root = Zelk::XmlIterator::Root(doc.Get());
    ASSERT_TRUE(MissionSolver::Instance()->LoadFromXml(root));
}

// The solver's map that holds the mission: 0 in progress, 1 objectives done,
// 2 completed; -1 when it holds none of that id.
int MapOf(const std::string& id)
{
    for (int map = 0; map < MissionSolver::MAP_COUNT; ++map) {
        std::vector<MissionSolver::MissionPtr> missions;
        MissionSolver::Instance()->GetMissions(map, missions);
        for (const MissionSolver::MissionPtr& mission : missions)
            if (mission->GetId() == id) return map;
    }
    return -1;
}

class GameStateQuestsTest : public UiTest::HudFixture {
protected:
    GameStateQuestsTest() : m_machine(-1)
    {
        new Skirmer::Io::SaveManager();
        m_storage.WriteData("data/characters/player_ranks.xml",
                            "<ranks><rank><name>R0</name></rank><rank><name>R1</name><reward-gem>5</reward-gem>"
                            "</rank></ranks>");
        ::ServerSync::Instance()->AddTask(Skirmer::DataConstants::PLAYER_RANKS_DATA_SYNC_TASK, "save/ranks.dat",
                                          "/ranks.dat", "data/characters/player_ranks.xml");
        LoadQuests();
        QuestManager::Instance()->UpdateDailyQuests();
        for (const char* image : {"ui/buttons/button_red.png@linear", "ui/buttons/button_green.png@linear"})
            m_assets.Image(image, 120, 48);
        m_assets.Font("fonts/rgba/font_outline.xml@linear");
    }
    ~GameStateQuestsTest() override
    {
        m_screen.OnExit(nullptr, m_machine, 1);
        QuestManager::DeleteInstance();
        MissionSolver::DeleteInstance();
        ::ServerSync::DeleteInstance();
        Skirmer::Io::SaveManager::DeleteInstance();
    }

    // Updates of 50 ms until the sequence is done; the phases passed, in order.
    std::vector<int> RunSequence(std::vector<size_t>* finishedLeft = nullptr)
    {
        std::vector<int> phases{m_screen.GetPhase()};
        for (int i = 0; i < 200 && m_screen.GetPhase() != GameStateQuests::PHASE_DONE; ++i) {
            m_screen.Update(nullptr, m_machine, 50);
            if (phases.back() != m_screen.GetPhase()) phases.push_back(m_screen.GetPhase());
            if (finishedLeft && (finishedLeft->empty() || finishedLeft->back() != m_screen.GetFinishedLeft()))
                finishedLeft->push_back(m_screen.GetFinishedLeft());
        }
        return phases;
    }

    // The first quests' objectives done, and the solver's pass of the next
    // frame, which parks them for the captain.
    static void FinishQuests(int count)
    {
        for (int i = 0; i < count; ++i)
            Skirmer::Io::GameEventDispatcher::SendEvent(GameEvent::INTERACTION, 1.0f, "q_" + std::to_string(i));
        MissionSolver::Instance()->Update(0.05f);
    }

    Skirmer::GameStateMachine m_machine;
    LogicTest::LogicHookScope m_hooks;
    GameStateQuests m_screen;
};

TEST_F(GameStateQuestsTest, AVisitWithNothingFinishedRunsThroughWithoutSaving)
{
    const std::string missions = m_storage.SavePath("missions.xml");
    std::remove(missions.c_str()); // the daily draw of the set-up saved them
    m_screen.OnEnter(nullptr, m_machine, 1);
    EXPECT_EQ(m_screen.GetPhase(), GameStateQuests::PHASE_HAND_IN);
    EXPECT_EQ(m_screen.GetNewQuestCount(), 0);
    EXPECT_EQ(m_screen.GetRankReward(), 0);
    EXPECT_EQ(RunSequence(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(TestSupport::ReadFileText(missions), "") << "nothing handed in, nothing saved";
}

TEST_F(GameStateQuestsTest, HandingInTheLastQuestsOfASetTicksThemAndRaisesTheRank)
{
    FinishQuests(3);
    Zelk::g_registry->SetFloat("/progress/inventory/collectible/3", 2.0f);
    m_screen.OnEnter(nullptr, m_machine, 1);
    EXPECT_EQ(m_screen.GetFinishedLeft(), 3u);
    EXPECT_EQ(MapOf("q_0"), 2) << "handed in on entry";
    EXPECT_EQ(m_screen.GetNewQuestCount(), 2) << "q_3 and q_4 come next";
    EXPECT_EQ(m_screen.GetRankReward(), 5);
    EXPECT_TRUE(m_screen.GetNewRankName()->IsVisible());
    EXPECT_NE(TestSupport::ReadFileText(m_storage.SavePath("missions.xml")), "");

    std::vector<size_t> left;
    EXPECT_EQ(RunSequence(&left), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(left, (std::vector<size_t>{3, 2, 1, 0})) << "one tick at a time";
    EXPECT_FLOAT_EQ(Zelk::g_registry->GetFloatValue("/progress/inventory/collectible/3"), 7.0f)
        << "the rank's gems are paid";
    EXPECT_FALSE(m_screen.GetRewardRow()->IsVisible()) << "the flash is over";
}

TEST_F(GameStateQuestsTest, TheHeaderRowsAndEntriesSpanTheirColumnsAndTheViewClipsHalfASeparatorBeyond)
{
    // A separator of odd height: half of it rounds outward above.
    m_assets.Image("ui/game/menu/separator_long.png@linear", 400, 9);
    m_screen.OnEnter(nullptr, m_machine, 1);

    // The header spreads the rank, the reward and the badges over the
    // popup's column: the badges end where the column does.
    ZelkExt::UIContainer* header = m_screen.GetRewardRow()->GetParent();
    ZelkExt::UIContainer* column = header->GetParent();
    ASSERT_GE(column->GetWidth(), 400);
    EXPECT_EQ(header->GetWidth(), column->GetWidth());
    const ZelkExt::UIComponent* badges = header->GetChildren().back();
    EXPECT_EQ(badges->GetScreenOrigin().x + badges->GetWidth(), header->GetScreenOrigin().x + header->GetWidth());
    const ZelkExt::UIComponent* rank = header->GetChildren().front();
    EXPECT_EQ(rank->GetScreenOrigin().x - header->GetScreenOrigin().x, rank->GetHeight() / 4) << "set in a little";

    ZelkExt::UIContainer* rows = m_screen.GetCurrentPanel(0)->GetParent();
    // The quest view is the column's one scrolled child.
    const ZelkExt::UIXScrolledComponent* view = nullptr;
    for (const ZelkExt::UIComponent* child : column->GetChildren())
        if (!view) view = dynamic_cast<const ZelkExt::UIXScrolledComponent*>(child);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetWidth(), column->GetWidth());
    EXPECT_EQ(view->m_clipTop, -5);
    EXPECT_EQ(view->m_clipBottom, 4);
    EXPECT_EQ(view->m_clipLeft, 0);
    EXPECT_EQ(view->m_clipRight, 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(m_screen.GetCurrentPanel(i)->GetWidth(), rows->GetWidth()) << i;
    // Each bestiary entry is built at its list's width.
    for (const Skirmer::Ui::BestiaryPanel* entry : m_screen.GetBestiaryEntries())
        EXPECT_EQ(entry->GetWidth(), entry->GetParent()->GetWidth());
}

TEST_F(GameStateQuestsTest, TheBestiaryPageAndBackToTheQuests)
{
    m_screen.OnEnter(nullptr, m_machine, 1);
    EXPECT_EQ(m_screen.GetBestiaryEntries().size(), 25u);
    ASSERT_EQ(m_screen.GetPanelSwitch()->GetCurrentPanel(), m_screen.GetQuestsPage());
    m_screen.OnEvent(At(TouchEvent::DOWN, m_screen.GetBestiaryButton()));
    m_screen.OnEvent(At(TouchEvent::UP, m_screen.GetBestiaryButton()));
    EXPECT_EQ(m_screen.GetPanelSwitch()->GetCurrentPanel(), m_screen.GetBestiaryPage());
    m_screen.OnExit(nullptr, m_machine, 1);

    m_screen.OnEnter(nullptr, m_machine, 1);
    EXPECT_EQ(m_screen.GetPanelSwitch()->GetCurrentPanel(), m_screen.GetQuestsPage()) << "every visit opens the log";
    m_log->events.clear();
    m_screen.OnBackKey();
    EXPECT_EQ(m_log->events, std::vector<std::string>{"8:1"});
}

} // namespace

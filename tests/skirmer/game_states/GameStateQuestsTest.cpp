// The captain's quests screen over the real mission solver: a visit with
// nothing finished runs the sequence through without a save; handing in the
// last quests of a set ticks them one by one, brings the new quests, raises
// the rank and pays its gems; a second rise shows its own badge; the pages'
// layout, the bestiary page and the way back.
#include <gtest/gtest.h>

#include "../logic/LogicFakes.h"
#include "CaptainQuests.h"
#include "HudFixture.h"
#include "skirmer/game_states/GameStateQuests.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/io/TouchEvent.h"
#include "skirmer/ui/BestiaryPanel.h"
#include "skirmer/ui/PanelSwitch.h"
#include "skirmer/ui/Popup.h"
#include "skirmer/ui/QuestPanel.h"
#include "support/TestSupport.h"
#include "zelk/base/Registry.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/ui/UIPanel.h"
#include "zelk_ext/uix/UIXImageLabelButton.h"
#include "zelk_ext/uix/UIXScrolledComponent.h"

namespace {

using Skirmer::GameStateQuests;
using Skirmer::Io::TouchEvent;
using Skirmer::Logic::MissionSolver;

const char* const BADGE_1 = "ranks/badge_1.png@linear";
const char* const BADGE_2 = "ranks/badge_2.png@linear";
// The root's children: the two pages, then the panel switch.
const int QUESTS_PAGE = 0;
const int BESTIARY_PAGE = 1;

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
        // The first rank without a badge, the next two with badges of
        // different sizes.
        CaptainQuests::Load(m_storage, "<ranks><rank><name>R0</name></rank>"
                                       "<rank><name>R1</name><reward-gem>5</reward-gem><icon>" +
                                           std::string(BADGE_1) + "</icon></rank>"
                                           "<rank><name>R2</name><reward-gem>7</reward-gem><icon>" +
                                           BADGE_2 + "</icon></rank></ranks>");
        m_assets.Image(BADGE_1, 24, 24);
        m_assets.Image(BADGE_2, 40, 36);
        for (const char* image : {"ui/buttons/button_red.png@linear", "ui/buttons/button_green.png@linear"})
            m_assets.Image(image, 120, 48);
        m_assets.Font("fonts/rgba/font_outline.xml@linear");
    }
    ~GameStateQuestsTest() override
    {
        m_screen.OnExit(nullptr, m_machine, 1);
        CaptainQuests::Unload();
        Skirmer::Io::SaveManager::DeleteInstance();
    }

    // The quest page's and the bestiary page's columns: the contents of the
    // popups the pages hold, found as the screen draws them.
    ZelkExt::UIContainer* Column(int page) const
    {
        const auto* shown = dynamic_cast<const ZelkExt::UIContainer*>(m_screen.GetRoot()->GetChildren().at(page));
        const auto* popup = dynamic_cast<const Skirmer::Ui::Popup*>(shown ? shown->GetChildren().at(0) : nullptr);
        return popup ? dynamic_cast<ZelkExt::UIContainer*>(popup->GetContent()) : nullptr;
    }
    // The quests page's header row: the rank, the rank's reward, the badges.
    ZelkExt::UIContainer* Header() const
    {
        ZelkExt::UIContainer* column = Column(QUESTS_PAGE);
        return column ? dynamic_cast<ZelkExt::UIContainer*>(column->GetChildren().at(0)) : nullptr;
    }

    // The quest view (the quests column's one scrolled child) and its six
    // rows: the three current quests, then up to three new ones.
    ZelkExt::UIXScrolledComponent* QuestView() const
    {
        return UiTest::FindOnly<ZelkExt::UIXScrolledComponent>(Column(QUESTS_PAGE));
    }
    std::vector<Skirmer::Ui::QuestPanel*> QuestRows() const
    {
        return UiTest::FindAll<Skirmer::Ui::QuestPanel>(QuestView()->GetContent());
    }
    // The rank's names stacked in the header's rank row: the name at entry,
    // the new one over it; and the rank's reward row beside them.
    ZelkExt::UILabel* RankName(bool risen) const
    {
        const auto* column = dynamic_cast<const ZelkExt::UIContainer*>(Header()->GetChildren().at(0));
        const auto* row = dynamic_cast<const ZelkExt::UIContainer*>(column->GetChildren().at(0));
        const auto* names = dynamic_cast<const ZelkExt::UIContainer*>(row->GetChildren().at(1));
        return dynamic_cast<ZelkExt::UILabel*>(names->GetChildren().at(risen ? 1 : 0));
    }
    ZelkExt::UIContainer* RewardRow() const
    {
        return dynamic_cast<ZelkExt::UIContainer*>(Header()->GetChildren().at(1));
    }
    // How many of the current quests show their check mark (a row's status,
    // its second part, holds the figure, then the mark).
    int Ticked() const
    {
        const std::vector<Skirmer::Ui::QuestPanel*> rows = QuestRows();
        int ticked = 0;
        for (size_t i = 0; i < 3 && i < rows.size(); ++i) {
            if (rows[i]->GetChildren().size() != 2) continue;
            const auto* status = dynamic_cast<const ZelkExt::UIContainer*>(rows[i]->GetChildren()[1]);
            if (status && status->GetChildren().at(1)->IsVisible()) ++ticked;
        }
        return ticked;
    }
    // What the page shows: the ticked quests, whether the view has scrolled
    // to the new quests, whether the new rank shows, whether the reward does.
    std::string Shown() const
    {
        const ZelkExt::UILabel* risen = RankName(true);
        return "ticked " + std::to_string(Ticked()) +
               (QuestView()->GetCurrentOffset().y != 0.0f ? " scrolled" : "") +
               (risen->IsVisible() && risen->GetAlpha() > 0.0f ? " rank" : "") +
               (RewardRow()->IsVisible() ? " reward" : "");
    }
    // Ten seconds in updates of 50 ms, far past the whole play-back; what
    // the page showed, each change once.
    std::vector<std::string> RunSequence()
    {
        std::vector<std::string> shown{Shown()};
        for (int i = 0; i < 200; ++i) {
            m_screen.Update(nullptr, m_machine, 50);
            if (shown.back() != Shown()) shown.push_back(Shown());
        }
        return shown;
    }
    // The new quests' ids, in their rows.
    std::vector<std::string> NewQuests() const
    {
        std::vector<std::string> ids;
        const std::vector<Skirmer::Ui::QuestPanel*> rows = QuestRows();
        for (size_t i = 3; i < rows.size(); ++i)
            if (!rows[i]->GetQuestName().empty()) ids.push_back(rows[i]->GetQuestName());
        return ids;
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
    ASSERT_EQ(QuestRows().size(), 6u);
    EXPECT_EQ(NewQuests(), std::vector<std::string>());
    EXPECT_EQ(RunSequence(), std::vector<std::string>{"ticked 0"}) << "nothing ticks, scrolls, rises or pays";
    EXPECT_EQ(TestSupport::ReadFileText(missions), "") << "nothing handed in, nothing saved";
}

TEST_F(GameStateQuestsTest, HandingInTheLastQuestsOfASetTicksThemAndRaisesTheRank)
{
    CaptainQuests::Finish(0, 3);
    Zelk::g_registry->SetFloat("/progress/inventory/collectible/3", 2.0f);
    m_screen.OnEnter(nullptr, m_machine, 1);
    EXPECT_EQ(MapOf("q_0"), 2) << "handed in on entry";
    EXPECT_EQ(NewQuests(), (std::vector<std::string>{"q_3", "q_4"})) << "q_3 and q_4 come next";
    ASSERT_NE(Header(), nullptr);
    EXPECT_EQ(UiTest::TextOf(dynamic_cast<ZelkExt::UILabel*>(RewardRow()->GetChildren().at(0))), "+5");
    EXPECT_TRUE(RankName(true)->IsVisible());
    EXPECT_EQ(UiTest::TextOf(RankName(true)), "R1");
    EXPECT_FLOAT_EQ(RankName(true)->GetAlpha(), 0.0f) << "faded in after the ticks";
    EXPECT_NE(TestSupport::ReadFileText(m_storage.SavePath("missions.xml")), "");

    // One tick at a time, then the scroll to the new quests, the new rank,
    // its reward flashing and gone.
    EXPECT_EQ(RunSequence(), (std::vector<std::string>{"ticked 0", "ticked 1", "ticked 2", "ticked 3",
                                                       "ticked 3 scrolled", "ticked 3 scrolled rank",
                                                       "ticked 3 scrolled rank reward",
                                                       "ticked 3 scrolled rank"}));
    EXPECT_FALSE(RankName(false)->IsVisible()) << "the old rank gave way";
    EXPECT_FLOAT_EQ(Zelk::g_registry->GetFloatValue("/progress/inventory/collectible/3"), 7.0f)
        << "the rank's gems are paid";
    ASSERT_NE(Header(), nullptr);
    EXPECT_FALSE(Header()->GetChildren().at(1)->IsVisible()) << "the flash is over";
}

TEST_F(GameStateQuestsTest, TheHeaderRowsSpanTheirColumnAndTheViewClipsHalfASeparatorBeyond)
{
    // A separator of odd height: half of it rounds outward above.
    m_assets.Image("ui/game/menu/separator_long.png@linear", 400, 9);
    m_screen.OnEnter(nullptr, m_machine, 1);

    // The header spreads the rank, the reward and the badges over the
    // popup's column: the badges end where the column does.
    ZelkExt::UIContainer* header = Header();
    ASSERT_NE(header, nullptr);
    ZelkExt::UIContainer* column = header->GetParent();
    ASSERT_GE(column->GetWidth(), 400);
    EXPECT_EQ(header->GetWidth(), column->GetWidth());
    const ZelkExt::UIComponent* badges = header->GetChildren().back();
    EXPECT_EQ(badges->GetScreenOrigin().x + badges->GetWidth(), header->GetScreenOrigin().x + header->GetWidth());
    const ZelkExt::UIComponent* rank = header->GetChildren().front();
    EXPECT_EQ(rank->GetScreenOrigin().x - header->GetScreenOrigin().x, rank->GetHeight() / 4) << "set in a little";

    const std::vector<Skirmer::Ui::QuestPanel*> quests = QuestRows();
    ASSERT_EQ(quests.size(), 6u);
    ZelkExt::UIContainer* rows = quests[0]->GetParent();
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
    for (int i = 0; i < 3; ++i) EXPECT_EQ(quests[i]->GetWidth(), rows->GetWidth()) << i;
}

TEST_F(GameStateQuestsTest, TheBestiaryStartsItsSubheaderAtTheColumnsLeftAndBuildsEachEntryAtItsListsWidth)
{
    m_assets.Image("ui/game/menu/separator_long.png@linear", 400, 9);
    m_screen.OnEnter(nullptr, m_machine, 1);
    ZelkExt::UIContainer* column = Column(BESTIARY_PAGE);
    ASSERT_NE(column, nullptr);
    ASSERT_GE(column->GetWidth(), 400);
    // Header, subheader, the entries' view, the buttons.
    ASSERT_EQ(column->GetChildren().size(), 4u);
    const ZelkExt::UIComponent* subheader = column->GetChildren()[1];
    EXPECT_EQ(subheader->GetScreenOrigin().x, column->GetScreenOrigin().x);

    const auto* view = dynamic_cast<const ZelkExt::UIXScrolledComponent*>(column->GetChildren()[2]);
    ASSERT_NE(view, nullptr);
    const auto* entries = dynamic_cast<const ZelkExt::UIContainer*>(view->GetContent());
    ASSERT_NE(entries, nullptr);
    size_t count = 0;
    for (const ZelkExt::UIComponent* child : entries->GetChildren()) {
        if (!dynamic_cast<const Skirmer::Ui::BestiaryPanel*>(child)) continue;
        ++count;
        EXPECT_EQ(child->GetWidth(), entries->GetWidth());
    }
    EXPECT_EQ(count, 25u) << "seven monsters in three tiers and four bosses";
}

// The captain's screen keeps its widgets from visit to visit: a second rise
// shows the new rank's badge at that badge's own size.
TEST_F(GameStateQuestsTest, ASecondRiseShowsTheNewBadgeAtItsOwnSize)
{
    const struct {
        int first, count;
        const char* rank;
        int width, height;
    } rises[] = {{0, 3, "R1", 24, 24}, {3, 2, "R2", 40, 36}};
    for (const auto& rise : rises) {
        SCOPED_TRACE(rise.rank);
        CaptainQuests::Finish(rise.first, rise.count);
        m_screen.OnEnter(nullptr, m_machine, 1);
        ASSERT_NE(Header(), nullptr);
        const auto* badges = dynamic_cast<const ZelkExt::UIContainer*>(Header()->GetChildren().back());
        ASSERT_NE(badges, nullptr);
        ASSERT_EQ(badges->GetChildren().size(), 2u) << "the old badge and the new";
        const ZelkExt::UIComponent* badge = badges->GetChildren()[1];
        EXPECT_TRUE(badge->IsVisible());
        EXPECT_EQ(badge->GetWidth(), rise.width);
        EXPECT_EQ(badge->GetHeight(), rise.height);
        EXPECT_EQ(RankName(true)->GetText(), Zelk::WideString(rise.rank));
        m_screen.OnExit(nullptr, m_machine, 1);
    }
}

TEST_F(GameStateQuestsTest, TheBestiaryPageAndBackToTheQuests)
{
    m_screen.OnEnter(nullptr, m_machine, 1);
    const auto shown = [this] {
        return UiTest::FindOnly<Skirmer::Ui::PanelSwitch>(m_screen.GetRoot())->GetCurrentPanel();
    };
    const std::vector<ZelkExt::UIComponent*>& pages = m_screen.GetRoot()->GetChildren();
    ASSERT_EQ(shown(), pages.at(QUESTS_PAGE));
    ZelkExt::UIComponent* bestiary = UiTest::FindButton(pages.at(QUESTS_PAGE), "IDS_BUTTON_BESTIARY");
    m_screen.OnEvent(At(TouchEvent::DOWN, bestiary));
    m_screen.OnEvent(At(TouchEvent::UP, bestiary));
    EXPECT_EQ(shown(), pages.at(BESTIARY_PAGE));
    m_screen.OnExit(nullptr, m_machine, 1);

    m_screen.OnEnter(nullptr, m_machine, 1);
    EXPECT_EQ(shown(), pages.at(QUESTS_PAGE)) << "every visit opens the log";
    m_log->events.clear();
    m_screen.OnBackKey();
    EXPECT_EQ(m_log->events, std::vector<std::string>{"8:1"});
}

} // namespace

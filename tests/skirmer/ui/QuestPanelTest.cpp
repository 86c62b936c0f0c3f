// The quest panels: the objective shown, the status cross-fade, rebuilding
// and clearing, and the daily-quest line with its bonus look.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "skirmer/common/FontConstants.h"
#include "skirmer/ui/QuestPanel.h"
#include "zelk_ext/ui/UIList.h"

using namespace ZelkExt;
using Skirmer::Ui::DailyQuestPanel;
using Skirmer::Ui::QuestPanel;
using Skirmer::Ui::QuestRecord;

namespace {

// Fills quest panels from a hand-made quest record and compares the texts, widths and alphas they
// end up with. A test takes a record from Mission, with or without a pending objective, passes it
// to SetQuest, and then reads the widgets by their place in the tree: the line first, the status
// second. The fades are driven by SetCompleted and stepped with Update. Later tests replace or
// clear the quest while a fade is running, since the fade works on widgets that disappear with the
// old quest.
QuestRecord Mission(bool pending)
{
    QuestRecord quest;
    quest.name = "q_rats";
    QuestRecord::Objective done{ U"KILL 3 RATS", U"3/3", "test/quest.png" };
    QuestRecord::Objective later{ U"KILL 2 BEARS", U"0/2", "test/quest.png" };
    QuestRecord::Objective open{ U"FIND THE WELL", U"0/1", "test/quest.png" };
    // Two completed objectives with different texts show which one the panel picks when nothing is
    // pending.
    quest.completed = { done, later };
    if (pending) quest.pending = { open };
    quest.awards = { { U"50", "test/coin.png" }, { U"2", "test/coin.png" } };
    return quest;
}

// Every label text under a widget, in tree order.
void Texts(const UIComponent* widget, std::vector<std::u32string>& out)
{
    // Visibility is not looked at, so hidden labels are listed too.
    if (const UILabel* label = dynamic_cast<const UILabel*>(widget)) out.push_back(label->GetText());
    if (const UIContainer* box = dynamic_cast<const UIContainer*>(widget))
        for (const UIComponent* child : box->GetChildren()) Texts(child, out);
}

std::vector<std::u32string> Texts(const UIComponent& widget)
{
    std::vector<std::u32string> out;
    Texts(&widget, out);
    return out;
}

const UILabel* FindLabel(const UIComponent* widget, const std::u32string& text)
{
    // A label ends the search in its branch, whether it matches or not.
    if (const UILabel* label = dynamic_cast<const UILabel*>(widget))
        return label->GetText() == text ? label : nullptr;
    if (const UIContainer* box = dynamic_cast<const UIContainer*>(widget))
        for (const UIComponent* child : box->GetChildren())
            if (const UILabel* found = FindLabel(child, text)) return found;
    return nullptr;
}

class QuestPanelTest : public UiTest::UiFixture {};

// The status at the panel's right: the progress figure, then the check
// mark in its place.
UIComponent* Status(const QuestPanel& panel, size_t part)
{
    // Needs a panel with a quest set: on an emptied one at(1) throws. A status that is not a
    // container gives null.
    const auto* status = dynamic_cast<const UIContainer*>(panel.GetChildren().at(1));
    return status ? status->GetChildren().at(part) : nullptr;
}
UILabel* ProgressLabel(const QuestPanel& panel) { return dynamic_cast<UILabel*>(Status(panel, 0)); }
UIImage* CheckMark(const QuestPanel& panel) { return dynamic_cast<UIImage*>(Status(panel, 1)); }

} // namespace

TEST_F(QuestPanelTest, ThePanelShowsThePendingObjectiveOrTheOneCompletedFirst)
{
    struct Case {
        bool pending;
        std::vector<std::u32string> texts;
        bool check;
    };
    // The progress figure comes last because the status follows the line in the tree. It is listed
    // even in the second case, where the check mark hides it.
    const Case cases[] = {
        { true, { U"FIND THE WELL", U"IDS_QUESTS_REWARD", U"50", U"2", U"0/1" }, false },
        { false, { U"KILL 3 RATS", U"IDS_QUESTS_REWARD", U"50", U"2", U"3/3" }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pending);
        QuestPanel panel;
        panel.SetSize(UISize(200, 0));
        const QuestRecord quest = Mission(c.pending);
        panel.SetQuest(&quest);
        EXPECT_EQ(panel.GetQuestName(), "q_rats");
        EXPECT_EQ(Texts(panel), c.texts);
        ASSERT_NE(CheckMark(panel), nullptr);
        ASSERT_NE(ProgressLabel(panel), nullptr);
        EXPECT_EQ(CheckMark(panel)->IsVisible(), c.check);
        EXPECT_EQ(ProgressLabel(panel)->IsVisible(), !c.check);
        // The status sits at the panel's right edge.
        const UIPanel* status = dynamic_cast<const UIPanel*>(panel.GetChildren().at(1));
        ASSERT_NE(status, nullptr);
        // Compared in screen coordinates, so the result does not depend on how the status is
        // placed inside the panel.
        EXPECT_EQ(status->GetScreenOrigin().x + status->GetWidth(), panel.GetScreenOrigin().x + panel.GetWidth());
        // The line: gap 5% of 200, an icon box 15% of 200 square.
        const UIList* line = dynamic_cast<const UIList*>(panel.GetChildren().at(0));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->GetGap(), 10);
        EXPECT_EQ(line->GetChildren().at(0)->GetSize(), UISize(30, 30));
    }
}

TEST_F(QuestPanelTest, TextsStayWholeAndTheDailyLineTakesItsShareOfTheWidth)
{
    // How a text fits its row is the content's business: the panels show it
    // whole, and the daily line keeps 82% of the panel's width.
    const std::u32string longText = U"FIND THE WELL BEHIND THE OLD MILL AND BRING BACK ITS BUCKET";
    QuestRecord quest = Mission(true);
    // The pending objective is the one shown, so changing it is enough.
    quest.pending[0].briefing = longText;
    quest.pending[0].summary = U"WELLS DRAWN FROM SO FAR 0/1";

    QuestPanel panel;
    panel.SetSize(UISize(300, 0));
    panel.SetQuest(&quest);
    EXPECT_NE(FindLabel(&panel, longText), nullptr);
    EXPECT_EQ(panel.GetWidth(), 300);

    // A long counter beside a short text: at the panel's minimum width the
    // line still takes its share and reaches under the counter.
    quest.pending[0].briefing = U"FIND THE WELL";
    // The parent starts with no width, so the panel, which asks for all of it, has to fall back on
    // its minimum.
    UIPanel parent(UIPoint(0, 0), UISize(0, 40));
    DailyQuestPanel* daily = new DailyQuestPanel(false);
    daily->m_relativeMask = UIComponent::RELATIVE_WIDTH;
    daily->m_relativeWidth = 1.0f;
    parent.AddChild(daily);
    daily->SetQuest(&quest);
    const UIPanel* line = dynamic_cast<const UIPanel*>(daily->GetChildren().at(0));
    const UIPanel* status = dynamic_cast<const UIPanel*>(daily->GetChildren().at(1));
    ASSERT_NE(line, nullptr);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(daily->m_minWidth, status->GetWidth() + line->GetWidth());
    // Gives the parent exactly the minimum, the narrowest width at which the panel fills it
    // without being held open.
    const int width = daily->m_minWidth;
    parent.SetSize(UISize(width, 40));
    // Relative sizes are worked out first, as the layout then places the parts by them.
    parent.ApplyRelativeLayout(nullptr);
    parent.Layout();
    EXPECT_EQ(daily->GetWidth(), width);
    // Adding 0.5 before the cut rounds to the nearest pixel: at a width of 157 the share is 128.74
    // and the line is 129 wide.
    EXPECT_EQ(line->GetWidth(), static_cast<int>(0.82f * static_cast<float>(width) + 0.5f));
}

TEST_F(QuestPanelTest, SetCompletedCrossFadesOrSwitchesAtOnce)
{
    QuestPanel panel;
    const QuestRecord quest = Mission(true);
    panel.SetQuest(&quest);
    UIImage* check = CheckMark(panel);
    UILabel* progress = ProgressLabel(panel);
    ASSERT_TRUE(check && progress);

    panel.SetCompleted(true, 0.75f);
    // Both parts have to be visible during the fade, with just their alphas trading places.
    EXPECT_TRUE(check->IsVisible() && progress->IsVisible());
    EXPECT_FLOAT_EQ(check->GetAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(progress->GetAlpha(), 1.0f);
    EXPECT_EQ(panel.GetFadeDirection(), 1);
    panel.Update(0.25f);
    // 0.25 of 0.75 seconds is a third of the way.
    EXPECT_NEAR(check->GetAlpha(), 1.0f / 3.0f, 1e-5);
    EXPECT_NEAR(progress->GetAlpha(), 2.0f / 3.0f, 1e-5);
    panel.Update(0.25f);
    // The total is now 0.8 s against a duration of 0.75, so the alphas must stop at 1 and 0
    // instead of running past them.
    panel.Update(0.3f); // past the end
    EXPECT_FLOAT_EQ(check->GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(progress->GetAlpha(), 0.0f);
    EXPECT_EQ(panel.GetFadeDirection(), 0);

    // Back to the progress text over time, then at once in mid-fade.
    panel.SetCompleted(false, 1.0f);
    EXPECT_FLOAT_EQ(check->GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(progress->GetAlpha(), 0.0f);
    panel.Update(0.5f);
    EXPECT_NEAR(progress->GetAlpha(), 0.5f, 1e-5);
    // The target is the same as that of the running fade, but a duration of 0 must still end it at
    // once and put the progress figure back to full alpha from the half it had reached.
    panel.SetCompleted(false, 0.0f);
    EXPECT_FALSE(check->IsVisible());
    EXPECT_TRUE(progress->IsVisible());
    EXPECT_FLOAT_EQ(progress->GetAlpha(), 1.0f);
    panel.Update(0.5f);
    EXPECT_FLOAT_EQ(progress->GetAlpha(), 1.0f) << "no fade runs any more";
}

TEST_F(QuestPanelTest, ReassigningReplacesEverythingAndClearingForgetsTheWidgets)
{
    QuestPanel panel;
    const QuestRecord first = Mission(true);
    panel.SetQuest(&first);
    // Leaves a fade running, so that the next SetQuest has to drop it together with the widgets it
    // works on.
    panel.SetCompleted(true, 1.0f);

    QuestRecord second = Mission(false);
    second.name = "q_bears";
    // With a single award left, a "2" among the texts would be a leftover of the first quest.
    second.awards.resize(1);
    panel.SetQuest(&second);
    EXPECT_EQ(panel.GetQuestName(), "q_bears");
    // One line and one status: the new parts replace the old ones and are not added after them.
    EXPECT_EQ(panel.GetChildren().size(), 2u);
    EXPECT_EQ(Texts(panel), (std::vector<std::u32string>{ U"KILL 3 RATS", U"IDS_QUESTS_REWARD", U"50", U"3/3" }));
    EXPECT_EQ(panel.GetFadeDirection(), 0) << "the old fade ended with its widgets";

    // Again a fade is under way, this time when the panel is emptied.
    panel.SetCompleted(true, 1.0f);
    panel.Clear();
    EXPECT_TRUE(panel.GetChildren().empty());
    EXPECT_EQ(panel.GetQuestName(), "");
    // Later calls on the emptied panel do nothing (and touch nothing freed).
    panel.SetCompleted(false, 0.5f);
    panel.Update(0.25f);
    // A null quest leaves the panel empty as well.
    panel.SetQuest(nullptr);
    EXPECT_TRUE(panel.GetChildren().empty());
}

TEST_F(QuestPanelTest, TheDailyBonusLineIsYellowRightAlignedAgainstItsRewards)
{
    for (bool bonus : { false, true }) {
        SCOPED_TRACE(bonus);
        DailyQuestPanel panel(bonus);
        const QuestRecord quest = Mission(true);
        panel.SetQuest(&quest);
        const UILabel* briefing = FindLabel(&panel, U"FIND THE WELL");
        ASSERT_NE(briefing, nullptr);
        EXPECT_EQ(briefing->GetColor(), bonus ? Skirmer::FontConstants::YELLOW_FONT_COLOR
                                              : Skirmer::FontConstants::DEFAULT_FONT_COLOR);
        const UIPanel* line = dynamic_cast<const UIPanel*>(panel.GetChildren().at(0));
        ASSERT_NE(line, nullptr);
        const UIList* rewards = dynamic_cast<const UIList*>(line->GetChildren().at(1));
        ASSERT_NE(rewards, nullptr);
        // Per award: spacer, then icon and amount for the bonus, amount and
        // icon otherwise.
        ASSERT_EQ(rewards->GetChildren().size(), 6u);
        // The first award's icon and amount are at places 1 and 2 after the spacer. For the bonus
        // place 1 is not a label and place 2 is; otherwise it is the other way round.
        EXPECT_EQ(dynamic_cast<const UILabel*>(rewards->GetChildren()[1]) == nullptr, bonus);
        EXPECT_EQ(dynamic_cast<const UILabel*>(rewards->GetChildren()[2]) != nullptr, bonus);
        if (bonus) {
            EXPECT_EQ(briefing->GetHorizontalAlignment(), ALIGN_END);
            // Measured from the right edge, so a negative value moves the text left, clear of the
            // rewards and a gap of 20: rewards 60 wide give -80.
            EXPECT_EQ(briefing->GetX(), -20 - rewards->GetWidth());
        } else {
            EXPECT_EQ(briefing->GetHorizontalAlignment(), ALIGN_START);
        }
        // The gap of 20 is not part of the minimum width.
        EXPECT_EQ(line->m_minWidth, rewards->GetWidth() + briefing->GetWidth());
    }
}

// Radio groups: the initial selection, selecting by touch (which deselects
// the previous member and fires the member's own callback), children that
// are not members, and buttons taken out of the group.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UIDrawRecord.h"
#include "UITestWidgets.h"
#include "zelk_ext/uix/UIXImageButton.h"
#include "zelk_ext/uix/UIXRadioGroup.h"

namespace {

using namespace ZelkExt;
using UITest::MakeSurface;
using Zelk::SmartPtr;

// Three 40 x 20 members stacked from the top-left; member i is tapped at
// (10, 20 i + 10).
class RadioGroupTest : public ::testing::Test {
protected:
    // Two separate surfaces of the same size: Selection tells them apart by pointer, and the
    // layout stays the same whichever one is shown.
    SmartPtr<Zelk::Surface> m_normal = MakeSurface(40, 20);
    SmartPtr<Zelk::Surface> m_selected = MakeSurface(40, 20);
    UITest::Log m_log;

    // The default mode is push on purpose: the tests check that AddButton turns a member into a
    // radio button. The pressed picture doubles as the one shown while selected.
    UIXImageButton* Member(const std::string& name, int mode = UIXImageButton::MODE_PUSH)
    {
        UIXImageButton* button = new UIXImageButton(mode);
        button->SetStateImage(UIXImageButton::STATE_NORMAL, m_normal);
        button->SetStateImage(UIXImageButton::STATE_PRESSED, m_selected);
        m_recorders.push_back(UITest::Watch(*button, name, &m_log));
        return button;
    }

    // Buttons are added in order, so an index into the returned vector is also the index the
    // group's initial selection refers to.
    std::vector<UIXImageButton*> Fill(UIXRadioGroup& group)
    {
        std::vector<UIXImageButton*> members;
        for (const char* name : {"a", "b", "c"}) {
            members.push_back(Member(name));
            group.AddButton(members.back());
        }
        return members;
    }

    // "-" for unselected members, the name of the selected one; the picture
    // must agree with the flag.
    std::string Selection(const std::vector<UIXImageButton*>& members) const
    {
        std::string s;
        for (size_t i = 0; i < members.size(); ++i) {
            const bool shown = members[i]->GetImageChild()->GetImage() == m_selected;
            EXPECT_EQ(shown, members[i]->IsSelected()) << "member " << i;
            // The letter comes from the position, not from the name given to Member, so a fourth
            // button called "plain" would show as "d".
            s += members[i]->IsSelected() ? std::string(1, static_cast<char>('a' + i)) : "-";
        }
        return s;
    }

    // Touches enter through the group rather than the button, so finding the member under the
    // finger is tested too. Member 2 is tapped at y = 50, inside its span from 40 to 60.
    static void Tap(UIComponent& root, int member)
    {
        const UIPoint at(10, 20 * member + 10);
        root.OnTouchDown(&at, 0);
        root.OnTouchUp(&at, 0);
    }

    // Declared after m_log, so the recorders held here are released before the log they were given
    // is destroyed.
    std::vector<SmartPtr<UITest::Recorder>> m_recorders;
};

TEST_F(RadioGroupTest, InitialSelectionPicksTheButtonAddedAtThatIndex)
{
    // -1 and 3 lie on either side of the three valid indices and must leave the whole group
    // unselected, with GetSelected returning null.
    for (int index : {-1, 0, 1, 2, 3}) {
        UIXRadioGroup group(index);
        std::vector<UIXImageButton*> members = Fill(group);
        const std::string expected = index == 0 ? "a--" : index == 1 ? "-b-" : index == 2 ? "--c" : "---";
        EXPECT_EQ(Selection(members), expected) << "index " << index;
        EXPECT_EQ(group.GetSelected(), index >= 0 && index < 3 ? members[static_cast<size_t>(index)] : nullptr);
        for (UIXImageButton* member : members) {
            EXPECT_EQ(member->GetMode(), UIXImageButton::MODE_RADIO) << "members become radio buttons";
            EXPECT_EQ(member->GetRadioGroup(), &group);
        }
    }
    UIXRadioGroup none;
    std::vector<UIXImageButton*> members = Fill(none);
    EXPECT_EQ(Selection(members), "---");
    // A null button is ignored: the group still has three children, and its height stays 3 * 20 =
    // 60.
    none.AddButton(nullptr);
    EXPECT_EQ(none.GetChildren().size(), 3u);
    EXPECT_EQ(none.GetSize(), UISize(40, 60)) << "stacked like a list";
}

TEST_F(RadioGroupTest, TappingAMemberSelectsItAndDeselectsTheOther)
{
    UIXRadioGroup group(0);
    std::vector<UIXImageButton*> members = Fill(group);
    // Drops whatever was logged while the group was filled, so that only the tap's events remain.
    m_log.clear();

    Tap(group, 2);
    EXPECT_EQ(Selection(members), "--c");
    EXPECT_EQ(group.GetSelected(), members[2]);
    UITest::Log clicks;
    // Keeps only the press and click lines, since the comparison below is exact and the test makes
    // no claim about other events in the log. That comparison also proves that the click arrives
    // once, after the press.
    for (const std::string& line : m_log)
        if (line.find("click") != std::string::npos || line.find("down-inside") != std::string::npos)
            clicks.push_back(line);
    EXPECT_EQ(clicks, (UITest::Log{"c down-inside", "c click"})) << "the group calls nobody; the member does";

    Tap(group, 2);
    EXPECT_EQ(Selection(members), "--c") << "tapping the selected member changes nothing";
    Tap(group, 0);
    EXPECT_EQ(Selection(members), "a--");

    // Deselected directly, a member stays recorded; another selection still
    // leaves exactly one selected.
    members[0]->SetSelected(false);
    EXPECT_EQ(Selection(members), "---");
    // The group still has member 0 on record although it is already unselected; selecting member 1
    // has to replace that record.
    members[1]->SetSelected(true);
    EXPECT_EQ(Selection(members), "-b-");
    EXPECT_EQ(group.GetSelected(), members[1]);
}

TEST_F(RadioGroupTest, ChildrenAddedPlainlyTakeNoPart)
{
    UIXRadioGroup group(0);
    std::vector<UIXImageButton*> members = Fill(group);
    UIXImageButton* plain = Member("plain", UIXImageButton::MODE_TOGGLE);
    // AddChild instead of AddButton: the button is laid out below the members, at y from 60 to 80,
    // but keeps its toggle mode and gets no radio group.
    group.AddChild(plain);
    members.push_back(plain);
    EXPECT_EQ(plain->GetRadioGroup(), nullptr);

    // Index 3 taps y = 70, which falls on the plain button. It toggles by itself while member 0
    // stays selected.
    Tap(group, 3);
    EXPECT_TRUE(plain->IsSelected());
    EXPECT_EQ(group.GetSelected(), members[0]);
    EXPECT_TRUE(members[0]->IsSelected()) << "the member's selection is untouched";
}

TEST_F(RadioGroupTest, RemovedButtonsNoLongerReachTheGroup)
{
    UIXRadioGroup group(1);
    std::vector<UIXImageButton*> members = Fill(group);
    // False detaches the buttons without deleting them, so the test has to take them over in the
    // next line. Member 1, selected from the start, must be forgotten by the group as well.
    group.RemoveAllChildren(false);
    std::vector<std::unique_ptr<UIXImageButton>> owned(members.begin(), members.end());
    EXPECT_EQ(group.GetSelected(), nullptr);
    for (UIXImageButton* member : members) EXPECT_EQ(member->GetRadioGroup(), nullptr);
    // With its link to the group cleared, a button can still be selected but no longer reports it,
    // so the group's selection stays null.
    members[0]->SetSelected(true);
    EXPECT_EQ(group.GetSelected(), nullptr);

    // Destroyed members are forgotten too: a new member selected next must
    // not reach back to a deleted one.
    std::vector<UIXImageButton*> fresh = Fill(group);
    fresh[0]->SetSelected(true);
    // True deletes the buttons, so the pointers in fresh dangle from here on and must not be used.
    // fresh[0] was selected just before so that the group has a deleted member it could wrongly
    // remember.
    group.RemoveAllChildren(true);
    UIXImageButton* late = Member("late");
    group.AddButton(late);
    // Selecting a member deselects the recorded one, which is the step that would touch the
    // deleted button if the group had kept it.
    late->SetSelected(true);
    EXPECT_EQ(group.GetSelected(), late);
}

} // namespace

// The popup box, its compartment content and the panel switch, measured on
// flat images of known sizes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "UiTestSupport.h"
#include "skirmer/ui/PanelSwitch.h"
#include "skirmer/ui/Popup.h"
#include "skirmer/ui/PopupListContent.h"
#include "zelk_ext/ui/UIFrame.h"
#include "zelk_ext/ui/UIImage.h"

using namespace ZelkExt;
using Skirmer::PopupListContent;
using Skirmer::Ui::PanelSwitch;
using Skirmer::Ui::Popup;

namespace {

// Measures popup boxes, lists of compartments and panel switches built from images and blocks of
// known size, so that places and sizes can be worked out by hand. The box tests hand a content
// widget to a popup and compare the border, fill and content that result; the list tests do the
// same for rows and their joint pieces. The switch tests move time forward with Update and look at
// where pages and buttons are on the way and at the end. The helpers describe widgets as short
// strings, which lets a whole row of pieces be compared at once.
class PopupTest : public UiTest::UiFixture {};

// Where inner's top-left lies within outer's.
UIPoint Within(const UIComponent* inner, const UIComponent* outer)
{
    // Taking the difference of screen origins works however many containers lie between the two.
    const UIPoint a = inner->GetScreenOrigin(), b = outer->GetScreenOrigin();
    return UIPoint(a.x - b.x, a.y - b.y);
}

UIPanel* Block(int width, int height) { return new UIPanel(UIPoint(0, 0), UISize(width, height)); }

// "<width>x<height> flip <f> at <x>,<y>" of an image child.
std::string Piece(const UIComponent* child)
{
    // The two digits after "align" are the vertical and then the horizontal alignment, with 1 for
    // the start edge and 3 for the end edge: "align 31" is bottom left.
    const UIImage* image = dynamic_cast<const UIImage*>(child);
    if (!image) return "not an image";
    return std::to_string(image->GetWidth()) + "x" + std::to_string(image->GetHeight()) + " flip " +
           std::to_string(image->m_flip) + " at " + std::to_string(image->GetX()) + "," +
           std::to_string(image->GetY()) + " align " + std::to_string(image->GetVerticalAlignment()) +
           std::to_string(image->GetHorizontalAlignment());
}

// Stops at count or at the last child, whichever comes first, so surplus children go unnoticed
// here and need a check of their own.
std::vector<std::string> Pieces(const UIContainer* container, size_t count)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < count && i < container->GetChildren().size(); ++i)
        out.push_back(Piece(container->GetChildren()[i]));
    return out;
}

// The box's first two children: the panel of the corner pieces, then the
// panel of the fill (the content comes after them).
const UIContainer* BorderPanel(const Popup& popup)
{
    return dynamic_cast<const UIContainer*>(popup.GetChildren().at(0));
}
const UIContainer* BackgroundPanel(const Popup& popup)
{
    return dynamic_cast<const UIContainer*>(popup.GetChildren().at(1));
}

} // namespace

TEST_F(PopupTest, TheBoxIsTheContentPlusTheMarginWithTheContentCentred)
{
    struct Case {
        int width, height, margin;
    };
    // The margin is the total for both sides. 60x40 with 12 gives a box of 72x52 with the content
    // at 6,6; the odd margin 7 gives 32x97 and, halved as an integer, 3,3.
    const Case cases[] = { { 60, 40, 0 }, { 60, 40, 12 }, { 25, 90, 7 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " + " + std::to_string(c.margin));
        Popup popup(Popup::ALL_CORNERS);
        UIPanel* content = Block(c.width, c.height);
        // The content brings its own centring; the expected inner position depends on it.
        content->SetAlignment(UIAlignment(ALIGN_CENTER, ALIGN_CENTER), false);
        // Null because there was no earlier content to give back.
        EXPECT_EQ(popup.SetContent(content, c.margin), nullptr);
        const UISize box(c.width + c.margin, c.height + c.margin);
        EXPECT_EQ(popup.GetSize(), box);
        ASSERT_NE(BackgroundPanel(popup), nullptr);
        ASSERT_NE(BorderPanel(popup), nullptr);
        EXPECT_EQ(BackgroundPanel(popup)->GetSize(), box);
        EXPECT_EQ(BorderPanel(popup)->GetSize(), box);
        EXPECT_EQ(BackgroundPanel(popup)->GetChildren().at(0)->GetSize(), box) << "the fill covers the box";
        const UIFrame* fill = dynamic_cast<const UIFrame*>(BackgroundPanel(popup)->GetChildren().at(0));
        ASSERT_NE(fill, nullptr);
        EXPECT_EQ(fill->GetColor(), Zelk::Color(0, 0, 0, 215));
        const UIPoint inside = Within(content, &popup);
        EXPECT_EQ(inside, UIPoint(c.margin / 2, c.margin / 2));
        // Content as the last child is what lets other code find the border at 0 and the fill at
        // 1.
        EXPECT_EQ(popup.GetChildren().back(), content);
    }
}

TEST_F(PopupTest, CornerPiecesFollowTheBorderFlags)
{
    // Corner 10 x 10: each piece sticks out by 1 pixel (14%, truncated).
    struct Case {
        int flags;
        std::vector<std::string> pieces;
    };
    // Pieces come in the order top left, bottom left, top right, bottom right. 14% of 10 is 1.4,
    // cut to 1, and is negative at a start edge and positive at an end edge, which moves the piece
    // outwards both times.
    const Case cases[] = {
        { 15,
          { "10x10 flip 1 at -1,-1 align 11", "10x10 flip 0 at -1,1 align 31", "10x10 flip 3 at 1,-1 align 13",
            "10x10 flip 2 at 1,1 align 33" } },
        { 3, { "10x10 flip 1 at -1,-1 align 11", "10x10 flip 3 at 1,-1 align 13" } },
        { 0, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        Popup popup(c.flags);
        ASSERT_NE(BorderPanel(popup), nullptr);
        // Pieces looks at four children at most, so the full count is compared separately.
        EXPECT_EQ(BorderPanel(popup)->GetChildren().size(), c.pieces.size());
        EXPECT_EQ(Pieces(BorderPanel(popup), 4), c.pieces);
    }
}

TEST_F(PopupTest, CornersAreDrawnOverTheContentAndTheContentOverTheBackground)
{
    // Box 50 x 30 at (100, 50): the fill, then the 40 x 20 content, then
    // the 10 x 10 corners sticking out by 1 pixel, in the order they were
    // added.
    struct Case {
        int flags;
        std::vector<std::string> quads;
    };
    // The box is 40 + 10 by 20 + 10. Its lower right corner piece starts at x = 100 + 50 - 10 + 1
    // = 141 and y = 50 + 30 - 10 + 1 = 71.
    const Case cases[] = {
        { Popup::ALL_CORNERS,
          { "100,50 50x30", "105,55 40x20", "99,49 10x10", "99,71 10x10", "141,49 10x10", "141,71 10x10" } },
        { Popup::TOP_LEFT | Popup::TOP_RIGHT, { "100,50 50x30", "105,55 40x20", "99,49 10x10", "141,49 10x10" } },
        { 0, { "100,50 50x30", "105,55 40x20" } },
    };
    Zelk::SmartPtr<Zelk::Surface> screen = UiTest::MakeSurface(320, 240);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // Created before the rendering, so that this case's quads are the ones it collects.
        UiTest::QuadRecord record;
        Popup popup(c.flags);
        popup.SetPosition(UIPoint(100, 50));
        UIFrame* content = new UIFrame(UIPoint(0, 0), UISize(40, 20), Zelk::Color(200, 60, 60));
        content->SetAlignment(UIAlignment(ALIGN_CENTER, ALIGN_CENTER), false);
        popup.SetContent(content, 10);
        popup.Render(screen.Get());
        EXPECT_EQ(record.Take(), c.quads);

        popup.m_visible = 0;
        popup.Render(screen.Get());
        // This relies on the earlier Take having emptied the record; otherwise the quads of the
        // first rendering would still be in it.
        EXPECT_TRUE(record.Take().empty()) << "a hidden box draws nothing";
    }
}

TEST_F(PopupTest, SettingContentAgainKeepsTheMarginAndReplacingGivesTheOldOneBack)
{
    Popup popup(Popup::ALL_CORNERS);
    UIPanel* first = Block(40, 20);
    popup.SetContent(first, 10);
    // Setting the same widget again is no replacement: nothing comes back and the new margin of 30
    // is ignored, so the box stays 40 + 10 by 20 + 10.
    EXPECT_EQ(popup.SetContent(first, 30), nullptr);
    EXPECT_EQ(popup.GetMargin(), 10);
    EXPECT_EQ(popup.GetSize(), UISize(50, 30));

    UIPanel* second = Block(20, 10);
    UIComponent* old = popup.SetContent(second, 4);
    ASSERT_EQ(old, first);
    // The old content must be detached before the caller deletes it, or the popup would be left
    // with a child that no longer exists.
    EXPECT_EQ(old->GetParent(), nullptr);
    EXPECT_EQ(popup.GetChildren().size(), 3u) << "border, background and one content";
    EXPECT_EQ(popup.GetContent(), second);
    // 20 + 4 by 10 + 4.
    EXPECT_EQ(popup.GetSize(), UISize(24, 14)) << "the box shrinks to the new content";
    delete old; // the caller owns it again
}

TEST_F(PopupTest, CompartmentsGetJointPiecesAtEverySeam)
{
    // Joint images: middle down 10x6, middle up 10x6 (told apart by
    // alignment), right 6x10, left 6x10; 14% of 10 is 1, of 6 is 0.
    struct Case {
        int orientation;
        int rows;
        std::vector<std::vector<std::string>> pieces;
    };
    // A seam puts a pair of pieces on both of its sides. Of two stacked rows, the upper has them
    // at its bottom edge and the lower at its top edge. In a line of three, the middle row touches
    // two seams and so has four pieces, while a single row has none.
    const Case cases[] = {
        { 0, 1, { {} } },
        { 0, 2,
          { { "10x6 flip 0 at -1,0 align 31", "10x6 flip 2 at 1,0 align 33" },
            { "10x6 flip 0 at -1,0 align 11", "10x6 flip 2 at 1,0 align 13" } } },
        { 1, 3,
          { { "6x10 flip 1 at 0,-1 align 13", "6x10 flip 0 at 0,1 align 33" },
            { "6x10 flip 1 at 0,-1 align 11", "6x10 flip 0 at 0,1 align 31", "6x10 flip 1 at 0,-1 align 13",
              "6x10 flip 0 at 0,1 align 33" },
            { "6x10 flip 1 at 0,-1 align 11", "6x10 flip 0 at 0,1 align 31" } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.orientation) + " / " + std::to_string(c.rows));
        PopupListContent list(c.orientation, c.rows);
        ASSERT_EQ(list.GetRowCount(), c.rows);
        for (int row = 0; row < c.rows; ++row) {
            SCOPED_TRACE(row);
            EXPECT_EQ(Pieces(list.GetRow(row), 4), c.pieces[static_cast<size_t>(row)]);
            // The joints are children of the row but do not count as its item.
            EXPECT_EQ(list.GetItem(row), nullptr);
        }
    }
}

TEST_F(PopupTest, CompartmentsShareTheLargestCrossSizeAndCentreTheirItems)
{
    struct Case {
        int orientation;
        UISize rows[2];
        UISize list;
        UIPoint secondItem; // inside its row
    };
    // Items 30 x 10 (spacing 4) and 20 x 14 (spacing 0).
    const Case cases[] = {
        { 0, { UISize(34, 14), UISize(34, 14) }, UISize(34, 28), UIPoint(7, 0) },
        { 1, { UISize(34, 14), UISize(20, 14) }, UISize(54, 14), UIPoint(0, 0) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        PopupListContent list(c.orientation, 2);
        // No Layout call follows, so SetItem has to bring the sizes up to date itself.
        list.SetItem(0, Block(30, 10), 4);
        UIPanel* second = Block(20, 14);
        list.SetItem(1, second, 0);
        EXPECT_EQ(list.GetRow(0)->GetSize(), c.rows[0]);
        EXPECT_EQ(list.GetRow(1)->GetSize(), c.rows[1]);
        EXPECT_EQ(list.GetSize(), c.list);
        EXPECT_EQ(Within(second, list.GetRow(1)), c.secondItem);
        EXPECT_EQ(list.GetItem(1), second);
        // An index past the last row gives null instead of failing.
        EXPECT_EQ(list.GetItem(2), nullptr);
    }
}

TEST_F(PopupTest, ReplacingACompartmentItemKeepsTheJointsAndHandsTheOldItemBack)
{
    PopupListContent list(1, 2);
    UIPanel* first = Block(30, 10);
    list.SetItem(0, first, 0);
    // The first of two rows in a line has its pair of pieces at the right edge only.
    const size_t joints = 2;
    ASSERT_EQ(list.GetRow(0)->GetChildren().size(), joints + 1);
    UIPanel* next = Block(12, 12);
    list.SetItem(0, next, 2);
    EXPECT_EQ(list.GetRow(0)->GetChildren().size(), joints + 1);
    EXPECT_EQ(list.GetItem(0), next);
    // The list has let go of the old item, so deleting it falls to the caller.
    EXPECT_EQ(first->GetParent(), nullptr);
    delete first;

    // A list without items keeps the size of its empty rows.
    PopupListContent empty(0, 2);
    // Called by hand because no SetItem runs that would lay out the list.
    empty.Layout();
    // A joint is 10 wide and pushed out by 1, giving 11, and 6 high with no shift. Two such rows
    // make the height 12.
    EXPECT_EQ(empty.GetRow(0)->GetSize(), UISize(11, 6)) << "the joints' extent";
    EXPECT_EQ(empty.GetSize(), UISize(11, 12));
}

TEST_F(PopupTest, PanelSwitchShowsOnePageAndSlidesItIn)
{
    PanelSwitch tabs;
    tabs.SetScreenHeight(600);
    // The pages are locals, so the switch shows and hides them without owning them.
    UIPanel pageA(UIPoint(0, 0), UISize(50, 50));
    UIPanel pageB(UIPoint(0, 0), UISize(50, 50));

    // With no current page only the new one changes.
    pageB.m_visible = 0;
    tabs.SetCurrentPanel(&pageA);
    EXPECT_TRUE(pageA.IsVisible() && pageA.IsEnabled());
    EXPECT_FALSE(pageB.IsVisible());
    tabs.SetCurrentPanel(&pageB);
    EXPECT_FALSE(pageA.IsVisible() || pageA.IsEnabled());
    EXPECT_TRUE(pageB.IsVisible() && pageB.IsEnabled());
    EXPECT_EQ(tabs.GetCurrentPanel(), &pageB);

    // A tab chosen: the page comes up from below, decelerating.
    tabs.StartSlide(true, false);
    tabs.Update(0.1f);
    const int early = pageB.GetY();
    EXPECT_GT(early, 0);
    EXPECT_LT(early, 600);
    // At a steady speed over half a second, the page would still be at 480 after 0.1 s.
    EXPECT_LT(early, 600 - 200) << "ease-out covers most of the way early";

    // Another slide while this one runs: the sliding page jumps home, the
    // new page starts a full screen above.
    tabs.SetCurrentPanel(&pageA);
    tabs.StartSlide(true, true);
    // Without this reset the page would stay stuck part of the way, as the slide that moved it has
    // been replaced.
    EXPECT_EQ(pageB.GetPosition(), UIPoint(0, 0));
    tabs.Update(0.001f);
    // A screen height of 600 above means a start at -600, and one millisecond moves it by less
    // than 10.
    EXPECT_LT(pageA.GetY(), -590);
    tabs.Update(0.25f);
    // The steps add up to 0.501 s, just past the end, so the position has to be clamped to the
    // page's home.
    tabs.Update(0.25f);
    EXPECT_EQ(pageA.GetPosition(), UIPoint(0, 0)) << "the last step lands exactly";
    EXPECT_EQ(pageB.GetPosition(), UIPoint(0, 0));
}

TEST_F(PopupTest, PanelSwitchButtonsSlideInLastFirst)
{
    PanelSwitch tabs;
    tabs.SetScreenHeight(600);
    std::vector<UIXImageButton*> buttons;
    for (int i = 0; i < 3; ++i) {
        UIXImageButton* button = new UIXImageButton(UIXImageButton::MODE_PUSH);
        button->SetImage("ui/buttons/button_green_short.png@linear");
        tabs.AddPanel(button);
        buttons.push_back(button);
    }
    EXPECT_TRUE(buttons[0]->IsSelected()) << "the first tab starts selected";
    EXPECT_FALSE(buttons[1]->IsSelected());
    // The resting places are noted before the slide, as that is where the buttons must come back
    // to.
    const int places[] = { buttons[0]->GetAlignmentOffset().y, buttons[1]->GetAlignmentOffset().y,
                           buttons[2]->GetAlignmentOffset().y };
    // A resting place other than 0 makes sure that a slide ending at 0 would be caught below.
    ASSERT_EQ(places[1], 16);

    // Three items coming in from above: 1.0, 0.75 and 0.5 seconds.
    tabs.StartListSlide(1, true);
    tabs.Update(0.25f);
    for (UIXImageButton* button : buttons) EXPECT_LT(button->GetAlignmentOffset().y, -100);
    tabs.Update(0.25f);
    EXPECT_EQ(buttons[2]->GetAlignmentOffset().y, places[2]) << "the last arrives after 0.5 s";
    EXPECT_LT(buttons[1]->GetAlignmentOffset().y, places[1]);
    tabs.Update(0.25f);
    EXPECT_EQ(buttons[1]->GetAlignmentOffset().y, places[1]);
    EXPECT_LT(buttons[0]->GetAlignmentOffset().y, places[0]);
    tabs.Update(0.25f);
    EXPECT_EQ(buttons[0]->GetAlignmentOffset().y, places[0]) << "the first after (3 + 1) x 0.25 s";

    // One item alone slides over 0.5 s.
    PanelSwitch single;
    single.SetScreenHeight(600);
    UIXImageButton* only = new UIXImageButton(UIXImageButton::MODE_PUSH);
    single.AddPanel(only);
    // By the same rule one button takes (1 + 1) x 0.25 = 0.5 s. It is still on its way after 0.45
    // s, below its place because the flag is false this time.
    single.StartListSlide(1, false);
    single.Update(0.45f);
    EXPECT_GT(only->GetAlignmentOffset().y, 0);
    single.Update(0.05f);
    EXPECT_EQ(only->GetAlignmentOffset().y, 0);
}

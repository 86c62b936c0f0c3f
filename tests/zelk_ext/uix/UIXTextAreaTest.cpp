// Text areas: lines broken at the width with the height following them,
// dropping the text below width 1, centred lines, opaque drawing whatever
// the alpha, the placeholder text, and fonts that do not load.
#include <gtest/gtest.h>

#include "UIDrawRecord.h"
#include "UIFontFixture.h"
#include "zelk_ext/ui/UIPanel.h"
#include "zelk_ext/uix/UIXTextArea.h"

using namespace ZelkExt;
using UITest::BOX_FONT;
using UITest::Box;
using UITest::Quad;
using Zelk::SmartPtr;

namespace {

class UIXTextAreaTest : public UITest::FontFixture, protected UITest::WidgetCanvas {};

} // namespace

TEST_F(UIXTextAreaTest, HeightFollowsTheLinesBrokenAtTheWidth)
{
    UIXTextArea area(BOX_FONT, Zelk::Color(9, 8, 7));
    EXPECT_EQ(UISize(0, 0), area.GetSize());
    EXPECT_EQ(Zelk::WideString(U"UIXTextArea"), area.GetText());
    EXPECT_TRUE(Draw(area).empty());

    area.SetPosition(UIPoint(10, 20));
    area.SetSize(UISize(200, 0));
    // Words of 41 with spaces of 5: four fit in 200 (179), the fifth wraps.
    area.SetText(U"AB AB AB AB AB");
    EXPECT_EQ(UISize(200, 34), area.GetSize());
    std::vector<Quad> quads = Draw(area);
    ASSERT_FALSE(quads.empty());
    EXPECT_EQ("10,20 20x17", Box(quads.front()));
    EXPECT_EQ("30,37 21x17", Box(quads.back())); // the second line's "B"
    EXPECT_EQ(Zelk::Color(9, 8, 7, 255), quads.front().color);

    // A wider box takes all five words on one line.
    area.SetSize(UISize(300, 0));
    area.SetColor(Zelk::Color(1, 2, 3));
    EXPECT_EQ(17, area.GetHeight());
    EXPECT_EQ(Zelk::Color(1, 2, 3, 255), Draw(area).front().color);

    // Below width 1 the text goes; the height stays.
    area.SetSize(UISize(0, 17));
    area.SetText(U"AB");
    EXPECT_FALSE(area.GetScreenText());
    EXPECT_EQ(17, area.GetHeight());
    EXPECT_TRUE(Draw(area).empty());
}

TEST_F(UIXTextAreaTest, CentredLinesAndOpaqueText)
{
    UIPanel panel(UIPoint(0, 0));
    UIXTextArea* area = new UIXTextArea(BOX_FONT, Zelk::Color());
    area->SetSize(UISize(101, 0));
    area->SetText(U"AB");
    panel.AddChild(area);
    area->SetPosition(UIPoint(4, 5));
    area->SetTextAlignment(2);
    EXPECT_EQ(UIPoint(4, 5), area->GetPosition());
    panel.SetAlpha(0.5f);
    area->SetAlpha(0.5f);
    std::vector<Quad> quads = Draw(panel);
    ASSERT_EQ(2u, quads.size());
    EXPECT_EQ("34,5 20x17", Box(quads[0])); // (101 - 41) / 2 = 30 in
    EXPECT_EQ(255, quads[0].textureAlpha);
}

TEST_F(UIXTextAreaTest, PlaceholderShowsOnceLaidOutWithAWidth)
{
    UIXTextArea area(BOX_FONT, Zelk::Color());
    area.SetSize(UISize(400, 0));
    EXPECT_TRUE(Draw(area).empty()); // a width alone lays nothing out
    area.Layout();
    EXPECT_EQ(11u, Draw(area).size());
    EXPECT_EQ(17, area.GetHeight());
}

TEST_F(UIXTextAreaTest, FontThatDoesNotLoadGivesNoText)
{
    UIXTextArea area("fonts/missing.xml@linear", Zelk::Color());
    area.SetSize(UISize(200, 40));
    area.SetText(U"AB AB");
    EXPECT_EQ(UISize(200, 0), area.GetSize());
    EXPECT_TRUE(Draw(area).empty());
}

// Text buttons: a frame under a centred caption, widening to a longer
// caption and never shrinking.
#include <gtest/gtest.h>

#include "UIDrawRecord.h"
#include "UIFontFixture.h"
#include "zelk_ext/ui/UIButton.h"

using namespace ZelkExt;
using UITest::BOX_FONT;
using Zelk::SmartPtr;

namespace {

class UIButtonTest : public UITest::FontFixture {};

} // namespace

TEST_F(UIButtonTest, WidensToALongerCaptionAndKeepsItCentred)
{
    UIButton button(UIPoint(10, 10), UISize(100, 30), BOX_FONT, Zelk::Color(0, 0, 90));
    ASSERT_EQ(2u, button.GetChildren().size());
    EXPECT_EQ(button.GetFrame(), button.GetChildren()[0]); // drawn first
    EXPECT_EQ(button.GetCaption(), button.GetChildren()[1]);

    // Narrower: the size stays and the caption is centred on it.
    button.SetText(U"AB");
    EXPECT_EQ(UISize(100, 30), button.GetSize());
    EXPECT_EQ(UIPoint(29, 6), button.GetCaption()->GetAlignmentOffset());

    // Seven glyphs of 20: the caption measures 140.
    button.SetText(U"AAAAAAA");
    EXPECT_EQ(UISize(140, 30), button.GetSize());
    EXPECT_EQ(UISize(140, 30), button.GetFrame()->GetSize());
    EXPECT_EQ(UIPoint(0, 6), button.GetCaption()->GetAlignmentOffset());
    EXPECT_EQ(UIPoint(10, 16), button.GetCaption()->GetScreenOrigin());

    // Never shrinks.
    button.SetText(U"A");
    EXPECT_EQ(UISize(140, 30), button.GetSize());
    EXPECT_EQ(UIPoint(60, 6), button.GetCaption()->GetAlignmentOffset());

    // Colours reach frame and caption.
    button.SetColor(Zelk::Color(1, 2, 3));
    button.SetTextColor(Zelk::Color(4, 5, 6));
    EXPECT_EQ(Zelk::Color(1, 2, 3), button.GetFrame()->GetColor());
    EXPECT_EQ(Zelk::Color(4, 5, 6), button.GetCaption()->GetColor());
}

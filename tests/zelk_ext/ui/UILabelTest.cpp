// Labels: measuring at scales, drawing with the font image's alpha set and
// restored, colour changes, font loading by name and sharing through the
// asset dictionary, and labels whose font does not load.
#include <gtest/gtest.h>

#include "UIDrawRecord.h"
#include "UIFontFixture.h"
#include "zelk/graphics/text/FontEx.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/ui/UIPanel.h"

using namespace ZelkExt;
using UITest::BOX_FONT;
using UITest::BOX_HEIGHT;
using UITest::Box;
using UITest::Quad;
using Zelk::SmartPtr;

namespace {

// FontFixture supplies the font named BOX_FONT and WidgetCanvas the Draw that returns quads. Both
// are bases, so a test can write further fonts and draw labels with them.
class UILabelTest : public UITest::FontFixture, protected UITest::WidgetCanvas {};

} // namespace

TEST_F(UILabelTest, MeasuresTextTimesScale)
{
    struct Case {
        const char32_t* text;
        float scale;
        UISize size;
    };
    // A is 20 wide and B 21, which gives 41 for the pair. Empty text has no width but keeps the
    // height of a line.
    const Case cases[] = {
        { U"", 1.0f, UISize(0, BOX_HEIGHT) },
        { U"AB", 1.0f, UISize(41, 17) },
        { U"AB", 2.0f, UISize(82, 34) },
        { U"AB", 0.5f, UISize(20, 8) }, // 20.5 and 8.5 truncated
        { U"AV", 1.0f, UISize(27, 17) }, // kerned pair
        { U"A\nAB", 1.0f, UISize(41, 17) }, // widest line, one line high
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Zelk::NarrowString(Zelk::WideString(c.text)) + " at " + std::to_string(c.scale));
        UILabel label(UIPoint(0, 0), BOX_FONT, Zelk::Color(255, 255, 255));
        // The text is set before the scale, so SetScale has to measure text that is already there.
        label.SetText(c.text);
        label.SetScale(c.scale);
        EXPECT_EQ(c.size, label.GetSize());
    }
}

TEST_F(UILabelTest, DrawsAtItsScaleAndRestoresTheSharedFontAlpha)
{
    UIPanel panel(UIPoint(4, 6));
    UILabel* label = new UILabel(UIPoint(3, 2), BOX_FONT, Zelk::Color(10, 20, 30));
    label->SetText(U"AB");
    label->SetScale(2.0f);
    panel.AddChild(label);
    // This image belongs to the font, and labels of the same name share the font. An alpha left
    // behind by one label would therefore change how the others look.
    Zelk::Surface* page = label->GetFont()->m_image.Get();
    ASSERT_TRUE(page);
    // A value other than 255 tells restoring the old alpha apart from merely resetting it to
    // opaque.
    page->m_alpha = 200;

    panel.SetAlpha(0.5f);
    std::vector<Quad> quads = Draw(panel);
    ASSERT_EQ(2u, quads.size());
    // The origin is 4 + 3 = 7 and 6 + 2 = 8. At scale 2, A is 40 wide, so B starts at 47 and is 21
    // x 2 = 42 wide.
    EXPECT_EQ("7,8 40x34", Box(quads[0]));
    EXPECT_EQ("47,8 42x34", Box(quads[1]));
    // Half of 255, truncated. The page's own 200 plays no part, or this would be 100.
    EXPECT_EQ(127, quads[0].textureAlpha);
    EXPECT_EQ(Zelk::Color(10, 20, 30, 127), quads[0].color);
    EXPECT_EQ(200, page->m_alpha);

    // A new colour reaches text already shown.
    label->SetColor(Zelk::Color(200, 0, 0));
    EXPECT_EQ(Zelk::Color(200, 0, 0, 127), Draw(panel).at(1).color);

    // Alpha 0 draws nothing and still restores.
    panel.SetAlpha(0.0f);
    EXPECT_TRUE(Draw(panel).empty());
    EXPECT_EQ(200, page->m_alpha);
}

TEST_F(UILabelTest, FontsAreSharedByNameAndLoadedAgainAfterRelease)
{
    // A weak pointer watches the font without keeping it alive, so the end of the block shows
    // whether anything else still holds it.
    Zelk::WeakPtr<Zelk::FontEx> first;
    {
        UILabel a(UIPoint(0, 0), BOX_FONT, Zelk::Color());
        UILabel b(UIPoint(0, 0), BOX_FONT, Zelk::Color());
        ASSERT_TRUE(a.GetFont());
        EXPECT_EQ(a.GetFont().Get(), b.GetFont().Get());
        first = a.GetFont().Get();
        // The image name is the description path less "xml", with the flags.
        SmartPtr<Zelk::Surface> image = Zelk::AssetDict::Get<Zelk::Surface>("fonts/box.@linear");
        // The font's image is in the dictionary under its own name, and a lookup returns the very
        // same surface.
        EXPECT_EQ(image.Get(), a.GetFont()->m_image.Get());
        EXPECT_TRUE(image->m_flags & Zelk::SURFACE_LINEAR);
    }
    // Both labels are gone, and the dictionary's entry alone does not keep the font alive.
    EXPECT_TRUE(first.IsExpired());
    UILabel again(UIPoint(0, 0), BOX_FONT, Zelk::Color());
    again.SetText(U"AB");
    ASSERT_TRUE(again.GetFont());
    // The second load must yield a complete font, with glyphs and measurements as before.
    EXPECT_EQ(4u, again.GetFont()->GetGlyphCount());
    EXPECT_EQ(UISize(41, 17), again.GetSize());
}

TEST_F(UILabelTest, LoadFontDerivesTheImageName)
{
    UITest::FontFixture::WriteBoxFont("fonts/plain", 2);
    struct Case {
        const char* name;
        const char* image;
    };
    // Only the letters xml are dropped: the dot before them stays, and a flag suffix, if present,
    // follows it directly.
    const Case cases[] = { { "fonts/plain.xml@linear", "fonts/plain.@linear" }, { "fonts/plain.xml", "fonts/plain." } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<Zelk::FontEx> font = Zelk::AssetDict::LoadFont(c.name);
        ASSERT_TRUE(font);
        EXPECT_EQ(2, font->m_leadingOffset);
        EXPECT_EQ(Zelk::AssetDict::Get<Zelk::Surface>(c.image).Get(), font->m_image.Get());
    }
}

TEST_F(UILabelTest, FontWithLeadingStillDrawsItsLine)
{
    // The second argument is the leading, which LoadFontDerivesTheImageName reads back as
    // m_leadingOffset.
    UITest::FontFixture::WriteBoxFont("fonts/leading", 2);
    UILabel label(UIPoint(0, 0), "fonts/leading.xml", Zelk::Color());
    label.SetText(U"AB\nAB");
    // Neither the second line nor the leading of 2 adds to the height. The line must still fit
    // into the label, or nothing would be drawn.
    EXPECT_EQ(UISize(41, BOX_HEIGHT), label.GetSize());
    // The first line only: the label is one line high.
    std::vector<Quad> quads = Draw(label);
    ASSERT_EQ(2u, quads.size());
    EXPECT_EQ("0,0 20x17", Box(quads[0]));
}

TEST_F(UILabelTest, FontThatDoesNotLoadGivesAnEmptyLabel)
{
    // This description is readable and has one glyph, code 65, but no image is written beside it.
    // It tests a failure later than that of a missing file.
    TestSupport::WriteFileText("app/native/fonts/noimage.xml",
                               "<font><characters><char code=\"65\" x=\"0\" y=\"0\" width=\"4\" height=\"4\"/>"
                               "</characters></font>");
    for (const char* name : { "fonts/missing.xml@linear", "fonts/noimage.xml" }) {
        SCOPED_TRACE(name);
        UILabel label(UIPoint(5, 5), name, Zelk::Color());
        label.SetText(U"AB");
        label.SetScale(2.0f);
        // Without a font even the line height is gone, unlike empty text in a loaded font, which
        // keeps BOX_HEIGHT.
        EXPECT_EQ(UISize(0, 0), label.GetSize());
        EXPECT_TRUE(Draw(label).empty());
    }
}

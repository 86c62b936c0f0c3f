// Texts and health bars in the world: the moving text's box and its
// re-alignment, and where the progress bar draws its bar for a value.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "SceneTestSupport.h"
#include "skirmer/common/AtlasManager.h"
#include "skirmer/scene/MovingText.h"
#include "skirmer/scene/ProgressBar.h"
#include "skirmer/scene/Renderer.h"
#include "zelk/base/AssetDict.h"
#include "zelk/graphics/text/FontEx.h"

namespace {

using namespace Skirmer::Scene;
typedef RenderObject::Vec2 Vec2;
using SceneTest::RecordedTarget;
using Zelk::SmartPtr;

class TextAndBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        Zelk::g_assetDict = new Zelk::AssetDict();
        // The pointer is not kept because the manager is reached, and deleted in TearDown, through
        // its own instance.
        new Skirmer::AtlasManager();
        // Glyph widths 10 ('a') and 12 ('b'), height 16.
        SmartPtr<Zelk::FontEx> font = new Zelk::FontEx();
        font->AddGlyph('a', Zelk::FontEx::Glyph{ 0, 0, 10, 16 });
        font->AddGlyph('b', Zelk::FontEx::Glyph{ 10, 0, 12, 16 });
        // Stored under the name the tests give to MovingText, so the text finds this font without
        // a font file.
        m_font = Zelk::g_assetDict->Insert("fonts/test.xml", font, true);
    }
    void TearDown() override
    {
        Skirmer::AtlasManager::DeleteInstance();
        Zelk::g_assetDict = nullptr;
    }

    RecordedTarget m_target;
    SmartPtr<Zelk::FontEx> m_font;
};

TEST_F(TextAndBar, TextBoxFollowsTheAlignments)
{
    MovingText text("fonts/test.xml", Vec2(100, 200), 4, true);
    EXPECT_EQ(text.GetLocalBoundingArea()->m_min, Vec2(0, 0));
    EXPECT_TRUE(text.GetLocalBoundingArea()->IsPoint());
    text.SetHorizontalAlignment(2);
    text.SetVerticalAlignment(3);
    text.SetText(U"aba");
    ASSERT_TRUE(text.GetScreenText());
    // The text is 10 + 12 + 10 = 32 wide and 16 high. Horizontal 2 centres it, from -16 to 16, and
    // vertical 3 puts its bottom on the position, from -16 to 0. In the world the corner is (100 -
    // 16, 200 - 16).
    EXPECT_EQ(text.GetLocalBoundingArea()->m_min, Vec2(-16, -16));
    EXPECT_EQ(text.GetLocalBoundingArea()->m_max, Vec2(16, 0));
    EXPECT_EQ(text.GetBoundingArea()->m_min, Vec2(84, 184));

    // Re-aligning moves the box without a new layout.
    Zelk::ScreenText* laidOut = text.GetScreenText();
    text.SetHorizontalAlignment(3);
    EXPECT_EQ(text.GetLocalBoundingArea()->m_min, Vec2(-32, -16));
    EXPECT_EQ(text.GetLocalBoundingArea()->m_max, Vec2(0, 0));
    // Setting the same alignment twice must not shift the box a second time.
    text.SetHorizontalAlignment(3);
    EXPECT_EQ(text.GetLocalBoundingArea()->m_min, Vec2(-32, -16));
    text.SetHorizontalAlignment(0); // none keeps the box where it is
    EXPECT_EQ(text.GetLocalBoundingArea()->m_min, Vec2(-32, -16));
    text.SetHorizontalAlignment(1);
    EXPECT_EQ(text.GetLocalBoundingArea()->m_min, Vec2(0, -16));
    text.SetVerticalAlignment(2);
    EXPECT_EQ(text.GetLocalBoundingArea()->m_min, Vec2(0, -8));
    // Left-aligned and vertically centred, the box runs from (0, -8) to (32, 8) around (100, 200).
    EXPECT_EQ(text.GetBoundingArea()->m_max, Vec2(132, 208));
    // The colour is baked in: it takes a new layout.
    text.SetColor(Zelk::Color(0, 255, 0));
    EXPECT_EQ(text.GetScreenText(), laidOut);

    // Without a font the text lays out nothing.
    MovingText none("", Vec2(1, 1), 4, true);
    none.SetText(U"ab");
    EXPECT_FALSE(none.GetScreenText());
    EXPECT_TRUE(none.GetLocalBoundingArea()->IsPoint());
    none.Draw(m_target.Surface());
    MovingText missing("fonts/none.xml", Vec2(1, 1), 4, true);
    missing.SetText(U"ab");
    EXPECT_FALSE(missing.GetScreenText());
    EXPECT_TRUE(m_target.Drawn().empty());
}

// Per batch (one texture each), the extent of what it drew.
std::vector<std::array<float, 4>> BatchExtents(RecordedTarget& target, Zelk::RecordingBatcher& batcher)
{
    (void)target;
    // Quads still waiting in the batcher are not in the record yet, so they are flushed first. The
    // record is cleared at the end so that the next call sees only its own draws.
    batcher.Flush();
    std::vector<std::array<float, 4>> out;
    for (const Zelk::RecordingBatcher::Batch& b : batcher.GetBatches()) {
        std::array<float, 4> e = { 1e9f, 1e9f, -1e9f, -1e9f };
        for (const Zelk::Batcher::Vertex& v : b.vertices)
            e = { std::min(e[0], v.x), std::min(e[1], v.y), std::max(e[2], v.x), std::max(e[3], v.y) };
        out.push_back(e);
    }
    batcher.ClearRecord();
    return out;
}

TEST_F(TextAndBar, BarSpansItsShareOfTheFrame)
{
    SmartPtr<Zelk::Surface> frame = Zelk::g_assetDict->Insert(
        "bar.png", RecordedTarget::Image(100, 10, { 0, 0, 100, 10 }), true);
    SmartPtr<Zelk::Surface> fill = Zelk::g_assetDict->Insert(
        "fill.png", RecordedTarget::Image(50, 6, { 0, 0, 50, 6 }), true);
    ProgressBar bar("bar.png", "fill.png", Vec2(1, 1), Vec2(20, 30), 4, true);
    // The bar sets its translucency on the surfaces in the dictionary themselves, which is why it
    // shows through the pointers held here. Anything else drawing these images gets it too.
    EXPECT_EQ(frame->m_alpha, 191);
    EXPECT_EQ(fill->m_alpha, 191);
    EXPECT_EQ(bar.m_value, 1.0f);
    EXPECT_EQ(bar.GetBoundingArea()->m_max, Vec2(120, 40));

    // The cast is unchecked and holds only while the global batcher is a recording one.
    Zelk::RecordingBatcher& batcher = static_cast<Zelk::RecordingBatcher&>(*Zelk::g_batcher);
    struct Case {
        float value;
        Vec2 scale;
        std::array<float, 4> barExtent;
    };
    // The fill is stretched to frame width x value x scale and centred on the frame's height, y =
    // 35. In the third case 100 x 0.9 = 90 leaves 5 on each side, so x runs from 25 to 115, and 6
    // x 1.1 = 6.6 gives y from 31.7 to 38.3.
    const Case cases[] = {
        { 0.5f, Vec2(1, 1), { 20, 32, 70, 38 } },     // half the frame, from its left edge
        { 1.0f, Vec2(1, 1), { 20, 32, 120, 38 } },    // the whole frame
        { 1.0f, Vec2(0.9f, 1.1f), { 25, 31.7f, 115, 38.3f } }, // centred, taller
        { 0.0f, Vec2(1, 1), { 20, 32, 20, 38 } },     // nothing visible
    };
    for (const Case& c : cases) {
        bar.m_value = c.value;
        bar.m_barScale = c.scale;
        bar.Draw(m_target.Surface());
        std::vector<std::array<float, 4>> extents = BatchExtents(m_target, batcher);
        // Even the value 0 makes two batches: the bar is still drawn, with no width.
        ASSERT_EQ(extents.size(), 2u) << c.value;
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(extents[0][i], c.barExtent[i], 1e-3f) << c.value << " " << i;
        EXPECT_EQ(extents[1], (std::array<float, 4>{ 20, 30, 120, 40 })); // the frame, over the bar
    }

    ProgressBar frameOnly("bar.png", "", Vec2(1, 1), Vec2(0, 0), 4, true);
    // With no fill image the frame is drawn alone. The reverse does not hold: the frame gives the
    // bar its size, so without it the box is a point and the fill is not drawn either.
    frameOnly.Draw(m_target.Surface());
    EXPECT_EQ(BatchExtents(m_target, batcher).size(), 1u);
    ProgressBar noFrame("", "fill.png", Vec2(1, 1), Vec2(0, 0), 4, true);
    noFrame.Draw(m_target.Surface());
    EXPECT_TRUE(BatchExtents(m_target, batcher).empty());
    EXPECT_TRUE(noFrame.GetLocalBoundingArea()->IsPoint());
}

} // namespace

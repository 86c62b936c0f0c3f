// Frames against the recording batcher: the plain fill, border placement
// from the outer corners with inset fills, edge tiling, mirrored shared
// corners, incomplete styles, and styles loaded by image name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImageGen.h"
#include "UIDrawRecord.h"
#include "support/TestSupport.h"
#include "zelk/base/AssetDict.h"
#include "zelk/vfs/Vfs.h"
#include "zelk_ext/ui/UIFrame.h"
#include "zelk_ext/ui/UIPanel.h"

using namespace ZelkExt;
using UITest::Box;
using UITest::MakeSurface;
using UITest::Quad;
using Zelk::SmartPtr;

namespace {

// The alpha of 200 and the three different channels let the exact colour checks notice a swapped
// channel or a fill drawn opaque.
const Zelk::Color FILL(30, 40, 50, 200);

// A test changes m_style, gives it to a frame and compares the quads that Draw returns, often as
// the "x,y wxh" strings of Boxes. The quads come in drawing order, so comparing a whole list also
// fixes the order: fill, corners, top, bottom, left, right.
class UIFrameTest : public ::testing::Test {
protected:
    // Apart from the shared bottom corner, no two images have the same size, so a box alone tells
    // which image was drawn, and an offset taken from the wrong image shows up.
    UIFrameTest()
    {
        m_style.topLeft = MakeSurface(6, 5);
        m_style.bottomLeft = MakeSurface(7, 4);
        m_style.topRight = MakeSurface(8, 6);
        m_style.bottomRight = m_style.bottomLeft; // shared: drawn mirrored
        m_style.topEdge = MakeSurface(10, 3);
        m_style.bottomEdge = MakeSurface(10, 2);
        m_style.leftEdge = MakeSurface(3, 10);
        m_style.rightEdge = MakeSurface(4, 10);
    }

    // Take empties the record as it reads it, so two calls in one test return separate lists that
    // can be compared.
    std::vector<Quad> Draw(UIComponent& widget)
    {
        widget.Render(m_target.Get());
        return m_record.Take();
    }
    // Box keeps only the rounded rectangle, so texture, mirroring and colour need checks of their
    // own.
    static std::vector<std::string> Boxes(const std::vector<Quad>& quads)
    {
        std::vector<std::string> boxes;
        for (const Quad& q : quads) boxes.push_back(Box(q));
        return boxes;
    }

    SmartPtr<Zelk::Surface> m_target = MakeSurface(320, 240);
    // Sets the global batcher when built and nulls it when destroyed. A second DrawRecord inside a
    // test would leave the global null once it went out of scope.
    UITest::DrawRecord m_record;
    UIFrame::Style m_style;
};

} // namespace

// The copies share the surfaces of m_style but hold their own pointers, so clearing a pair in one
// leaves the others whole. Both sides or both top corners must be gone to make the style invalid.
TEST_F(UIFrameTest, WithoutAValidStyleFillsTheRectangleOnly)
{
    UIFrame::Style noSides = m_style;
    noSides.leftEdge = nullptr;
    noSides.rightEdge = nullptr;
    UIFrame::Style noTopCorners = m_style;
    noTopCorners.topLeft = nullptr;
    noTopCorners.topRight = nullptr;
    // Null stands for a frame on which SetStyle was never called.
    const std::vector<const UIFrame::Style*> styles = { nullptr, &noSides, &noTopCorners };
    for (const UIFrame::Style* style : styles) {
        UIFrame frame(UIPoint(100, 50), UISize(41, 40), FILL);
        if (style) frame.SetStyle(*style);
        std::vector<Quad> quads = Draw(frame);
        ASSERT_EQ(1u, quads.size());
        EXPECT_EQ("100,50 41x40", Box(quads[0]));
        EXPECT_EQ(nullptr, quads[0].texture);
        EXPECT_EQ(FILL, quads[0].color);
    }
}

// The frame covers x 100 to 141 and y 50 to 90. Corners on the far sides are set back by their own
// size, so the 8 wide top-right one starts at 141 - 8 = 133. Each edge fills the gap between its
// two corners: the top runs from 106 to 133, the left from 55 to 86.
TEST_F(UIFrameTest, BorderIsPlacedFromTheOuterCornersOverAnInsetFill)
{
    // Insets are added to the matching side, so negative ones move the right and bottom inwards.
    // The fill runs from 100 + 2 to 141 - 2 and from 50 + 3 to 90 - 3, which is 37x34.
    m_style.leftInset = 2;
    m_style.topInset = 3;
    m_style.rightInset = -2;
    m_style.bottomInset = -3;
    UIFrame frame(UIPoint(100, 50), UISize(41, 40), FILL);
    frame.SetStyle(m_style);
    std::vector<Quad> quads = Draw(frame);
    const std::vector<std::string> expected = {
        "102,53 37x34",                                          // fill, inset
        "100,50 6x5", "100,86 7x4", "133,50 8x6", "134,86 7x4",  // corners
        "106,50 10x3", "116,50 10x3", "126,50 7x3",              // top edge over 27
        "107,88 10x2", "117,88 10x2", "127,88 7x2",              // bottom edge over 27
        "100,55 3x10", "100,65 3x10", "100,75 3x10", "100,85 3x1", // left edge over 31
        "138,56 4x10", "138,66 4x10", "138,76 4x10",             // right edge over 30, one pixel out
    };
    // This stops the test on a mismatch because the lines below index into quads: 0 is the fill, 1
    // to 4 are top left, bottom left, top right and bottom right, and the edges follow from 5.
    ASSERT_EQ(expected, Boxes(quads));
    EXPECT_EQ(FILL, quads[0].color);
    EXPECT_EQ(m_style.topRight->GetPixelData(), quads[3].texture);
    EXPECT_FALSE(quads[3].mirroredX); // a distinct top-right corner
    EXPECT_EQ(m_style.bottomLeft->GetPixelData(), quads[4].texture);
    EXPECT_TRUE(quads[4].mirroredX);  // the bottom-left corner again
    for (size_t i = 5; i < quads.size(); ++i) EXPECT_FALSE(quads[i].mirroredX || quads[i].mirroredY) << i;
    // The cut pieces show the image's first texels, not a squeezed image.
    EXPECT_FLOAT_EQ(7.0f, quads[7].texelWidth);
    EXPECT_FLOAT_EQ(0.0f, quads[7].texelLeft);
}

// The right corner takes the size of the left image, so it starts at 40 - 6 = 34.
TEST_F(UIFrameTest, SharedTopCornerIsMirrored)
{
    m_style.topRight = m_style.topLeft;
    UIFrame frame(UIPoint(0, 0), UISize(40, 40), FILL);
    frame.SetStyle(m_style);
    std::vector<Quad> quads = Draw(frame);
    ASSERT_GE(quads.size(), 4u);
    EXPECT_EQ("34,0 6x5", Box(quads[3]));
    EXPECT_TRUE(quads[3].mirroredX);
    EXPECT_FALSE(quads[3].mirroredY);
}

// Calls the two edge helpers directly, so no corner or style takes part. A length of 25 with a 10
// pixel image gives two whole tiles and one of 5; a length of 20 must not add an empty third tile.
TEST_F(UIFrameTest, EdgesTileWholeImagesThenCutTheRest)
{
    SmartPtr<Zelk::Surface> edge = MakeSurface(10, 10);
    struct Case {
        int32_t length;
        bool mirror;
        std::vector<std::string> horizontal;
        std::vector<std::string> vertical;
    };
    const Case cases[] = {
        { 25, false, { "5,7 10x10", "15,7 10x10", "25,7 5x10" }, { "5,7 10x10", "5,17 10x10", "5,27 10x5" } },
        { 20, false, { "5,7 10x10", "15,7 10x10" }, { "5,7 10x10", "5,17 10x10" } },
        { 10, true, { "5,7 10x10" }, { "5,7 10x10" } },
        { 0, false, {}, {} },
        { -4, false, {}, {} },
    };
    UIFrame frame(UIPoint(0, 0), FILL);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        frame.DrawHorizontal(m_target.Get(), edge.Get(), 5, 7, c.length, c.mirror);
        std::vector<Quad> quads = m_record.Take();
        EXPECT_EQ(c.horizontal, Boxes(quads));
        // Mirroring flips an edge across its length, top to bottom here and left to right for a
        // vertical edge, so the tiles still advance in the same direction.
        for (const Quad& q : quads) EXPECT_EQ(c.mirror, q.mirroredY);
        frame.DrawVertical(m_target.Get(), edge.Get(), 5, 7, c.length, c.mirror);
        quads = m_record.Take();
        EXPECT_EQ(c.vertical, Boxes(quads));
        for (const Quad& q : quads) EXPECT_EQ(c.mirror, q.mirroredX);
    }

    // An image without extent along the edge would never use the length up.
    frame.DrawHorizontal(m_target.Get(), MakeSurface(0, 10).Get(), 5, 7, 30, false);
    frame.DrawVertical(m_target.Get(), MakeSurface(10, 0).Get(), 5, 7, 30, false);
    EXPECT_TRUE(m_record.Take().empty());
}

// A missing corner takes no space. The top edge starts after the 6 wide left corner and runs to
// the frame's side at 30, while the right edge starts at 0 and runs to the bottom corner at 26, so
// their last tiles are cut to 4 and 6.
TEST_F(UIFrameTest, IncompleteValidStyleDrawsTheImagesItHas)
{
    m_style.topRight = nullptr;
    m_style.bottomEdge = nullptr;
    m_style.leftEdge = nullptr;
    UIFrame frame(UIPoint(0, 0), UISize(30, 30), FILL);
    frame.SetStyle(m_style);
    ASSERT_TRUE(frame.GetStyle().IsValid());
    const std::vector<std::string> expected = {
        "0,0 30x30",
        "0,0 6x5", "0,26 7x4", "23,26 7x4",                       // no top-right corner
        "6,0 10x3", "16,0 10x3", "26,0 4x3",                      // top edge up to the right side
        "27,0 4x10", "27,10 4x10", "27,20 4x6",                    // right edge from the top
    };
    EXPECT_EQ(expected, Boxes(Draw(frame)));
}

// Both alphas are lowered, so a factor taken from either would show as a changed vertex colour or
// texture alpha.
TEST_F(UIFrameTest, AlphaOfFrameOrParentDoesNotChangeTheDrawing)
{
    UIPanel panel(UIPoint(0, 0));
    UIFrame* frame = new UIFrame(UIPoint(0, 0), UISize(40, 40), FILL);
    frame->SetStyle(m_style);
    panel.AddChild(frame);
    std::vector<Quad> opaque = Draw(panel);
    panel.SetAlpha(0.5f);
    frame->SetAlpha(0.2f);
    std::vector<Quad> faded = Draw(panel);
    // The loop uses one index for both lists, so unequal sizes must stop the test here.
    ASSERT_EQ(opaque.size(), faded.size());
    for (size_t i = 0; i < opaque.size(); ++i) {
        EXPECT_EQ(opaque[i].color, faded[i].color) << i;
        EXPECT_EQ(opaque[i].textureAlpha, faded[i].textureAlpha) << i;
    }
}

// A style without a top edge is dropped whole, not kept in part. The checks therefore look at
// topLeft and bottomEdge, which are still set in noTop.
TEST_F(UIFrameTest, StyleWithoutTopEdgeBecomesEmpty)
{
    UIFrame frame(UIPoint(0, 0), FILL);
    frame.SetStyle(m_style);
    EXPECT_TRUE(frame.GetStyle().IsValid());
    UIFrame::Style noTop = m_style;
    noTop.topEdge = nullptr;
    frame.SetStyle(noTop);
    EXPECT_FALSE(frame.GetStyle().topLeft);
    EXPECT_FALSE(frame.GetStyle().bottomEdge);

    // The style is filled again first; otherwise it would already be empty and the null call would
    // prove nothing.
    frame.SetStyle(m_style);
    // The cast selects the overload that takes a StyleDesc pointer.
    frame.SetStyle(static_cast<const UIFrame::StyleDesc*>(nullptr));
    EXPECT_FALSE(frame.GetStyle().topEdge);
}

// Only three of the generated images are written, since the description uses one corner image for
// all four places and one image for each pair of edges.
TEST_F(UIFrameTest, StyleLoadsImagesByName)
{
    TestSupport::ScopedTempDir dir;
    TestSupport::MakeDirs("app/native/ui");
    ImageGen::FrameStyleImages images =
        ImageGen::MakeFrameStyle(6, 2, 4, ImageGen::Rgba{ 200, 170, 90, 255 }, ImageGen::Rgba{ 255, 240, 200, 255 });
    auto put = [](const char* name, const ImageGen::Bytes& png) {
        TestSupport::WriteFileBytes(std::string("app/native/ui/") + name, std::vector<unsigned char>(png.begin(), png.end()));
    };
    put("corner.png", images.corner);
    put("horizontal.png", images.horizontal);
    put("vertical.png", images.vertical);
    Zelk::Vfs::Init();
    Zelk::Vfs::MountNative("", "", 0);
    Zelk::g_assetDict = new Zelk::AssetDict();

    UIFrame::StyleDesc desc;
    desc.topEdge = desc.bottomEdge = "ui/horizontal.png";
    desc.leftEdge = desc.rightEdge = "ui/vertical.png";
    desc.topLeft = desc.bottomLeft = desc.topRight = desc.bottomRight = "ui/corner.png";
    desc.rightInset = -2;
    UIFrame frame(UIPoint(0, 0), UISize(20, 20), FILL);
    frame.SetStyle(&desc);
    const UIFrame::Style& style = frame.GetStyle();
    ASSERT_TRUE(style.IsValid());
    EXPECT_EQ(4, style.topEdge->GetWidth());
    EXPECT_EQ(2, style.leftEdge->GetWidth());
    EXPECT_EQ(style.topLeft, style.topRight); // one cached image, drawn mirrored
    EXPECT_EQ(-2, style.rightInset);

    // An image that does not load stays empty; a missing top edge empties all.
    desc.bottomRight = "ui/none.png";
    frame.SetStyle(&desc);
    EXPECT_TRUE(frame.GetStyle().topEdge);
    EXPECT_FALSE(frame.GetStyle().bottomRight);
    // Restored so that the top edge is the only image that fails to load.
    desc.bottomRight = "ui/corner.png";
    desc.topEdge = "ui/none.png";
    frame.SetStyle(&desc);
    EXPECT_FALSE(frame.GetStyle().topLeft);
    EXPECT_FALSE(frame.GetStyle().bottomEdge);

    // Torn down in the reverse order of creation. Both are global state that would otherwise carry
    // over into the next test.
    Zelk::g_assetDict = nullptr;
    Zelk::Vfs::Shutdown();
}

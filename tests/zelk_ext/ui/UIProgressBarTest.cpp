// Progress bars drawn into a recording batcher: the fills and image pieces
// for a range of progress values, directions and parts, and the thickness
// that images give the bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "zelk/graphics/batcher/RecordingBatcher.h"
#include "zelk/graphics/pixeldata/MemPixelData.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk_ext/ui/UIProgressBar.h"

namespace {

using Zelk::Color;
using Zelk::RecordingBatcher;
using Zelk::SmartPtr;
using Zelk::Surface;
using ZelkExt::UIPoint;
using ZelkExt::UIProgressBar;
using ZelkExt::UISize;

// One drawn quad: its bounds, whether it was textured, and its texture.
struct Quad {
    bool textured;
    // Null for a fill, so that fills compare equal whatever texture the batcher had before.
    const Zelk::PixelData* texture;
    float x0, y0, x1, y1;
    float u0, u1;  // texture coordinate span along x
    // The texture span is left out of the comparison, which lets Fill and Piece put zeros there.
    // Tests that care about u0 check it separately.
    bool operator==(const Quad& o) const
    {
        return textured == o.textured && texture == o.texture && x0 == o.x0 && y0 == o.y0 && x1 == o.x1 &&
               y1 == o.y1;
    }
};

// Lets gtest print readable quads when a comparison of vectors fails.
std::ostream& operator<<(std::ostream& out, const Quad& q)
{
    return out << (q.textured ? "image" : "fill") << " (" << q.x0 << "," << q.y0 << ")-(" << q.x1 << "," << q.y1
               << ")";
}

class UIProgressBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The global and m_rec refer to the same batcher: widgets draw through the first, and the
        // tests read the record through the second.
        m_rec = new RecordingBatcher();
        Zelk::g_batcher = m_rec;
        m_target = new Surface(400, 200, Zelk::RGBA8888);
    }
    void TearDown() override
    {
        // The target is released while a batcher is still installed; only then is the global
        // cleared, so that it does not carry over into the next test.
        m_target = nullptr;
        Zelk::g_batcher = nullptr;
    }

    // An image of w x h (recorded only, never uploaded).
    static SmartPtr<Surface> Image(int w, int h)
    {
        SmartPtr<Zelk::MemPixelData> m(new Zelk::MemPixelData(w, h, Zelk::RGBA8888));
        // Some tests ask for an image with a side of 0, which has no bytes to clear.
        if (m->GetByteSize() > 0) memset(m->GetData(), 0, m->GetByteSize());
        return SmartPtr<Surface>(new Surface(m.Get()));
    }

    // Renders the bar alone and turns the recorded vertices into quads in drawing order. The
    // record is cleared first, so that repeated calls do not add up, and flushed afterwards, so
    // that quads still waiting in the batcher are counted.
    std::vector<Quad> Draw(UIProgressBar& bar)
    {
        m_rec->ClearRecord();
        bar.Render(m_target.Get());
        m_rec->Flush();
        std::vector<Quad> quads;
        for (const RecordingBatcher::Batch& b : m_rec->GetBatches()) {
            // Four vertices make a quad. Writing the test as i + 3 avoids a subtraction that would
            // wrap round for an empty batch.
            for (size_t i = 0; i + 3 < b.vertices.size(); i += 4) {
                // The minima start far too high and the maxima far too low, so the first vertex
                // replaces them all.
                Quad q = {b.state.texturing, b.state.texturing ? b.state.texture : nullptr, 1e9f, 1e9f, -1e9f,
                          -1e9f, 1e9f, -1e9f};
                for (size_t k = i; k < i + 4; ++k) {
                    const Zelk::Batcher::Vertex& v = b.vertices[k];
                    // Taking the extremes makes the result independent of the order in which the
                    // corners were recorded.
                    q.x0 = std::min(q.x0, v.x);
                    q.y0 = std::min(q.y0, v.y);
                    q.x1 = std::max(q.x1, v.x);
                    q.y1 = std::max(q.y1, v.y);
                    q.u0 = std::min(q.u0, v.u);
                    q.u1 = std::max(q.u1, v.u);
                }
                quads.push_back(q);
            }
        }
        return quads;
    }

    RecordingBatcher* m_rec = nullptr;
    SmartPtr<Surface> m_target;
};

Quad Fill(float x0, float y0, float x1, float y1) { return Quad{false, nullptr, x0, y0, x1, y1, 0, 0}; }
Quad Piece(const SmartPtr<Surface>& image, float x0, float y0, float x1, float y1)
{
    // Images are told apart by their pixel data pointer, so two images of equal size still count
    // as different.
    return Quad{true, image->GetPixelData(), x0, y0, x1, y1, 0, 0};
}

TEST_F(UIProgressBarTest, ColourBarCoversTheProgress)
{
    // A bar at (10, 20), 100 x 8, inside nothing.
    struct Case {
        float progress;
        float end;
    };
    // The fill ends at 10 + 100 x progress, with progress held to 0 to 1: 0.5 gives 60, -0.5 gives
    // 10 and 7 gives 110. NAN counts as 0.
    const Case cases[] = {{0.0f, 10}, {0.5f, 60}, {1.0f, 110}, {-0.5f, 10}, {7.0f, 110}, {NAN, 10}};
    for (const Case& c : cases) {
        UIProgressBar bar(UIPoint(10, 20), UISize(100, 8), Color(0, 200, 0));
        bar.SetProgress(c.progress);
        // The background comes first and spans the full length. At progress 0 the bar is still
        // drawn, as a quad without width.
        EXPECT_EQ(Draw(bar), (std::vector<Quad>{Fill(10, 20, 110, 28), Fill(10, 20, c.end, 28)})) << c.progress;
        // Clamping happens only when drawing, so the getter returns even 7 or -0.5. NAN needs the
        // exception because it never equals itself.
        EXPECT_TRUE(std::isnan(c.progress) || bar.GetProgress() == c.progress) << "stored as given";
    }

    // A vertical bar fills its top part; without background only the bar.
    UIProgressBar bar(UIPoint(0, 0), UISize(6, 40), Color(0, 200, 0));
    bar.SetDirection(UIProgressBar::VERTICAL);
    // A quarter of the height of 40 gives 10 pixels, measured from the top.
    bar.SetProgress(0.25f);
    bar.SetBackgroundVisible(false);
    EXPECT_EQ(Draw(bar), (std::vector<Quad>{Fill(0, 0, 6, 10)}));
}

TEST_F(UIProgressBarTest, ImagesRepeatAndTheEndCutsTheLastCopy)
{
    SmartPtr<Surface> tile = Image(30, 8);
    struct Case {
        const char* name;
        float progress;
        std::vector<Quad> bar;
    };
    // The copies are 30 wide on a bar of 100. Progress 0.5 means 50 pixels, one copy and a rest of
    // 20. 0.9 means 90, exactly three copies with no empty fourth piece. 0.333 means 33.3, cut to
    // 33, which leaves 3.
    const Case cases[] = {
        {"progress 0: an empty final piece", 0.0f, {Piece(tile, 0, 0, 0, 8)}},
        {"half: one copy and 20 pixels", 0.5f, {Piece(tile, 0, 0, 30, 8), Piece(tile, 30, 0, 50, 8)}},
        {"0.9: the third copy is whole", 0.9f,
         {Piece(tile, 0, 0, 30, 8), Piece(tile, 30, 0, 60, 8), Piece(tile, 60, 0, 90, 8)}},
        {"0.333: 3 pixels after a copy", 0.333f, {Piece(tile, 0, 0, 30, 8), Piece(tile, 30, 0, 33, 8)}},
        {"full", 1.0f,
         {Piece(tile, 0, 0, 30, 8), Piece(tile, 30, 0, 60, 8), Piece(tile, 60, 0, 90, 8),
          Piece(tile, 90, 0, 100, 8)}},
    };
    for (const Case& c : cases) {
        UIProgressBar bar(UIPoint(), UISize(100, 8), Color(0, 200, 0));
        bar.SetBackgroundVisible(false);
        // The flag false leaves the colour out, so only image pieces are expected.
        bar.SetBarImage(tile, false);
        bar.SetProgress(c.progress);
        std::vector<Quad> got = Draw(bar);
        EXPECT_EQ(got, c.bar) << c.name;
        // The cut piece shows the image's left part, unscaled.
        if (!got.empty()) {
            EXPECT_FLOAT_EQ(got.back().u0, 0.0f) << c.name;
        }
    }

    // With the colour flag, the colour fills the same length under the image.
    UIProgressBar both(UIPoint(), UISize(100, 8), Color(0, 200, 0));
    both.SetBackgroundVisible(false);
    both.SetBarImage(tile, true);
    both.SetProgress(0.5f);
    EXPECT_EQ(Draw(both), (std::vector<Quad>{Fill(0, 0, 50, 8), Piece(tile, 0, 0, 30, 8), Piece(tile, 30, 0, 50, 8)}));

    // The background repeats over the whole length, with its colour below
    // only when asked; a vertical bar repeats downwards.
    SmartPtr<Surface> back = Image(8, 16);
    UIProgressBar tall(UIPoint(4, 0), UISize(8, 40), Color(0, 200, 0));
    tall.SetDirection(UIProgressBar::VERTICAL);
    tall.SetBackgroundImage(back, false);
    tall.SetProgress(0.0f);
    // The height of 40 takes two copies of 16 and a rest of 8. The last quad is the bar itself, a
    // colour fill of no height because the progress is 0.
    EXPECT_EQ(Draw(tall), (std::vector<Quad>{Piece(back, 4, 0, 12, 16), Piece(back, 4, 16, 12, 32),
                                             Piece(back, 4, 32, 12, 40), Fill(4, 0, 12, 0)}));
    tall.SetBackgroundImage(back, true);
    // The colour has to come first, or it would cover the image pieces.
    EXPECT_EQ(Draw(tall).front(), Fill(4, 0, 12, 40));
}

TEST_F(UIProgressBarTest, MirroredPiecesAndDegenerateImages)
{
    SmartPtr<Surface> tile = Image(30, 8);
    UIProgressBar bar(UIPoint(), UISize(100, 8), Color(0, 200, 0));
    m_rec->ClearRecord();
    // Called directly to reach the mirrored argument. The length of 45 starting at 5 splits into a
    // copy of 30, ending at 35, and a cut piece of 15, ending at 50.
    bar.DrawHorizontal(m_target.Get(), tile.Get(), 5, 6, 45, true);
    m_rec->Flush();
    ASSERT_EQ(m_rec->GetBatches().size(), 1u);
    const std::vector<Zelk::Batcher::Vertex>& v = m_rec->GetBatches()[0].vertices;
    // Two pieces of four vertices each share one texture and so one batch.
    ASSERT_EQ(v.size(), 8u);
    // Mirrored top to bottom: the top edge shows the image's bottom row.
    for (int piece = 0; piece < 2; ++piece) {
        const Zelk::Batcher::Vertex* quad = &v[piece * 4];
        float topV = 0, bottomV = 0, right = 0;
        for (int k = 0; k < 4; ++k) {
            // The exact comparison works because the top edge is the whole number 6 passed in
            // above; the other two corners are the bottom edge.
            if (quad[k].y == 6.0f) topV = quad[k].v;
            else bottomV = quad[k].v;
            right = std::max(right, quad[k].x);
        }
        // Texture rows count downwards, so an unmirrored piece would have the smaller v at its
        // top.
        EXPECT_GT(topV, bottomV) << piece;
        EXPECT_FLOAT_EQ(right, piece == 0 ? 35.0f : 50.0f);
    }

    // An image without width, or an endless length, draws nothing and ends.
    SmartPtr<Surface> empty = Image(0, 8);
    // A copy without extent never moves the position on, and no number of copies reaches an
    // infinite length, so a plain repeat loop would not end. NAN is no usable length either.
    m_rec->ClearRecord();
    bar.DrawHorizontal(m_target.Get(), empty.Get(), 0, 0, 50, false);
    bar.DrawVertical(m_target.Get(), Image(8, 0).Get(), 0, 0, 50, false);
    bar.DrawHorizontal(m_target.Get(), tile.Get(), 0, 0, INFINITY, false);
    bar.DrawVertical(m_target.Get(), tile.Get(), 0, 0, NAN, false);
    m_rec->Flush();
    // Not even an empty piece may be recorded here, unlike progress 0 with a valid image.
    EXPECT_TRUE(m_rec->GetBatches().empty());
}

TEST_F(UIProgressBarTest, ImagesSetTheThickness)
{
    // Thickness is the side across the bar: here the height, which grows from 10 to 40 with the
    // first image. The length of 200 stays the owner's.
    UIProgressBar bar(UIPoint(), UISize(200, 10), Color(0, 200, 0));
    bar.SetBarImage(Image(30, 40), false);
    EXPECT_EQ(bar.GetSize(), UISize(200, 40));
    bar.SetBackgroundImage(Image(30, 30), false);
    EXPECT_EQ(bar.GetSize(), UISize(200, 40)) << "the thicker image wins";
    bar.SetBackgroundImage(Image(30, 50), false);
    EXPECT_EQ(bar.GetSize(), UISize(200, 50));
    // The cast selects the overload that takes a name.
    bar.SetBarImage(static_cast<const char*>(nullptr), false);
    EXPECT_FALSE(bar.GetBarImage());
    EXPECT_EQ(bar.GetSize(), UISize(200, 50)) << "removing an image keeps the size";
    bar.SetBackgroundImage(SmartPtr<Surface>(), false);
    // Now both images are gone, and the bar still does not shrink back to 10.
    EXPECT_EQ(bar.GetSize(), UISize(200, 50));

    UIProgressBar column(UIPoint(), UISize(10, 200), Color(0, 200, 0));
    // The direction is set before the image because it decides which side is the thickness: here
    // the width goes from 10 to 24, and the height of 200 is kept.
    column.SetDirection(UIProgressBar::VERTICAL);
    column.SetBackgroundImage(Image(24, 30), false);
    EXPECT_EQ(column.GetSize(), UISize(24, 200));

    // A name that loads nothing leaves no image, and the size as it was.
    bar.SetBarImage("no/such/image.png", true);
    EXPECT_FALSE(bar.GetBarImage());
    EXPECT_EQ(bar.GetSize(), UISize(200, 50));
}

} // namespace

// The triangle engine against the recording batcher: quads, flips, colours
// and blending, and the triangle fans of pieced sources with their seam
// vertices.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "zelk/graphics/batcher/RecordingBatcher.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/graphics/triangle/TriangleEngine.h"

using namespace Zelk;

namespace {

const float PI = 3.14159265f;

// A surface over texW x texH pixel data that only carries its scales.
SmartPtr<Surface> MakeSurface(int width, int height, int texW = 32, int texH = 32)
{
    SmartPtr<Surface> s = new Surface();
    SmartPtr<PixelData> data = new PixelData();
    data->m_width = texW;
    data->m_height = texH;
    data->m_format = RGBA8888;
    // The scales turn texels into texture coordinates: at the default 32 x 32, texel 4 gives u = 4
    // / 32 = 0.125.
    data->m_uScale = 1.0f / texW;
    data->m_vScale = 1.0f / texH;
    s->m_pixelData = data;
    s->m_width = width;
    s->m_height = height;
    s->m_clipRect = Rect{ 0, 0, width, height };
    s->m_alpha = 255;
    s->m_flags = 0;
    return s;
}

// Width and height are those in the image, even for a transposed piece, whose texels lie turned in
// the atlas. The splits are left for the test or FinishPieces() to fill in.
Surface::Piece MakePiece(int x, int y, int w, int h, int ax, int ay, bool transposed = false)
{
    Surface::Piece p;
    p.x = static_cast<uint16_t>(x);
    p.y = static_cast<uint16_t>(y);
    p.width = static_cast<uint16_t>(w);
    p.height = static_cast<uint16_t>(h);
    p.atlasX = ax;
    p.atlasY = ay;
    // The offset from image to atlas coordinates: a piece at image (8, 0) stored at (0, 8) gets dx
    // = -8, dy = 8.
    p.dx = ax - x;
    p.dy = ay - y;
    p.rotated = transposed ? 1 : 0;
    return p;
}

class TriangleEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_batcher = new RecordingBatcher();
        g_batcher = m_batcher.Get();
        m_target = MakeSurface(100, 80, 128, 128);
        m_target->m_clipRect = Rect{ 5, 6, 70, 60 };
    }
    // g_batcher outlives the fixture; without the reset it would go on naming this test's recorder
    // after the test.
    void TearDown() override { g_batcher = nullptr; }

    // Everything drawn since the last call, as one flushed batch.
    RecordingBatcher::Batch Drawn()
    {
        m_batcher->Flush();
        RecordingBatcher::Batch all;
        for (const RecordingBatcher::Batch& b : m_batcher->GetBatches()) {
            // Each batch numbers its vertices from 0, so its indices move up by the vertices
            // already collected: after a quad, index 2 of the next batch becomes 6. The base must
            // be taken before the vertices are appended.
            uint16_t base = static_cast<uint16_t>(all.vertices.size());
            all.state = b.state;
            all.vertices.insert(all.vertices.end(), b.vertices.begin(), b.vertices.end());
            for (uint16_t i : b.indices) all.indices.push_back(static_cast<uint16_t>(base + i));
        }
        // Clearing the record lets a test call this after each blit and get that blit alone. Tests
        // that search the log do so before this call.
        m_batcher->ClearRecord();
        return all;
    }

    SmartPtr<RecordingBatcher> m_batcher;
    SmartPtr<Surface> m_target;
};

void ExpectVertex(const Batcher::Vertex& v, float x, float y, float u, float vv, const char* what)
{
    EXPECT_NEAR(v.x, x, 1e-4f) << what;
    EXPECT_NEAR(v.y, y, 1e-4f) << what;
    EXPECT_NEAR(v.u, u, 1e-6f) << what;
    EXPECT_NEAR(v.v, vv, 1e-6f) << what;
}

TEST_F(TriangleEngineTest, IdentityDrawsLikeAnUnscaledBlit)
{
    SmartPtr<Surface> src = MakeSurface(6, 3);
    src->m_sourceOrigin = IntPoint{ 4, 8 };
    src->m_drawOffset = IntPoint{ 3, 2 };
    src->m_alpha = 200;
    const Rect all{ 0, 0, 6, 3 };
    TriangleEngine::Blit(m_target.Get(), src.Get(), 10, 20, 0.0f, 1.0f, 1.0f, 0, 0, 0, all);
    RecordingBatcher::Batch b = Drawn();
    ASSERT_EQ(b.vertices.size(), 4u);
    const float s = 1.0f / 32;
    // x is 10 plus the draw offset 3, y is 20 plus 2; the far corner adds the size 6 x 3. The
    // texels run from the source origin (4, 8) to (10, 11). The quad goes clockwise, unlike the
    // pieces without seams below, which end with bottom-left, bottom-right.
    ExpectVertex(b.vertices[0], 13, 22, 4 * s, 8 * s, "top-left");
    ExpectVertex(b.vertices[1], 19, 22, 10 * s, 8 * s, "top-right");
    ExpectVertex(b.vertices[2], 19, 25, 10 * s, 11 * s, "bottom-right");
    ExpectVertex(b.vertices[3], 13, 25, 4 * s, 11 * s, "bottom-left");
    for (const Batcher::Vertex& v : b.vertices) {
        EXPECT_EQ(v.r, 255);
        EXPECT_EQ(v.a, 200);
    }
    EXPECT_EQ(b.state.texture, src->GetPixelData());
    EXPECT_EQ(b.state.target, m_target->GetPixelData());
    EXPECT_EQ(b.state.scissor, m_target->m_clipRect);
    EXPECT_TRUE(b.state.texturing);
    EXPECT_FALSE(b.state.colorKey);
    EXPECT_FALSE(b.state.lineMode);
    EXPECT_EQ(b.state.blendMode, 0);
    EXPECT_EQ(b.state.customShader, nullptr);

    // The plain blit puts the same quad in the same place.
    m_target->Blit(10, 20, src.Get(), &all);
    RecordingBatcher::Batch plain = Drawn();
    ASSERT_EQ(plain.vertices.size(), 4u);
    for (int i = 0; i < 4; ++i)
        ExpectVertex(b.vertices[i], plain.vertices[i].x, plain.vertices[i].y, plain.vertices[i].u,
                     plain.vertices[i].v, "blit");
    EXPECT_EQ(b.indices, plain.indices);
}

TEST_F(TriangleEngineTest, FlipsMirrorTheQuad)
{
    SmartPtr<Surface> src = MakeSurface(8, 4);
    const Rect all{ 0, 0, 8, 4 };
    struct Case {
        uint8_t flip;
        float x0, y0; // where the top-left texel corner lands
    };
    // Bit 0 mirrors top to bottom and bit 1 left to right. The 8 x 4 quad keeps its area and only
    // its corners change places; vertex 0 stays tied to texel (0, 0) and moves.
    const Case cases[] = { { 0, 0, 0 }, { 1, 0, 4 }, { 2, 8, 0 }, { 3, 8, 4 } };
    for (const Case& c : cases) {
        TriangleEngine::Blit(m_target.Get(), src.Get(), 0, 0, 0.0f, 1.0f, 1.0f, 0, 0, c.flip, all);
        RecordingBatcher::Batch b = Drawn();
        ASSERT_EQ(b.vertices.size(), 4u);
        EXPECT_EQ(b.vertices[0].u, 0.0f);
        EXPECT_EQ(b.vertices[0].v, 0.0f);
        EXPECT_NEAR(b.vertices[0].x, c.x0, 1e-5f) << int(c.flip);
        EXPECT_NEAR(b.vertices[0].y, c.y0, 1e-5f) << int(c.flip);
    }

    // Both flips about the centre equal half a turn about it.
    TriangleEngine::Blit(m_target.Get(), src.Get(), 30, 30, 0.0f, 1.0f, 1.0f, 4, 2, 3, all);
    RecordingBatcher::Batch flipped = Drawn();
    TriangleEngine::Blit(m_target.Get(), src.Get(), 30, 30, PI, 1.0f, 1.0f, 4, 2, 0, all);
    RecordingBatcher::Batch turned = Drawn();
    ASSERT_EQ(flipped.vertices.size(), 4u);
    for (int i = 0; i < 4; ++i)
        ExpectVertex(flipped.vertices[i], turned.vertices[i].x, turned.vertices[i].y, turned.vertices[i].u,
                     turned.vertices[i].v, "half turn");
}

TEST_F(TriangleEngineTest, ColourAlphaBlendingAndColourKey)
{
    SmartPtr<Surface> src = MakeSurface(4, 4);
    src->m_alpha = 90;
    const Rect all{ 0, 0, 4, 4 };
    TriangleEngine::BlitRotatedColored(m_target.Get(), src.Get(), 0, 0, 0.5f, 1, 1, 0, 0, 0, all,
                                       Color(255, 0, 0, 0));
    RecordingBatcher::Batch colored = Drawn();
    ASSERT_EQ(colored.vertices.size(), 4u);
    // Red-tinted at the source's own alpha, not invisible.
    EXPECT_EQ(colored.vertices[2].r, 255);
    EXPECT_EQ(colored.vertices[2].g, 0);
    EXPECT_EQ(colored.vertices[2].a, 90);
    EXPECT_EQ(colored.state.blendMode, 0);

    src->m_flags = SURFACE_COLOR_KEY;
    // The flag sits on the surface and the key colour on its pixel data. The batch state holds the
    // key as floats, byte / 255: 51 becomes 0.2.
    src->GetPixelData()->m_colorKey[0] = 255;
    src->GetPixelData()->m_colorKey[1] = 0;
    src->GetPixelData()->m_colorKey[2] = 51;
    TriangleEngine::BlitRotatedAdditive(m_target.Get(), src.Get(), 0, 0, 0.5f, 1, 1, 0, 0, 0, all);
    RecordingBatcher::Batch additive = Drawn();
    ASSERT_EQ(additive.vertices.size(), 4u);
    EXPECT_EQ(additive.state.blendMode, 1);
    EXPECT_EQ(additive.vertices[0].g, 255);
    EXPECT_TRUE(additive.state.colorKey);
    EXPECT_FLOAT_EQ(additive.state.key[0], 1.0f);
    EXPECT_FLOAT_EQ(additive.state.key[2], 0.2f);

    // Nothing without a batcher or pixel data.
    SmartPtr<Surface> empty = new Surface();
    TriangleEngine::Blit(m_target.Get(), empty.Get(), 0, 0, 0, 1, 1, 0, 0, 0, all);
    TriangleEngine::Blit(m_target.Get(), nullptr, 0, 0, 0, 1, 1, 0, 0, 0, all);
    EXPECT_TRUE(Drawn().vertices.empty());
}

TEST_F(TriangleEngineTest, FanOfAPieceWithSeams)
{
    // One 10 x 4 piece whose top edge has seams at 2, 5, 7 and bottom edge at
    // 3 and 6 (axis x); seams at the range ends are not interior.
    SmartPtr<Surface> src = MakeSurface(10, 4);
    src->SetPieceCount(1);
    Surface::Piece p = MakePiece(0, 0, 10, 4, 20, 0);
    p.leadingSplits = { 0, 2, 5, 7 };
    p.trailingSplits = { 3, 6, 10 };
    src->SetPiece(0, p);
    // Set by hand, as are the splits, because this test does not go through FinishPieces(). 1 puts
    // the seams on the top and bottom edges, 0 on the left and right ones.
    src->m_seamOrientation = 1;
    TriangleEngine::Blit(m_target.Get(), src.Get(), 0, 0, 0, 1, 1, 0, 0, 0, Rect{ 0, 0, 10, 4 });
    // Four corners plus the interior seams 2, 5, 7 and 3, 6 make 9 vertices; they span 7
    // triangles, hence 21 indices. The splits 0 and 10 are corners already and must not be counted
    // twice.
    EXPECT_NE(std::find(m_batcher->GetLog().begin(), m_batcher->GetLog().end(), "Reserve 9 21"),
              m_batcher->GetLog().end());
    RecordingBatcher::Batch b = Drawn();
    ASSERT_EQ(b.vertices.size(), 9u);
    const float xs[9] = { 0, 0, 2, 5, 7, 10, 3, 6, 10 };
    const float ys[9] = { 0, 4, 0, 0, 0, 0, 4, 4, 4 };
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(b.vertices[i].x, xs[i]) << i;
        EXPECT_EQ(b.vertices[i].y, ys[i]) << i;
        EXPECT_NEAR(b.vertices[i].u, (20 + xs[i]) / 32, 1e-6f) << i;
    }
    // Vertex 1, the bottom-left corner, is joined to each stretch of the top edge up to vertex 5;
    // then vertex 5, the top-right corner, is joined to each stretch of the bottom edge. Every
    // seam is thus a triangle corner and no triangle edge runs past it.
    const std::vector<uint16_t> fan = { 0, 1, 2, 2, 1, 3, 3, 1, 4, 4, 1, 5, 5, 1, 6, 5, 6, 7, 5, 7, 8 };
    EXPECT_EQ(b.indices, fan);

    // Axis y: seams on the left and right edges.
    src->m_seamOrientation = 0;
    Surface::Piece q = MakePiece(0, 0, 10, 4, 0, 0);
    q.leadingSplits = { 1 };
    q.trailingSplits = { 2, 3 };
    src->SetPiece(0, q);
    TriangleEngine::Blit(m_target.Get(), src.Get(), 0, 0, 0, 1, 1, 0, 0, 0, Rect{ 0, 0, 10, 4 });
    b = Drawn();
    ASSERT_EQ(b.vertices.size(), 7u);
    // The same scheme turned: top-left, top-right, the left edge down to its corner, then the
    // right edge. Vertex 1 serves the left edge and vertex 3, the bottom-left corner, the right
    // one; 7 vertices give 5 triangles.
    const float xs2[7] = { 0, 10, 0, 0, 10, 10, 10 };
    const float ys2[7] = { 0, 0, 1, 4, 2, 3, 4 };
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(b.vertices[i].x, xs2[i]) << i;
        EXPECT_EQ(b.vertices[i].y, ys2[i]) << i;
    }
    const std::vector<uint16_t> fan2 = { 0, 1, 2, 2, 1, 3, 3, 1, 4, 3, 4, 5, 3, 5, 6 };
    EXPECT_EQ(b.indices, fan2);
}

TEST_F(TriangleEngineTest, PiecesOutsideTheRectangleReserveNothing)
{
    SmartPtr<Surface> src = MakeSurface(16, 8);
    src->SetPieceCount(2);
    src->SetPiece(0, MakePiece(0, 0, 8, 8, 0, 0));
    src->SetPiece(1, MakePiece(8, 0, 8, 8, 0, 8));
    src->FinishPieces();
    // The rectangle spans x 9 to 13 and the first piece ends at x 8, so only the second may
    // reserve space. The corner, image (9, 2), shows texel (9 - 8, 2 + 8) = (1, 10).
    TriangleEngine::Blit(m_target.Get(), src.Get(), 0, 0, 0, 1, 1, 0, 0, 0, Rect{ 9, 2, 4, 4 });
    int reserves = 0;
    for (const std::string& line : m_batcher->GetLog()) reserves += line.compare(0, 7, "Reserve") == 0;
    EXPECT_EQ(reserves, 1);
    RecordingBatcher::Batch b = Drawn();
    ASSERT_EQ(b.vertices.size(), 4u);
    // Local coordinates start at the rectangle's corner; texels at the piece's.
    ExpectVertex(b.vertices[0], 0, 0, 1.0f / 32, 10.0f / 32, "clipped corner");
}

TEST_F(TriangleEngineTest, SeamVerticesCoincideUnderRotationAndScale)
{
    // A tall left piece beside two stacked right pieces: the left piece's
    // right edge gets a seam where the right pieces meet.
    SmartPtr<Surface> src = MakeSurface(8, 8);
    src->SetPieceCount(3);
    src->SetPiece(0, MakePiece(0, 0, 4, 8, 0, 0));
    src->SetPiece(1, MakePiece(4, 0, 4, 4, 8, 0, true));
    src->SetPiece(2, MakePiece(4, 4, 4, 4, 16, 0));
    src->FinishPieces();
    ASSERT_EQ(src->m_pieces[0].trailingSplits, std::vector<uint16_t>{ 4 });
    // A turn, uneven scales and a flip make rounding likely, so shared points only agree to the
    // bit if both pieces reach them by equivalent arithmetic. A difference in the last bit could
    // open a crack.
    TriangleEngine::Blit(m_target.Get(), src.Get(), 40.3f, 31.7f, 0.7f, 1.7f, 2.3f, 4, 4, 2, Rect{ 0, 0, 8, 8 });
    RecordingBatcher::Batch b = Drawn();
    // Vertices 0 to 4 belong to the left piece, 5 to 8 to the upper right one and 9 to 12 to the
    // lower right one. The right pieces run top-left, top-right, bottom-left, bottom-right.
    ASSERT_EQ(b.vertices.size(), 5u + 4u + 4u);
    // Every drawn vertex position that two pieces share is bit-identical.
    auto same = [](const Batcher::Vertex& a, const Batcher::Vertex& c) {
        return memcmp(&a.x, &c.x, sizeof(float)) == 0 && memcmp(&a.y, &c.y, sizeof(float)) == 0;
    };
    // Left piece (axis y): TL, TR, BL, seam R1 (image (4, 4)), BR.
    const Batcher::Vertex& seam = b.vertices[3];
    EXPECT_TRUE(same(seam, b.vertices[5 + 2])) << "upper right piece's bottom-left";
    EXPECT_TRUE(same(seam, b.vertices[9 + 0])) << "lower right piece's top-left";
    EXPECT_TRUE(same(b.vertices[1], b.vertices[5 + 0])) << "shared top corner";
    EXPECT_TRUE(same(b.vertices[4], b.vertices[9 + 2])) << "shared bottom corner";
}

TEST_F(TriangleEngineTest, ClippedTransposedPieceSamplesItsOwnTexels)
{
    // A 10 x 20 piece stored turned at (30, 40): image (X, Y) shows texel
    // (30 + Y, 40 + X), also when the rectangle cuts into the piece.
    SmartPtr<Surface> src = MakeSurface(10, 20, 64, 64);
    src->SetPieceCount(1);
    src->SetPiece(0, MakePiece(0, 0, 10, 20, 30, 40, true));
    src->FinishPieces();
    const Rect r{ 2, 3, 5, 6 };
    TriangleEngine::Blit(m_target.Get(), src.Get(), 0, 0, 0, 1, 1, 0, 0, 0, r);
    RecordingBatcher::Batch b = Drawn();
    ASSERT_EQ(b.vertices.size(), 4u);
    const float s = 1.0f / 64;
    // Going right in the image moves v and going down moves u. The corner (2, 3) shows texel (30 +
    // 3, 40 + 2) = (33, 42); five pixels to the right only v grows, to 47.
    ExpectVertex(b.vertices[0], 0, 0, 33 * s, 42 * s, "top-left (2, 3)");
    ExpectVertex(b.vertices[1], 5, 0, 33 * s, 47 * s, "top-right (7, 3)");
    ExpectVertex(b.vertices[2], 0, 6, 39 * s, 42 * s, "bottom-left (2, 9)");
    ExpectVertex(b.vertices[3], 5, 6, 39 * s, 47 * s, "bottom-right (7, 9)");

    // The unrotated blit of the same rectangle samples the same corners.
    m_target->Blit(0, 0, src.Get(), &r);
    RecordingBatcher::Batch plain = Drawn();
    ASSERT_EQ(plain.vertices.size(), 4u);
    EXPECT_NEAR(plain.vertices[0].u, 33 * s, 1e-6f);
    EXPECT_NEAR(plain.vertices[0].v, 42 * s, 1e-6f);
}

TEST_F(TriangleEngineTest, FlippedPiecedRectangleLandsLikeTheFlippedQuad)
{
    // The same 8 x 4 pixels as one texture rectangle and as a one-piece
    // asset: every flip of a part of it puts the same texel corners at the
    // same places.
    SmartPtr<Surface> plain = MakeSurface(8, 4);
    plain->m_sourceOrigin = IntPoint{ 16, 0 };
    SmartPtr<Surface> pieced = MakeSurface(8, 4);
    pieced->SetPieceCount(1);
    pieced->SetPiece(0, MakePiece(0, 0, 8, 4, 16, 0));
    pieced->FinishPieces();
    for (uint8_t flip = 0; flip < 4; ++flip) {
        const Rect part{ 2, 1, 4, 2 };
        TriangleEngine::Blit(m_target.Get(), plain.Get(), 10, 10, 0.3f, 2, 2, 1, 1, flip, part);
        RecordingBatcher::Batch quad = Drawn();
        TriangleEngine::Blit(m_target.Get(), pieced.Get(), 10, 10, 0.3f, 2, 2, 1, 1, flip, part);
        RecordingBatcher::Batch fan = Drawn();
        ASSERT_EQ(quad.vertices.size(), 4u);
        ASSERT_EQ(fan.vertices.size(), 4u);
        // The quad and the fan list their corners in different orders, so each quad corner looks
        // for a fan corner with the same texel. Texture coordinates are multiples of 1/32, which
        // floats hold exactly, so == will do; positions go through the rotation and get a
        // tolerance.
        for (const Batcher::Vertex& q : quad.vertices) {
            bool found = false;
            for (const Batcher::Vertex& f : fan.vertices)
                found = found || (f.u == q.u && f.v == q.v && std::fabs(f.x - q.x) < 1e-4f &&
                                  std::fabs(f.y - q.y) < 1e-4f);
            EXPECT_TRUE(found) << "flip " << int(flip) << " texel " << q.u * 32 << "," << q.v * 32;
        }
    }
}

TEST(TriangleEngineMatrix, MakeMatrixRotatesThenScales)
{
    float m[4];
    // A quarter turn leaves -sin times the second scale in m[1] and sin times the first in m[2];
    // the different scales 2 and 3 show which belongs where. The tolerance is needed because the
    // cosine of a float PI / 2 is not exactly 0.
    TriangleEngine::MakeMatrix(m, PI / 2, 2.0f, 3.0f);
    EXPECT_NEAR(m[0], 0.0f, 1e-6f);
    EXPECT_NEAR(m[1], -3.0f, 1e-6f);
    EXPECT_NEAR(m[2], 2.0f, 1e-6f);
    EXPECT_NEAR(m[3], 0.0f, 1e-6f);
}

} // namespace

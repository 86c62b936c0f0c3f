// Surface drawing and blits checked through the recording batcher: the state
// each call sets, and the exact geometry it adds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "zelk/base/IOStream.h"
#include "zelk/graphics/batcher/RecordingBatcher.h"
#include "zelk/graphics/pixeldata/MemPixelData.h"
#include "zelk/graphics/pixeldata/PixelDataGL.h"
#include "zelk/graphics/surface/Surface.h"

using namespace Zelk;

namespace {

typedef std::vector<std::string> Lines;

// Installs a recording batcher in g_batcher for the test's lifetime.
class SurfaceDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // m_rec keeps the concrete type next to g_batcher, because the tests need the log and
        // batch accessors as well as the drawing interface. The batcher is installed before the
        // first surface is made, so drawing code finds it from the start.
        m_rec = new RecordingBatcher();
        g_batcher = m_rec;
        m_target = new Surface(400, 200, RGBA8888);
    }
    void TearDown() override
    {
        // The target is released while the batcher is still installed. Destroying a surface can
        // involve a batch that is pending on it, so clearing g_batcher first would change what the
        // release does.
        m_target = nullptr;
        g_batcher = nullptr;
    }

    // Every vertex of every batch drawn so far (after a flush), as x, y pairs.
    std::vector<Batcher::Vertex> Drawn()
    {
        // Geometry still being collected is not in GetBatches() until it is flushed, so without
        // this call the last shape drawn would be missing. Batches are joined in drawing order,
        // which puts the corners of the second quad at indices 4 to 7. They stay recorded until
        // ClearRecord(), so a test that draws several times clears in between.
        m_rec->Flush();
        std::vector<Batcher::Vertex> all;
        for (const RecordingBatcher::Batch& b : m_rec->GetBatches())
            all.insert(all.end(), b.vertices.begin(), b.vertices.end());
        return all;
    }

    // A GL-backed source of w x h (nothing is uploaded: the batcher records only).
    SmartPtr<Surface> Source(int w, int h)
    {
        SmartPtr<MemPixelData> m(new MemPixelData(w, h, RGBA8888));
        // The pixel values play no part in these tests. Zeroing them means that the surface is
        // built over initialised memory.
        memset(m->GetData(), 0, m->GetByteSize());
        return SmartPtr<Surface>(new Surface(m.Get()));
    }

    RecordingBatcher* m_rec = nullptr;
    SmartPtr<Surface> m_target;
};

void ExpectXY(const Batcher::Vertex& v, float x, float y, const char* what)
{
    EXPECT_FLOAT_EQ(v.x, x) << what;
    EXPECT_FLOAT_EQ(v.y, y) << what;
}

void ExpectUV(const Batcher::Vertex& v, float u, float vv, const char* what)
{
    EXPECT_FLOAT_EQ(v.u, u) << what;
    EXPECT_FLOAT_EQ(v.v, vv) << what;
}

// A stream over bytes in memory.
class ByteStream : public IOStream {
public:
    explicit ByteStream(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}
    int32_t Read(void* buffer, uint32_t size) override
    {
        // The request is cut to the bytes that are left, so a short stream gives a short count and
        // an exhausted one gives 0. m_pos never passes the size, which keeps the unsigned
        // subtraction from wrapping.
        size_t n = std::min<size_t>(size, m_bytes.size() - m_pos);
        memcpy(buffer, m_bytes.data() + m_pos, n);
        m_pos += n;
        return static_cast<int32_t>(n);
    }
    int32_t Write(const void*, uint32_t) override { return 0; }

private:
    std::vector<uint8_t> m_bytes;
    size_t m_pos = 0;
};

} // namespace

TEST_F(SurfaceDrawTest, ConstructorsWrapMemoryHoldGlAndRejectOtherKinds)
{
    // Wrapping memory pixels gives the surface GL pixel data of the same size, with a clip
    // rectangle over the whole image and full alpha.
    SmartPtr<MemPixelData> mem(new MemPixelData(10, 6, RGB888));
    SmartPtr<Surface> overMemory(new Surface(mem.Get()));
    ASSERT_NE(overMemory->GetPixelData(), nullptr);
    EXPECT_EQ(overMemory->GetPixelData()->m_kind, PIXELDATA_GL);
    EXPECT_EQ(overMemory->m_clipRect, (Rect{ 0, 0, 10, 6 }));
    EXPECT_EQ(overMemory->GetWidth(), 10);
    EXPECT_EQ(overMemory->m_alpha, 255);

    // A bare PixelData is of neither kind that a surface accepts. Its 5 x 5 size is set on
    // purpose, to show that the surface reports 0 and an empty clip rectangle and does not take
    // over the rejected object's size.
    SmartPtr<PixelData> plain(new PixelData());
    plain->m_width = 5;
    plain->m_height = 5;
    SmartPtr<Surface> overBase(new Surface(plain.Get()));
    EXPECT_EQ(overBase->GetPixelData(), nullptr);
    EXPECT_EQ(overBase->GetWidth(), 0);
    EXPECT_EQ(overBase->m_clipRect, (Rect{ 0, 0, 0, 0 }));
    overBase->FillRect(0, 0, 5, 5, Color(1, 2, 3)); // no pixel data: nothing is drawn
    EXPECT_TRUE(Drawn().empty());

    EXPECT_EQ(m_target->GetPixelData()->m_kind, PIXELDATA_GL);
    EXPECT_EQ(m_target->GetPixelData()->m_format, RGBA8888);
    EXPECT_EQ(m_target->m_clipRect, (Rect{ 0, 0, 400, 200 }));

    // The weak pointer does not keep the surface alive. The strong pointer returned by Lock() is a
    // temporary that dies with its statement, so overMemory holds the last reference and clearing
    // it makes the next Lock() return null.
    WeakPtr<Surface> watch(overMemory);
    EXPECT_EQ(watch.Lock().Get(), overMemory.Get());
    overMemory = nullptr;
    EXPECT_EQ(watch.Lock().Get(), nullptr);
}

TEST_F(SurfaceDrawTest, PrimitivesSetTheWholeStateInOrder)
{
    // Four different numbers make a swapped or dropped clip field visible in the SetScissor entry.
    m_target->m_clipRect = Rect{ 1, 2, 30, 40 };
    m_target->DrawLine(0, 0, 5, 5, Color(9, 8, 7, 100));
    const Lines want = { "SetCustomShader null", "SetTexturing 0", "SetRenderTarget 0", "SetScissor 1 2 30 40",
                         "SetBlendMode 0", "SetColorKey 0 0 0 0", "SetLineMode 1", "SetAlpha 100" };
    Lines log = m_rec->GetLog();
    // Cuts off whatever is logged after the state calls. If the log were shorter, resize would pad
    // it with empty strings, and the comparison would fail without any read out of range.
    log.resize(want.size());
    EXPECT_EQ(log, want);
    m_rec->ClearRecord();

    // The log was cleared, so entry 6 belongs to this fill. ClearRecord() left the line's geometry
    // pending, and the change from line mode to filled mode closes that batch. This is why the
    // line can be read from GetBatches() below without a flush.
    m_target->FillRect(0, 0, 1, 1, Color(0, 0, 0, 255));
    EXPECT_EQ(m_rec->GetLog()[6], "SetLineMode 0");
    RecordingBatcher::Batch line = m_rec->GetBatches().at(0);
    EXPECT_TRUE(line.state.lineMode);
    EXPECT_EQ(line.state.target, m_target->GetPixelData());
    EXPECT_EQ(line.vertices[1].r, 9);
    EXPECT_EQ(line.vertices[1].a, 100);
    EXPECT_FLOAT_EQ(line.vertices[1].u, 0.0f);
}

TEST_F(SurfaceDrawTest, FillRectKeepsCornerOrderAndDrawRectMakesFourEdgeBoxes)
{
    // The corners are given in descending order and must not be sorted: vertex 0 is the first
    // corner, vertex 2 the second, and vertices 1 and 3 mix their coordinates.
    m_target->FillRect(30, 40, 10, 20, Color(255, 0, 0));
    std::vector<Batcher::Vertex> v = Drawn();
    ASSERT_EQ(v.size(), 4u);
    ExpectXY(v[0], 30, 40, "a");
    ExpectXY(v[1], 10, 40, "b");
    ExpectXY(v[2], 10, 20, "c");
    ExpectXY(v[3], 30, 20, "d");

    m_rec->ClearRecord();
    // Exchanged x values give the same outline; y values are used as given.
    for (float left : { 10.5f, 40.5f }) {
        m_rec->ClearRecord();
        // The second pass swaps the x values, 40.5 to 10.5, and expects the same boxes. 10.5 is
        // exact in binary, so comparing left with == picks the other side reliably.
        m_target->DrawRect(left, 20.5f, left == 10.5f ? 40.5f : 10.5f, 60.5f, Color(0, 255, 0));
        v = Drawn();
        ASSERT_EQ(v.size(), 16u);
        struct Box { float x0, y0, x1, y1; };
        // An outline from (10.5, 20.5) to (40.5, 60.5) covers columns 10 to 39 and rows 20 to 59.
        // The vertical boxes run the full height from 20 to 60, while the horizontal ones stop at
        // 11 and 39, so no corner pixel is covered twice and a translucent colour would not blend
        // double there.
        const Box boxes[4] = { { 11, 20, 39, 21 }, { 11, 59, 39, 60 }, { 39, 20, 40, 60 }, { 10, 20, 11, 60 } };
        // Horizontal edges start at their top-left corner, vertical ones at the bottom-left.
        ExpectXY(v[0], boxes[0].x0, boxes[0].y0, "top");
        // Box i starts at vertex 4 * i, and its opposite corner is two vertices further on.
        // Checking those two fixes the whole axis-aligned box.
        ExpectXY(v[2], boxes[0].x1, boxes[0].y1, "top");
        ExpectXY(v[4], boxes[1].x0, boxes[1].y0, "bottom");
        ExpectXY(v[6], boxes[1].x1, boxes[1].y1, "bottom");
        ExpectXY(v[8], boxes[2].x0, boxes[2].y1, "right");
        ExpectXY(v[10], boxes[2].x1, boxes[2].y0, "right");
        ExpectXY(v[12], boxes[3].x0, boxes[3].y1, "left");
        ExpectXY(v[14], boxes[3].x1, boxes[3].y0, "left");
    }
}

TEST_F(SurfaceDrawTest, CircleSegmentCounts)
{
    struct Case { float radius; size_t triangles; size_t strip; };
    // The strip count is the number of segments, and a fan over n points has n - 2 triangles: 40
    // segments give 38 triangles, 4 give 2, and 2 give none.
    const Case cases[] = {
        { 1.0f, 2, 4 },     // a square
        { 100.0f, 38, 40 },
        { 0.5f, 0, 2 },     // two segments: no fill
        { 0.05f, 0, 0 },    // nothing after the starting line
        { 0.0f, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        m_rec->ClearRecord();
        m_target->FillCircle(50, 60, c.radius, Color(1, 1, 1));
        // The fan is stored as separate triangles with three vertices apiece, so radius 100 gives
        // 114 vertices.
        EXPECT_EQ(Drawn().size(), c.triangles * 3);
        m_rec->ClearRecord();
        m_target->DrawCircle(50, 60, c.radius, Color(1, 1, 1));
        std::vector<Batcher::Vertex> v = Drawn();
        // The outline opens with a line whose two ends are both the start point, then adds one
        // vertex per segment. Radius 1 therefore gives 2 + 4 vertices, and a radius too small for
        // a segment still gives the first 2.
        ASSERT_EQ(v.size(), 2 + c.strip);
        ExpectXY(v[0], 50 + c.radius, 60, "start");
        ExpectXY(v[1], 50 + c.radius, 60, "start");
        if (c.strip > 0) {
            EXPECT_NEAR(v.back().x, 50 + c.radius, 1e-3) << "the outline closes";
            EXPECT_NEAR(v.back().y, 60, 1e-3);
        }
        // A segment reuses the previous vertex, so it adds one vertex but two indices: radius 1
        // needs 2 + 2 * 4 = 10. The check for an empty list turns a missing batch into a failed
        // comparison instead of an invalid access.
        EXPECT_EQ(m_rec->GetBatches().empty() ? 0u : m_rec->GetBatches()[0].indices.size(), 2 + 2 * c.strip);
    }
    // Radius 1: a fan from (r, 0) over the points at 90, 180 and 270 degrees (y down: clockwise).
    m_rec->ClearRecord();
    m_target->FillCircle(0, 0, 1, Color(1, 1, 1));
    // The first triangle is (1, 0), (0, 1), (-1, 0), and the second ends in v[5] at (0, -1).
    // Computed points are compared with a tolerance because sine and cosine do not give an exact
    // 0.
    std::vector<Batcher::Vertex> v = Drawn();
    ExpectXY(v[0], 1, 0, "fan centre");
    EXPECT_NEAR(v[1].x, 0, 1e-6);
    EXPECT_NEAR(v[1].y, 1, 1e-6);
    EXPECT_NEAR(v[2].x, -1, 1e-6);
    EXPECT_NEAR(v[5].y, -1, 1e-6);
}

TEST_F(SurfaceDrawTest, ClearUsesTheFormatForAlphaAndOnlyTheClipRectangle)
{
    m_target->m_clipRect = Rect{ 5, 5, 10, 10 };
    // This fill is still pending when Clear() runs on the same target, so it has to be discarded
    // and not drawn over the cleared area.
    m_target->FillRect(0, 0, 4, 4, Color(1, 2, 3));
    // On the 32-bit target the alpha of 128 is ignored and 0 is used, so the area becomes
    // transparent. The RGB565 surface below clears with alpha 1.
    m_target->Clear(Color(255, 0, 0, 128));
    SmartPtr<Surface> rgb565(new Surface(8, 8, RGB565));
    rgb565->Clear(Color(255, 0, 0, 128));
    // A single number is a grey level applied to red, green and blue: 51 / 255 = 0.2.
    rgb565->Clear(51);
    const Lines& log = m_rec->GetLog();
    Lines clears;
    for (const std::string& l : log)
        if (l.compare(0, 5, "Clear") == 0) clears.push_back(l);
    EXPECT_EQ(clears, (Lines{ "Clear 1 0 0 0", "Clear 1 0 0 1", "Clear 0.2 0.2 0.2 1" }));
    EXPECT_TRUE(m_rec->GetBatches().empty()) << "the pending rectangle was dropped";
    EXPECT_NE(std::find(log.begin(), log.end(), "SetScissor 5 5 10 10"), log.end());
}

TEST_F(SurfaceDrawTest, ConvertTo565PacksTheUploadBuffer)
{
    SmartPtr<MemPixelData> mem(new MemPixelData(2, 1, RGB888));
    // First pixel: 0xFF >> 3 = 31, 0x80 >> 2 = 32 and 0x40 >> 3 = 8, packed as 0xF800 + 0x0400 +
    // 0x0008 = 0xFC08. Second pixel: the parts are 1, 1 and 2, which gives 0x0822.
    const uint8_t px[] = { 0xFF, 0x80, 0x40, 0x08, 0x04, 0x10 };
    memcpy(mem->GetData(), px, sizeof(px));
    SmartPtr<Surface> s(new Surface(mem.Get()));
    s->ConvertTo565();
    PixelDataGL* gl = static_cast<PixelDataGL*>(s->GetPixelData());
    EXPECT_EQ(gl->m_format, RGB565);
    EXPECT_EQ(gl->GetSource()->type, 0x8363u); // GL_UNSIGNED_SHORT_5_6_5
    uint16_t first, second;
    memcpy(&first, gl->GetData(), 2);
    memcpy(&second, gl->GetData() + 2, 2);
    EXPECT_EQ(first, 0xFC08);
    EXPECT_EQ(second, 0x0822);
    // A second call must leave the buffer alone, since reading packed 16-bit pixels as 24-bit ones
    // would scramble them.
    s->ConvertTo565(); // no longer 24-bit: unchanged
    memcpy(&first, gl->GetData(), 2);
    EXPECT_EQ(first, 0xFC08);
}

TEST_F(SurfaceDrawTest, BlitsSetTheTextureStateByKind)
{
    SmartPtr<Surface> src = Source(32, 32);
    // Both flags and the alpha reach the batcher together and show up as "SetTexture 3 77". The
    // key's green byte is changed to 51, so it appears as 0.2 in the third place of the
    // SetColorKey entry.
    src->m_flags = SURFACE_COLOR_KEY | SURFACE_LINEAR;
    src->m_alpha = 77;
    src->GetPixelData()->m_colorKey[1] = 51;
    struct Case {
        const char* what;
        void (*draw)(Surface&, Surface*);
        int blend;
        bool key;
    };
    // All the sources carry the colour key flag, yet the stretched blit switches the key off. The
    // additive blit differs from the others by its blend mode. The lambdas capture nothing, so
    // they convert to plain function pointers.
    const Case cases[] = {
        { "blit", [](Surface& t, Surface* s) { t.Blit(0, 0, s, nullptr); }, 0, true },
        { "additive", [](Surface& t, Surface* s) { t.BlitAdditive(0, 0, s, nullptr); }, 1, true },
        { "origin", [](Surface& t, Surface* s) { t.BlitAtOrigin(s, nullptr); }, 0, true },
        { "stretched", [](Surface& t, Surface* s) { t.BlitStretched(s, nullptr); }, 0, false },
        { "coloured", [](Surface& t, Surface* s) { t.BlitColored(0, 0, Color(1, 2, 3), s, nullptr); }, 0, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_rec->ClearRecord();
        c.draw(*m_target, src.Get());
        const Lines& log = m_rec->GetLog();
        // Stops this test before the fixed indices below could run past the end of a short log.
        ASSERT_GE(log.size(), 8u);
        EXPECT_EQ(log[0], "SetCustomShader null");
        EXPECT_EQ(log[1], "SetTexturing 1");
        EXPECT_EQ(log[2], "SetRenderTarget 0");
        EXPECT_EQ(log[3], "SetTexture 3 77");
        EXPECT_EQ(log[4], "SetScissor 0 0 400 200");
        EXPECT_EQ(log[5], "SetBlendMode " + std::to_string(c.blend));
        EXPECT_EQ(log[6], c.key ? "SetColorKey 1 1 0.2 1" : "SetColorKey 0 0 0 0");
        EXPECT_EQ(log[7], "SetLineMode 0");
        std::vector<Batcher::Vertex> v = Drawn();
        ASSERT_EQ(v.size(), 4u);
        EXPECT_EQ(v[0].a, 77);
        EXPECT_EQ(m_rec->GetBatches().back().state.texture, src->GetPixelData());
    }
}

TEST_F(SurfaceDrawTest, SourceRectangleIsClippedWithoutMovingTheImage)
{
    SmartPtr<Surface> src = Source(32, 32); // texture 32 x 32: one texel is 1/32
    src->m_drawOffset = IntPoint{ 3, 4 };
    src->m_sourceOrigin = IntPoint{ 0, 0 };
    // The rectangle is x, y, width, height, and clipping to the image leaves 0, 0, 32, 32. The 10
    // texels lost on the left and top do not push the destination: it starts at 100 + 3 and 200 +
    // 4, not 10 further on.
    Rect r = { -10, -10, 50, 50 };
    m_target->Blit(100, 200, src.Get(), &r);
    std::vector<Batcher::Vertex> v = Drawn();
    ASSERT_EQ(v.size(), 4u);
    ExpectXY(v[0], 103, 204, "top-left");
    ExpectXY(v[2], 135, 236, "bottom-right: 32 x 32 texels");
    ExpectUV(v[0], 0, 0, "top-left");
    ExpectUV(v[2], 1, 1, "bottom-right");

    m_rec->ClearRecord();
    m_target->BlitAtOrigin(src.Get(), &r);
    v = Drawn();
    ExpectXY(v[0], 3, 4, "at the draw offset");

    // Source origin and a rectangle inside: texture area moves, destination does not.
    m_rec->ClearRecord();
    src->m_sourceOrigin = IntPoint{ 8, 4 };
    // Texture corner: origin (8, 4) plus (2, 2) is (10, 6), and adding the 4 x 6 size gives (14,
    // 12). The destination is the draw offset (3, 4) plus the same size, so it ends at (7, 10).
    Rect inner = { 2, 2, 4, 6 };
    m_target->BlitColored(0, 0, Color(10, 20, 30, 40), src.Get(), &inner);
    v = Drawn();
    ExpectXY(v[0], 3, 4, "offset");
    ExpectXY(v[2], 7, 10, "size of the rectangle");
    ExpectUV(v[0], 10 / 32.0f, 6 / 32.0f, "origin plus corner");
    ExpectUV(v[2], 14 / 32.0f, 12 / 32.0f, "plus size");
    EXPECT_EQ(v[0].r, 10);
    EXPECT_EQ(v[0].b, 30);
    EXPECT_EQ(v[0].a, 255) << "the source's alpha, not the colour's";
}

TEST_F(SurfaceDrawTest, PiecesDrawTheirOverlapsAndRotatedPiecesWalkTheAtlasTransposed)
{
    SmartPtr<MemPixelData> atlas(new MemPixelData(256, 128, RGBA8888));
    SmartPtr<Surface> src(new Surface(atlas.Get()));
    const float us = 1 / 256.0f, vs = 1 / 128.0f;
    src->SetPieceCount(2);
    Surface::Piece left, right;
    left.x = 0, left.y = 0, left.width = 16, left.height = 32, left.atlasX = 100, left.atlasY = 10;
    right.x = 16, right.y = 0, right.width = 16, right.height = 32, right.atlasX = 200, right.atlasY = 20;
    src->SetPiece(0, left);
    src->SetPiece(1, right);
    // Image columns 8 to 24 overlap columns 8 to 16 of the left piece and 16 to 24 of the right
    // one. The left part lands at x = 50 and the right part at 50 + (16 - 8) = 58, so they join
    // without a gap although they lie far apart in the atlas.
    Rect r = { 8, 0, 16, 32 };
    m_target->Blit(50, 60, src.Get(), &r);
    std::vector<Batcher::Vertex> v = Drawn();
    ASSERT_EQ(v.size(), 8u) << "two quads of width 8";
    ExpectXY(v[0], 50, 60, "left part");
    ExpectXY(v[2], 58, 92, "left part");
    ExpectUV(v[0], 108 * us, 10 * vs, "left part starts 8 texels in");
    ExpectXY(v[4], 58, 60, "right part");
    ExpectXY(v[6], 66, 92, "right part");
    ExpectUV(v[4], 200 * us, 20 * vs, "right part");
    ExpectUV(v[6], 208 * us, 52 * vs, "right part");

    // A rectangle outside every piece draws nothing.
    m_rec->ClearRecord();
    // Both pieces end at row 32, so a rectangle starting at row 40 meets neither.
    Rect outside = { 0, 40, 10, 10 };
    m_target->Blit(0, 0, src.Get(), &outside);
    EXPECT_TRUE(Drawn().empty());

    // BlitColored ignores the pieces: the pixel data at the source origin.
    m_rec->ClearRecord();
    m_target->BlitColored(0, 0, Color(255, 255, 255), src.Get(), &r);
    v = Drawn();
    ASSERT_EQ(v.size(), 4u);
    ExpectUV(v[0], 8 * us, 0, "plain region");

    // Rotated 10 x 20 piece at atlas (100, 50).
    m_rec->ClearRecord();
    Surface::Piece rot;
    // For a rotated piece, image point (x, y) lies at atlas (100 + y, 50 + x). The top-right
    // corner (10, 0) maps to (100, 60) and the bottom-left corner (0, 20) to (120, 50). These two
    // corners are checked because a missing transposition would exchange the axes there.
    rot.width = 10, rot.height = 20, rot.atlasX = 100, rot.atlasY = 50, rot.rotated = 1;
    src->SetPieceCount(1);
    src->SetPiece(0, rot);
    Rect whole = { 0, 0, 10, 20 };
    m_target->Blit(0, 0, src.Get(), &whole);
    v = Drawn();
    ASSERT_EQ(v.size(), 4u);
    ExpectXY(v[1], 10, 0, "top-right");
    ExpectUV(v[1], 100 * us, 60 * vs, "top-right corner: texel (100, 59)");
    ExpectXY(v[3], 0, 20, "bottom-left");
    ExpectUV(v[3], 120 * us, 50 * vs, "bottom-left corner: texel (119, 50)");
}

TEST_F(SurfaceDrawTest, StretchedBlitCoversTheTargetPixelData)
{
    SmartPtr<MemPixelData> mem(new MemPixelData(128, 64, RGBA8888));
    SmartPtr<Surface> src(new Surface(mem.Get()));
    src->m_drawOffset = IntPoint{ 7, 7 }; // not used
    m_target->m_clipRect = Rect{ 0, 0, 10, 10 }; // nor is the target's clip rectangle
    // The source is 100 x 50 and the target 400 x 200, so both axes scale by 4. The texture area
    // ends at 10 + 100 = 110 and 5 + 50 = 55.
    Rect r = { 10, 5, 100, 50 };
    m_target->BlitStretched(src.Get(), &r);
    std::vector<Batcher::Vertex> v = Drawn();
    ASSERT_EQ(v.size(), 4u);
    ExpectXY(v[0], 0, 0, "plain");
    ExpectXY(v[2], 400, 200, "plain");
    ExpectUV(v[2], 110 / 128.0f, 55 / 64.0f, "plain");

    m_rec->ClearRecord();
    src->SetPieceCount(2);
    Surface::Piece a, b;
    // The boundary at column 60 splits the source range 10 to 110 into two parts of 50 columns.
    // Scaled by 4, each part fills 200 of the target's 400 columns.
    a.x = 0, a.y = 0, a.width = 60, a.height = 64;
    b.x = 60, b.y = 0, b.width = 68, b.height = 64, b.atlasX = 0;
    src->SetPiece(0, a);
    src->SetPiece(1, b);
    m_target->BlitStretched(src.Get(), &r);
    v = Drawn();
    ASSERT_EQ(v.size(), 8u);
    ExpectXY(v[0], 0, 0, "first piece, scaled by 4");
    ExpectXY(v[2], 200, 200, "first piece: 50 texels wide");
    ExpectXY(v[4], 200, 0, "second piece");
    ExpectXY(v[6], 400, 200, "second piece");
}

TEST_F(SurfaceDrawTest, PieceSeamsRecordCornersStrictlyInsideSharedEdges)
{
    Surface s;
    auto piece = [](int x, int y, int w, int h) {
        Surface::Piece p;
        p.x = static_cast<uint16_t>(x), p.y = static_cast<uint16_t>(y);
        p.width = static_cast<uint16_t>(w), p.height = static_cast<uint16_t>(h);
        return p;
    };
    s.SetPieceCount(2);
    // The pieces touch along x = 10, where the first spans rows 0 to 20 and the second rows 5 to
    // 15. The second piece's corners cut the first one's trailing edge at 5 and 15, while 0 and 20
    // lie outside the second one's leading edge.
    s.SetPiece(0, piece(0, 0, 10, 20));
    s.SetPiece(1, piece(10, 5, 10, 10));
    // A value that BuildPieceSeams() does not produce in this test, so the later 0 proves that the
    // field was written. Side-by-side pieces give 0 and stacked ones give 1.
    s.m_seamOrientation = 9;
    s.BuildPieceSeams();
    EXPECT_EQ(s.m_pieces[0].trailingSplits, (std::vector<uint16_t>{ 5, 15 }));
    EXPECT_TRUE(s.m_pieces[0].leadingSplits.empty());
    EXPECT_TRUE(s.m_pieces[1].leadingSplits.empty()) << "0 and 20 are not strictly inside 5 to 15";
    EXPECT_EQ(s.m_seamOrientation, 0);

    // Horizontal edges, values appended out of order and repeated before the piece's turn.
    s.SetPieceCount(4);
    s.SetPiece(0, piece(0, 0, 7, 10));   // above the bottom piece, ends at 7
    s.SetPiece(1, piece(7, 0, 3, 10));   // above, from 7 to 10
    s.SetPiece(2, piece(3, 0, 4, 10));   // overlaps piece 0; its corners 3 and 7
    // The upper pieces offer 0 and 7, 7 and 10, then 3 and 7 to the lower piece's top edge, which
    // spans 0 to 12. Dropping the 0 at its end, sorting and removing repeats leaves 3, 7, 10.
    s.SetPiece(3, piece(0, 10, 12, 5));  // below all of them
    s.BuildPieceSeams();
    EXPECT_EQ(s.m_pieces[3].leadingSplits, (std::vector<uint16_t>{ 3, 7, 10 }));
    EXPECT_EQ(s.m_seamOrientation, 1);
}

TEST_F(SurfaceDrawTest, ReadPiecesTakesTheStreamOrLeavesThePiecesAlone)
{
    Surface s;
    // A 32-bit little-endian count of 2 comes first, then x, y, width and height as 16-bit values
    // for each piece. The bytes 0x10, 0x01 therefore read as 0x110. Atlas position and rotation
    // are not in the stream and come out as 0.
    ByteStream good({ 2, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 0x10, 0x01, 0, 0, 8, 0, 9, 0 });
    ASSERT_TRUE(s.ReadPieces(good));
    ASSERT_EQ(s.m_pieceCount, 2);
    EXPECT_EQ(s.m_pieces[1].x, 0x110);
    EXPECT_EQ(s.m_pieces[1].height, 9);
    EXPECT_EQ(s.m_pieces[0].atlasX, 0);
    EXPECT_EQ(s.m_pieces[0].rotated, 0);

    // A huge count followed by less than one whole piece has to fail without disturbing the two
    // pieces read before.
    ByteStream truncated({ 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 2, 0, 3, 0 });
    EXPECT_FALSE(s.ReadPieces(truncated));
    EXPECT_EQ(s.m_pieceCount, 2);
    // Two bytes are not enough even for the count.
    ByteStream empty({ 1, 0 });
    EXPECT_FALSE(s.ReadPieces(empty));
}

/*
 * Checks batching without GL: the recording batcher takes state and geometry calls and keeps each
 * drawn batch with its vertices, indices and state, plus a log. The tests feed it quads and a line
 * strip, then inspect what a state change or a flush produced.
 */
#include <gtest/gtest.h>

#include "zelk/graphics/batcher/RecordingBatcher.h"
#include "zelk/graphics/pixeldata/MemPixelData.h"

using namespace Zelk;

namespace {

Batcher::Vertex V(float x, float y)
{
    return Batcher::Vertex{ x, y, 0.0f, 0.0f, 255, 255, 255, 255 };
}

} // namespace

TEST(RecordingBatcherTest, RepeatedStateDoesNotSplitTheBatch)
{
    RecordingBatcher b;
    SmartPtr<MemPixelData> tex(new MemPixelData(1, 1, RGBA8888));
    Rect clip = { 0, 0, 10, 10 };
    Batcher::Vertex a = V(0, 0), c = V(1, 0), d = V(1, 1), e = V(0, 1);
    for (int i = 0; i < 3; ++i) {
        b.SetTexturing(true);
        b.SetTexture(tex.Get(), 2, 255);
        b.SetScissor(&clip);
        b.SetBlendMode(0);
        b.SetColorKey(false, 0, 0, 0);
        b.SetLineMode(false);
        b.AddQuad(&a, &c, &d, &e);
    }
    b.SetBlendMode(1); // a real change draws what is pending
    ASSERT_EQ(b.GetBatches().size(), 1u);
    const RecordingBatcher::Batch& batch = b.GetBatches()[0];
    EXPECT_EQ(batch.vertices.size(), 12u);
    // Each quad uses corners 0, 1, 2 and 0, 2, 3, offset by 4 per quad, so the third starts at 8.
    EXPECT_EQ(batch.indices, (std::vector<uint16_t>{ 0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7, 8, 9, 10, 8, 10, 11 }));
    EXPECT_EQ(batch.state.texture, tex.Get());
    // The batch keeps the state it was queued under, not the new mode 1.
    EXPECT_EQ(batch.state.blendMode, 0);
    EXPECT_EQ(batch.state.scissor, clip);
    b.Flush();
    EXPECT_EQ(b.GetBatches().size(), 1u); // an empty batch draws nothing
}

TEST(RecordingBatcherTest, LineStripAndReservation)
{
    RecordingBatcher b;
    Batcher::Vertex p0 = V(0, 0), p1 = V(1, 0), p2 = V(2, 0), p3 = V(3, 0);
    b.SetLineMode(true);
    b.AddLine(&p0, &p1);
    b.AddVertex(&p2);
    b.AddVertex(&p3);
    Batcher::Reservation r = b.Reserve(16385, 0);
    EXPECT_EQ(r.vertices, nullptr);
    EXPECT_EQ(r.indices, nullptr);
    EXPECT_EQ(b.GetPendingVertexCount(), 4);
    b.Flush();
    ASSERT_EQ(b.GetBatches().size(), 1u);
    // AddLine gives 0, 1; each further vertex puts its own index first, then the previous one: 2,
    // 1 and 3, 2.
    EXPECT_EQ(b.GetBatches()[0].indices, (std::vector<uint16_t>{ 0, 1, 2, 1, 3, 2 }));
    EXPECT_EQ(b.GetLog().back(), "Flush");
}

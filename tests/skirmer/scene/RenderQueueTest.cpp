// The render queue's refusal of hidden and culled objects, its draw order
// and its emptying, seen through what reaches the batcher.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "SceneTestSupport.h"
#include "skirmer/scene/RenderQueue.h"

namespace {

using Skirmer::Scene::RenderObject;
using Skirmer::Scene::RenderQueue;

// Fills a one-pixel square whose red channel is the object's id.
class Marker : public RenderObject {
public:
    Marker(int id, uint32_t layer, bool sorted, float depth, uint32_t batchKey)
        : RenderObject(layer, batchKey, sorted), m_id(id), m_depth(depth)
    {
    }
    Pellux::Scene::AABB2* GetBoundingArea() override { return &m_box; }
    void Draw(Zelk::Surface& target) override
    {
        target.FillRect(0, 0, 1, 1, Zelk::Color(static_cast<uint8_t>(m_id), 0, 0));
    }
    float GetDepth() override
    {
        ++m_depthReads;
        return m_depth;
    }

    int m_id;
    float m_depth;
    int m_depthReads = 0;
    Pellux::Scene::AABB2 m_box;
};

// The ids in drawing order: one quad of four vertices per drawn marker.
std::vector<int> DrawnIds(SceneTest::RecordedTarget& target)
{
    std::vector<int> ids;
    std::vector<Zelk::Batcher::Vertex> vs = target.Drawn();
    for (size_t i = 0; i < vs.size(); i += 4) ids.push_back(vs[i].r);
    return ids;
}

TEST(RenderQueue, DrawOrderIsLayerThenUnsortedThenDepthThenBatch)
{
    SceneTest::RecordedTarget target;
    Marker objects[] = {
        {1, 4, true, 250, 1},   // depth-sorted on layer 4
        {2, 4, true, 100, 9},   //
        {3, 4, false, 0, 5},    // unsorted on layer 4, by batch key
        {4, 4, false, 0, 2},    //
        {5, 0, true, 1000, 0},  // layer 0 first whatever its depth
        {6, 4, true, -50, 3},   // a negative depth still follows the unsorted ones
        {7, 4, true, 100, 4},   // equal depth with 2: smaller batch key first
        {8, 7, false, 0, 0},    // the highest layer last
    };
    RenderQueue queue;
    for (Marker& m : objects) queue.Add(&m);
    queue.Render(target.Surface());
    EXPECT_EQ(DrawnIds(target), (std::vector<int>{5, 4, 3, 6, 7, 2, 1, 8}));
    EXPECT_EQ(queue.GetCount(), 0u);
    for (const Marker& m : objects) EXPECT_LE(m.m_depthReads, 1) << "object " << m.m_id;
}

TEST(RenderQueue, RefusesHiddenAndCulledAndDrawsTwiceWhatIsAddedTwice)
{
    SceneTest::RecordedTarget target;
    struct Case {
        uint32_t flags;
        bool queued;
    } cases[] = {{0x0, true}, {0x1, false}, {0x10, false}, {0x11, false}, {0x2, true}, {0x3, false}};
    RenderQueue queue;
    std::vector<int> expected;
    std::vector<Marker> markers;
    markers.reserve(8);
    for (const Case& c : cases) {
        int id = static_cast<int>(markers.size()) + 1;
        markers.emplace_back(id, 1, false, 0, id); // batch keys keep the order defined
        markers.back().m_flags = c.flags;
        queue.Add(&markers.back());
        if (c.queued) expected.push_back(markers.back().m_id);
    }
    queue.Add(&markers.front()); // drawn twice, both times first
    expected.insert(expected.begin(), markers.front().m_id);
    queue.Render(target.Surface());
    EXPECT_EQ(DrawnIds(target), expected);

    queue.Render(target.Surface()); // emptied by the first call
    EXPECT_TRUE(target.Drawn().empty());
}

TEST(RenderQueue, NanDepthsDoNotUpsetTheSort)
{
    SceneTest::RecordedTarget target;
    std::vector<Marker> markers;
    for (int i = 0; i < 64; ++i) {
        markers.emplace_back(i + 1, 0, true, (i % 3 == 0) ? NAN : static_cast<float>(64 - i), 0);
    }
    RenderQueue queue;
    for (Marker& m : markers) queue.Add(&m);
    queue.Render(target.Surface());
    std::vector<int> ids = DrawnIds(target);
    ASSERT_EQ(ids.size(), 64u);
    // The numbered depths come out ascending, the NaNs after them.
    for (size_t i = 0; i + 1 < ids.size(); ++i) {
        float a = markers[ids[i] - 1].m_depth, b = markers[ids[i + 1] - 1].m_depth;
        if (!std::isnan(b)) {
            EXPECT_FALSE(std::isnan(a));
            EXPECT_LT(a, b);
        }
    }
}

// Keeps the order it was drawn in; draws nothing.
class Recorder : public RenderObject {
public:
    Recorder(uint32_t layer, bool sorted, float depth, uint32_t batchKey, std::vector<const Recorder*>* drawn)
        : RenderObject(layer, batchKey, sorted), m_depth(depth), m_drawn(drawn)
    {
    }
    Pellux::Scene::AABB2* GetBoundingArea() override { return &m_box; }
    void Draw(Zelk::Surface&) override { m_drawn->push_back(this); }
    float GetDepth() override { return m_depth; }

    float m_depth;
    std::vector<const Recorder*>* m_drawn;
    Pellux::Scene::AABB2 m_box;
};

// Whether a may be drawn before b: layer, unsorted before sorted, depth
// (a NaN as +infinity, -0 as 0), batch key.
bool DrawnNoLaterThan(const Recorder& a, const Recorder& b)
{
    if (a.m_layer != b.m_layer) return a.m_layer < b.m_layer;
    if (a.m_depthSorted != b.m_depthSorted) return !a.m_depthSorted;
    if (a.m_depthSorted) {
        const float inf = std::numeric_limits<float>::infinity();
        float da = std::isnan(a.m_depth) ? inf : a.m_depth, db = std::isnan(b.m_depth) ? inf : b.m_depth;
        if (da != db) return da < db;
    }
    return a.m_batchKey <= b.m_batchKey;
}

TEST(RenderQueue, CrowdsAndSmallQueuesKeepOneDrawOrder)
{
    // A small queue and a crowd, with keys that differ in every part:
    // layers, sortedness, depths of both signs, zeros of both signs,
    // infinities, NaNs and ties, and batch keys that differ in their upper
    // bytes too.
    const float depths[] = {0.0f, -0.0f, 1.5f, -1.5f, 1e30f, -1e30f, NAN, std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), 7.0f};
    for (size_t count : {size_t(40), size_t(3000)}) {
        std::mt19937 rng(static_cast<unsigned>(count));
        std::uniform_int_distribution<int> layer(0, 7), coin(0, 1), pick(0, 19);
        std::uniform_real_distribution<float> depth(-500, 500);
        std::uniform_int_distribution<uint32_t> key(0, 0xFFFFFFFFu);
        std::vector<const Recorder*> drawn;
        std::vector<Recorder> objects;
        objects.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            int p = pick(rng);
            float d = p < 10 ? depths[p] : depth(rng);
            uint32_t k = coin(rng) ? key(rng) : static_cast<uint32_t>(pick(rng));
            objects.emplace_back(static_cast<uint32_t>(layer(rng)), coin(rng) == 1, d, k, &drawn);
        }
        RenderQueue queue;
        // Twice: the second frame reuses the first one's buffers.
        for (int frame = 0; frame < 2; ++frame) {
            drawn.clear();
            for (Recorder& r : objects) queue.Add(&r);
            Zelk::Surface target;
            queue.Render(target);
            ASSERT_EQ(drawn.size(), count);
            std::vector<const Recorder*> once(drawn);
            std::sort(once.begin(), once.end());
            EXPECT_EQ(std::unique(once.begin(), once.end()), once.end()) << count << " objects: one drawn twice";
            for (size_t i = 0; i + 1 < drawn.size(); ++i)
                ASSERT_TRUE(DrawnNoLaterThan(*drawn[i], *drawn[i + 1])) << count << " objects, place " << i;
        }
    }
}

} // namespace

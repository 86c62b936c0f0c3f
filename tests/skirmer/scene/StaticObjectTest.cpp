// Static scene objects: their boxes, depth keys, layers and where they draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "SceneTestSupport.h"
#include "skirmer/scene/IsoObject.h"
#include "skirmer/scene/Renderer.h"
#include "skirmer/scene/StaticObject.h"

namespace {

using namespace Skirmer::Scene;
typedef RenderObject::Vec2 Vec2;
using SceneTest::RecordedTarget;

// Returns min x, min y, max x, max y of the vertices drawn since the last reading. The start
// values are an inside-out box, so the first vertex replaces all four; if nothing was drawn, that
// box comes back as it is.
std::array<float, 4> DrawnExtent(RecordedTarget& target)
{
    std::array<float, 4> e = {1e9f, 1e9f, -1e9f, -1e9f};
    for (const Zelk::Batcher::Vertex& v : target.Drawn()) {
        e = {std::min(e[0], v.x), std::min(e[1], v.y), std::max(e[2], v.x), std::max(e[3], v.y)};
    }
    return e;
}

TEST(StaticObject, BoxesDepthsAndLayers)
{
    RecordedTarget target;
    // The box is the position plus the image size, (100 + 64, 50 + 32), and the depth is its top
    // edge.
    StaticObject plain(RecordedTarget::Image(64, 32, {0, 0, 64, 32}), 7, Vec2(100, 50), 1, false);
    EXPECT_EQ(plain.m_box.m_min, Vec2(100, 50));
    EXPECT_EQ(plain.m_box.m_max, Vec2(164, 82));
    EXPECT_EQ(plain.GetDepth(), 50.0f);
    EXPECT_EQ(plain.m_batchKey, 7u);
    EXPECT_EQ(plain.GetBoundingArea(), &plain.m_box);

    OrderedSprite ordered(RecordedTarget::Image(64, 40, {0, 8, 64, 32}), 7, Vec2(100, 50), 2);
    EXPECT_TRUE(ordered.m_depthSorted);
    // The image part starts 8 pixels down, so the depth is 50 + 8.
    EXPECT_EQ(ordered.GetDepth(), 58.0f);

    Sprite sprite(RecordedTarget::Image(8, 8, {0, 0, 8, 8}), 7, Vec2(1, 2));
    EXPECT_EQ(sprite.m_layer, 3u);
    EXPECT_FALSE(sprite.m_depthSorted);

    // The tile is x, y, width and height within the image. The box starts at (200 + 10, 300 + 20)
    // and is 30 x 40; the depth is its top plus the last argument, 320 + 15.
    const int tile[4] = {10, 20, 30, 40};
    IsoObject iso(RecordedTarget::Image(64, 64, {0, 0, 64, 64}), 7, Vec2(200, 300), tile, 15);
    EXPECT_EQ(iso.m_box.m_min, Vec2(210, 320));
    EXPECT_EQ(iso.m_box.m_max, Vec2(240, 360));
    EXPECT_EQ(iso.GetDepth(), 335.0f);
    EXPECT_EQ(iso.m_layer, 4u);
    iso.Draw(target.Surface()); // the tile's 30 x 40 pixels at (210, 320)
    EXPECT_EQ(DrawnExtent(target), (std::array<float, 4>{210, 320, 240, 360}));

    Zelk::SmartPtr<Zelk::Surface> shadowImage = RecordedTarget::Image(16, 24, {0, 0, 16, 24});
    // Kinds 0 and 1 sort by the bottom edge, 100 + 24, kind 2 by the top.
    EXPECT_EQ(IsoShadow(shadowImage, 7, Vec2(0, 100), 0).GetDepth(), 124.0f);
    EXPECT_EQ(IsoShadow(shadowImage, 7, Vec2(0, 100), 1).GetDepth(), 124.0f);
    EXPECT_EQ(IsoShadow(shadowImage, 7, Vec2(0, 100), 2).GetDepth(), 100.0f);
}

TEST(StaticObject, DrawsInWorldCoordinatesAndNothingWithoutAnImage)
{
    RecordedTarget target;
    Renderer::s_camera.SetPosition(Vec2(50, 20)); // view origin (50, 20): a one-point view box
    Sprite sprite(RecordedTarget::Image(8, 4, {0, 0, 8, 4}), 3, Vec2(60, 30));
    sprite.Draw(target.Surface());
    EXPECT_EQ(DrawnExtent(target), (std::array<float, 4>{10, 10, 18, 14}));
    sprite.DrawAt(target.Surface(), Vec2(5, -5));
    EXPECT_EQ(DrawnExtent(target), (std::array<float, 4>{15, 5, 23, 9}));
    // The camera is static, so a moved one would shift what later tests draw.
    Renderer::s_camera = Camera();

    const int tile[4] = {0, 0, 4, 4};
    StaticObject none(nullptr, 9, Vec2(5, 6), 1, true);
    IsoObject isoNone(nullptr, 9, Vec2(5, 6), tile, 0);
    IsoShadow shadowNone(nullptr, 9, Vec2(5, 6), 0);
    // The casts give the braced list one element type, without which the loop would not compile.
    for (StaticObject* o : {&none, static_cast<StaticObject*>(&isoNone), static_cast<StaticObject*>(&shadowNone)}) {
        o->Draw(target.Surface());
        // The key 9 passed in is dropped when there is no image to batch.
        EXPECT_EQ(o->m_batchKey, 0u);
    }
    EXPECT_TRUE(target.Drawn().empty());
    EXPECT_EQ(none.m_box.m_min, Vec2(5, 6));
    EXPECT_TRUE(none.m_box.IsPoint());
    EXPECT_EQ(shadowNone.GetDepth(), 6.0f);
}

} // namespace

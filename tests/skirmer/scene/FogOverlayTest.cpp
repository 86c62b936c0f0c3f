// The fog's drifting clouds with seeded draws: sizes cut to even numbers,
// drift down and to the left, re-entry over the top edge, wrapping around a
// moving view, the strict-overlap rule and the scatter after a camera jump.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "WeatherTestSupport.h"
#include "skirmer/scene/FogOverlay.h"

namespace {

using namespace Skirmer::Scene;
using namespace WeatherTest;
using SceneTest::RecordedTarget;

class FogClouds : public ::testing::Test {
protected:
    FogClouds()
    {
        m_images.Add("c1", 41, 21); // odd sizes: the box is cut to 40 x 20
        ViewAt(1000, 500);
    }

    std::unique_ptr<FogOverlay> Fog(bool follow)
    {
        FogOverlay::Params params;
        params.cloudImages = {"c1"};
        params.followCamera = follow;
        std::unique_ptr<FogOverlay> fog(new FogOverlay(Box(0, 0, 200, 160), params, 2.0f, Seeded(7)));
        fog->SetLayerCount(1);
        fog->Update(0.0f); // the first update sees the view arrive
        return fog;
    }
    static void Put(FogOverlay::Layer& layer, float x, float y)
    {
        layer.position = Vec2(x, y);
        layer.box = Box(x, y, x + 40, y + 20);
    }

    Images m_images;
};

TEST_F(FogClouds, CloudsDriftDownAndLeftAtTheirDepthsSpeed)
{
    std::unique_ptr<FogOverlay> fog = Fog(false);
    ASSERT_EQ(fog->GetLayers().size(), 1u);
    FogOverlay::Layer& layer = fog->GetLayers()[0];
    EXPECT_EQ(layer.box.m_max.x - layer.box.m_min.x, 40.0f);
    EXPECT_EQ(layer.box.m_max.y - layer.box.m_min.y, 20.0f);
    // Speeds 10 to 30 at game scale 2, by depth.
    const float speed = std::sqrt(layer.velocity.SquaredLength());
    EXPECT_NEAR(speed, 2.0f * (10.0f + layer.depth * 20.0f), 1e-3f);
    EXPECT_NEAR(layer.inverseSpeed * speed, 1.0f, 1e-5f);
    EXPECT_NEAR(layer.velocity.x, -std::sin(0.2f) * speed, 1e-4f);
    EXPECT_NEAR(layer.velocity.y, std::cos(0.2f) * speed, 1e-4f);

    Put(layer, 50, 50);
    fog->Update(0.5f);
    EXPECT_NEAR(layer.position.x, 50 + 0.5f * layer.velocity.x, 1e-4f);
    EXPECT_NEAR(layer.box.m_min.y, 50 + 0.5f * layer.velocity.y, 1e-4f);
    EXPECT_NEAR(layer.box.m_max.y, 70 + 0.5f * layer.velocity.y, 1e-4f);

    // Drawn at its place on the screen.
    RecordedTarget target;
    fog->SetLayerCount(1);
    Put(fog->GetLayers()[0], 30, 40);
    fog->Draw(target.Surface());
    const std::vector<Quad> quads = Quads(target);
    ASSERT_EQ(quads.size(), 5u); // the four fills (no spot image), then the cloud
    EXPECT_EQ(quads[4].minX, 30.0f);
    EXPECT_EQ(quads[4].minY, 40.0f);
    EXPECT_EQ(quads[4].Width(), 41.0f);
}

TEST_F(FogClouds, WithoutFollowCameraALeavingCloudReentersOverTheTopEdge)
{
    std::unique_ptr<FogOverlay> fog = Fog(false);
    // Below the area, left of it, and only touching its right edge.
    const Vec2 outside[3] = {Vec2(50, 170), Vec2(-45, 60), Vec2(200, 60)};
    for (const Vec2& at : outside) {
        SCOPED_TRACE(at.x);
        FogOverlay::Layer& layer = fog->GetLayers()[0];
        const float depth = layer.depth;
        Put(layer, at.x, at.y);
        fog->Update(0.1f);
        EXPECT_EQ(layer.position.y, -19.0f); // its bottom edge 1 unit inside
        EXPECT_EQ(layer.box.m_max.y, 1.0f);
        EXPECT_GE(layer.position.x, -39.0f);
        EXPECT_LE(layer.position.x, 199.0f);
        EXPECT_EQ(layer.depth, depth); // not fresh: same depth and image
    }
}

TEST_F(FogClouds, AroundAMovingViewCloudsWrapAndAJumpScattersThem)
{
    std::unique_ptr<FogOverlay> fog = Fog(true);
    FogOverlay::Layer& layer = fog->GetLayers()[0];
    // The region of top-left corners is (-40, -20) to (200, 160) from the
    // view's corner (1000, 500): 240 wide, 180 high.
    Put(layer, 955, 560);
    fog->Update(0.1f);
    EXPECT_EQ(layer.position, Vec2(1195, 560));
    Put(layer, 1100, 665);
    fog->Update(0.1f);
    EXPECT_EQ(layer.position, Vec2(1100, 485));

    // A move of exactly 20 units is no jump: the cloud left behind wraps.
    ViewAt(1020, 500);
    Put(layer, 975, 560);
    const float depth = layer.depth;
    fog->Update(0.1f);
    EXPECT_EQ(layer.position, Vec2(1215, 560));
    EXPECT_EQ(layer.depth, depth);

    // Past 20 units it is: placed fresh anywhere over the region.
    ViewAt(1041, 500);
    Put(layer, 975, 560);
    fog->Update(0.1f);
    EXPECT_NE(layer.position.y, 560.0f);
    EXPECT_GE(layer.position.x, 1041.0f - 39.0f);
    EXPECT_LE(layer.position.x, 1041.0f + 199.0f);
    EXPECT_GE(layer.position.y, 500.0f - 20.0f);
    EXPECT_LE(layer.position.y, 500.0f + 160.0f);
}

TEST_F(FogClouds, ResetKeepsTheFirstCloudsAndLayerCountZeroLeavesTheVeil)
{
    std::unique_ptr<FogOverlay> fog = Fog(false);
    fog->SetLayerCount(3);
    fog->Reset(Box(0, 0, 100, 80), 5);
    EXPECT_EQ(fog->GetLayers().size(), 5u);
    EXPECT_EQ(fog->GetBoundingArea()->m_max, Vec2(100, 80));
    for (const FogOverlay::Layer& layer : fog->GetLayers()) {
        EXPECT_NEAR(layer.box.m_max.x - layer.box.m_min.x, 40.0f, 1e-4f);
        EXPECT_LE(layer.position.x, 100.0f);
    }

    // No cloud images at all: the clouds exist but nothing is drawn for them.
    FogOverlay::Params bare;
    FogOverlay empty(Box(0, 0, 200, 160), bare, 1.0f, Seeded(3));
    empty.Update(1.0f);
    RecordedTarget target;
    empty.Draw(target.Surface());
    EXPECT_EQ(Quads(target).size(), 4u);
    fog->SetLayerCount(0);
    fog->Draw(target.Surface());
    EXPECT_EQ(Quads(target).size(), 4u);
}

} // namespace

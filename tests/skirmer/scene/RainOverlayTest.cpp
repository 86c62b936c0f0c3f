// The flat rain overlay with seeded draws: the region around the area,
// drops that come back over the top edge or wrap around a moving view with
// a new depth and speed, speed by depth, and the sideways spread and image
// choice by depth when drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "WeatherTestSupport.h"
#include "skirmer/scene/RainOverlay.h"

namespace {

using namespace Skirmer::Scene;
using namespace WeatherTest;
using SceneTest::RecordedTarget;

class Overlay : public ::testing::Test {
protected:
    Overlay()
    {
        m_images.Add("far", 2, 6);
        m_images.Add("near", 4, 10);
        ViewAt(1000, 500);
    }

    // One drop at game scale 2, after the first update has seen the view.
    static std::unique_ptr<RainOverlay> Make(RainOverlay::Params params)
    {
        std::unique_ptr<RainOverlay> rain(new RainOverlay(Box(0, 0, 200, 160), 1, params, 2.0f, Seeded(5)));
        rain->Update(0.0f);
        return rain;
    }
    static RainOverlay::Params Follow(bool follow)
    {
        RainOverlay::Params params;
        params.followCamera = follow;
        return params;
    }
    static RainOverlay::Drop& Put(RainOverlay& rain, float x, float y, float depth = 0.5f)
    {
        RainOverlay::Drop& drop = rain.GetDrops()[0];
        drop.position = Vec2(x, y);
        drop.depth = depth;
        return drop;
    }
    static void ExpectSpeedOfDepth(const RainOverlay::Drop& drop)
    {
        const float speed = std::sqrt(drop.velocity.SquaredLength());
        EXPECT_NEAR(speed, 2.0f * (100.0f + drop.depth * 700.0f), 0.02f);
        EXPECT_NEAR(drop.velocity.x / drop.velocity.y, -std::tan(0.2f), 1e-5f);
        EXPECT_NEAR(drop.inverseSpeed * speed, 1.0f, 1e-5f);
    }

    Images m_images;
};

TEST_F(Overlay, WithoutFollowCameraLeavingDropsComeBackOverTheTopWithANewDepth)
{
    std::unique_ptr<RainOverlay> rain = Make(Follow(false));
    EXPECT_EQ(rain->GetRegion().m_min, Vec2(-30, -30));
    EXPECT_EQ(rain->GetRegion().m_max, Vec2(230, 190));
    ExpectSpeedOfDepth(rain->GetDrops()[0]);

    // On the edge is inside: the drop moves.
    RainOverlay::Drop& drop = Put(*rain, 230, 190);
    const Vec2 velocity = drop.velocity;
    rain->Update(0.01f);
    EXPECT_FLOAT_EQ(drop.position.x, 230 + 0.01f * velocity.x);

    for (const Vec2& out : {Vec2(100, 195), Vec2(-35, 100)}) {
        SCOPED_TRACE(out.x);
        Put(*rain, out.x, out.y, 0.123f);
        rain->Update(0.01f);
        EXPECT_EQ(drop.position.y, -30.0f);
        EXPECT_GE(drop.position.x, -30.0f);
        EXPECT_LE(drop.position.x, 230.0f);
        EXPECT_NE(drop.depth, 0.123f);
        ExpectSpeedOfDepth(drop);
    }
}

TEST_F(Overlay, AroundAMovingViewDropsWrapSidewaysAndRestartAtTheTop)
{
    std::unique_ptr<RainOverlay> rain = Make(Follow(true));
    // The margin shrinks by an eighth of the width: 30 - 25 = 5.
    EXPECT_EQ(rain->GetRegion().m_min, Vec2(-5, -30));
    EXPECT_EQ(rain->GetRegion().m_max, Vec2(205, 190));

    RainOverlay::Drop& drop = Put(*rain, 992, 600);
    rain->Update(0.01f);
    EXPECT_EQ(drop.position, Vec2(1202, 600));
    ExpectSpeedOfDepth(drop);
    Put(*rain, 1208, 600);
    rain->Update(0.01f);
    EXPECT_EQ(drop.position, Vec2(998, 600));
    Put(*rain, 1100, 695);
    rain->Update(0.01f);
    EXPECT_EQ(drop.position.y, 470.0f);
    EXPECT_GE(drop.position.x, 995.0f);
    EXPECT_LE(drop.position.x, 1205.0f);

    // Exactly 20 units is no jump; past it the drops placed are scattered.
    ViewAt(1020, 500);
    Put(*rain, 1012, 600);
    rain->Update(0.01f);
    EXPECT_EQ(drop.position, Vec2(1222, 600));
    ViewAt(1041, 500);
    Put(*rain, 1033, 600);
    rain->Update(0.01f);
    EXPECT_NE(drop.position.y, 600.0f);
    EXPECT_GE(drop.position.y, 470.0f);
    EXPECT_LE(drop.position.y, 690.0f);
}

TEST_F(Overlay, NearerDropsSpreadFromTheCentreAndUseTheNearerImage)
{
    RainOverlay::Params params = Follow(true);
    params.angle = 0.0f;
    params.images = {"far", "near"};
    std::unique_ptr<RainOverlay> rain = Make(params);
    RecordedTarget target;
    struct Case {
        float x, depth;
        float left, width;
    };
    const Case cases[] = {
        {1150, 0.5f, 150 + 0.125f * 50, 4},   // half depth rounds to the near image
        {1150, 0.2f, 150 + 0.05f * 50, 2},
        {1050, 1.0f, 50 - 0.25f * 50, 4},     // left of the centre: pushed left
        {1100, 0.7f, 100, 4},                 // on the centre line: not moved
        {1150, 1.5f, 150 + 0.375f * 50, 4},   // depth beyond the range: the last image
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        Put(*rain, c.x, 600, c.depth);
        rain->Draw(target.Surface());
        const std::vector<Quad> quads = Quads(target);
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_FLOAT_EQ(quads[0].minX, c.left);
        EXPECT_FLOAT_EQ(quads[0].minY, 100.0f);
        EXPECT_EQ(quads[0].Width(), c.width);
    }
}

TEST_F(Overlay, WithoutImagesADropIsAStreakBackAlongItsFall)
{
    std::unique_ptr<RainOverlay> rain = Make(Follow(false));
    RecordedTarget target;
    Put(*rain, 100, 100);
    rain->Draw(target.Surface());
    const std::vector<Zelk::Batcher::Vertex> drawn = target.Drawn();
    ASSERT_FALSE(drawn.empty());
    float minY = 1e9f, maxY = -1e9f;
    for (const auto& v : drawn) {
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    // 30 units at game scale 2, up and to the right of the drop.
    EXPECT_NEAR(maxY, 100.0f, 1.0f);
    EXPECT_NEAR(minY, 100.0f - 60.0f * std::cos(0.2f), 1.0f);
}

} // namespace

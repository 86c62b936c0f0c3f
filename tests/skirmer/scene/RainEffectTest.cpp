// The world rain with seeded draws: drops falling through a box that rides
// on the view, wrapping when the camera walks, respawning high up after the
// splash, scattering after a jump; drop images chosen by depth and splash
// frames by depth and time, on the recording batcher.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "WeatherTestSupport.h"
#include "skirmer/scene/RainEffect.h"

namespace {

using namespace Skirmer::Scene;
using namespace WeatherTest;
using SceneTest::RecordedTarget;

float Speed(const RainEffect::Drop& drop)
{
    const auto& v = drop.velocity;
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

class Rain : public ::testing::Test {
protected:
    Rain()
    {
        m_images.Add("small", 4, 8);
        m_images.Add("big", 6, 12);
        const int widths[6] = {8, 10, 12, 14, 16, 18};
        for (int i = 0; i < 6; ++i) m_images.Add("splash" + std::to_string(i), widths[i], 4 + 2 * (i / 3));
        ViewAt(1000, 500);
    }

    // One drop at game scale 2, after the first update has seen the view.
    std::unique_ptr<RainEffect> Make(const RainEffect::Params& params = RainEffect::Params())
    {
        std::unique_ptr<RainEffect> rain(new RainEffect(Box(0, 0, 200, 160), 1, params, 2.0f, Seeded(11)));
        rain->Update(0.0f);
        return rain;
    }
    static RainEffect::Drop& Put(RainEffect& rain, float x, float y, float height, float timer = 0.0f)
    {
        RainEffect::Drop& drop = rain.GetDrops()[0];
        drop.position = Vec2(x, y);
        drop.height = height;
        drop.splashTimer = timer;
        return drop;
    }
    static RainEffect::Params Pictures()
    {
        RainEffect::Params params;
        params.angle = 0.0f;
        params.dropImages = {"small", "big"};
        for (int i = 0; i < 6; ++i) params.splashImages.push_back("splash" + std::to_string(i));
        params.splashFrames = 3;
        return params;
    }

    Images m_images;
};

TEST_F(Rain, DropsFallAtASlantAndSplashWhereTheyLand)
{
    std::unique_ptr<RainEffect> rain = Make();
    RainEffect::Drop& drop = Put(*rain, 1200, 560, 100); // on the box's right edge: inside
    const RainEffect::Drop before = drop;
    EXPECT_GE(Speed(drop), 600.0f - 1e-2f);
    EXPECT_LE(Speed(drop), 1600.0f + 1e-2f);
    EXPECT_EQ(drop.velocity.y, 0.0f);
    EXPECT_NEAR(drop.velocity.x / drop.velocity.z, std::tan(0.2f), 1e-5f);
    rain->Update(0.05f);
    EXPECT_FLOAT_EQ(drop.position.x, 1200 + 0.05f * before.velocity.x);
    EXPECT_FLOAT_EQ(drop.height, 100 + 0.05f * before.velocity.z);

    // On the ground the splash timer runs; at exactly the duration it still
    // shows, past it the drop starts again in the start-height range.
    Put(*rain, 1100, 560, 0.0f, 0.45f);
    rain->Update(0.05f);
    EXPECT_FLOAT_EQ(drop.splashTimer, 0.5f);
    EXPECT_EQ(drop.position, Vec2(1100, 560));
    rain->Update(0.01f);
    EXPECT_FLOAT_EQ(drop.splashTimer, 0.51f);
    rain->Update(0.01f);
    EXPECT_EQ(drop.splashTimer, 0.0f);
    EXPECT_GE(drop.height, 400.0f);
    EXPECT_LE(drop.height, 600.0f);
    EXPECT_GE(drop.position.x, 1000.0f);
    EXPECT_LE(drop.position.x, 1200.0f);
}

TEST_F(Rain, DropsLeftBehindWrapKeepingTheirFallAndAJumpScattersThem)
{
    std::unique_ptr<RainEffect> rain = Make();
    struct Case {
        Vec2 at, to;
    };
    const Case cases[] = {
        {Vec2(995, 560), Vec2(1195, 560)},   // out left
        {Vec2(1205, 560), Vec2(1005, 560)},  // out right
        {Vec2(1100, 495), Vec2(1100, 655)},  // out above
        {Vec2(1100, 665), Vec2(1100, 505)},  // out below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.x * 1000 + c.at.y);
        RainEffect::Drop& drop = Put(*rain, c.at.x, c.at.y, 50, 0.2f);
        const RainEffect::Drop before = drop;
        rain->Update(0.1f);
        EXPECT_EQ(drop.position, c.to);
        EXPECT_EQ(drop.height, 50.0f);
        EXPECT_EQ(drop.splashTimer, 0.2f);
        EXPECT_EQ(drop.velocity, before.velocity);
    }

    // A camera move of exactly 20 units is no jump: the drop wraps.
    ViewAt(1020, 500);
    RainEffect::Drop& drop = Put(*rain, 1010, 560, 50);
    rain->Update(0.1f);
    EXPECT_EQ(drop.position, Vec2(1210, 560));
    // Past 20 units the drop is placed fresh over the box, at any height.
    ViewAt(1041, 500);
    Put(*rain, 1030, 560, 50);
    rain->Update(0.1f);
    EXPECT_NE(drop.position.x, 1230.0f);
    EXPECT_GE(drop.position.x, 1041.0f);
    EXPECT_LE(drop.position.x, 1241.0f);
    EXPECT_GE(drop.height, 0.0f);
    EXPECT_LE(drop.height, 600.0f);
}

TEST_F(Rain, SpeedByDepthFollowsTheDropsPlaceInTheBox)
{
    RainEffect::Params params;
    params.speedByDepth = true;
    std::unique_ptr<RainEffect> rain = Make(params);
    RainEffect::Drop& drop = rain->GetDrops()[0];
    EXPECT_NEAR(Speed(drop), 600.0f + (drop.position.y - 500.0f) / 160.0f * 1000.0f, 0.05f);

    // A vertical wrap rescales the fall to the new place and keeps its
    // direction.
    Put(*rain, 1100, 665, 50);
    const float ratio = drop.velocity.x / drop.velocity.z;
    rain->Update(0.1f);
    EXPECT_EQ(drop.position.y, 505.0f);
    EXPECT_NEAR(Speed(drop), 600.0f + 5.0f / 160.0f * 1000.0f, 0.05f);
    EXPECT_NEAR(drop.inverseSpeed * Speed(drop), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(drop.velocity.x / drop.velocity.z, ratio);
}

TEST_F(Rain, ImagesFollowTheDepthAndSplashFramesTheTime)
{
    std::unique_ptr<RainEffect> rain = Make(Pictures());
    RecordedTarget target;
    const float lift = Renderer::s_camera.GetHeightOffset(10.0f);
    struct Case {
        float y, height, timer;
        float width;     // which image
        float left, top; // where on the screen
    };
    const Case cases[] = {
        // Falling: bottom centre on the projected point; small above the
        // middle of the box, big from the middle (0.5 rounds up) down.
        {520, 10, 0, 4, 98, 20 + lift - 8},
        {580, 10, 0, 6, 97, 80 + lift - 12},
        // Landed, upper half: the small splash, frame by time; a timer equal
        // to the duration still shows the last frame.
        {520, 0, 0.0f, 8, 96, 18},
        {520, 0, 0.25f, 10, 95, 18},
        {520, 0, 0.5f, 12, 94, 18},
        // Lower half: the big splash sequence.
        {600, 0, 0.2f, 16, 92, 97},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y * 10 + c.timer);
        Put(*rain, 1100, c.y, c.height, c.timer);
        rain->Draw(target.Surface());
        const std::vector<Quad> quads = Quads(target);
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(quads[0].Width(), c.width);
        EXPECT_FLOAT_EQ(quads[0].minX, c.left);
        EXPECT_NEAR(quads[0].minY, c.top, 1e-3f);
    }

    // A drop drawn above the view is skipped; one projected onto the view's
    // bottom edge is drawn.
    Put(*rain, 1100, 505, 10);
    rain->Draw(target.Surface());
    EXPECT_TRUE(target.Drawn().empty());
    Put(*rain, 1100, 660, 0.0f);
    rain->Draw(target.Surface());
    EXPECT_EQ(Quads(target).size(), 1u);
}

TEST_F(Rain, WithoutImagesDropsAreStreaksAndSplashesCircles)
{
    std::unique_ptr<RainEffect> rain = Make();
    RecordedTarget target;
    Put(*rain, 1100, 580, 10);
    rain->Draw(target.Surface());
    EXPECT_FALSE(target.Drawn().empty());
    Put(*rain, 1100, 580, 0.0f, 0.25f);
    rain->Draw(target.Surface());
    EXPECT_FALSE(target.Drawn().empty());

    // No drops at all: nothing to update or draw.
    rain->SetDropCount(0);
    rain->Update(0.1f);
    rain->Draw(target.Surface());
    EXPECT_TRUE(target.Drawn().empty());
}

} // namespace

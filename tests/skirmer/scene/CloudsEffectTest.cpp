// The clouds effect with seeded draws over stand-in images on the recording
// batcher: placement and speeds, re-entry from the side a cloud drifts away
// from, clouds that stay while their shadow is in the area, and every shadow
// drawn before any cloud.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "SceneTestSupport.h"
#include "skirmer/common/AtlasManager.h"
#include "skirmer/scene/CloudsEffect.h"
#include "skirmer/scene/Renderer.h"
#include "skirmer/scene/StaticObject.h"
#include "zelk/base/AssetDict.h"

namespace {

using namespace Skirmer::Scene;
using SceneTest::RecordedTarget;
typedef RenderObject::Vec2 Vec2;

Pellux::Scene::AABB2 Box(float minX, float minY, float maxX, float maxY)
{
    Pellux::Scene::AABB2 box;
    box.m_min = Vec2(minX, minY);
    box.m_max = Vec2(maxX, maxY);
    return box;
}

float Width(const Pellux::Scene::AABB2& box) { return box.m_max.x - box.m_min.x; }
float Height(const Pellux::Scene::AABB2& box) { return box.m_max.y - box.m_min.y; }

// Clouds 40 to 52 wide, shadows 24 to 30: a drawn quad's width tells which.
const float SHADOW_WIDTH_MAX = 30;

class Clouds : public ::testing::Test {
protected:
    void SetUp() override
    {
        Zelk::g_assetDict = new Zelk::AssetDict();
        new Skirmer::AtlasManager();
        // The names have to be in the dictionary before an effect is built from them. k = 1 gives
        // a cloud 40 wide and a shadow 24 wide, k = 4 gives 52 and 30.
        for (int k = 1; k <= 4; ++k) {
            const std::string n = std::to_string(k);
            const int cw = 36 + 4 * k, sw = 22 + 2 * k;
            Zelk::g_assetDict->Insert(("clouds_atlas/cloud_0" + n + ".png@linear").c_str(),
                                      RecordedTarget::Image(cw, 20, {0, 0, cw, 20}), true);
            Zelk::g_assetDict->Insert(("clouds_atlas/cloud_sh_0" + n + ".png@linear").c_str(),
                                      RecordedTarget::Image(sw, 12, {0, 0, sw, 12}), true);
        }
        ViewOver(Box(-1000, -1000, 2000, 2000));
    }
    void TearDown() override
    {
        Skirmer::AtlasManager::DeleteInstance();
        Zelk::g_assetDict = nullptr;
        Renderer::s_camera = Camera();
    }

    static void ViewOver(const Pellux::Scene::AABB2& box)
    {
        Renderer::s_camera.SetViewSize(Width(box), Height(box));
        Renderer::s_camera.SetPosition((box.m_min + box.m_max) * 0.5f);
    }

    // A fixed seed makes the placements repeat from run to run, so the tests that need both
    // directions to turn up can't fail by chance.
    static std::unique_ptr<CloudsEffect> Seeded(uint32_t seed, const Pellux::Scene::AABB2& area, int count)
    {
        Zelk::SmartPtr<Zelk::RNG> rng(new Zelk::RNG());
        rng->Seed(seed);
        return std::unique_ptr<CloudsEffect>(new CloudsEffect(area, count, Vec2(1, 1), rng));
    }

    // The widths of the quads drawn since the last look, in drawing order.
    static std::vector<float> QuadWidths(RecordedTarget& target, size_t quads)
    {
        const std::vector<Zelk::Batcher::Vertex> drawn = target.Drawn();
        std::vector<float> widths;
        // A vertex count that doesn't divide evenly means another number of quads was drawn; the
        // empty result then fails the callers' size check.
        if (quads == 0 || drawn.size() % quads != 0) return widths;
        // Vertices per quad come from the count itself, so nothing depends on how the batcher
        // splits a quad: 48 vertices for 12 quads are 4 each, 72 are 6. Each quad must have the
        // same number.
        const size_t per = drawn.size() / quads;
        for (size_t q = 0; q < quads; ++q) {
            float lo = 1e9f, hi = -1e9f;
            for (size_t i = q * per; i < (q + 1) * per; ++i) {
                lo = std::min(lo, drawn[i].x);
                hi = std::max(hi, drawn[i].x);
            }
            widths.push_back(hi - lo);
        }
        return widths;
    }
};

TEST_F(Clouds, PlacementSpeedsAndHeightsFollowTheRanges)
{
    const Pellux::Scene::AABB2 area = Box(0, 0, 800, 600);
    std::unique_ptr<CloudsEffect> clouds = Seeded(11, area, 60);
    ASSERT_EQ(clouds->GetClouds().size(), 60u);
    int directions[2][2] = {};
    for (const CloudsEffect::Cloud& c : clouds->GetClouds()) {
        EXPECT_GE(std::fabs(c.velocity.x), 8.0f);
        EXPECT_LE(std::fabs(c.velocity.x), 20.0f);
        EXPECT_GE(std::fabs(c.velocity.y), 4.0f);
        EXPECT_LE(std::fabs(c.velocity.y), 12.0f);
        // The two signs index the table, so each of the four drift directions has its own count,
        // and all must turn up among the 60 clouds.
        ++directions[c.velocity.x > 0][c.velocity.y > 0];
        EXPECT_GE(c.height, 300.0f);
        EXPECT_LE(c.height, 500.0f);

        const Pellux::Scene::AABB2& image = *clouds->GetCloudSprite(c.slot)->GetBoundingArea();
        const Pellux::Scene::AABB2& shadow = *clouds->GetShadowSprite(c.slot)->GetBoundingArea();
        EXPECT_GE(c.shadowPosition.x, area.m_min.x);
        // The shadow's range is cut by half the cloud image's size, not its own: a cloud 40 x 20
        // gives x up to 800 + 1 - 20 = 781 and y up to 600 - 10 = 590.
        EXPECT_LE(c.shadowPosition.x, area.m_max.x + 1 - Width(image) / 2);
        EXPECT_GE(c.shadowPosition.y, area.m_min.y);
        EXPECT_LE(c.shadowPosition.y, area.m_max.y - Height(image) / 2);
        // The cloud hangs above its shadow by the projected height.
        EXPECT_FLOAT_EQ(c.cloudPosition.x, c.shadowPosition.x);
        // y grows downward, so a cloud at height 300 is drawn about 212.13 above its shadow and
        // one at 500 about 353.55.
        EXPECT_NEAR(c.cloudPosition.y, c.shadowPosition.y - 0.70710678f * c.height, 1e-2f);
        EXPECT_FLOAT_EQ(c.cloudBox.m_min.x, image.m_min.x + c.cloudPosition.x);
        EXPECT_FLOAT_EQ(c.cloudBox.m_max.y, image.m_max.y + c.cloudPosition.y);
        EXPECT_FLOAT_EQ(c.shadowBox.m_max.x, shadow.m_max.x + c.shadowPosition.x);
    }
    for (auto& row : directions)
        for (int n : row) EXPECT_GT(n, 0);
}

TEST_F(Clouds, CloudCountCutsOrGrowsAndPlacesEveryCloudAfresh)
{
    RecordedTarget target;
    const Pellux::Scene::AABB2 area = Box(0, 0, 800, 600);
    std::unique_ptr<CloudsEffect> clouds = Seeded(5, area, 0);
    clouds->Update(1.0f);
    clouds->Draw(target.Surface());
    EXPECT_TRUE(clouds->GetClouds().empty());
    EXPECT_TRUE(target.Drawn().empty());

    clouds->SetCloudCount(8);
    ASSERT_EQ(clouds->GetClouds().size(), 8u);
    // A copy, since the next call changes the effect's list; a cloud merely kept would show the
    // same x as here.
    const std::vector<CloudsEffect::Cloud> before = clouds->GetClouds();
    clouds->SetCloudCount(5);
    ASSERT_EQ(clouds->GetClouds().size(), 5u);
    for (size_t i = 0; i < 5; ++i) EXPECT_NE(clouds->GetClouds()[i].shadowPosition.x, before[i].shadowPosition.x);

    // A new area moves the clouds and the effect's box with it.
    clouds->SetCloudCount(Box(5000, 5000, 5400, 5300), 3);
    EXPECT_EQ(clouds->GetBoundingArea()->m_min.x, 5000.0f);
    for (const CloudsEffect::Cloud& c : clouds->GetClouds()) EXPECT_GE(c.shadowPosition.x, 5000.0f);
}

TEST_F(Clouds, CloudsDriftWhileTheirShadowIsInsideAndReEnterFromTheSideTheyLeft)
{
    // An area lower than any cloud's lift: every image starts above it while
    // its shadow is inside, so every cloud must still drift.
    const Pellux::Scene::AABB2 area = Box(0, 0, 300, 150);
    int fromLeft = 0, fromRight = 0;
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        std::unique_ptr<CloudsEffect> clouds = Seeded(seed, area, 12);
        const std::vector<CloudsEffect::Cloud> start = clouds->GetClouds();
        // At most 20 * 0.25 = 5 across and 12 * 0.25 = 3 up or down, so start plus velocity times
        // time must hold for each cloud.
        clouds->Update(0.25f); // too short for any shadow to leave
        for (size_t i = 0; i < start.size(); ++i) {
            const CloudsEffect::Cloud& c = clouds->GetClouds()[i];
            // The lowest image starts with its shadow at 140 and a lift of at least 212.13, hence
            // near -72; its 20 rows still end above the area's top at 0. Were only the image
            // tested for leaving, each cloud would be placed again here instead of moving.
            ASSERT_LE(start[i].cloudBox.m_max.y, area.m_min.y);
            EXPECT_FLOAT_EQ(c.shadowPosition.x, start[i].shadowPosition.x + 0.25f * start[i].velocity.x);
            EXPECT_FLOAT_EQ(c.cloudPosition.y, start[i].cloudPosition.y + 0.25f * start[i].velocity.y);
        }

        // Even the slowest cloud covers 8 * 200 = 1600 across an area 300 wide. Leaving is noticed
        // by the following update, which places the cloud and skips its movement, so the entry
        // coordinates can be compared directly.
        clouds->Update(200.0f); // every cloud and shadow far out
        clouds->Update(0.5f);   // placed again; nothing moves
        for (const CloudsEffect::Cloud& c : clouds->GetClouds()) {
            const float halfW = Width(*clouds->GetCloudSprite(c.slot)->GetBoundingArea()) / 2;
            const float halfH = Height(*clouds->GetCloudSprite(c.slot)->GetBoundingArea()) / 2;
            // Velocity is read after the re-entry, and a cloud drifting right must stand at the
            // left edge. For a width of 40 that is 0 + 1 - 20 = -19; on the right it is 299
            // whatever the width.
            if (c.velocity.x > 0) {
                ++fromLeft;
                EXPECT_FLOAT_EQ(c.shadowPosition.x, area.m_min.x + 1 - halfW);
            } else {
                ++fromRight;
                EXPECT_FLOAT_EQ(c.shadowPosition.x, area.m_max.x - 1);
            }
            EXPECT_GE(c.shadowPosition.y, area.m_min.y);
            EXPECT_LE(c.shadowPosition.y, area.m_max.y - halfH);
        }
    }
    EXPECT_GT(fromLeft, 0);
    EXPECT_GT(fromRight, 0);
}

TEST_F(Clouds, ShadowsAreDrawnBeforeCloudsAndOnlyInView)
{
    RecordedTarget target(4096, 4096);
    const Pellux::Scene::AABB2 area = Box(0, 0, 800, 600);
    std::unique_ptr<CloudsEffect> clouds = Seeded(3, area, 6);

    clouds->Draw(target.Surface());
    // Six shadows and six clouds. Reading them also empties the record, so the narrower view below
    // is measured alone.
    const std::vector<float> widths = QuadWidths(target, 12);
    ASSERT_EQ(widths.size(), 12u);
    for (size_t i = 0; i < 6; ++i) EXPECT_LE(widths[i], SHADOW_WIDTH_MAX) << i;
    for (size_t i = 6; i < 12; ++i) EXPECT_GT(widths[i], SHADOW_WIDTH_MAX) << i;

    // A view over the ground only, below every lifted cloud: only shadows.
    float cloudsBottom = -1e9f;
    // The largest lower edge is that of the lowest cloud. With the view starting there, that cloud
    // only touches it and must not count as in view.
    for (const CloudsEffect::Cloud& c : clouds->GetClouds()) cloudsBottom = std::max(cloudsBottom, c.cloudBox.m_max.y);
    ViewOver(Box(-100, cloudsBottom, 900, 700));
    size_t shadowsInView = 0;
    // Only the upper edge decides, as the view's other sides lie beyond the reach of the shadows.
    // The strict comparison leaves out a shadow that just touches.
    for (const CloudsEffect::Cloud& c : clouds->GetClouds()) shadowsInView += c.shadowBox.m_max.y > cloudsBottom;
    // With none in view QuadWidths would return an empty list and the loop at the end would pass
    // without checking a width.
    ASSERT_GT(shadowsInView, 0u);
    clouds->Draw(target.Surface());
    const std::vector<float> ground = QuadWidths(target, shadowsInView);
    ASSERT_EQ(ground.size(), shadowsInView);
    for (float w : ground) EXPECT_LE(w, SHADOW_WIDTH_MAX);
}

} // namespace

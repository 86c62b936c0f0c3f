// The asymmetric rig drawn headless frame by frame through the default bridge
// (atlas manager and matrix blits) and compared with checked-in pictures,
// which were looked at by eye once. A pixel matches when red, green and blue
// each differ by at most GOLDEN_TOLERANCE; at most GOLDEN_MAX_MISMATCHES
// pixels may fail (edges of turned quads). Run with TARNWICK_UPDATE_GOLDEN=1
// to rewrite the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "AnmSamples.h"
#include "AnmTestSupport.h"
#include "RigRenderer.h"
#include "support/TestSupport.h"

namespace {

const int GOLDEN_TOLERANCE = 3;
const int GOLDEN_MAX_MISMATCHES = 8;

int CountDifferent(const RigRender::Picture& a, const RigRender::Picture& b)
{
    if (a.width != b.width || a.height != b.height) return a.width * a.height;
    int different = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
        for (int c = 0; c < 3; ++c) {
            if (std::abs(a.rgba[i + c] - b.rgba[i + c]) > GOLDEN_TOLERANCE) {
                ++different;
                break;
            }
        }
    }
    return different;
}

} // namespace

TEST(AnimationGolden, AsymmetricRigFrameByFrame)
{
    TestSupport::ScopedTempDir dir;
    RigRender::RigRenderer renderer(128, 128);
    ASSERT_EQ(renderer.Error(), "");
    ASSERT_TRUE(renderer.Load(AnmTest::Make(AnmWrite::AsymmetricRig())));

    // Hand-computed boxes of the first pose (75 px a canvas unit). The glow
    // (unbound, scale 2) at (-0.4, 0.3) units = (-30, 22.5) px with pivot
    // (7, 7). The torso, bound to the hip and resting where the hip rests,
    // sits at the hip's (0.5, 0.25) units = (37.5, 18.75) px, unturned: the
    // hip's turn and its bind turn cancel. Its origin (0.1, -0.05) units puts
    // the pivot at (12 + 7.5, 8 + 3.75) in the 24 x 16 image.
    AnimeStudio::Animation& animation = *renderer.GetAnimation();
    AnimeStudio::Animation::Vec2 topLeft, size, centre, half;
    ASSERT_TRUE(animation.GetImageRect(&topLeft, &size, false, "glow", false));
    EXPECT_NEAR(topLeft.x, -44.0f, 1e-4f);
    EXPECT_NEAR(topLeft.y, -36.5f, 1e-4f);
    EXPECT_NEAR(size.x, 30.0f, 1e-4f);
    EXPECT_NEAR(size.y, 30.0f, 1e-4f);
    float orientation[4];
    ASSERT_TRUE(animation.GetImageBox(&centre, &half, orientation, false, "glow.png", true));
    EXPECT_NEAR(centre.x, -30.5f, 1e-4f);
    EXPECT_NEAR(centre.y, -23.0f, 1e-4f);
    EXPECT_EQ(half, AnimeStudio::Animation::Vec2(15.0f, 15.0f));
    EXPECT_NEAR(orientation[0], 1.0f, 1e-6f);
    EXPECT_NEAR(orientation[1], 0.0f, 1e-6f);
    ASSERT_TRUE(animation.GetImageRect(&topLeft, &size, false, "torso", false));
    EXPECT_NEAR(topLeft.x, 25.5f, 1e-4f);
    EXPECT_NEAR(topLeft.y, -26.75f, 1e-4f);
    EXPECT_NEAR(size.x, 24.0f, 1e-4f);
    EXPECT_NEAR(size.y, 16.0f, 1e-4f);
    const AnimeStudio::Box bounds = animation.GetBounds();
    EXPECT_LE(bounds.left, -44.0f);
    EXPECT_GE(bounds.left + bounds.width, 49.5f);

    const bool update = getenv("TARNWICK_UPDATE_GOLDEN") != nullptr;
    for (uint32_t frame : {1u, 10u, 16u, 20u, 30u}) {
        const std::string name = "rig_frame_" + std::to_string(frame) + ".png";
        const std::string path = std::string(ANIME_GOLDEN_DIR) + "/" + name;
        const RigRender::Picture shot = renderer.Render(frame);
        if (update) {
            ASSERT_TRUE(RigRender::WritePng(path, shot)) << path;
            continue;
        }
        RigRender::Picture golden;
        ASSERT_TRUE(RigRender::ReadPng(path, golden)) << "missing " << path;
        const int different = CountDifferent(shot, golden);
        EXPECT_LE(different, GOLDEN_MAX_MISMATCHES) << name;
        if (different > GOLDEN_MAX_MISMATCHES) RigRender::WritePng(::testing::TempDir() + "/" + name, shot);
    }
}

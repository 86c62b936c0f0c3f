// The birds effect over the two bird figures of the built archive, seeded:
// where birds come back in after leaving the area, and birds outside the
// camera view neither animate, call nor draw.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "SceneTestSupport.h"
#include "anime_studio/AnimeBridge.h"
#include "anime_studio/AtlasMgr.h"
#include "skirmer/scene/AnimeStudioApi.h"
#include "skirmer/scene/BirdsEffect.h"
#include "skirmer/scene/Renderer.h"
#include "skirmer/scene/SkeletonAnim.h"
#include "zelk/base/AssetDict.h"
#include "zelk/vfs/Vfs.h"
#include "zelk/vfs/posix/PosixFile.h"

namespace {

using namespace Skirmer::Scene;
typedef RenderObject::Vec2 Vec2;

Pellux::Scene::AABB2 Box(float minX, float minY, float maxX, float maxY)
{
    Pellux::Scene::AABB2 box;
    box.m_min = Vec2(minX, minY);
    box.m_max = Vec2(maxX, maxY);
    return box;
}

const Pellux::Scene::AABB2 AREA = Box(-200, -100, 600, 500);

class Birds : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SceneTest::MountBuiltArchive(TARNWICK_RES_PAK));
        AnimeStudio::AnimeBridge::SetApi(new Skirmer::AnimeStudioApi());
        ViewOver(Vec2(200, 200), 1000, 1000); // the whole area
    }
    void TearDown() override
    {
        AnimeStudio::AnimeBridge::ReleaseApi();
        AnimeStudio::AtlasMgr::GetInstance()->Clear();
        Renderer::s_camera = Camera();
        Zelk::g_assetDict = nullptr;
        Zelk::Vfs::Shutdown();
    }

    static void ViewOver(const Vec2& centre, float width, float height)
    {
        Renderer::s_camera.SetViewSize(width, height);
        Renderer::s_camera.SetPosition(centre);
    }

    static std::unique_ptr<BirdsEffect> Flock(uint32_t seed, int count, const Pellux::Scene::AABB2& area = AREA)
    {
        Zelk::SmartPtr<Zelk::RNG> rng(new Zelk::RNG());
        rng->Seed(seed);
        return std::unique_ptr<BirdsEffect>(new BirdsEffect(area, count, Vec2(1, 1), rng));
    }
};

TEST_F(Birds, FirstPlacementLoadsFiguresAndDrawsSpeedsFromTheRanges)
{
    std::unique_ptr<BirdsEffect> birds = Flock(7, 10);
    ASSERT_EQ(birds->GetBirds().size(), 10u);
    for (const BirdsEffect::Bird& b : birds->GetBirds()) {
        ASSERT_NE(b.animation->GetContainer(), nullptr);
        EXPECT_EQ(b.animation->GetCurrentHash(), SkeletonAnim::Hash("move"));
        EXPECT_EQ(b.velocity.x < 0, b.kind == 0);
        EXPECT_GE(std::fabs(b.velocity.x), 100.0f);
        EXPECT_LE(std::fabs(b.velocity.x), 120.0f);
        EXPECT_LE(b.velocity.y, -110.0f);
        EXPECT_GE(b.velocity.y, -150.0f);
        EXPECT_GE(b.callTimer, 5.0f);
        EXPECT_LE(b.callTimer, 10.0f);
        EXPECT_GE(b.position.x, AREA.m_min.x);
        EXPECT_LE(b.position.x, AREA.m_max.x + 1);
        // The box is the figure's doubled about its centre, at the position.
        EXPECT_GT(b.box.m_max.x - b.box.m_min.x, 0.0f);
    }
}

TEST_F(Birds, LeavingBirdsComeBackFromBelowOrFromTheSideTheyFlyAwayFrom)
{
    const float minX = AREA.m_min.x, maxX = AREA.m_max.x, maxY = AREA.m_max.y;
    const float midY = AREA.m_min.y + (maxY - AREA.m_min.y) * 0.5f;
    int fromBelow = 0, fromLeft = 0, fromRight = 0;
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        std::unique_ptr<BirdsEffect> birds = Flock(seed, 10);
        std::vector<int> kinds;
        for (const BirdsEffect::Bird& b : birds->GetBirds()) kinds.push_back(b.kind);

        birds->Update(20.0f); // every bird flies far out
        for (const BirdsEffect::Bird& b : birds->GetBirds()) {
            const bool outside = b.box.m_max.y <= AREA.m_min.y || b.box.m_max.x <= minX || b.box.m_min.x >= maxX;
            ASSERT_TRUE(outside);
        }
        birds->Update(0.5f); // the re-entry frame moves nothing
        for (size_t i = 0; i < birds->GetBirds().size(); ++i) {
            const BirdsEffect::Bird& b = birds->GetBirds()[i];
            EXPECT_EQ(b.kind, kinds[i]);
            EXPECT_EQ(b.velocity.x < 0, b.kind == 0);
            const float halfW = (b.box.m_max.x - b.box.m_min.x) * 0.5f;
            const float halfH = (b.box.m_max.y - b.box.m_min.y) * 0.5f;
            if (std::fabs(b.velocity.x) > std::fabs(b.velocity.y)) {
                if (b.velocity.x > 0) {
                    ++fromLeft;
                    EXPECT_FLOAT_EQ(b.position.x, minX + 1 - halfW);
                } else {
                    ++fromRight;
                    EXPECT_FLOAT_EQ(b.position.x, maxX - 1);
                }
                EXPECT_GE(b.position.y, midY);
                EXPECT_LE(b.position.y, maxY - halfH);
            } else {
                ++fromBelow;
                EXPECT_FLOAT_EQ(b.position.y, maxY - 1 + halfH);
                EXPECT_GE(b.position.x, minX);
                EXPECT_LE(b.position.x, maxX + 1 - halfW);
            }
        }
        // The next update moves them by velocity x dt.
        const BirdsEffect::Bird before = birds->GetBirds()[0];
        birds->Update(0.25f);
        const BirdsEffect::Bird& after = birds->GetBirds()[0];
        EXPECT_NEAR(after.position.x, before.position.x + before.velocity.x * 0.25f, 1e-3f);
        EXPECT_NEAR(after.position.y, before.position.y + before.velocity.y * 0.25f, 1e-3f);
    }
    EXPECT_GT(fromBelow, 0);
    EXPECT_GT(fromLeft, 0);
    EXPECT_GT(fromRight, 0);
}

TEST_F(Birds, BirdsOutsideTheViewNeitherAnimateNorCallNorDraw)
{
    // A level large enough that birds stay in it for the whole visible run.
    SceneTest::RecordedTarget target(1024, 1024);
    std::unique_ptr<BirdsEffect> birds = Flock(3, 10, Box(0, 0, 20000, 20000));

    // The camera far away from the area: nothing is animated, heard or drawn.
    ViewOver(Vec2(50000, 50000), 100, 100);
    std::vector<float> timers, progress;
    std::vector<Vec2> positions;
    for (const BirdsEffect::Bird& b : birds->GetBirds()) {
        timers.push_back(b.callTimer);
        progress.push_back(b.animation->GetProgress());
        positions.push_back(b.position);
    }
    for (int frame = 0; frame < 300; ++frame) birds->Update(0.05f);
    EXPECT_EQ(birds->GetCallCount(), 0);
    int stayed = 0;
    for (size_t i = 0; i < birds->GetBirds().size(); ++i) {
        const BirdsEffect::Bird& b = birds->GetBirds()[i];
        EXPECT_TRUE(b.animation->m_flags & RenderObject::CULLED);
        EXPECT_EQ(b.animation->GetProgress(), progress[i]);
        // Birds that stayed in the level flew on with their call timers
        // standing still; the others came back in with fresh timers.
        const Vec2 expected = positions[i] + b.velocity * 15.0f;
        if (expected.y < 200.0f || expected.x < 200.0f || expected.x > 19800.0f) continue;
        ++stayed;
        EXPECT_EQ(b.callTimer, timers[i]);
        EXPECT_NEAR(b.position.y, expected.y, 0.5f);
    }
    EXPECT_GT(stayed, 0);
    birds->Draw(target.Surface());
    EXPECT_TRUE(target.Drawn().empty());

    // The whole area in view: each bird calls every 5 to 10 seconds and
    // its figure is drawn.
    ViewOver(Vec2(10000, 10000), 20000, 20000);
    for (int frame = 0; frame < 400; ++frame) birds->Update(0.05f); // 20 s
    EXPECT_GE(birds->GetCallCount(), 10);
    EXPECT_LE(birds->GetCallCount(), 40);
    int visible = 0;
    for (const BirdsEffect::Bird& b : birds->GetBirds()) {
        if (!(b.animation->m_flags & RenderObject::CULLED)) ++visible;
    }
    ASSERT_GT(visible, 0);
    birds->Draw(target.Surface());
    EXPECT_FALSE(target.Drawn().empty());
}

} // namespace

// Skeletal objects over the sample character of the built archive (four
// facings with "idle" and "walk"): names and hashes, play, finish and
// progress, direction changes that keep progress, the flash, and the
// containers that directed objects share.
#include <gtest/gtest.h>

#include "SceneTestSupport.h"

#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "anime_studio/Animation.h"
#include "anime_studio/AnimationContainer.h"
#include "anime_studio/NameHash.h"
#include "skirmer/scene/SkeletonAnimDirected.h"
#include "zelk/base/AssetDict.h"
#include "zelk/vfs/Vfs.h"
#include "zelk/vfs/posix/PosixFile.h"

namespace {

using namespace Skirmer::Scene;
typedef RenderObject::Vec2 Vec2;

const char* const CHARACTER[4] = {
    "game/characters/sample/sample_up.anm",
    "game/characters/sample/sample_down.anm",
    "game/characters/sample/sample_left.anm",
    "game/characters/sample/sample_right.anm",
};

// Objects made in a test body are destroyed before TearDown runs, so they let go of their
// animations and images while the asset dictionary and the mounted archive still exist. Keep
// characters local to the tests: one held in a static would outlive both.
class Character : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so no test tries to load characters
        // without the archive; TearDown still runs.
        ASSERT_TRUE(SceneTest::MountBuiltArchive(TARNWICK_RES_PAK));
    }
    void TearDown() override
    {
        Zelk::g_assetDict = nullptr;
        Zelk::Vfs::Shutdown();
    }

    // Time to the end of the playing animation.
    static float Remaining(SkeletonAnim& anim)
    {
        // Reads the clock of the animation playing now, so the result goes stale with each Update
        // or newly played marker and has to be asked for again.
        AnimeStudio::Animation* a = anim.GetAnimation();
        return a->m_endTime - a->m_currentTime;
    }
};

TEST(SkeletonAnimHash, MatchesTheRuntimeAndSignsHighBytes)
{
    // With no characters to mix in, the hash is its start value.
    EXPECT_EQ(SkeletonAnim::Hash(""), 5381u);
    EXPECT_EQ(SkeletonAnim::Hash("idle"), AnimeStudio::NameHash(std::string("idle")));
    // Each byte is added as a signed char after multiplying by 33: 0xC3 is 195 - 256 = -61 and
    // 0xA9 is 169 - 256 = -87. From 5381 this gives 177512 and then 5857809. Unsigned bytes would
    // give 5866513, so names with non-ASCII letters would no longer match.
    const uint32_t expected = (5381u * 33u + static_cast<uint32_t>(-61)) * 33u + static_cast<uint32_t>(-87);
    EXPECT_EQ(SkeletonAnim::Hash("\xC3\xA9"), expected);
}

TEST(SkeletonAnimEmpty, DoesNothingBeforeLoad)
{
    SkeletonAnim anim(Vec2(0, 0), 4, true);
    EXPECT_FALSE(anim.PlayAnimation("idle", true));
    EXPECT_FALSE(anim.PrepareAnimation("idle"));
    // An empty object counts as finished with full progress, so code that waits for an animation
    // to end is not held up by one that never loaded.
    EXPECT_TRUE(anim.IsFinished());
    EXPECT_EQ(anim.GetProgress(), 1.0f);
    anim.Update(0.1f);
    anim.SetProgress(0.5f);
    anim.ReplaceImage("a", "b");
    EXPECT_EQ(anim.m_batchKey, 0u);
}

TEST_F(Character, PlaysMarkersToTheirEnd)
{
    SkeletonAnim anim(Vec2(50, 80), 4, true);
    ASSERT_TRUE(anim.Load(CHARACTER[1], nullptr));
    EXPECT_EQ(anim.GetCurrentHash(), 0u); // the whole file, looping
    EXPECT_FALSE(anim.IsFinished());
    const AnimeStudio::Animation* made = anim.GetAnimation();

    ASSERT_TRUE(anim.PlayAnimation("walk", false));
    EXPECT_EQ(anim.GetCurrentHash(), SkeletonAnim::Hash("walk"));
    EXPECT_EQ(anim.GetAnimation(), made); // one instance plays every marker
    EXPECT_NEAR(anim.GetProgress(), 0.0f, 1e-6f);
    // Half of the whole marker is played here. The second call measures again and gets the other
    // half, so the two updates together reach the end.
    anim.Update(Remaining(anim) / 2);
    EXPECT_NEAR(anim.GetProgress(), 0.5f, 1e-3f);
    anim.Update(Remaining(anim));
    EXPECT_TRUE(anim.IsFinished());
    EXPECT_EQ(anim.GetProgress(), 1.0f);

    // Playing it again restarts it; looping never finishes.
    ASSERT_TRUE(anim.PlayAnimation("walk", true));
    EXPECT_NEAR(anim.GetProgress(), 0.0f, 1e-6f);
    const float length = Remaining(anim);
    // Five steps of 0.4 make two whole lengths. Without looping the animation would already have
    // finished on the third step, at 1.2 lengths.
    for (int i = 0; i < 5; ++i) anim.Update(length * 0.4f);
    EXPECT_FALSE(anim.IsFinished());

    // An unknown marker changes nothing.
    EXPECT_FALSE(anim.PlayAnimation("jump", false));
    EXPECT_FALSE(anim.PrepareAnimation("jump"));
    EXPECT_EQ(anim.GetCurrentHash(), SkeletonAnim::Hash("walk"));
    // Markers by hash; the cached instance is the one played.
    ASSERT_TRUE(anim.PrepareAnimation("idle"));
    ASSERT_TRUE(anim.PlayAnimationByHash(SkeletonAnim::Hash("idle"), true));
    AnimeStudio::Animation* idle = anim.GetAnimation();
    anim.PlayAnimation("walk", true);
    anim.PlayAnimation("idle", true);
    EXPECT_EQ(anim.GetAnimation(), idle);

    // Progress is not clamped below 0; the box follows the pose.
    anim.SetProgress(-0.5f);
    EXPECT_NEAR(anim.GetProgress(), -0.5f, 1e-5f);
    anim.SetProgress(0.25f);
    // No time passes, but the box is brought up to date with the pose that SetProgress chose. The
    // world box is the local one moved by the position (50, 80).
    anim.Update(0);
    EXPECT_EQ(anim.GetBoundingArea()->m_min, anim.GetLocalBoundingArea()->m_min + Vec2(50, 80));
}

TEST_F(Character, DirectionChangesKeepTheMarkerAndItsProgress)
{
    SkeletonAnimDirected hero(Vec2(10, 20), 4, true);
    ASSERT_TRUE(hero.Load(CHARACTER, nullptr));
    EXPECT_EQ(hero.GetDirection(), 0);
    EXPECT_TRUE(hero.PrepareAnimation("walk"));
    EXPECT_FALSE(hero.PrepareAnimation("jump"));
    ASSERT_TRUE(hero.PlayAnimation("walk", true));
    hero.SetProgress(0.5f);

    hero.SetDirection(0, true); // the current facing: nothing
    EXPECT_NEAR(hero.GetProgress(), 0.5f, 1e-5f);
    // Set while facing 0 is current; the check on facing 2 below shows that the position reaches a
    // facing that is turned to later.
    hero.SetPosition(Vec2(30, 40));
    hero.SetDirection(2, true);
    EXPECT_EQ(hero.GetDirection(), 2);
    EXPECT_EQ(hero.GetCurrent(), hero.GetFacing(2));
    EXPECT_EQ(hero.GetCurrent()->GetCurrentHash(), SkeletonAnim::Hash("walk"));
    EXPECT_NEAR(hero.GetProgress(), 0.5f, 1e-5f);
    // The loop flag has to come across with the marker and the progress, or a walking hero would
    // stop at the end of the cycle after turning.
    EXPECT_TRUE(hero.GetCurrent()->GetAnimation()->m_loop);
    EXPECT_EQ(hero.GetCurrent()->m_position, Vec2(30, 40));

    // Without keepProgress the new facing plays what it played before.
    hero.SetDirection(3, false);
    // Facing 3 was never told to play a marker, so it is still on the whole file, hash 0, as it
    // was after Load.
    EXPECT_EQ(hero.GetCurrent()->GetCurrentHash(), 0u);

    // Only the down file: that facing is current.
    const char* downOnly[4] = { nullptr, CHARACTER[1], nullptr, nullptr };
    SkeletonAnimDirected citizen(Vec2(0, 0), 4, true);
    // Null paths are allowed: one file out of four is enough for Load to succeed.
    EXPECT_TRUE(citizen.Load(downOnly, nullptr));
    EXPECT_EQ(citizen.GetDirection(), 1);
    EXPECT_TRUE(citizen.PrepareAnimation("idle"));
    citizen.SetDirection(0, true); // a facing without a file plays nothing
    EXPECT_TRUE(citizen.IsFinished());
}

TEST_F(Character, FlashGoesToItsColourAndBack)
{
    SkeletonAnimDirected hero(Vec2(0, 0), 4, true);
    ASSERT_TRUE(hero.Load(CHARACTER, nullptr));
    // The tint leaves white by sin(pi * t / 0.3). At 0.15 s that is 1, the full flash colour; at
    // 0.225 s it is sin(3 pi / 4), the same as sin(pi / 4) = 0.707, so green is back up to 255 *
    // 0.293 = 74; at 0.3 s the flash is over.
    hero.Flash(Zelk::Color(255, 0, 40, 255), 0.3f);
    hero.Update(0.15f);
    const Zelk::Color tint = hero.GetTint();
    EXPECT_NEAR(tint.r, 255, 1);
    EXPECT_NEAR(tint.g, 0, 1);
    EXPECT_NEAR(tint.b, 40, 1);
    EXPECT_EQ(tint.a, 255);
    // The facings point at the hero's own tint instead of holding copies, so one update colours
    // whichever facing is current, even after a turn in the middle of a flash. A null pointer
    // afterwards means no tint.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(hero.GetFacing(i)->GetTint(), &hero.GetTint());
    hero.Update(0.075f); // sin(pi / 4) of the way
    EXPECT_NEAR(hero.GetTint().g, static_cast<int>(255 * (1 - std::sin(3.14159265f / 4))), 1);
    hero.Update(0.075f);
    // The exact comparison works because 0.15f and 0.075f are exactly a half and a quarter of
    // 0.3f, so the steps add up without a rounding remainder.
    EXPECT_EQ(hero.GetFlashTimeLeft(), 0.0f);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(hero.GetFacing(i)->GetTint(), nullptr);
}

TEST_F(Character, DirectedObjectsShareOneContainerPerFile)
{
    // The count belongs to the class, not to an object, so a container left behind by an earlier
    // test would show up here.
    EXPECT_EQ(SkeletonAnimDirected::SharedContainerCount(), 0u);
    {
        SkeletonAnimDirected a(Vec2(0, 0), 4, true), b(Vec2(5, 5), 4, true);
        ASSERT_TRUE(a.Load(CHARACTER, nullptr));
        ASSERT_TRUE(b.Load(CHARACTER, nullptr));
        // Two objects with four facings each make eight users but only four files, hence four
        // containers.
        EXPECT_EQ(SkeletonAnimDirected::SharedContainerCount(), 4u);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(a.GetFacing(i)->GetContainer(), b.GetFacing(i)->GetContainer());

        // Replacing images works on a private copy, keeping what plays.
        b.PlayAnimation("walk", false);
        b.SetProgress(0.25f);
        b.ReplaceImage("head.png", "helmet.png");
        // Object a must keep the old head: changing the shared container would have changed every
        // creature loaded from the same file.
        EXPECT_NE(a.GetFacing(0)->GetContainer(), b.GetFacing(0)->GetContainer());
        EXPECT_EQ(b.GetCurrent()->GetCurrentHash(), SkeletonAnim::Hash("walk"));
        EXPECT_NEAR(b.GetProgress(), 0.25f, 1e-5f);
        EXPECT_FALSE(b.GetCurrent()->GetAnimation()->m_loop);
    }
    // The sharing does not keep containers alive: once the last object using them is gone, the
    // count drops back to zero.
    EXPECT_EQ(SkeletonAnimDirected::SharedContainerCount(), 0u);
}

// The level loader builds creatures while the main thread drops others.
TEST_F(Character, SharedContainersUnderTwoThreads)
{
    // Each round loads three creatures and drops them at its end, so containers are created,
    // shared and released again and again while the other thread does the same with the same four
    // files.
    auto work = [] {
        for (int round = 0; round < 20; ++round) {
            std::vector<std::unique_ptr<SkeletonAnimDirected>> creatures;
            for (int i = 0; i < 3; ++i) {
                creatures.emplace_back(new SkeletonAnimDirected(Vec2(0, 0), 4, true));
                EXPECT_TRUE(creatures.back()->Load(CHARACTER, nullptr));
                creatures.back()->PlayAnimation("walk", true);
                creatures.back()->Update(0.05f);
            }
        }
    };
    std::thread loader(work);
    work();
    // The count is only meaningful after the join, since until then the other thread may still
    // hold creatures.
    loader.join();
    EXPECT_EQ(SkeletonAnimDirected::SharedContainerCount(), 0u);
}

} // namespace

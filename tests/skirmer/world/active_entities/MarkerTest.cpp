// Markers: the keep-on-screen clamp and the tutorial arrow's turn, the
// visual chosen by the file, the life bar's fraction, the four behaviours,
// and visual effects that play once or loop.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "CreatureTestSupport.h"
#include "skirmer/scene/AnimSprite.h"
#include "skirmer/scene/MovingText.h"
#include "skirmer/scene/ProgressBar.h"
#include "skirmer/scene/SkeletonAnim.h"
#include "skirmer/world/objects/active_entities/Marker.h"
#include "skirmer/world/objects/active_entities/VisualEffect.h"

namespace {

using namespace CreatureTest;
using namespace Skirmer::World;
namespace Behaviors = Skirmer::World::MarkerBehaviors;

typedef CreatureFixture Markers;

// Arrow angles are in radians: 0 is up, a quarter turn is right and a half turn is down.
const float HALF_PI = 1.57079637f;

TEST_F(Markers, ClampToTheView)
{
    // The view is (0, 0) to (480, 320).
    struct Case {
        // The box is relative to the point, and the point moves until the box fits: a box reaching
        // 10 to the right stops at 480 - 10 = 470, and one starting at -5 stops at 5. Only one
        // side is corrected per axis, the left one first. A box 1000 wide that sticks out on the
        // left therefore ends at 0, and one that starts inside is pulled to 480 - 1000 = -520.
        const char* what;
        Vec2 p;
        Pellux::Scene::AABB2 local;
        Vec2 want;
        bool clamped;
    } cases[] = {
        {"inside", Vec2(100, 100), WorldTest::Box(0, 0, 10, 10), Vec2(100, 100), false},
        {"beyond the right edge", Vec2(600, 100), WorldTest::Box(0, 0, 10, 10), Vec2(470, 100), true},
        {"above and left", Vec2(-50, -50), WorldTest::Box(-5, -5, 5, 5), Vec2(5, 5), true},
        {"below the bottom edge", Vec2(100, 400), WorldTest::Box(0, -20, 0, 0), Vec2(100, 320), true},
        {"wider than the view, left of it", Vec2(-10, 100), WorldTest::Box(0, 0, 1000, 10), Vec2(0, 100), true},
        {"wider than the view, inside", Vec2(100, 100), WorldTest::Box(0, 0, 1000, 10), Vec2(-520, 100), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vec2 p = c.p;
        EXPECT_EQ(Marker::ClampToView(p, c.local), c.clamped);
        EXPECT_EQ(p, c.want);
    }
}

TEST_F(Markers, TutorialArrowTurnsToItsTargetOffScreen)
{
    Marker arrow("ui/tutorial/arrow.png", Vec2(600, 100), 6, false);
    // Guards the static cast on the next line, which is valid only for a sprite visual.
    ASSERT_EQ(arrow.GetVisualKind(), Marker::VISUAL_SPRITE);
    auto* sprite = static_cast<Skirmer::Scene::MovingSprite*>(arrow.GetVisual());
    arrow.SetKeepOnScreen(true);
    arrow.SetPointToTarget(true);
    arrow.Update(0.016f);
    EXPECT_TRUE(arrow.IsClamped());
    EXPECT_EQ(sprite->m_position, Vec2(480, 100));
    // The angle runs from the clamped spot to the real position: (480, 100) to (600, 100) is
    // straight right. Only the visual is clamped, so the target is not lost.
    EXPECT_FLOAT_EQ(sprite->m_angle, HALF_PI);
    EXPECT_EQ(arrow.m_position, Vec2(600, 100)) << "the real position stays";

    arrow.SetPosition(Vec2(300, 100));
    arrow.Update(0.016f);
    EXPECT_FALSE(arrow.IsClamped());
    EXPECT_EQ(sprite->m_position, Vec2(300, 100));
    // Back inside the view the turn is undone, not left at its last value.
    EXPECT_EQ(sprite->m_angle, 0);

    // Below the view the arrow points down.
    arrow.SetPosition(Vec2(300, 500));
    arrow.Update(0.016f);
    // The sprite is held at the bottom edge, (300, 320), straight above its target at (300, 500),
    // which gives half a turn.
    EXPECT_NEAR(sprite->m_angle, 2 * HALF_PI, 1e-6f);
}

TEST_F(Markers, VisualByFileName)
{
    TextMarker text("fonts/none.xml@linear", Vec2(10, 20), 4, true);
    EXPECT_EQ(text.GetVisualKind(), Marker::VISUAL_TEXT);
    EXPECT_FALSE(text.GetKeepOnScreen());
    auto* moving = static_cast<Skirmer::Scene::MovingText*>(text.GetVisual());
    // A new text marker shows this placeholder until SetText is called.
    EXPECT_EQ(moving->GetText(), Zelk::WideString(U"Marker"));
    text.SetText(Zelk::WideString(U"+25"));
    EXPECT_EQ(moving->GetText(), Zelk::WideString(U"+25"));
    EXPECT_TRUE(text.IsKindOf("Marker"));

    Marker anim(SAMPLE[1], Vec2(0, 0), 4, true, SAMPLE_ATLAS);
    EXPECT_EQ(anim.GetVisualKind(), Marker::VISUAL_ANIMATION);
    EXPECT_EQ(static_cast<Skirmer::Scene::SkeletonAnim*>(anim.GetVisual())->GetCurrentHash(),
              Skirmer::Scene::SkeletonAnim::Hash("idle"));

    // A name of no known kind gives a marker without a visual. Updating it must still work, and a
    // height set on it is not kept.
    Marker none("notes.txt", Vec2(0, 0), 4, true);
    EXPECT_EQ(none.GetVisual(), nullptr);
    none.Update(0.1f);
    none.SetHeight(5);
    EXPECT_EQ(none.GetHeight(), 0);
}

TEST_F(Markers, EnergyBarHoldsTheFractionToZeroToOne)
{
    std::unique_ptr<Humanoid> owner(Creature(Vec2(100, 100)));
    // The bar reads its owner's stats at each update, so the owner is declared first and outlives
    // it.
    EnergyMarker bar(owner.get());
    EXPECT_FALSE(bar.GetKeepOnScreen());
    auto* progress = static_cast<Skirmer::Scene::ProgressBar*>(bar.GetVisual());
    // The last three cases and the second leave the plain range: 0 of 0 shows an empty bar and 5
    // of 0 a full one, so a maximum of zero never puts NaN or infinity on the bar, while 150 of
    // 100 and -5 of 100 stop at the ends.
    struct Case {
        float life, max, value;
    } cases[] = {{50, 100, 0.5f}, {0, 0, 0}, {5, 0, 1}, {150, 100, 1}, {-5, 100, 0}};
    for (const Case& c : cases) {
        owner->SetStat(Humanoid::CA_LIFE, c.life);
        owner->SetStat(Humanoid::CA_LIFE_MAX, c.max);
        bar.Update(0.016f);
        EXPECT_EQ(progress->m_value, c.value) << c.life << " / " << c.max;
    }
    // Still holds the last case, -5 / 100; only the value handed to the bar is limited.
    EXPECT_FLOAT_EQ(bar.GetLifeFraction(), -0.05f) << "kept unclamped";
}

TEST_F(Markers, FlyAwayRisesSlowingThenEnds)
{
    TextMarker text("fonts/none.xml", Vec2(100, 100), 4, true);
    text.GetBehavior().Add(new Behaviors::FlyAway(0.5f, 150, 40), "FlyAway");
    text.Update(0.25f);
    // Each step first slows the speed by 90 % of the step time, then rises by it: 150 x (1 - 0.9 x
    // 0.25) = 116.25. The next step slows that again, 116.25 x 0.775 = 90.09375, so the rise
    // depends on the step length.
    EXPECT_NEAR(text.GetHeight(), 40 + 0.25f * 116.25f, 1e-3f);
    text.Update(0.25f); // exactly the time left: one more step
    EXPECT_TRUE(text.IsEnabled());
    EXPECT_NEAR(text.GetHeight(), 69.0625f + 0.25f * 90.09375f, 1e-3f);
    EXPECT_EQ(text.m_position, Vec2(100, 100));
    // No time is left now, so this step disables the marker.
    text.Update(0.25f);
    EXPECT_FALSE(text.IsEnabled());

    Behaviors::FlyAway defaults;
    EXPECT_EQ(defaults.m_duration, 0.5f);
    EXPECT_EQ(defaults.m_speed, 350.0f);
    EXPECT_EQ(defaults.m_height, 120.0f);
}

TEST_F(Markers, PopUpFallsToRestAndHolds)
{
    TextMarker forever("fonts/none.xml", Vec2(100, 100), 4, true);
    forever.GetBehavior().Add(new Behaviors::PopUp(100, 40, 0.6f, 0), "PopUp");
    forever.Update(0.1f);
    // Halfway from 100 to 40 after a sixth of the 0.6 s; an even fall would still be at 90, so
    // most of the drop comes early.
    EXPECT_NEAR(forever.GetHeight(), 70, 1e-3f);
    for (int i = 0; i < 20; ++i) forever.Update(0.1f);
    EXPECT_EQ(forever.GetHeight(), 40);
    EXPECT_TRUE(forever.IsEnabled()) << "hold time 0 keeps it for ever";

    TextMarker held("fonts/none.xml", Vec2(100, 100), 4, true);
    held.GetBehavior().Add(new Behaviors::PopUp(100, 40, 0.2f, 0.3f), "PopUp");
    // One step longer than the whole fall of 0.2 s must land exactly on the rest height and not
    // overshoot it.
    held.Update(0.25f);
    EXPECT_EQ(held.GetHeight(), 40);
    held.Update(0.2f);
    EXPECT_TRUE(held.IsEnabled());
    // The two steps of 0.2 s since landing exceed the hold time of 0.3 s, so the marker ends.
    held.Update(0.2f);
    EXPECT_FALSE(held.IsEnabled());
}

TEST_F(Markers, BuoyantBobsAroundTheHeightItWouldHave)
{
    TextMarker text("fonts/none.xml", Vec2(100, 100), 4, true);
    text.SetHeight(50);
    text.GetBehavior().Add(new Behaviors::Buoyant(10, 1), "Idle");
    text.Update(0.25f);
    // A swing of 10 with a period of one second: a quarter period is the peak, 50 + 10, and half a
    // period is back at 50. The offset of the last step is taken off before the new one goes on,
    // so offsets do not pile up.
    EXPECT_NEAR(text.GetHeight(), 60, 1e-3f);
    text.Update(0.25f);
    EXPECT_NEAR(text.GetHeight(), 50, 1e-3f);
    text.SetHeight(80); // something else lifts it
    text.Update(0.25f);
    // Three quarters through the period is the lowest point, 80 - 10. The new height became the
    // centre; a remembered 50 would give 40.
    EXPECT_NEAR(text.GetHeight(), 70, 1e-3f);
}

TEST_F(Markers, AttachToEntityFollows)
{
    // Declared before the marker, whose behaviour keeps a pointer to it and so must not outlive
    // it.
    Skirmer::World::Entity target(Vec2(200, 200));
    TextMarker torch("fonts/none.xml", Vec2(0, 0), 4, true);
    torch.GetBehavior().Add(new Behaviors::AttachToEntity(&target, Vec2(0, -5)), "FollowPlayer");
    torch.Update(0.016f);
    EXPECT_EQ(torch.m_position, Vec2(200, 195));
    target.m_position = Vec2(250, 210);
    // The target's position is read again at each update and the offset added: 210 - 5 = 205. The
    // visual moves within the same update.
    torch.Update(0.016f);
    EXPECT_EQ(torch.m_position, Vec2(250, 205));
    EXPECT_EQ(torch.GetVisual()->m_position, Vec2(250, 205));
}

TEST_F(Markers, VisualEffectsPlayOnceOrLoop)
{
    const uint32_t hidden = Skirmer::Scene::RenderObject::HIDDEN;
    VisualEffect once(SAMPLE[1], SAMPLE_ATLAS, "idle", Vec2(50, 50), 6, false, true);
    EXPECT_TRUE(once.IsKindOf("VisualEffect"));
    EXPECT_FALSE(once.IsPlaying());
    EXPECT_NE(once.GetRenderObject()->m_flags & hidden, 0u);
    // The second round shows that a finished effect can be played again: it hides itself at the
    // end, and Play shows it and starts it over.
    for (int round = 0; round < 2; ++round) {
        once.Play();
        EXPECT_TRUE(once.IsPlaying());
        EXPECT_EQ(once.GetRenderObject()->m_flags & hidden, 0u);
        int frames = 0;
        // The limit of 100 frames lets a broken effect fail the test instead of hanging it.
        while (once.IsPlaying() && frames < 100) {
            once.Update(0.05f);
            ++frames;
        }
        EXPECT_GT(frames, 3) << "it played for a while";
        EXPECT_FALSE(once.IsPlaying());
        EXPECT_NE(once.GetRenderObject()->m_flags & hidden, 0u);
    }

    VisualEffect loop(SAMPLE[1], SAMPLE_ATLAS, "idle", Vec2(50, 50), 6, false, false);
    loop.Play();
    for (int i = 0; i < 40; ++i) loop.Update(0.05f);
    EXPECT_TRUE(loop.IsPlaying());
    loop.SetPosition(Vec2(70, 80));
    // Moving the effect has to carry its collision body along.
    EXPECT_EQ(loop.GetBody()->m_position, Vec2(70, 80));
}

} // namespace

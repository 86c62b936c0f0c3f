/*
 * Checks when lightning strikes and what it draws, using seeded generators so that the random plan
 * can be predicted. One helper draws the numbers itself and the other triggers a real overlay from
 * the same seed, so the two plans must agree number for number. The other tests step the overlay
 * through time and read its recorded vertices, with a camera shake registered in the Director to
 * see that a strike starts it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "SceneTestSupport.h"
#include "skirmer/scene/CameraShake.h"
#include "skirmer/scene/Director.h"
#include "skirmer/scene/ThundersOverlay.h"

using namespace Skirmer::Scene;

namespace {

// Centre and half size, so the area runs from (-10, -10) to (110, 90).
const Pellux::Scene::AABB2 AREA(Pellux::Math::Vector2<float>(50, 40), Pellux::Math::Vector2<float>(60, 50));

// The thunders' timing rules replayed on a generator of the same seed.
struct Expected {
    bool isDouble;
    float timeToNext;
    float flash;
};

// The order of the draws is the rule here: the roll, its threshold, then the times. Swapping or
// adding one shifts every number after it and breaks the match with the overlay.
Expected Replay(uint32_t seed)
{
    Zelk::RNG rng;
    rng.Seed(seed);
    auto between = [&](float lo, float hi) { return static_cast<float>(lo + rng.GetDouble() * (double(hi) - lo)); };
    const double r1 = rng.GetDouble();
    const float p = between(0.2f, 0.3f);
    Expected e;
    e.isDouble = r1 < p;
    if (e.isDouble) {
        e.timeToNext = between(0.5f, 2.0f);
        e.flash = between(0.5f, 2.0f);
        // The smaller time becomes the countdown: draws of 1.8 and 0.7 give a next flash after 0.7
        // s inside a fade of 1.8 s.
        if (e.timeToNext > e.flash) std::swap(e.timeToNext, e.flash);
    } else {
        e.flash = between(0.5f, 2.0f);
        // The pause counts from the end of the flash: a flash of 1.5 s and a pause of 6 s make 7.5
        // s.
        e.timeToNext = between(4.0f, 8.0f) + e.flash;
    }
    return e;
}

ThundersOverlay* Seeded(uint32_t seed)
{
    ThundersOverlay* thunders = new ThundersOverlay(AREA);
    Zelk::SmartPtr<Zelk::RNG> rng(new Zelk::RNG());
    rng->Seed(seed);
    // The generator has to be in place before Trigger, which draws the plan from it. The caller
    // owns the returned overlay.
    thunders->SetRandom(rng);
    thunders->Trigger();
    return thunders;
}

TEST(ThundersOverlay, TriggersPlanSingleAndDoubleFlashes)
{
    int doubles = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        std::unique_ptr<ThundersOverlay> thunders(Seeded(seed));
        const Expected e = Replay(seed);
        EXPECT_FLOAT_EQ(thunders->GetTimeToNext(), e.timeToNext) << seed;
        EXPECT_FLOAT_EQ(thunders->GetFlashRemaining(), e.flash) << seed;
        EXPECT_FLOAT_EQ(thunders->GetFlashDuration(), e.flash) << seed;
        EXPECT_EQ(thunders->GetIntensity(), 1.0f);
        if (e.isDouble) {
            ++doubles;
            // The next flash comes while this one still fades.
            EXPECT_LE(thunders->GetTimeToNext(), thunders->GetFlashRemaining()) << seed;
        } else {
            EXPECT_GE(thunders->GetTimeToNext(), thunders->GetFlashRemaining() + 4.0f) << seed;
        }
    }
    // Both kinds must turn up among the 40 seeds, or one branch above would go unchecked.
    EXPECT_GT(doubles, 0);
    EXPECT_LT(doubles, 40);
}

TEST(ThundersOverlay, OneTriggerPerUpdateAndTheFlashFadesToNothing)
{
    std::unique_ptr<ThundersOverlay> thunders(Seeded(3));
    const int before = thunders->GetTriggerCount();
    thunders->Update(100.0f); // long past the countdown: one trigger, no more
    EXPECT_EQ(thunders->GetTriggerCount(), before + 1);
    // The new flash fades in the same update; a long frame ends it.
    EXPECT_EQ(thunders->GetFlashRemaining(), 0.0f);
    EXPECT_NEAR(thunders->GetIntensity(), 0.0f, 1e-6f);

    SceneTest::RecordedTarget target;
    thunders->Draw(target.Surface());
    EXPECT_TRUE(target.Drawn().empty());
}

TEST(ThundersOverlay, DarkThenWhiteFlashOverTheAreaAndTheShakeStarts)
{
    new Director();
    Director::Instance()->AddCamera("CameraMain", new Camera());
    Director::Instance()->AddEffect("EFFECT_CAMERA_SHAKE", new CameraShake(10.0f, 0.5f), 0);
    // Stopped first, so that finding it enabled below can only come from the trigger.
    Director::Instance()->StopEffect("EFFECT_CAMERA_SHAKE");

    std::unique_ptr<ThundersOverlay> thunders(Seeded(5));
    EXPECT_TRUE(Director::Instance()->IsEffectEnabled("EFFECT_CAMERA_SHAKE"));
    SceneTest::RecordedTarget target;

    // At the start the view darkens (alpha 229.5 x intensity), later it is
    // a white flash.
    thunders->Draw(target.Surface());
    std::vector<Zelk::Batcher::Vertex> drawn = target.Drawn();
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn[0].r, 0);
    // 229.5 is cut down, not rounded up.
    EXPECT_EQ(drawn[0].a, 229);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const auto& v : drawn) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    EXPECT_EQ(minX, -10.0f);
    EXPECT_EQ(maxX, 110.0f);
    EXPECT_EQ(minY, -10.0f);
    EXPECT_EQ(maxY, 90.0f);

    const float half = thunders->GetFlashDuration() * 0.5f;
    thunders->Update(half);
    thunders->Draw(target.Surface());
    drawn = target.Drawn();
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn[0].r, 255);
    // Half the flash is left, so the alpha is about 255 x 0.5.
    EXPECT_NEAR(drawn[0].a, 127, 1);

    thunders.reset();
    Director::DeleteInstance();
}

} // namespace

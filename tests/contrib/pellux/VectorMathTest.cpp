// Vectors, unit axes, the easing interpolators and the sine oscillator.
#include <gtest/gtest.h>

#include <cmath>

#include "pellux/NumberTraits.h"
#include "pellux/math/CoordSystem.h"
#include "pellux/math/Harmonic.h"
#include "pellux/math/Interpolator.h"
#include "pellux/math/Vector2.h"
#include "pellux/math/Vector3.h"

namespace {

using Vec2 = Pellux::Math::Vector2<float>;
// This is the largest finite float. Dividing a vector by zero is expected to fill its components
// with this value instead of infinity.
const float MAX_REAL = 3.40282347e38f;

TEST(Vector2, ArithmeticAndDivisionByZero)
{
    // The operands keep the results exact: 3-4-5 gives length 5 and squared length 25, and the dot
    // product is 3*1 + 4*(-2) = -5.
    Vec2 a(3, 4), b(1, -2);
    EXPECT_EQ(a + b, Vec2(4, 2));
    EXPECT_EQ(a - b, Vec2(2, 6));
    EXPECT_EQ(-a, Vec2(-3, -4));
    EXPECT_EQ(a * 2.0f, Vec2(6, 8));
    EXPECT_EQ(a / 2.0f, Vec2(1.5f, 2));
    EXPECT_EQ(a / 0.0f, Vec2(MAX_REAL, MAX_REAL));
    // The sign of the zero is ignored: plain IEEE division would give minus infinity here, yet the
    // result is the same positive MAX_REAL.
    EXPECT_EQ(a / -0.0f, Vec2(MAX_REAL, MAX_REAL));
    EXPECT_EQ(a.Dot(b), -5.0f);
    EXPECT_EQ(a.Length(), 5.0f);
    EXPECT_EQ(a.SquaredLength(), 25.0f);
    // Perp is a quarter turn that maps (x, y) to (-y, x), so (3, 4) becomes (-4, 3).
    EXPECT_EQ(a.Perp(), Vec2(-4, 3));
    EXPECT_EQ(Vec2::ZERO, Vec2(0, 0));
    EXPECT_EQ(Pellux::Math::Vector3<float>(1, 2, 2).Length(), 3.0f);
}

TEST(CoordSystem, UnitAxes)
{
    typedef Pellux::Math::CoordSystem<float, Vec2, 2> Coords;
    EXPECT_EQ(Coords::GetUnitAxis(0), Vec2(1, 0));
    EXPECT_EQ(Coords::GetUnitAxis(1), Vec2(0, 1));
    // Comparing addresses shows that repeated calls hand out the same stored axis, not a fresh
    // copy.
    EXPECT_EQ(&Coords::GetUnitAxis(1), &Coords::GetUnitAxis(1));
}

TEST(NumberTraits, ConstantsAreThePiRoundedToFloat)
{
    typedef Pellux::NumberTraits<float> T;
    EXPECT_EQ(T::PI, static_cast<float>(M_PI));
    EXPECT_EQ(T::TWO_PI, static_cast<float>(2 * M_PI));
    EXPECT_EQ(T::HALF_PI, static_cast<float>(M_PI / 2));
    EXPECT_EQ(T::MAX_REAL, MAX_REAL);
}

// Steps an interpolator and checks the value after each step, exactly.
struct EaseStep {
    float dt;
    bool result;
    float value;
};

// Works for both easing types because it needs just Update and m_value. The interpolator is taken
// by reference, so it keeps its state after the steps.
template <class Interp>
void RunSteps(Interp& interp, std::initializer_list<EaseStep> steps)
{
    int i = 0;
    for (const EaseStep& s : steps) {
        SCOPED_TRACE(i++);
        EXPECT_EQ(interp.Update(s.dt), s.result);
        EXPECT_EQ(interp.m_value, s.value);
    }
}

TEST(Interpolator, EaseOutStartsFastAndLandsExactly)
{
    Pellux::Math::EaseOutInterpolator<float> ease;
    EXPECT_FALSE(ease.Update(0.1f)); // a new interpolator is idle
    ASSERT_TRUE(ease.Start(0, 100, 2));
    // A quadratic ease-out starts at twice the average speed: 2 * 100 / 2 = 100.
    EXPECT_EQ(ease.m_speed, 100.0f);
    // 43.75 after a quarter of the time; remaining 1.5 <= 1.5 lands on the target.
    RunSteps(ease, {{0.5f, true, 43.75f}, {1.5f, true, 100.0f}, {0.5f, false, 100.0f}});
    EXPECT_TRUE(ease.IsIdle());
}

TEST(Interpolator, EaseInStartsSlowly)
{
    Pellux::Math::EaseInInterpolator<float> ease;
    ASSERT_TRUE(ease.Start(0, 100, 2));
    EXPECT_EQ(ease.m_speed, 0.0f);
    // The value follows the square of the elapsed share: 100 * 0.25 * 0.25 = 6.25, then 100 * 0.5
    // * 0.5 = 25. The step of 5 overshoots the remaining 1 and is cut to the target. That landing
    // step still returns true; the next one returns false.
    RunSteps(ease, {{0.5f, true, 6.25f}, {0.5f, true, 25.0f}, {5.0f, true, 100.0f}, {0.1f, false, 100.0f}});
}

TEST(Interpolator, TooShortDurationJumpsToTheTarget)
{
    // The threshold is the float just above 0.01: 0.01f itself is too short.
    struct Case {
        float duration;
        bool animates;
    } cases[] = {{0.005f, false}, {0.01f, false}, {0.010000001f, true}, {-1.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        Pellux::Math::EaseOutInterpolator<float> ease;
        EXPECT_EQ(ease.Start(10, 20, c.duration), c.animates);
        // A refused Start still sets the value, straight to the target 20, and leaves the
        // interpolator idle, so the Update below returns false.
        EXPECT_EQ(ease.m_value, c.animates ? 10.0f : 20.0f);
        EXPECT_EQ(ease.Update(0.001f), c.animates);
    }
}

TEST(Interpolator, VectorsEaseComponentWise)
{
    Pellux::Math::EaseOutInterpolator<Vec2> out;
    ASSERT_TRUE(out.Start(Vec2(0, 0), Vec2(100, -40), 2));
    EXPECT_TRUE(out.Update(0.5f));
    // A quarter of the time covers 0.4375 of the way: 100 and -40 become 43.75 and -17.5.
    EXPECT_EQ(out.m_value, Vec2(43.75f, -17.5f));
    Pellux::Math::EaseInInterpolator<Vec2> in;
    ASSERT_TRUE(in.Start(Vec2(10, 10), Vec2(110, 10), 2));
    EXPECT_TRUE(in.Update(0.5f));
    // Ease-in covers 0.0625 of the way: 10 + 100 * 0.0625 = 16.25, while y has no distance to go.
    EXPECT_EQ(in.m_value, Vec2(16.25f, 10));
    EXPECT_TRUE(in.Update(3));
    EXPECT_EQ(in.m_value, Vec2(110, 10));
}

TEST(HarmonicSines, ValuePeriodAndFrequency)
{
    Pellux::Math::HarmonicSines<float, float> wave;
    wave.SetPeriod(1);
    wave.m_time = 0.25f;
    EXPECT_EQ(wave.Value(), 0.0f); // amplitude 0
    wave.m_amplitude = 4;
    EXPECT_EQ(wave.Value(), 4.0f);
    wave.m_time = 0.75f;
    EXPECT_EQ(wave.Value(), -4.0f);
    wave.SetFrequency(2);
    EXPECT_EQ(wave.GetPeriod(), 0.5f);
    EXPECT_EQ(wave.GetFrequency(), 2.0f);
    // Frequency 2 halves the period to 0.5, so the crest at a quarter period moves from 0.25 to
    // 0.125.
    wave.m_time = 0.125f;
    EXPECT_EQ(wave.Value(), 4.0f);
}

} // namespace

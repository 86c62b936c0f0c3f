#include <gtest/gtest.h>

#include <cmath>

#include "skirmer/physics/RigidBody2.h"
#include "skirmer/physics/RigidBody3.h"

using namespace Skirmer::Physics;
typedef RigidBody2::Vector2 V2;
typedef RigidBody3::Vector3 V3;

namespace {

// The hit states' body: mass 1, friction 225 x 50.
TEST(RigidBody2, KnockBackSlowsByFrictionAndDampingUntilItRests)
{
    RigidBody2 body(1.0f, 11250.0f);
    EXPECT_TRUE(body.IsAtRest());
    body.Step(0.025f); // at rest: nothing moves
    body.ApplyImpulse(V2(300, 0));
    EXPECT_FALSE(body.IsAtRest());

    const float loss = std::sqrt(11250.0f) * 0.025f * 9.8f; // about 25.98 a step
    float speed = 300.0f;
    int steps = 0;
    while (!body.IsAtRest() && steps < 100) {
        body.Step(0.025f);
        ++steps;
        speed = std::max(0.0f, speed - loss) * (1.0f - 0.025f * 0.02f);
        if (speed * speed < 0.25f) speed = 0.0f;
        ASSERT_NEAR(body.velocity.x, speed, 1e-3f) << steps;
        ASSERT_GE(body.velocity.x, 0.0f) << "friction never reverses the body";
        EXPECT_EQ(body.velocity.y, 0.0f);
    }
    EXPECT_EQ(steps, 12);
    EXPECT_EQ(body.velocity, V2(0, 0));
}

TEST(RigidBody2, SpeedLimitRestThresholdStaticBodiesAndZeroSteps)
{
    struct Case {
        const char* what;
        float mass;
        V2 impulse;
        V2 force;
        float dt;
        V2 velocity;
        bool atRest;
    };
    // Friction 0 so only the force, damping, limit and rest rules act.
    const Case cases[] = {
        {"600 is cut to 500 in the same direction", 1, {360, 480}, {0, 0}, 0, {300, 400}, false},
        {"a force pushes past the limit", 1, {0, 0.5f}, {0, 60000}, 0.01f, {0, 500}, false},
        {"0.49 rests", 1, {0.49f, 0}, {0, 0}, 0, {0, 0}, true},
        {"0.5 exactly stays awake", 1, {0.5f, 0}, {0, 0}, 0, {0.5f, 0}, false},
        {"dt 0 changes nothing", 1, {3, 4}, {0, 0}, 0, {3, 4}, false},
        {"a static body ignores impulses", 0, {300, 0}, {0, 0}, 0.1f, {0, 0}, true},
        {"mass 2 halves the impulse", 2, {100, 0}, {0, 0}, 0, {50, 0}, false},
    };
    for (const Case& c : cases) {
        RigidBody2 body(c.mass, 0.0f);
        body.ApplyImpulse(c.impulse);
        body.force = c.force;
        body.Step(c.dt);
        EXPECT_NEAR(body.velocity.x, c.velocity.x, 1e-3f) << c.what;
        EXPECT_NEAR(body.velocity.y, c.velocity.y, 1e-3f) << c.what;
        EXPECT_EQ(body.IsAtRest(), c.atRest) << c.what;
        EXPECT_EQ(body.force, V2(0, 0)) << c.what;
    }

    // Friction larger than the speed stops the body in that step.
    RigidBody2 slow(1.0f, 11250.0f);
    slow.ApplyImpulse(V2(-10, 5));
    slow.Step(0.1f);
    EXPECT_EQ(slow.velocity, V2(0, 0));
    EXPECT_TRUE(slow.IsAtRest());

    // A negative coefficient makes no friction rather than a NaN speed.
    RigidBody2 odd(1.0f, -1.0f);
    odd.ApplyImpulse(V2(10, 0));
    odd.Step(0.1f);
    EXPECT_NEAR(odd.velocity.x, 10.0f * (1 - 0.1f * 0.02f), 1e-4f);
}

// Loot thrown up: it rises, falls, bounces with 0.6 of its speed and ends
// at rest on the ground.
TEST(RigidBody3, ThrownLootBouncesAndEndsAtRest)
{
    RigidBody3 body(V3(1, 2, 0), 5.0f, 5.0f);
    RigidBody3 fixed(V3(1, 2, 0), 0.0f, 5.0f);
    fixed.ApplyImpulse(V3(0, 0, 150));
    fixed.Step(0.025f);
    EXPECT_TRUE(fixed.IsAtRest());
    EXPECT_EQ(fixed.position, V3(1, 2, 0));

    body.ApplyImpulse(V3(10, 0, 150)); // vz 30, vx 2
    float peak = 0;
    int bounces = 0;
    float lastFall = 0;
    int steps = 0;
    for (; steps < 2000 && !body.IsAtRest(); ++steps) {
        const float vzBefore = body.velocity.z;
        const bool contact = body.position.z < 0.1f && vzBefore < 0 && body.velocity.SquaredLength() > 0;
        body.Step(0.025f);
        peak = std::max(peak, body.position.z);
        if (contact) {
            ++bounces;
            if (bounces == 1) {
                lastFall = vzBefore;
                EXPECT_NEAR(body.velocity.z, -0.6f * vzBefore * (1 - 0.025f * 0.02f), 1e-3f);
            }
        }
        ASSERT_GE(body.velocity.x, 0.0f) << "ground friction never reverses";
    }
    EXPECT_TRUE(body.IsAtRest());
    EXPECT_GT(peak, 40.0f);          // about 30^2 / (2 x 9.8)
    EXPECT_LT(lastFall, -25.0f);     // it came down nearly as fast as it went up
    EXPECT_GE(bounces, 2);
    EXPECT_LT(body.position.z, 0.001f);
    EXPECT_EQ(body.velocity, V3::ZERO);
    EXPECT_GT(body.position.x, 1.0f);

    // A slow body in the air does not rest.
    RigidBody3 air(V3(0, 0, 5), 1.0f, 5.0f);
    air.ApplyImpulse(V3(0.1f, 0, 0));
    air.Step(0.001f);
    EXPECT_FALSE(air.IsAtRest());
}

} // namespace

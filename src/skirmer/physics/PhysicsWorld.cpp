/*
 * Holds the settings both rigid bodies read and the friction and damping arithmetic their steps
 * share.
 */
#include "skirmer/physics/PhysicsWorld.h"

#include <algorithm>

namespace Skirmer {
namespace Physics {

const float RigidBodyDef::DEFAULT_MASS = 1.0f;
const float RigidBodyDef::DEFAULT_FRICTION = 50.0f;
const float RigidBodyDef::DEFAULT_RESTITUTION = 0.6f;
const float RigidBodyDef::DEFAULT_LINEAR_DAMPING = 0.02f;
const float RigidBodyDef::DEFAULT_GRAVITY_SCALE = 1.0f;

const float World::LINEAR_VELOCITY_MIN_SQR = 0.25f;
const float World::LINEAR_VELOCITY_MAX = 500.0f;
// Must stay the square of LINEAR_VELOCITY_MAX (500 x 500): the bodies compare squared speeds with
// this and then scale by the plain limit.
const float World::LINEAR_VELOCITY_MAX_SQR = 250000.0f;
const float World::DEFAULT_WORLD_SCALE = 100.0f;

float World::s_gravity = 9.8f;
float World::s_scale = 100.0f;
float World::s_groundFriction = 1.0f;
float World::s_groundRestitution = 0.0f;

float World::FrictionLoss(float friction, float gravityScale, float dt, float speed)
{
    // Both friction factors are square roots of coefficients, so coefficients 50 and 1 give about
    // 7.07; at dt 0.01 and gravity scale 1 the loss is about 0.69.
    const float loss = friction * gravityScale * dt * s_gravity * s_groundFriction;
    // A NaN loss (negative friction coefficient) fails both tests and
    // becomes 0.
    if (!(loss > 0.0f)) return 0.0f;
    return std::min(loss, speed);
}

float World::DampingFactor(float dt, float damping)
{
    // Without the lower limit, dt x damping above 1 would reverse the velocity.
    return std::max(0.0f, std::min(1.0f, 1.0f - dt * damping));
}

} // namespace Physics
} // namespace Skirmer

/*
 * Carries a knock-back as a velocity that an impulse starts and Step wears down. Step takes off
 * friction first, then adds the force, damps the result, and ends by resting a slow body or
 * capping a fast one. The rest bit links the two: ApplyImpulse clears it, Step sets it.
 */
#include "skirmer/physics/RigidBody2.h"

#include <cmath>

namespace Skirmer {
namespace Physics {

// A static body also gets the rest bit; ApplyImpulse never clears it, so Step always returns at
// once.
RigidBody2::RigidBody2(float mass, float frictionCoefficient)
    : flags(mass > 0.0f ? BODY_AT_REST : BODY_AT_REST | BODY_STATIC),
      inverseMass(mass > 0.0f ? 1.0f / mass : 0.0f),
      friction(std::sqrt(frictionCoefficient)),
      linearDamping(RigidBodyDef::DEFAULT_LINEAR_DAMPING),
      gravityScale(RigidBodyDef::DEFAULT_GRAVITY_SCALE)
{
}

void RigidBody2::ApplyImpulse(const Vector2& impulse)
{
    if (flags & BODY_STATIC) return;
    velocity += impulse * inverseMass;
    flags &= static_cast<unsigned char>(~BODY_AT_REST);
}

void RigidBody2::Step(float dt)
{
    // A force set on a resting body is neither applied nor cleared here; it waits for the first
    // step after an impulse.
    if (flags & BODY_AT_REST) return;
    const float speed = velocity.Length();
    // Scaling by loss / speed keeps the direction: at speed 5 a loss of 2 takes off 2/5 of the
    // velocity. The test avoids dividing by zero.
    if (speed > 0.0f) velocity -= velocity * (World::FrictionLoss(friction, gravityScale, dt, speed) / speed);

    velocity += force * (inverseMass * dt);
    force = Vector2();
    velocity *= World::DampingFactor(dt, linearDamping);

    const float s = velocity.SquaredLength();
    if (s < World::LINEAR_VELOCITY_MIN_SQR) {
        velocity = Vector2();
        flags |= BODY_AT_REST;
    } else if (s > World::LINEAR_VELOCITY_MAX_SQR) {
        velocity *= World::LINEAR_VELOCITY_MAX / std::sqrt(s);
    }
}

} // namespace Physics
} // namespace Skirmer

/*
 * Steps a thrown body through flight, bounce, slide and rest. Each step first picks ground contact
 * or gravity from the height, then adds the force, damps, tests for rest or the speed limit, and
 * moves the position last, with the velocity just computed. An impulse clears the rest bit that
 * the rest test sets.
 */
#include "skirmer/physics/RigidBody3.h"

#include <algorithm>
#include <cmath>

namespace Skirmer {
namespace Physics {

namespace {

// Height below which a moving body touches the ground.
const float CONTACT_HEIGHT = 0.1f;
// Rising at this vertical speed or faster, a body on the ground feels no friction.
const float LIFT_OFF_SPEED = 0.5f;
// Height below which a slow body may rest.
const float REST_HEIGHT = 0.001f;

} // namespace

RigidBody3::RigidBody3(const Vector3& startPosition, float mass, float frictionCoefficient)
    : flags(mass > 0.0f ? BODY_AT_REST : BODY_AT_REST | BODY_STATIC),
      position(startPosition),
      inverseMass(mass > 0.0f ? 1.0f / mass : 0.0f),
      friction(std::sqrt(frictionCoefficient)),
      restitution(RigidBodyDef::DEFAULT_RESTITUTION),
      linearDamping(RigidBodyDef::DEFAULT_LINEAR_DAMPING),
      gravityScale(RigidBodyDef::DEFAULT_GRAVITY_SCALE)
{
}

void RigidBody3::ApplyImpulse(const Vector3& impulse)
{
    if (flags & BODY_STATIC) return;
    velocity += impulse * inverseMass;
    flags &= static_cast<unsigned char>(~BODY_AT_REST);
}

void RigidBody3::Step(float dt)
{
    if (flags & BODY_AT_REST) return;
    const float speed = velocity.Length();
    // A body with no speed takes the gravity branch even near the ground, so one left hanging in
    // the air starts to fall.
    if (speed > 0.0f && position.z < CONTACT_HEIGHT) {
        if (velocity.z < 0.0f) {
            position.z = 0.0f;
            // The larger restitution wins, and the minus sign turns the fall into a rise: with 0.6
            // against the ground's 0, falling at 5 becomes rising at 3. x and y are untouched.
            velocity.z = -std::max(World::GetGroundRestitution(), restitution) * velocity.z;
        } else if (velocity.z < LIFT_OFF_SPEED) {
            velocity -= velocity * (World::FrictionLoss(friction, gravityScale, dt, speed) / speed);
        }
    } else {
        velocity.z -= World::GetGravity() * dt * gravityScale;
    }

    velocity += force * (inverseMass * dt);
    // A force lasts one step; the owner must set it again to keep pushing.
    force = Vector3::ZERO;
    const float damping = World::DampingFactor(dt, linearDamping);
    velocity = velocity * damping;

    const float s = velocity.SquaredLength();
    // The height test keeps a slow body at the top of its arc from freezing in the air. After a
    // bounce the height is exactly 0, so a weak rebound can end here.
    if (s < World::LINEAR_VELOCITY_MIN_SQR && position.z < REST_HEIGHT) {
        velocity = Vector3::ZERO;
        flags |= BODY_AT_REST;
    } else if (s > World::LINEAR_VELOCITY_MAX_SQR) {
        velocity = velocity * (World::LINEAR_VELOCITY_MAX / std::sqrt(s));
    }
    position += velocity * dt;
}

} // namespace Physics
} // namespace Skirmer

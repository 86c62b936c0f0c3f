#pragma once
// A body sliding on the ground: carries a knock-back, slowed by ground
// friction and damping until it rests. It has no position; its owner moves
// its entity by the velocity. Held by value, stepped once a frame.
#include "pellux/math/Vector2.h"
#include "skirmer/physics/PhysicsWorld.h"

namespace Skirmer {
namespace Physics {

class RigidBody2 {
public:
    typedef Pellux::Math::Vector2<float> Vector2;

    // A mass of 0 or less makes a static body. friction is a coefficient;
    // its square root is kept.
    RigidBody2(float mass, float friction);

    void Step(float dt);
    // Wakes the body; a static body ignores it.
    void ApplyImpulse(const Vector2& impulse);

    bool IsAtRest() const { return (flags & BODY_AT_REST) != 0; }

    // Owners read and write these directly.
    unsigned char flags;
    Vector2 force;
    Vector2 velocity;
    float inverseMass;
    float friction;
    float linearDamping;
    float gravityScale;
};

} // namespace Physics
} // namespace Skirmer

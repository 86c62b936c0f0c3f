#pragma once
// A body with a height axis: thrown loot that arcs under gravity, bounces
// on the ground (z = 0) and slides to a stop. Held by value, stepped once a
// frame; x and y are on the ground, z is the height.
#include "pellux/math/Vector3.h"
#include "skirmer/physics/PhysicsWorld.h"

namespace Skirmer {
namespace Physics {

class RigidBody3 {
public:
    typedef Pellux::Math::Vector3<float> Vector3;

    RigidBody3(const Vector3& position, float mass, float friction);

    void Step(float dt);
    void ApplyImpulse(const Vector3& impulse);

    bool IsAtRest() const { return (flags & BODY_AT_REST) != 0; }

    unsigned char flags;
    Vector3 force;
    Vector3 velocity;
    Vector3 position;
    float inverseMass;
    float friction;
    float restitution;
    float linearDamping;
    float gravityScale;
};

} // namespace Physics
} // namespace Skirmer

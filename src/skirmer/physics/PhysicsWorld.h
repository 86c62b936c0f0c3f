#pragma once
// The settings every rigid body shares: gravity, the world scale that turns
// physics units into world units, and the ground's friction and restitution.
// Plain statics, written once when the game starts.

namespace Skirmer {
namespace Physics {

namespace RigidBodyDef {
extern const float DEFAULT_MASS;
extern const float DEFAULT_FRICTION;
extern const float DEFAULT_RESTITUTION;
extern const float DEFAULT_LINEAR_DAMPING; // per second
extern const float DEFAULT_GRAVITY_SCALE;
} // namespace RigidBodyDef

class World {
public:
    // Below this squared speed a body comes to rest.
    static const float LINEAR_VELOCITY_MIN_SQR;
    static const float LINEAR_VELOCITY_MAX;
    static const float LINEAR_VELOCITY_MAX_SQR;
    // World units per physics unit at game scale 1.
    static const float DEFAULT_WORLD_SCALE;

    static float GetGravity() { return s_gravity; }
    static float GetScale() { return s_scale; }
    static void SetScale(float scale) { s_scale = scale; }
    // The square root of the ground's friction coefficient.
    static float GetGroundFriction() { return s_groundFriction; }
    static float GetGroundRestitution() { return s_groundRestitution; }

    // The ground-friction step shared by both bodies: the speed lost in dt,
    // never more than the speed itself (friction stops, never reverses).
    static float FrictionLoss(float friction, float gravityScale, float dt, float speed);
    // 1 - dt x damping, limited to [0, 1].
    static float DampingFactor(float dt, float damping);

private:
    static float s_gravity;
    static float s_scale;
    static float s_groundFriction;
    static float s_groundRestitution;
};

// Body flag bits.
enum BodyFlags : unsigned char {
    BODY_STATIC = 0x1,  // never moves, ignores impulses
    BODY_AT_REST = 0x2, // Step does nothing until an impulse wakes it
};

} // namespace Physics
} // namespace Skirmer

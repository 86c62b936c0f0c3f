#pragma once
// Computer-driven characters: a humanoid whose heading is steered every
// frame by a list of weighted functors (towards or away from the player,
// towards a point, along the heading, away from friends and obstacles). The
// sum is normalised and the heading turns towards it at one turn a second
// plus the turn rate that obstacle avoidance sets.
#include <vector>

#include "pellux/scene/Sphere2.h"
#include "pellux/scene/CollisionQuery.h"
#include "skirmer/world/objects/active_entities/Humanoid.h"

namespace Skirmer {
namespace World {

class BoidsHumanoid;

class BoidsFunctor {
public:
    typedef Entity::Vec2 Vec2;
    explicit BoidsFunctor(float weight) : m_weight(weight) {}
    virtual ~BoidsFunctor() {}
    virtual void Apply(BoidsHumanoid* owner, Vec2& sum) = 0;

    float m_weight;
};

// Heads for where the player will be, led by its velocity.
class InterceptPlayer : public BoidsFunctor {
public:
    explicit InterceptPlayer(float weight) : BoidsFunctor(weight) {}
    void Apply(BoidsHumanoid* owner, Vec2& sum) override;
};

// Approaches the player when at the distance or farther, backs away nearer.
class TargetPlayer : public BoidsFunctor {
public:
    TargetPlayer(float weight, float distance) : BoidsFunctor(weight), m_distance(distance) {}
    void Apply(BoidsHumanoid* owner, Vec2& sum) override;
    float m_distance;
};

class FleeFromPlayer : public BoidsFunctor {
public:
    explicit FleeFromPlayer(float weight) : BoidsFunctor(weight) {}
    void Apply(BoidsHumanoid* owner, Vec2& sum) override;
};

// Heads for the point offset short of the player along the axis on which it
// is farther, level with it on the other: a firing line along a facing.
class AimAtPlayer : public BoidsFunctor {
public:
    AimAtPlayer(float weight, float offset) : BoidsFunctor(weight), m_offset(offset) {}
    void Apply(BoidsHumanoid* owner, Vec2& sum) override;
    float m_offset;
};

class KeepDirection : public BoidsFunctor {
public:
    explicit KeepDirection(float weight) : BoidsFunctor(weight) {}
    void Apply(BoidsHumanoid* owner, Vec2& sum) override;
};

// Adds nothing once the owner stands on the target.
class TargetPos : public BoidsFunctor {
public:
    TargetPos(float weight, const Vec2& target) : BoidsFunctor(weight), m_target(target) {}
    void Apply(BoidsHumanoid* owner, Vec2& sum) override;
    Vec2 m_target;
};

// Pushes away from the shapes its query finds within range of the owner;
// strong pushes (out of an obstacle the owner stands in) are 1000 times
// the weight.
class Avoid : public BoidsFunctor {
public:
    typedef std::vector<Scene::CollisionObject*> Objects;
    Avoid(float weight, float radius, bool strong);
    void Apply(BoidsHumanoid* owner, Vec2& sum) override;
    virtual Vec2 Compute(BoidsHumanoid* owner);
    virtual const Objects* Query() = 0;
    virtual bool Accepts(BoidsHumanoid* owner, Scene::CollisionObject* object) = 0;

    float m_range;
    Pellux::Scene::Sphere2 m_probe;
    float m_danger = 0;
    bool m_inside = false;
    bool m_strong;
};

class AvoidFriends : public Avoid {
public:
    AvoidFriends(float weight, float radius) : Avoid(weight, radius, false) {}
    const Objects* Query() override;
    bool Accepts(BoidsHumanoid* owner, Scene::CollisionObject* object) override;
};

// Every static shape counts, water included; also sets the owner's turn
// rate from the danger.
class AvoidObstacles : public Avoid {
public:
    AvoidObstacles(float weight, float radius) : Avoid(weight, radius, true) {}
    Vec2 Compute(BoidsHumanoid* owner) override;
    const Objects* Query() override;
    bool Accepts(BoidsHumanoid* owner, Scene::CollisionObject* object) override;
};

// On one of the level's bridges (BridgeWaypoint::BridgeAt) only the push
// across the bridge is kept.
class AvoidObstaclesCrossBridges : public AvoidObstacles {
public:
    AvoidObstaclesCrossBridges(float weight, float radius) : AvoidObstacles(weight, radius) {}
    void Apply(BoidsHumanoid* owner, Vec2& sum) override;
};

class BoidsHumanoid : public Humanoid {
public:
    BoidsHumanoid(const Vec2& position, const char* const files[4], const char* atlas, int tier, float radius,
                  const char* typeName, const char* statsId)
        : Humanoid(position, files, atlas, tier, radius, typeName, statsId)
    {
    }
    ~BoidsHumanoid() override;

    // Steers, then moves as a humanoid.
    void Update(float dt) override;
    // A dead creature no longer steers.
    void Die() override;
    virtual void SetTurnRate(float rate) { m_turnRate = rate; }
    float GetTurnRate() const { return m_turnRate; }
    // Takes ownership.
    virtual void AddSteering(BoidsFunctor* functor);
    virtual void ClearSteering();
    virtual void Steer(float dt);
    virtual void TurnToward(float dt, const Vec2& desired);
    const std::vector<BoidsFunctor*>& GetSteering() const { return m_steering; }

    // Restarts the random sequence of the turn sides (tests).
    static void SeedRandom(unsigned seed);

private:
    std::vector<BoidsFunctor*> m_steering;
    float m_turnRate = 0;
};

} // namespace World
} // namespace Skirmer

#pragma once
// The base of everything in the world that moves and is updated: creatures,
// the player, markers, pickups, projectiles and effects. It adds a velocity,
// a kind name that tells the families apart, and a behaviour set, and it
// holds the movement code: two routines that take the velocity a mover
// wants and answer the velocity the world's collision structures allow, one
// against the static structure (sliding along walls), one against the other
// movers. Callers integrate position += result x dt themselves.
//
// Main thread only: the routines share their scratch probe and contacts.
#include <string>
#include <vector>

#include "skirmer/logic/Behavior.h"
#include "skirmer/world/objects/Entity.h"
#include "skirmer/world/objects/UpdateObject.h"

namespace Skirmer {
namespace World {

class ActiveEntity : public Entity, public UpdateObject {
public:
    // A kind name with the kinds below it; the children are not owned.
    class TypeNode {
    public:
        explicit TypeNode(const char* kind) : m_kind(kind ? kind : "") {}
        // Exact, case-sensitive; the node itself, then its children depth-first.
        bool IsKindOf(const char* kind) const;
        const std::string& GetKind() const { return m_kind; }
        void AddChild(const TypeNode* child) { m_children.push_back(child); }

    private:
        std::string m_kind;
        std::vector<const TypeNode*> m_children;
    };

    // The entity's behaviour set: a weighted sum becomes its velocity.
    class Behavior : public Logic::Behavior {
    public:
        void ApplyWeightedSum(ActiveEntity* owner, float dt, const Vec2& sum) override;
    };

    // Enabled, zero velocity, empty behaviour.
    explicit ActiveEntity(const Vec2& position, const char* kind = "") : Entity(position), m_type(kind) {}
    ~ActiveEntity() override {}

    virtual void SetVelocity(const Vec2& velocity) { m_velocity = velocity; }
    const Vec2& GetVelocity() const { return m_velocity; }

    bool IsKindOf(const char* kind) const { return m_type.IsKindOf(kind); }
    const std::string& GetKind() const { return m_type.GetKind(); }
    TypeNode& GetTypeNode() { return m_type; }
    Behavior& GetBehavior() { return m_behavior; }

    // The velocity the static structure lets a mover with that collision
    // object keep for one step of dt: the part heading into a solid shape is
    // removed so the mover slides; zero when it can only grind, moves less
    // than 0.1 per step or slower than 1 per second, or when passLimit
    // passes do not settle. Non-solid shapes are touched (their callbacks
    // run) but do not stop the mover. A null mover or a zero velocity is
    // returned as it is.
    static Vec2 MoveAndCollide(float dt, const Vec2& velocity, Scene::CollisionObject* mover, int passLimit);
    // The same against the other movers: a solid mover ahead stops it; one
    // behind it (away from the heading) does not.
    static Vec2 MoveAndCollideDynamic(float dt, const Vec2& velocity, Scene::CollisionObject* mover,
                                      int passLimit);

protected:
    Vec2 m_velocity = Vec2(0, 0);

private:
    TypeNode m_type;
    Behavior m_behavior;
};

} // namespace World
} // namespace Skirmer

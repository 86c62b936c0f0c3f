#pragma once
// What a level's creators build with: the townsfolk, the statue, pots,
// crows, critters, snakes and the chest, the fish king's weapon and the
// tutorial monster's flies. The creators read the level file and hand what
// they read here. Reached through Skirmer::Services::WorldFactories(). These methods
// are the answers without a game: no maker builds anything (the creators
// then build nothing and answer false), arming and fly counts do nothing. The game's implementation is installed at start-up
// (GameServices::Join) and tests swap in their own with a Services::Scope.
//
// Main thread only.
#include "pellux/scene/AABB2.h"
#include "pellux/scene/Sphere2.h"
#include "skirmer/world/factories/PropCreators.h"

namespace Skirmer {
namespace World {

class ActiveEntity;

class WorldFactories {
public:
    typedef Pellux::Math::Vector2<float> Vec2;

    virtual ~WorldFactories() {}

    // The townsperson the spec describes; null for none.
    virtual ActiveEntity* MakeCitizen(const CitizenCreator::Spec&) { return nullptr; }
    // The statue at the centre, reached within reach, blocking with body.
    virtual ActiveEntity* MakeStatue(const Vec2&, const Pellux::Scene::Sphere2&, const Pellux::Scene::Sphere2&)
    {
        return nullptr;
    }
    // A breakable pot.
    virtual ActiveEntity* MakePot(const DestructibleCreator::Spec&) { return nullptr; }
    // One crow given its box's centre and the box around the origin.
    virtual ActiveEntity* MakeCrow(const Vec2&, const Pellux::Scene::AABB2&) { return nullptr; }
    // A fly, firefly, ant or spider in the area; null for another motion.
    virtual ActiveEntity* MakeBug(const BugCreator::Spec&) { return nullptr; }
    // A snake in the area.
    virtual ActiveEntity* MakeSnake(const Pellux::Scene::AABB2&) { return nullptr; }
    // A chest standing at the position.
    virtual ActiveEntity* MakeChest(const Vec2&) { return nullptr; }

    // Gives the fish king its "WeaponBase" weapon.
    virtual void ArmFishKing(ActiveEntity*) {}
    // Sets how many flies the monster leaves when it dies.
    virtual void SetDeathFlies(ActiveEntity*, int, int) {}
};

} // namespace World
} // namespace Skirmer

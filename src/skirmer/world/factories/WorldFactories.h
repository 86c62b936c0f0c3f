#pragma once
// What a level's creators build with: the townsfolk, the statue, pots,
// crows, critters, snakes and the chest, the fish king's weapon, the
// tutorial monster's flies, the perk that fills pots, and the monster kinds
// the level may hold. The creators read the level file and hand what they
// read here. Reached through Skirmer::Services::WorldFactories(). These methods
// are the answers without a game: no maker builds anything (the creators
// then build nothing and answer false), arming and fly counts do nothing,
// the perk is read from the player himself, and every monster kind is
// allowed. The game's implementation is installed at start-up
// (GameServices::Join) and tests swap in their own with a Services::Scope.
//
// Main thread only.
#include "pellux/scene/AABB2.h"
#include "pellux/scene/Sphere2.h"
#include "skirmer/world/factories/PropCreators.h"

namespace Skirmer {
namespace World {

class ActiveEntity;
class Player;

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
    // Value 0 of the player's perk of the type; false when he has none (or
    // there is no player).
    virtual bool PlayerPerkValue(Player* player, int perkType, float& value);
    // Whether a monster kind may appear for a hero of that level.
    virtual bool KindAvailable(const char*, int) { return true; }
};

} // namespace World
} // namespace Skirmer

#pragma once
// What the monsters and the bosses ask of the world around them that a test
// answers for them: the hero as a fighter, the loot a death leaves on the
// ground and the flies over a carcass. The world reaches the one in place
// through Skirmer::Services::CreatureServices().
//
// These methods are the answers without a game: the hero is the fighter,
// while no loot or flies reach the world. The game's implementation is installed at
// start-up (GameServices::Join): loot and flies land in the current world
// map; tests swap in their own with a Services::Scope.
//
// Main thread only.
#include "pellux/math/Vector2.h"
#include "pellux/scene/AABB2.h"
#include "skirmer/common/Services.h"
#include "skirmer/world/objects/active_entities/Humanoid.h"

namespace Skirmer {
namespace World {

class Player;

class CreatureServices {
public:
    typedef Pellux::Math::Vector2<float> Vec2;

    virtual ~CreatureServices() {}

    // The player as a fighter (null without one).
    virtual Humanoid* PlayerFighter(Player* player);
    // Puts one item of loot on the ground.
    virtual void DropItem(const Humanoid::Drop&, const Vec2&) {}
    // Lets count flies out of the box.
    virtual void ReleaseFlies(int, const Pellux::Scene::AABB2&) {}
};

} // namespace World
} // namespace Skirmer

#pragma once
// What the monsters and the bosses ask of the world around them that a test
// answers for them: the hero as a fighter. The world reaches the one in
// place through Skirmer::Services::CreatureServices().
//
// This method is the answer without a game and the game's own (installed at
// start-up by GameServices::Join): the hero is the fighter; tests swap in
// their own with a Services::Scope.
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
};

} // namespace World
} // namespace Skirmer

#pragma once
// What world objects ask of the player: its body box, damage, placement and
// ending its current action. The player is reached through the humanoid
// interface when it is a humanoid; each step is a replaceable function so
// that a player class with its own rules (and tests) can stand in.
#include "pellux/math/Vector2.h"
#include "pellux/scene/OBB2.h"

namespace Skirmer {
namespace World {

class Player;

struct PlayerAccess {
    typedef Pellux::Math::Vector2<float> Vec2;

    // False when the player has no body box.
    static bool (*s_bodyArea)(Player* player, Pellux::Scene::OBB2& box);
    // A hit with no knock-back and no attacker.
    static void (*s_receiveDamage)(Player* player, float damage);
    static void (*s_setPosition)(Player* player, const Vec2& position);
    // Player::FinishAction (null: nothing).
    static void (*s_finishAction)(Player* player);

    // Back to the humanoid forms.
    static void Restore();
};

} // namespace World
} // namespace Skirmer

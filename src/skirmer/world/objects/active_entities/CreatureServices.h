#pragma once
// What the creatures, the hero and the bosses ask of the game around them:
// the level's books (statistics, entity lists), the creature script, the
// daylight setting, sounds and music, the kill notice, loot and flies, the
// screens the hero's states look at, the props a blow or a level's end
// reaches, and the steps other world objects take on the hero. The world
// reaches the one in place through Skirmer::Services::CreatureServices().
//
// These methods are the answers without a game: the real registries where
// one exists (the level's books, the creature script, the sound manager, the
// game-event dispatcher, the director), nothing where the answer lives in a
// module the world does not own (no collectible roll, no loot on the ground,
// no flies, no screen on top, no village, no experience bonus, no prop
// struck or collected, daylight by the clock). The game's implementation is
// installed at start-up (GameServices::Join) and tests swap in their own
// with a Services::Scope.
//
// Main thread only.
#include <string>
#include <vector>

#include "pellux/math/Vector2.h"
#include "pellux/scene/AABB2.h"
#include "pellux/scene/OBB2.h"
#include "skirmer/common/Services.h"
#include "skirmer/sfx/SoundManager.h"
#include "skirmer/world/objects/active_entities/Humanoid.h"

namespace Skirmer {
namespace World {

class ActiveEntity;
class Player;

class CreatureServices {
public:
    typedef Pellux::Math::Vector2<float> Vec2;

    virtual ~CreatureServices() {}

    // Humanoids ---------------------------------------------------------------

    // The level's statistics count (or stop counting) the stats id.
    virtual void StatsAdded(const std::string& statsId);
    virtual void StatsRemoved(const std::string& statsId);
    // The level's entity lists hold (or drop) the humanoid under its type name.
    virtual void EntityAdded(const std::string& typeName, Humanoid* humanoid);
    virtual void EntityRemoved(Humanoid* humanoid);
    // The creature script's parameters for the type name.
    virtual void SetEntityParams(Humanoid* humanoid, const std::string& typeName);

    // Monsters and bosses -----------------------------------------------------

    // The player as a fighter; null when it is not a humanoid.
    virtual Humanoid* PlayerFighter(Player* player);
    virtual Sfx::SoundHandle PlaySound(const char* id);
    virtual bool IsPlaying(const Sfx::SoundHandle& handle);
    // Puts one item of loot on the ground.
    virtual void DropItem(const Humanoid::Drop&, const Vec2&) {}
    // Lets count flies out of the box.
    virtual void ReleaseFlies(int, const Pellux::Scene::AABB2&) {}
    // A screen effect of the director (camera shake).
    virtual void StartEffect(const char* name);
    // The boss fights' draws, uniform in [0, 1] with 1 itself possible: the
    // bosses' own sequence (Boss::DefaultRandom).
    virtual double BossRandom();

    // The hero -------------------------------------------------------------------

    // Collects a pickup a quarter of a second later.
    virtual void CollectPickup(ActiveEntity*) {}
};

} // namespace World
} // namespace Skirmer

// The game's implementation of the creatures' services and of the level's
// questions about them: loot and flies land in the current world map (what
// the tutorial village's monsters drop stays until picked up), whether a
// monster is fighting is the monster's own answer, and the creature script
// sees the hero's level.
#include "skirmer/GameServices.h"

#include "skirmer/common/Services.h"
#include "skirmer/game_states/tutorial_states/TutorialState.h"
#include "skirmer/logic/LevelQueries.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/factories/DropItemFactory.h"
#include "skirmer/world/objects/active_entities/Bug.h"
#include "skirmer/world/objects/active_entities/CommonEnemy.h"
#include "skirmer/world/objects/active_entities/CreatureServices.h"
#include "skirmer/world/objects/active_entities/Pickup.h"
#include "skirmer/world/objects/active_entities/Player.h"

namespace Skirmer {

namespace {

// Loot and flies in the game's world; the hero as a fighter is the
// interface's own answer.
class WorldCreatureServices : public World::CreatureServices {
public:
    // One item of a dead monster's loot, dropped where it died; the pickup
    // joins the current world map, and without one there is nothing to drop
    // into.
    void DropItem(const World::Humanoid::Drop& drop, const Vec2& position) override
    {
        if (!World::WorldMap::Instance()) return;
        if (drop.item) {
            drop.item->Drop(position);
            return;
        }
        Zelk::SmartPtr<World::DropItem> item =
            World::DropItemFactory::Instance()->SpawnPickup(drop.kind, drop.value, drop.bonus);
        if (!item) return;
        // The tutorial waits for the level its snots' stars give, and its
        // village has no other monster: what they drop lies until it is
        // picked up.
        if (TutorialState::GetTutorialEnemyCount() > 0 && item->GetPickup()) item->GetPickup()->SetExpires(false);
        item->Drop(position);
    }

    // Flies that swarm over a carcass, on the render layer above the ground.
    void ReleaseFlies(int count, const Pellux::Scene::AABB2& box) override
    {
        const int FLY_LAYER = 5;
        World::WorldMap* world = World::WorldMap::Instance();
        if (!world) return;
        for (int i = 0; i < count; ++i)
            world->AddEntity(
                new World::Bug(box, World::Bug::S_FLY_BEHAVIOR, World::Bug::DEFAULT_IMAGE, FLY_LAYER, nullptr));
    }
};

WorldCreatureServices s_creatureServices;

// A common monster answers for itself whether it is fighting; the hero's
// level is the world map's player's, 1 without one.
class WorldLevelQueries : public Logic::LevelQueries {
public:
    bool InCombat(World::Entity* monster) override
    {
        World::CommonEnemy* enemy = dynamic_cast<World::CommonEnemy*>(monster);
        return enemy && enemy->IsInCombat();
    }
    double PlayerLevel() override
    {
        World::WorldMap* world = World::WorldMap::Instance();
        World::Player* player = world ? world->GetPlayer() : nullptr;
        return player ? player->GetLevel() : 1.0;
    }
};

WorldLevelQueries s_levelQueries;

} // namespace

void JoinWorldServices()
{
    Services::Install<World::CreatureServices>(&s_creatureServices);
    Services::Install<Logic::LevelQueries>(&s_levelQueries);
}

World::CreatureServices& GameServices::GameCreatureServices()
{
    return s_creatureServices;
}

Logic::LevelQueries& GameServices::GameLevelQueries()
{
    return s_levelQueries;
}

} // namespace Skirmer

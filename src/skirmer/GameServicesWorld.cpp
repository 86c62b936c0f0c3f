// The game's implementation of the level's questions about the creatures:
// whether a monster is fighting is the monster's own answer, and the
// creature script sees the hero's level.
#include "skirmer/GameServices.h"

#include "skirmer/common/Services.h"
#include "skirmer/logic/LevelQueries.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/CommonEnemy.h"
#include "skirmer/world/objects/active_entities/Player.h"

namespace Skirmer {

namespace {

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
    Services::Install<Logic::LevelQueries>(&s_levelQueries);
}

Logic::LevelQueries& GameServices::GameLevelQueries()
{
    return s_levelQueries;
}

} // namespace Skirmer

#include "skirmer/logic/LevelQueries.h"

#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/Player.h"

namespace Skirmer {
namespace Logic {

double LevelQueries::PlayerLevel()
{
    World::WorldMap* world = World::WorldMap::Instance();
    World::Player* player = world ? world->GetPlayer() : nullptr;
    return player ? player->GetLevel() : 1.0;
}

} // namespace Logic
} // namespace Skirmer

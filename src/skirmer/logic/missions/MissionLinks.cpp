#include "skirmer/logic/missions/MissionLinks.h"

#include "skirmer/logic/PlayerLink.h"
#include "skirmer/world/WorldMap.h"

namespace Skirmer {
namespace Logic {
namespace Missions {

bool MissionLinks::HasPlayer()
{
    World::WorldMap* world = World::WorldMap::Instance();
    return world && world->GetPlayer();
}

int MissionLinks::PlayerLevel()
{
    return static_cast<int>(PlayerLink::s_level ? PlayerLink::s_level() : 0.0f);
}

} // namespace Missions
} // namespace Logic
} // namespace Skirmer

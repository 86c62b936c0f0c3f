#include "skirmer/logic/missions/MissionLinks.h"

#include "skirmer/logic/PlayerLink.h"
#include "skirmer/world/WorldMap.h"

namespace Skirmer {
namespace Logic {
namespace Missions {

MissionLinks::StatFn MissionLinks::s_statCurrent = &MissionLinks::NoStat;
MissionLinks::StatFn MissionLinks::s_statTotal = &MissionLinks::NoStat;
MissionLinks::IntFn MissionLinks::s_maxPlayerLevel = &MissionLinks::NoMaxLevel;
MissionLinks::BoolFn MissionLinks::s_hasPlayer = &MissionLinks::WorldHasPlayer;
MissionLinks::IntFn MissionLinks::s_playerLevel = &MissionLinks::WorldPlayerLevel;
MissionLinks::BoolFn MissionLinks::s_bossFightAvailable = &MissionLinks::NoBossFight;
MissionLinks::IntFn MissionLinks::s_ownedPerks = &MissionLinks::NoOwnedPerks;

int MissionLinks::NoStat(int, const std::string&) { return 0; }
int MissionLinks::NoMaxLevel() { return 0; }

bool MissionLinks::WorldHasPlayer()
{
    World::WorldMap* world = World::WorldMap::Instance();
    return world && world->GetPlayer();
}

int MissionLinks::WorldPlayerLevel()
{
    return static_cast<int>(PlayerLink::s_level ? PlayerLink::s_level() : 0.0f);
}

bool MissionLinks::NoBossFight() { return false; }
int MissionLinks::NoOwnedPerks() { return 0; }

void MissionLinks::Restore()
{
    s_statCurrent = &NoStat;
    s_statTotal = &NoStat;
    s_maxPlayerLevel = &NoMaxLevel;
    s_hasPlayer = &WorldHasPlayer;
    s_playerLevel = &WorldPlayerLevel;
    s_bossFightAvailable = &NoBossFight;
    s_ownedPerks = &NoOwnedPerks;
}

} // namespace Missions
} // namespace Logic
} // namespace Skirmer

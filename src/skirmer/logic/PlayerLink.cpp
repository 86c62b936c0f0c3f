#include "skirmer/logic/PlayerLink.h"

#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/Player.h"

namespace Skirmer {
namespace Logic {

PlayerLink::LevelFn PlayerLink::s_level = &PlayerLink::WorldPlayerLevel;
PlayerLink::PerkValueFn PlayerLink::s_perkValue = &PlayerLink::WorldPlayerPerk;

float PlayerLink::WorldPlayerLevel()
{
    World::WorldMap* world = World::WorldMap::Instance();
    World::Player* player = world ? world->GetPlayer() : nullptr;
    return player ? static_cast<float>(player->GetLevel()) : 0.0f;
}

bool PlayerLink::WorldPlayerPerk(int kind, unsigned int index, float& value)
{
    World::WorldMap* world = World::WorldMap::Instance();
    World::Player* player = world ? world->GetPlayer() : nullptr;
    const World::Humanoid::PerkPtr perk = player ? player->GetPerk(kind) : World::Humanoid::PerkPtr();
    if (!perk) return false;
    value = perk->GetValue(index);
    return true;
}

bool PlayerLink::NoPerks(int, unsigned int, float&)
{
    return false;
}

} // namespace Logic
} // namespace Skirmer

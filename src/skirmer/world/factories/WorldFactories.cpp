#include "skirmer/world/factories/WorldFactories.h"

#include "skirmer/world/objects/active_entities/Humanoid.h"
#include "skirmer/world/objects/active_entities/Player.h"

namespace Skirmer {
namespace World {

bool WorldFactories::PlayerPerkValue(Player* player, int perkType, float& value)
{
    Humanoid* humanoid = player ? dynamic_cast<Humanoid*>(static_cast<ActiveEntity*>(player)) : nullptr;
    if (!humanoid) return false;
    Humanoid::PerkPtr perk = humanoid->GetPerk(perkType);
    if (!perk.Get() || perk->GetValueCount() == 0) return false;
    value = perk->GetValue(0);
    return true;
}

} // namespace World
} // namespace Skirmer

#include "skirmer/world/objects/active_entities/CreatureServices.h"

#include "skirmer/common/Services.h"
#include "skirmer/world/objects/active_entities/Player.h"

namespace Skirmer {
namespace World {

Humanoid* CreatureServices::PlayerFighter(Player* player)
{
    return player;
}

} // namespace World

// The interface's own answers, for Services.
template <>
World::CreatureServices& Services::Absent<World::CreatureServices>()
{
    static World::CreatureServices none;
    return none;
}

} // namespace Skirmer

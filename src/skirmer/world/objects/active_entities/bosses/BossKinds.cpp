/*
 * Offers one call that runs the bosses' own registrations in turn; a new boss joins by adding its
 * registration to that list.
 */
#include "skirmer/world/objects/active_entities/bosses/BossKinds.h"

#include "skirmer/world/objects/active_entities/bosses/Ball.h"
#include "skirmer/world/objects/active_entities/bosses/FishKing.h"
#include "skirmer/world/objects/active_entities/bosses/Ram.h"
#include "skirmer/world/objects/active_entities/bosses/SnakeBoss.h"

namespace Skirmer {
namespace World {

void RegisterBossKinds()
{
    RegisterBall();
    RegisterFishKing();
    Ram::RegisterKinds();
    SnakeBoss::RegisterKind();
}

} // namespace World
} // namespace Skirmer

#include "skirmer/world/objects/active_entities/bosses/BossKinds.h"

#include "skirmer/world/objects/active_entities/bosses/Ball.h"
#include "skirmer/world/objects/active_entities/bosses/FishKing.h"

namespace Skirmer {
namespace World {

void RegisterBossKinds()
{
    RegisterBall();
    RegisterFishKing();
}

} // namespace World
} // namespace Skirmer

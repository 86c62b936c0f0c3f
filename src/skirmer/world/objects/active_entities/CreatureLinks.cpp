/*
 * Sends boss music to the sound manager and supplies one shared fallback object when Services has
 * to answer for itself.
 */
#include "skirmer/world/objects/active_entities/CreatureLinks.h"

#include "skirmer/common/Services.h"
#include "skirmer/sfx/SoundManager.h"

namespace Skirmer {
namespace World {

void CreatureLinks::PlayBossMusic(const char* id, bool loop)
{
    Sfx::SoundManager* sounds = Sfx::SoundManager::Instance();
    // Without a sound manager or an id nothing is requested.
    if (sounds && id) sounds->PlayMusic(id, loop, true);
}

} // namespace World

// The interface's own answers, for Services.
template <>
World::CreatureLinks& Services::Absent<World::CreatureLinks>()
{
    static World::CreatureLinks none;
    return none;
}

} // namespace Skirmer

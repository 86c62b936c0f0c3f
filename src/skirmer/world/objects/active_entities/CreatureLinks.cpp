#include "skirmer/world/objects/active_entities/CreatureLinks.h"

#include "skirmer/common/Services.h"
#include "skirmer/sfx/SoundConstants.h"
#include "skirmer/sfx/SoundManager.h"

namespace Skirmer {
namespace World {

void CreatureLinks::PlaySoundNow(const std::string& id, bool exclusive)
{
    Sfx::SoundManager* sound = Sfx::SoundManager::Instance();
    if (!sound) return;
    if (exclusive) {
        sound->PlayExclusive(id, true);
    } else {
        sound->Play(id, false, true);
    }
}

void CreatureLinks::PlayBossMusic(const char* id, bool loop)
{
    Sfx::SoundManager* sounds = Sfx::SoundManager::Instance();
    if (sounds && id) sounds->PlayMusic(id, loop, true);
}

void CreatureLinks::PlayerVoiceLine(int kind)
{
    if (kind != 0) return;
    static unsigned next = 0;
    PlaySound(SoundConstants::ID_VO_PLAYER_CHEST[next++ % SoundConstants::NUM_VO_PLAYER_CHEST], true);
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

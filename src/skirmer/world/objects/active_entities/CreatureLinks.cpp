#include "skirmer/world/objects/active_entities/CreatureLinks.h"

#include "skirmer/sfx/SoundConstants.h"
#include "skirmer/sfx/SoundManager.h"

namespace Skirmer {
namespace World {

namespace {

bool No()
{
    return false;
}
int Zero()
{
    return 0;
}
Zelk::WideString NoText()
{
    return Zelk::WideString();
}
void NoHeal(float) {}

void ManagerSound(const std::string& id, bool exclusive)
{
    Sfx::SoundManager* sound = Sfx::SoundManager::Instance();
    if (!sound) return;
    if (exclusive) {
        sound->PlayExclusive(id, true);
    } else {
        sound->Play(id, false, true);
    }
}

void ChestComment(int kind)
{
    if (kind != 0) return;
    static unsigned next = 0;
    ManagerSound(SoundConstants::ID_VO_PLAYER_CHEST[next++ % SoundConstants::NUM_VO_PLAYER_CHEST], true);
}

} // namespace

bool (*CreatureLinks::s_collectibleQuestOpen)() = No;
Zelk::WideString (*CreatureLinks::s_collectibleQuestText)() = NoText;
bool (*CreatureLinks::s_collectibleQuestReady)() = No;
bool (*CreatureLinks::s_questWaiting)() = No;
int (*CreatureLinks::s_unlockedPerks)() = Zero;
bool (*CreatureLinks::s_bossFightAvailable)() = No;
void (*CreatureLinks::s_playerVoiceLine)(int) = ChestComment;
void (*CreatureLinks::s_healPlayer)(float) = NoHeal;
void (*CreatureLinks::s_playSound)(const std::string&, bool) = ManagerSound;

void CreatureLinks::Reset()
{
    s_collectibleQuestOpen = No;
    s_collectibleQuestText = NoText;
    s_collectibleQuestReady = No;
    s_questWaiting = No;
    s_unlockedPerks = Zero;
    s_bossFightAvailable = No;
    s_playerVoiceLine = ChestComment;
    s_healPlayer = NoHeal;
    s_playSound = ManagerSound;
}

} // namespace World
} // namespace Skirmer

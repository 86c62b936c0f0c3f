/*
 * Compares the number of unlocked perks with the number stored at the last showing. OnShown stores
 * the current count under the key ShouldShow reads, which silences the notice until another perk
 * is unlocked.
 */
#include "skirmer/game_states/notice_states/GameStateNewPerks.h"

#include <cstdint>

#include "skirmer/common/ProgressConstants.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/logic/CharacterDatabase.h"
#include "zelk/base/Registry.h"

namespace Skirmer {

GameStateNewPerks::GameStateNewPerks()
    : GameStateNotice("ui/game/menu/trainer_avatar.png@linear", "IDS_NEW_PERKS_HEADER", "IDS_NEW_PERKS_TEXT")
{
}

bool GameStateNewPerks::ShouldShow()
{
    // With nothing stored the count is 0, so a single unlocked perk makes the notice due.
    int32_t notified = 0;
    if (Zelk::g_registry) Zelk::g_registry->GetInt(ProgressConstants::BRANCH_PERKS_NOTIFIED, &notified);
    return Logic::CharacterDatabase::Instance()->CountUnlockedPerks() > notified;
}

void GameStateNewPerks::OnShown()
{
    if (Zelk::g_registry)
        Zelk::g_registry->SetInt(ProgressConstants::BRANCH_PERKS_NOTIFIED,
                                 Logic::CharacterDatabase::Instance()->CountUnlockedPerks());
    if (Io::SaveManager* saves = Io::SaveManager::Instance()) saves->SaveProgress();
}

} // namespace Skirmer

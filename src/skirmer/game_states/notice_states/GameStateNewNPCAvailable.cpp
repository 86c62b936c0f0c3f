/*
 * Decides when the old hag's notice is due and makes its showing permanent. ShouldShow reads the
 * same registry flag that OnShown sets, so the two must keep using one key.
 */
#include "skirmer/game_states/notice_states/GameStateNewNPCAvailable.h"

#include "skirmer/common/ProgressConstants.h"
#include "skirmer/game_states/PlayFlow.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/Citizen.h"
#include "zelk/base/Registry.h"

namespace Skirmer {

namespace {

const int LEVEL_ITEM = 4;

} // namespace

GameStateNewNPCAvailable::GameStateNewNPCAvailable()
    : GameStateNotice("ui/game/menu/oldhag_avatar.png@linear", "IDS_NEW_NPC_GRANNY_HEADER", "IDS_NEW_NPC_GRANNY_TEXT")
{
}

bool GameStateNewNPCAvailable::ShouldShow()
{
    // Stays false without a registry or a stored flag; the level alone then decides.
    bool shown = false;
    if (Zelk::g_registry) Zelk::g_registry->GetBool(ProgressConstants::BRANCH_OLDHAG_NOTIFIED, &shown);
    if (shown) return false;
    const float level = PlayFlow::Collectible(LEVEL_ITEM);
    // Rounds to the nearest whole level: 4.9999 counts as 5, where a bare cast would give 4.
    return static_cast<int>(level + 0.5f) >= World::Citizen::PLAYER_MIN_OLDHAG_LEVEL;
}

void GameStateNewNPCAvailable::OnShown()
{
    if (World::WorldMap* world = World::WorldMap::Instance()) {
        // Null for a missing entity or one of another type; the showing is recorded all the same.
        World::Citizen* hag = dynamic_cast<World::Citizen*>(world->GetEntityByName(World::Citizen::NAME_OLDHAG));
        if (hag) hag->SetInteractionEnabled(true);
    }
    if (Zelk::g_registry) Zelk::g_registry->SetBool(ProgressConstants::BRANCH_OLDHAG_NOTIFIED, true);
    if (Io::SaveManager* saves = Io::SaveManager::Instance()) saves->SaveProgress();
}

} // namespace Skirmer

/*
 * Looks the play screen up by its id in the machine and hands out its display, without changing
 * either.
 */
#include "skirmer/game_states/store_states/PlayScreenHud.h"

#include "skirmer/game_states/GameStatePlay.h"
#include "skirmer/io/ScreenIds.h"

namespace Skirmer {

namespace {
}

Ui::Hud* PlayScreenHud(const GameStateMachine& machine)
{
    GameStatePlay* play = dynamic_cast<GameStatePlay*>(machine.GetState(SCREEN_PLAY));
    return play ? play->GetHud() : nullptr;
}

} // namespace Skirmer

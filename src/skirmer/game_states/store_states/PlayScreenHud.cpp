#include "skirmer/game_states/store_states/PlayScreenHud.h"

#include "skirmer/game_states/GameStatePlay.h"

namespace Skirmer {

namespace {
const int SCREEN_PLAY = 1;
}

Ui::Hud* PlayScreenHud(const GameStateMachine& machine)
{
    GameStatePlay* play = dynamic_cast<GameStatePlay*>(machine.GetState(SCREEN_PLAY));
    return play ? play->GetHud() : nullptr;
}

} // namespace Skirmer

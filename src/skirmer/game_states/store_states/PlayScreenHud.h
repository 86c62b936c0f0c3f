#pragma once
// The heads-up display of the play screen (screen 1) of a game-state
// machine, which the store and purchase screens switch into their mode;
// null when the play screen or its display does not exist.
#include "skirmer/game_states/GameState.h"

namespace Skirmer {

namespace Ui {
class Hud;
}

Ui::Hud* PlayScreenHud(const GameStateMachine& machine);

} // namespace Skirmer

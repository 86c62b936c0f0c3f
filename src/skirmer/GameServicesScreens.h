#pragma once
// The game's implementation of ScreenLinks, for the start-up
// (GameServices::Join runs JoinScreenServices) and for tests that check a
// screen through what the running game gives it.
#include <functional>
#include <memory>

#include "skirmer/game_states/GameState.h"

namespace Skirmer {

class AppStateGame;
class ScreenLinks;
namespace Logic {
class StoreCustomer;
}

// The screens' answers read from the live screens of a screen machine (the
// game's own: the one the game application state runs); no machine answers
// as if no screen were there.
std::unique_ptr<ScreenLinks> MakeGameScreenLinks(std::function<GameStateMachine*()> machine);
// The world's hero as the store sees him; null without one.
Logic::StoreCustomer* HeroAsCustomer();
// The application's game state, whose machine runs the screens; null
// before the application makes it.
AppStateGame* GameAppState();
// Registers the mission kinds a level's mission file names; without them a
// mission loads with no objectives and counts as done at once.
void JoinLevelHooks();

} // namespace Skirmer

#pragma once
// The game's answers for the screens, for the start-up (GameServices::Join
// runs JoinLevelHooks) and for tests that check a screen through what the
// running game gives it.
#include "skirmer/game_states/GameState.h"

namespace Skirmer {

class AppStateGame;
namespace Logic {
class StoreCustomer;
}

// The world's hero as the store sees him; null without one.
Logic::StoreCustomer* HeroAsCustomer();
// The application's game state, whose machine runs the screens; null
// before the application makes it.
AppStateGame* GameAppState();
// Registers the mission kinds a level's mission file names; without them a
// mission loads with no objectives and counts as done at once.
void JoinLevelHooks();

} // namespace Skirmer

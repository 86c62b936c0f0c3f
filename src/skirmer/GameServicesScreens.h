#pragma once
// The game's implementations of PlayLinks and ScreenLinks, for the start-up
// (GameServices::Join runs JoinScreenServices) and for tests that check a
// screen through what the running game gives it.
#include <functional>
#include <memory>

#include "skirmer/game_states/GameState.h"

namespace Skirmer {

class PlayLinks;
class ScreenLinks;
namespace Logic {
class StoreCustomer;
}

// The play flow joined to the current world's hero, the mission solver, the
// quest manager and the potions.
PlayLinks& GamePlayLinks();
// The screens' answers read from the live screens of a screen machine (the
// game's own: the one the game application state runs); no machine answers
// as if no screen were there.
std::unique_ptr<ScreenLinks> MakeGameScreenLinks(std::function<GameStateMachine*()> machine);
// The world's hero as the store sees him; null without one.
Logic::StoreCustomer* HeroAsCustomer();
// The level's world joined to the game: the mission kinds a mission file
// names, a dead monster's loot and flies, and the creature script's choice
// of the monster kinds a level draws.
void JoinLevelHooks();

} // namespace Skirmer

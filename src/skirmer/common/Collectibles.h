#pragma once
// The indexes of the player's collection items: the counters the player
// holds and the saved progress keeps under
// "/progress/inventory/collectible/<index>", which scripts see as the
// CollectionItem values.
namespace Skirmer {

enum CollectibleIndex : int {
    CI_XP = 0,
    CI_ENERGY = 1,
    CI_COINS = 2,
    CI_GEMS = 3,
    CI_LEVEL = 4,
    CI_RANK = 5,
};

const int COLLECTIBLE_COUNT = 6;

// The highest level cap a creature script may name, and so the highest level
// play reaches under any script.
const int MAX_PLAYER_LEVEL = 1000;

} // namespace Skirmer

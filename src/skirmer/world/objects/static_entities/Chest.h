#pragma once
// A treasure chest: one blow opens it and scatters 6 to 9 coins worth 25
// each, and the player comments on it. It stays solid and open for the rest
// of the level. Its opening sound is chosen once, when it is built.
#include "skirmer/world/objects/static_entities/RewardEntity.h"

namespace Skirmer {
namespace World {

class Chest : public RewardEntity {
public:
    // The picture is centred on the position.
    explicit Chest(const Vec2& position, const char* atlas = PROPS_ATLAS);

    // Restarts the random sequence of the opening sounds (tests).
    static void SeedRandom(unsigned seed);

    // Opens the chest: scatters its coins, and the hero comments on it.
    void Open();

protected:
    // A blow opens the chest.
    void Break() override { Open(); }
};

} // namespace World
} // namespace Skirmer

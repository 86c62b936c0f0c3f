#pragma once
// What the game data asks of the current player: its level and the values
// of the perks it owns. The defaults read the world map's player (level 0
// and no perks without one); tests set their own answers here.
namespace Skirmer {
namespace Logic {

struct PlayerLink {
    typedef float (*LevelFn)();
    // True, with the value at that index, when the player owns a perk of
    // that kind.
    typedef bool (*PerkValueFn)(int kind, unsigned int index, float& value);

    static LevelFn s_level;
    static PerkValueFn s_perkValue;

    static float WorldPlayerLevel();
    static bool WorldPlayerPerk(int kind, unsigned int index, float& value);
    static bool NoPerks(int kind, unsigned int index, float& value);
};

} // namespace Logic
} // namespace Skirmer

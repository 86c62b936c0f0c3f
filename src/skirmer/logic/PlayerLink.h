#pragma once
// What the game data asks of the current player: its level and the values
// of the perks it owns. The defaults answer "nothing there" (level 0, no
// perks); the game joins them to the world map's player at start-up
// (GameServices::Join) and tests set their own answers here.
namespace Skirmer {
namespace Logic {

struct PlayerLink {
    typedef float (*LevelFn)();
    // True, with the value at that index, when the player owns a perk of
    // that kind.
    typedef bool (*PerkValueFn)(int kind, unsigned int index, float& value);

    static LevelFn s_level;
    static PerkValueFn s_perkValue;

    static float NoLevel();
    static bool NoPerks(int kind, unsigned int index, float& value);
};

} // namespace Logic
} // namespace Skirmer

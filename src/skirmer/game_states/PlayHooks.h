#pragma once
// What the level loader and the play screen need from parts of the game that
// are built elsewhere: the player's own state, the missions, quests and
// potions, the world map's selected location and the offer screens. Each
// hook has a working default (the player's collection read from and written
// to the registry, no missions, no offers); the parts that own these
// services set their hooks when they start. An empty hook is skipped.
#include <string>

namespace Zelk {
class File;
}

namespace Skirmer {
namespace Logic {
class PotionScreen;
class StoreCustomer;
}
} // namespace Skirmer

namespace Skirmer {

struct PlayHooks {
    // The player's collection item (0 experience, 1 energy, 2 coins, 3 gems,
    // 4 level) and a change of it; the defaults use the registry keys under
    // "/progress/inventory/collectible".
    static float (*collectible)(int index);
    static void (*addCollectible)(int index, float delta);
    static float (*life)();
    static float (*maxLife)();
    // Experience needed to leave the current level (never below 1).
    static float (*levelUpRequirement)();
    static void (*levelUp)();
    static bool (*bossFightAvailable)();
    static void (*revive)();
    // The end-of-level state, which leads to the level summary.
    static void (*endLevel)();
    static void (*sayVoiceLine)(int line);
    static void (*heal)(float amount);

    // Missions, quests and potions.
    static void (*loadMissions)(const std::string& path);
    static void (*loadMissionsFromStream)(Zelk::File* stream);
    static void (*removeMissionsOfType)(int type);
    static bool (*isMissionActive)(const std::string& name);
    static void (*setMissionActive)(const std::string& name, bool active);
    static void (*setQuestsActive)(bool active);
    static void (*updateDailyQuests)();
    static void (*updateMissions)(float dt);
    static void (*updateQuests)(float dt);
    // The potions act on the play screen's potion button and indicators.
    static void (*updatePotions)(Logic::PotionScreen* screen, float dt);

    // The world map screen's selected location; false when none is selected.
    struct Location {
        int type;     // 0 random adventure, 1 daily adventure, 2 boss fight
        int currency; // 0 coins, 1 gems
        int amount;
    };
    static bool (*selectedLocation)(Location& out);
    // Whether the offer screen of that id has anything to offer.
    static bool (*offerHasItems)(int screenId);

    // The level a village exit without a named level leads to, until the
    // world map screen chooses one.
    static std::string (*nextAdventure)();

    // Puts every hook back to its default.
    static void Reset();
    // Joins the hooks to the game's own services (the world's player, the
    // mission solver, the quest manager, the potions); part of
    // GameServices::Join, which the application runs at start-up.
    static void ConnectGameServices();
    // The world's hero as the store sees him; null without one.
    static Logic::StoreCustomer* HeroAsCustomer();
};

} // namespace Skirmer

#pragma once
// What the townsfolk, pickups and props ask of services that are not theirs:
// the quest and mission books, the player's extra abilities and the sound
// manager. Every hook has a safe default (no quest running, nothing to hand
// in, no sound manager: silence); the game joins the quest, mission and
// player hooks at start-up (GameServices::Join) and tests set their own.
//
// Main thread only.
#include <string>

#include "zelk/base/NarrowString.h"

namespace Skirmer {
namespace World {

struct CreatureLinks {
    // True while the current collectible quest has an objective left; false
    // when no collectible quest runs.
    static bool (*s_collectibleQuestOpen)();
    // The current collectible quest's first open objective (or its first
    // finished one) with progress and target filled in; empty without one.
    static Zelk::WideString (*s_collectibleQuestText)();
    // The old hag's marker rule: the quest books are ready and either no
    // collectible quest runs or the current one can be handed in.
    static bool (*s_collectibleQuestReady)();
    // A finished quest waits to be handed in to the captain.
    static bool (*s_questWaiting)();
    // The number of perks the player's level unlocks.
    static int (*s_unlockedPerks)();
    // The player has reached the boss fight and gains no experience.
    static bool (*s_bossFightAvailable)();
    // The player comments (kind 0: a chest was opened).
    static void (*s_playerVoiceLine)(int kind);
    // The player heals by the amount, showing the gain.
    static void (*s_healPlayer)(float amount);
    // Plays a sound through the sound manager (exclusive: the voice
    // channel); ids that are empty play nothing.
    static void (*s_playSound)(const std::string& id, bool exclusive);

    static void PlaySound(const std::string& id, bool exclusive = false)
    {
        if (!id.empty()) s_playSound(id, exclusive);
    }
    // The defaults, also for tests that restore them.
    static void Reset();
};

} // namespace World
} // namespace Skirmer

#pragma once
// What the quest books say to the creatures, the townsfolk and the screens:
// the current collectible quest, the captain's waiting quests and the perks
// the player's level unlocks, read from the quest manager, the mission
// solver and the character database as they stand. Each answer is "nothing
// there" (false, empty, 0, null) while the book it reads has not been made,
// so the world runs without a game.
//
// Main thread only.
#include "skirmer/logic/missions/Mission.h"
#include "zelk/base/NarrowString.h"

namespace Skirmer {
namespace Logic {

// The current collectible quest's mission in the solver; null when no
// collectible quest runs.
Mission* CollectibleMission();
// True while the current collectible quest has an objective left; false
// when no collectible quest runs.
bool CollectibleQuestOpen();
// The first open objective of a mission, else its first finished one; null
// without a mission or objectives.
Mission::Objective* ShownObjective(Mission* mission);
// The current collectible quest's shown objective with progress and target
// filled in; empty without one.
Zelk::WideString CollectibleQuestText();
// The old hag's marker rule: the quest manager has read its quests and
// either no collectible quest runs or the current one can be handed in.
bool CollectibleQuestReady();
// A finished quest waits in the solver to be handed in to the captain.
bool QuestWaiting();
// The number of perks the player's level unlocks.
int UnlockedPerks();

} // namespace Logic
} // namespace Skirmer

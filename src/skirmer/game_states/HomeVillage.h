#pragma once
// The village the game starts in and the hero comes home to: the tutorial's
// village until the saved progress says the tutorial is done, the town after.
namespace Skirmer {
namespace HomeVillage {

inline constexpr const char* TOWN_LEVEL = "game/worlds/world_01/level_town.xml";
inline constexpr const char* TUTORIAL_TOWN_LEVEL = "game/worlds/world_01/level_townTutorial.xml";
// The registry flag set when the tutorial ends.
inline constexpr const char* TUTORIAL_COMPLETE_KEY = "/progress/tutorial/complete";

} // namespace HomeVillage
} // namespace Skirmer

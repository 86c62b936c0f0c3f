#pragma once
// What a completed mission's notice shows, read from the mission solver:
// the mission's type and the objective the notice names, the first one
// still open, else the first one finished.
#include <string>

namespace Skirmer {
namespace Logic {

struct MissionNotice {
    // 0 plain, 1 quest, 2 daily quest, 3 collectible quest.
    int missionType = 0;
    std::string icon;
    std::wstring text;
};

// Finds a mission by name in the mission solver and fills the notice (when
// given); false, leaving it alone, without a solver, without such a mission
// or when the mission has no objective.
bool LookUpMission(const std::string& name, MissionNotice* notice);

} // namespace Logic
} // namespace Skirmer

#include "skirmer/logic/missions/MissionNotice.h"

#include "skirmer/logic/missions/Mission.h"
#include "skirmer/logic/missions/MissionSolver.h"

namespace Skirmer {
namespace Logic {

namespace {

// The first open objective of a mission, else its first finished one.
Mission::Objective* NamedObjective(Mission* mission)
{
    if (!mission) return nullptr;
    if (!mission->GetPending().empty()) return mission->GetPending().front();
    if (!mission->GetDone().empty()) return mission->GetDone().front();
    return nullptr;
}

} // namespace

bool LookUpMission(const std::string& name, MissionNotice* notice)
{
    // Asked only of a solver that exists: a notice makes none.
    MissionSolver* solver = MissionSolver::s_pInstance;
    Mission* mission = solver ? solver->FindMission(name) : nullptr;
    Mission::Objective* objective = NamedObjective(mission);
    if (!objective) return false;
    if (notice) {
        notice->missionType = mission->GetType();
        notice->icon = objective->GetIcon();
        const Zelk::WideString text = objective->GetBriefing();
        notice->text.assign(text.begin(), text.end());
    }
    return true;
}

} // namespace Logic
} // namespace Skirmer

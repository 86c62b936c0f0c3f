/*
 * Turns a mission name into the type, icon and text of its notice by way of the mission solver.
 */
#include "skirmer/logic/missions/MissionNotice.h"

#include "skirmer/logic/QuestBooks.h"
#include "skirmer/logic/missions/Mission.h"
#include "skirmer/logic/missions/MissionSolver.h"

namespace Skirmer {
namespace Logic {

bool LookUpMission(const std::string& name, MissionNotice* notice)
{
    // Asked only of a solver that exists: a notice makes none.
    MissionSolver* solver = MissionSolver::s_pInstance;
    Mission* mission = solver ? solver->FindMission(name) : nullptr;
    // A missing solver and an unknown name both arrive here as a null mission, and the null check
    // below ends the call before the notice is touched.
    Mission::Objective* objective = ShownObjective(mission);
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

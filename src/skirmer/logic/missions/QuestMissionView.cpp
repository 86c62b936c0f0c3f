/*
 * Gives quest code its view of the solver's missions. SolverQuestSource asks the solver for
 * missions and wraps each in a QuestMissionView, cached by mission address so that repeated
 * requests share one view. The solver is read through its instance pointer and is never created
 * here; without one, lists are empty and lookups give null.
 */
#include "skirmer/logic/missions/QuestMissionView.h"

#include <algorithm>
#include <set>

#include "skirmer/logic/Collectible.h"
#include "skirmer/logic/missions/HookObjectives.h"
#include "skirmer/logic/missions/MissionSolver.h"

namespace Skirmer {
namespace Logic {

// Pending objectives are searched before done ones, and the first collectible objective whose item
// is present gives the name. The result is empty when there is none.
Zelk::WideString QuestMissionView::GetCollectibleName() const
{
    for (const Mission::ObjectiveList* list : { &m_mission->GetPending(), &m_mission->GetDone() })
        for (Mission::Objective* objective : *list)
            if (const Missions::Objectives::GetCollectible* wanted = dynamic_cast<const Missions::Objectives::GetCollectible*>(objective))
                if (wanted->GetCollectibleItem()) return wanted->GetCollectibleItem()->GetLocalizedName();
    return Zelk::WideString();
}

QuestMissionList SolverQuestSource::GetMissions(int index, bool loadOrder)
{
    QuestMissionList result;
    MissionSolver* solver = MissionSolver::s_pInstance;
    if (!solver) return result;
    std::vector<MissionSolver::MissionPtr> missions;
    solver->GetMissions(index, missions);
    if (!loadOrder)
        std::stable_sort(missions.begin(), missions.end(),
                         [](const MissionSolver::MissionPtr& a, const MissionSolver::MissionPtr& b) {
                             // Compares bytes, not numbers: q10 comes before q2.
                             return std::string(a->GetId().c_str()) < std::string(b->GetId().c_str());
                         });
    for (const MissionSolver::MissionPtr& mission : missions) result.push_back(ViewOf(mission.Get()));
    return result;
}

Zelk::SmartPtr<QuestMission> SolverQuestSource::FindMission(const Zelk::NarrowString& id)
{
    MissionSolver* solver = MissionSolver::s_pInstance;
    return solver ? ViewOf(solver->FindMission(id.c_str())) : Zelk::SmartPtr<QuestMission>();
}

void SolverQuestSource::RecheckCompletedMissions()
{
    if (MissionSolver* solver = MissionSolver::s_pInstance) solver->RecheckCompletedMissions();
}

// A null mission gives a null view at once, without clearing out old views.
Zelk::SmartPtr<QuestMission> SolverQuestSource::ViewOf(Mission* mission)
{
    if (!mission) return Zelk::SmartPtr<QuestMission>();
    // Views of missions the solver no longer holds are dropped, so they do
    // not keep those missions alive.
    std::set<const Mission*> held;
    if (MissionSolver* solver = MissionSolver::s_pInstance)
        for (int map = 0; map < MissionSolver::MAP_COUNT; ++map) {
            std::vector<MissionSolver::MissionPtr> missions;
            solver->GetMissions(map, missions);
            for (const MissionSolver::MissionPtr& m : missions) held.insert(m.Get());
        }
    for (auto it = m_views.begin(); it != m_views.end();)
        it = held.count(it->first) ? std::next(it) : m_views.erase(it);
    // Indexing makes an empty entry for a mission not seen before, which the next line fills. This
    // has to follow the clean-up above, which also removes views left from an earlier solver.
    Zelk::SmartPtr<QuestMission>& view = m_views[mission];
    if (!view) view = new QuestMissionView(Zelk::SmartPtr<Mission>(mission));
    return view;
}

// The source is a single static object that outlives any solver. Null tells the caller that no
// solver exists now, so the answer can change between calls.
QuestMissionSource* SolverQuestSource::Current()
{
    static SolverQuestSource s_source;
    return MissionSolver::s_pInstance ? &s_source : nullptr;
}

} // namespace Logic
} // namespace Skirmer

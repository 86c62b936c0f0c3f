#include "skirmer/logic/QuestBooks.h"

#include <vector>

#include "skirmer/logic/CharacterDatabase.h"
#include "skirmer/logic/QuestManager.h"
#include "skirmer/logic/missions/MissionSolver.h"

namespace Skirmer {
namespace Logic {

// The books as they stand; none is made by asking.
namespace {
QuestManager* Quests() { return QuestManager::s_pInstance; }
MissionSolver* Solver() { return MissionSolver::s_pInstance; }
} // namespace

Mission* CollectibleMission()
{
    QuestManager* quests = Quests();
    MissionSolver* solver = Solver();
    if (!quests || !solver) return nullptr;
    const Zelk::SmartPtr<Mission>& quest = quests->GetCollectibleQuests();
    return quest ? solver->FindMission(quest->GetId()) : nullptr;
}

bool CollectibleQuestOpen()
{
    QuestManager* quests = Quests();
    if (!quests) return false;
    // The mission's answer is true once nothing is pending any more.
    const Zelk::SmartPtr<Mission> quest = quests->GetCollectibleQuests();
    return quest && !quest->UpdateObjectives();
}

Mission::Objective* ShownObjective(Mission* mission)
{
    if (!mission) return nullptr;
    if (!mission->GetPending().empty()) return mission->GetPending().front();
    if (!mission->GetDone().empty()) return mission->GetDone().front();
    return nullptr;
}

Zelk::WideString CollectibleQuestText()
{
    Mission::Objective* objective = ShownObjective(CollectibleMission());
    return objective ? objective->GetBriefing() : Zelk::WideString();
}

bool CollectibleQuestReady()
{
    QuestManager* quests = Quests();
    if (!quests || !quests->IsInitialised()) return false;
    const Zelk::SmartPtr<Mission> quest = quests->GetCollectibleQuests();
    return !quest || quest->UpdateObjectives();
}

// A finished quest waits in the solver's map of missions whose objectives
// are done until the quests screen hands it in.
bool QuestWaiting()
{
    MissionSolver* solver = Solver();
    if (!solver) return false;
    std::vector<MissionSolver::MissionPtr> done;
    solver->GetMissions(MissionSolver::OBJECTIVES_DONE, done);
    for (const auto& mission : done)
        if (mission && mission->GetType() == Mission::TYPE_QUEST) return true;
    return false;
}

int UnlockedPerks()
{
    CharacterDatabase* characters = CharacterDatabase::s_pInstance;
    return characters ? characters->CountUnlockedPerks() : 0;
}

} // namespace Logic
} // namespace Skirmer

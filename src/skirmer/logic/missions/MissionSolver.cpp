/*
 * Sorts missions into three maps by state and moves them between these as their objectives finish.
 * Loading numbers each mission and AddMission picks its first map; Update then tests the active
 * ones in progress, and CompleteMissionsOfType finishes those parked with their objectives done.
 * RecheckCompletedMissions is the way back from completed to in progress. An id is accepted only
 * when no map holds it, which lets FindMission stop at the first hit.
 */
#include "skirmer/logic/missions/MissionSolver.h"

#include <algorithm>

#include "skirmer/common/MissionsConstants.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "zelk/base/IOStream.h"
#include "zelk/base/Xml.h"

namespace Skirmer {
namespace Logic {

MissionSolver::MissionSolver() { s_pInstance = this; }
MissionSolver::~MissionSolver() {}

bool MissionSolver::LoadFromFile(const char* path)
{
    if (!path) return false;
    return Load(std::string(path));
}

bool MissionSolver::LoadFromStream(Zelk::File* stream)
{
    if (!stream) return false;
    return Load(stream);
}

bool MissionSolver::LoadFromXml(Zelk::XmlIterator& root)
{
    bool any = false;
    for (Zelk::XmlIterator child = root.Child("mission"); child.IsValid(); child.Next()) {
        any = true;
        MissionPtr mission(new Mission(MissionsConstants::BRANCH_MISSIONS));
        mission->LoadFromXml(child);
        // The count is taken before the mission is added, so the first gets 0. A refused mission
        // uses up no number: with ids a, b, a, c in one file on an empty solver, the second a is
        // dropped and c gets 2.
        mission->SetOrder(static_cast<uint32_t>(CountMissions()));
        AddMission(mission);
    }
    return any;
}

size_t MissionSolver::CountMissions() const
{
    return m_maps[0].size() + m_maps[1].size() + m_maps[2].size();
}

bool MissionSolver::AddMission(const MissionPtr& mission)
{
    if (!mission || !Mission::IsSafeId(mission->GetId())) return false;
    const std::string& id = mission->GetId();
    // The id is looked for in all three maps, since a mission that has moved on from its first map
    // still owns it.
    for (const MissionMap& map : m_maps) {
        if (map.count(id)) return false;
    }
    // The registry's mark is asked first, so a mission completed already is filed without testing
    // its objectives. UpdateObjectives has a side effect: it moves finished objectives to done
    // even when it answers false.
    if (mission->IsCompleted()) m_maps[COMPLETED].insert(std::make_pair(id, mission));
    else if (mission->UpdateObjectives()) m_maps[OBJECTIVES_DONE].insert(std::make_pair(id, mission));
    else m_maps[IN_PROGRESS].insert(std::make_pair(id, mission));
    return true;
}

Mission* MissionSolver::FindMission(const std::string& id) const
{
    for (const MissionMap& map : m_maps) {
        MissionMap::const_iterator it = map.find(id);
        if (it != map.end()) return it->second.Get();
    }
    return nullptr;
}

void MissionSolver::GetMissions(int index, std::vector<MissionPtr>& out) const
{
    out.clear();
    if (index < 0 || index >= MAP_COUNT) return;
    for (const auto& entry : m_maps[index]) out.push_back(entry.second);
    // The map yields id order and the stable sort keeps it among equal numbers. Equal numbers can
    // arise when missions are removed, because the count used for numbering then falls.
    std::stable_sort(out.begin(), out.end(),
                     [](const MissionPtr& a, const MissionPtr& b) { return a->GetOrder() < b->GetOrder(); });
}

void MissionSolver::GetMissionsById(int index, std::vector<MissionPtr>& out) const
{
    out.clear();
    if (index < 0 || index >= MAP_COUNT) return;
    for (const auto& entry : m_maps[index]) out.push_back(entry.second);
}

bool MissionSolver::SetMissionActive(const std::string& id, bool active)
{
    Mission* mission = FindMission(id);
    if (!mission) return false;
    mission->SetActive(active);
    return true;
}

// One pass over the missions in progress. Inactive ones are skipped entirely, so their objectives
// are not tested until they are activated.
void MissionSolver::Update(float dt)
{
    MissionMap& running = m_maps[IN_PROGRESS];
    MissionMap::iterator it = running.begin();
    while (it != running.end()) {
        // Held here: the mission may leave the map, and event receivers may
        // read it, before this pass is done with it.
        MissionPtr mission = it->second;
        // Copied because erasing the entry destroys the key, while the events below still need it.
        std::string id = it->first;
        if (!mission->IsActive()) {
            ++it;
            continue;
        }
        mission->Update(dt);
        if (!mission->UpdateObjectives()) {
            ++it;
            continue;
        }
        bool cyclic = mission->IsCyclic();
        switch (mission->GetType()) {
        case Mission::TYPE_MISSION:
            mission->Complete();
            // A cyclic mission stays in the running map: Complete has reset its objectives, and
            // the next pass tests them afresh.
            if (!cyclic) m_maps[COMPLETED].insert(std::make_pair(id, mission));
            break;
        case Mission::TYPE_QUEST:
        case Mission::TYPE_COLLECTIBLE_QUEST:
            // Nothing is awarded here; Complete is left to CompleteMissionsOfType, when the quest
            // is turned in.
            m_maps[OBJECTIVES_DONE].insert(std::make_pair(id, mission));
            break;
        case Mission::TYPE_DAILY_QUEST:
            m_maps[COMPLETED].insert(std::make_pair(id, mission));
            mission->Complete();
            break;
        default:
            break;
        }
        if (!cyclic) it = running.erase(it);
        else ++it;
        // Sent after the move, so a receiver that looks the mission up finds it in its new map.
        // The second event depends on the registry's completed mark, which Complete does not set
        // for a cyclic mission.
        Io::GameEventDispatcher::SendEvent(Io::GameEvent::MISSION_COMPLETED, 0.0f, id);
        if (mission->IsCompleted()) Io::GameEventDispatcher::SendEvent(Io::GameEvent::MISSIONS_OF_TYPE, 0.0f, id);
    }
}

void MissionSolver::CompleteMissionsOfType(int type)
{
    MissionMap& waiting = m_maps[OBJECTIVES_DONE];
    MissionMap::iterator it = waiting.begin();
    while (it != waiting.end()) {
        MissionPtr mission = it->second;
        if (mission->GetType() != type) {
            ++it;
            continue;
        }
        std::string id = it->first;
        mission->Complete();
        // Complete has reset a cyclic mission's objectives, so it goes back to be worked on again.
        // The insertion goes to a different map and leaves the iterator over the waiting ones
        // valid.
        m_maps[mission->IsCyclic() ? IN_PROGRESS : COMPLETED].insert(std::make_pair(id, mission));
        it = waiting.erase(it);
        Io::GameEventDispatcher::SendEvent(Io::GameEvent::MISSIONS_OF_TYPE, 0.0f, id);
    }
}

// Drops only the solver's own references; a mission held by a smart pointer elsewhere lives on.
void MissionSolver::RemoveMissionsOfType(int type)
{
    for (MissionMap& map : m_maps) {
        for (MissionMap::iterator it = map.begin(); it != map.end();) {
            if (it->second->GetType() == type) it = map.erase(it);
            else ++it;
        }
    }
}

void MissionSolver::RecheckCompletedMissions()
{
    MissionMap& completed = m_maps[COMPLETED];
    for (MissionMap::iterator it = completed.begin(); it != completed.end();) {
        // False means an objective is pending again, so the mission returns to progress. Its
        // completed mark in the registry is not changed here.
        if (!it->second->UpdateObjectives()) {
            m_maps[IN_PROGRESS].insert(*it);
            it = completed.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace Logic
} // namespace Skirmer

#pragma once
// The mission solver as the quest manager sees it: each mission wrapped in a
// quest view (one view per mission, so the quest manager can compare them)
// and the solver's maps handed out in load or id order.
#include <map>

#include "skirmer/logic/LogicHooks.h"
#include "skirmer/logic/missions/Mission.h"

namespace Skirmer {
namespace Logic {

class QuestMissionView : public QuestMission {
public:
    explicit QuestMissionView(const Zelk::SmartPtr<Mission>& mission)
        : m_mission(mission)
    {
    }

    const Zelk::NarrowString& GetId() const override { return m_mission->GetId(); }
    int GetType() const override { return m_mission->GetType(); }
    bool IsActive() const override { return m_mission->IsActive(); }
    void SetActive(bool active) override { m_mission->SetActive(active); }
    void Reset() override { m_mission->Reset(); }
    bool AreObjectivesAvailable() const override { return m_mission->AreObjectivesAvailable(); }
    void SetAwardMultiplier(float multiplier) override { m_mission->SetAwardMultiplier(multiplier); }
    // The solver's sense is "nothing pending"; the quest manager's is
    // "something still pending".
    bool UpdateObjectives() override { return !m_mission->UpdateObjectives(); }
    Zelk::WideString GetCollectibleName() const override;

    Mission* GetMission() const { return m_mission.Get(); }

private:
    Zelk::SmartPtr<Mission> m_mission;
};

class SolverQuestSource : public QuestMissionSource {
public:
    QuestMissionList GetMissions(int index, bool loadOrder) override;
    Zelk::SmartPtr<QuestMission> FindMission(const Zelk::NarrowString& id) override;
    void RecheckCompletedMissions() override;

    // The source over the running solver; null while there is none.
    static QuestMissionSource* Current();

private:
    Zelk::SmartPtr<QuestMission> ViewOf(Mission* mission);

    std::map<const Mission*, Zelk::SmartPtr<QuestMission>> m_views;
};

} // namespace Logic
} // namespace Skirmer

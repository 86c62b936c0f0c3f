#pragma once
// The counting objective: a progress that climbs toward a target count,
// kept in the registry under the mission's path so that it survives
// restarts. It listens to the game events while enabled and unfinished;
// each kind decides which events advance it. An "effect" attribute limits
// counting to the times that scene effect (night, rain) is on.
#include "skirmer/io/EventHandlers.h"
#include "skirmer/logic/missions/Mission.h"

namespace Skirmer {
namespace Logic {
namespace Missions {
namespace Objectives {

class QuestObjective : public Mission::Objective, public Io::GameEventHandler {
public:
    explicit QuestObjective(const char* kindName);
    ~QuestObjective() override;

    bool LoadFromXml(Zelk::XmlIterator& element) override;
    // The briefing with $(TARGET), the summary with $(PROGRESS) and
    // $(TARGET), both as whole numbers.
    Zelk::WideString GetBriefing() const override;
    Zelk::WideString GetSummary() const override;
    void SetEnabled(bool enabled) override;
    void Reset() override;
    bool IsCompleted() override;
    bool IsUsable() const override;

    // Reads the stored progress; an absent key keeps the current one.
    void LoadProgress();
    // Adds delta from the stored progress, clamped at the count, and stores
    // it; nothing while the objective's effect is off. A finished objective
    // stops listening.
    void AddProgress(float delta);

    // missionPath + "/" + kind + type + count ("/missions/q/KillEnemyBear10");
    // empty when the objective cannot store.
    Zelk::NarrowString GetProgressKey() const;
    const Zelk::NarrowString& GetKindName() const { return m_kindName; }
    const Zelk::NarrowString& GetType() const { return m_type; }
    const Zelk::NarrowString& GetEffect() const { return m_effect; }
    float GetProgress() const { return m_progress; }
    float GetCount() const { return m_count; }

protected:
    void StopListening() { UnregisterGame(); }

    Zelk::NarrowString m_kindName;
    Zelk::NarrowString m_type;
    Zelk::NarrowString m_effect;
    float m_progress = 0.0f;
    float m_count = 0.0f;

private:
    // The progress key, built once per load (and again should the mission
    // path change): every event that counts reads and stores it.
    mutable Zelk::NarrowString m_progressKey;
    mutable Zelk::NarrowString m_keyPath;
    mutable bool m_keyReady = false;
};

} // namespace Objectives
} // namespace Missions
} // namespace Logic
} // namespace Skirmer

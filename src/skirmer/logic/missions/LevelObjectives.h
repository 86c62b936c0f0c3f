#pragma once
// Objectives without a stored count: every enemy of the level dead, the
// level left, the player's level reached. Their state lives in memory only.
#include "skirmer/io/EventHandlers.h"
#include "skirmer/logic/missions/Mission.h"

namespace Skirmer {
namespace Logic {
namespace Missions {
namespace Objectives {

// Complete when a level that had enemies has none left alive.
class KillAll : public Mission::Objective {
public:
    Zelk::WideString GetSummary() const override;
    bool IsCompleted() override;
};

// Complete once a level load (event 0) or the world map (event 7 with
// screen 8) takes the player out of the level.
class ExitLevel : public Mission::Objective, public Io::GameEventHandler {
public:
    static const int WORLD_MAP_SCREEN = 8;

    ExitLevel() : Io::GameEventHandler(true) {}
    bool IsCompleted() override { return m_exited; }
    bool OnEvent(const Io::GameEvent& event) override;

private:
    bool m_exited = false;
};

// Complete when the player's level reaches "level".
class LevelUp : public Mission::Objective, public Io::GameEventHandler {
public:
    LevelUp() : Io::GameEventHandler(true) {}
    bool LoadFromXml(Zelk::XmlIterator& element) override;
    Zelk::WideString GetBriefing() const override;
    Zelk::WideString GetSummary() const override;
    void SetEnabled(bool enabled) override;
    bool IsCompleted() override { return m_currentLevel >= m_targetLevel; }
    bool OnEvent(const Io::GameEvent& event) override;

    void SetCurrentLevel(int level);
    int GetCurrentLevel() const { return m_currentLevel; }
    int GetTargetLevel() const { return m_targetLevel; }

private:
    int m_currentLevel = -1;
    int m_targetLevel = 0;
};

} // namespace Objectives
} // namespace Missions
} // namespace Logic
} // namespace Skirmer

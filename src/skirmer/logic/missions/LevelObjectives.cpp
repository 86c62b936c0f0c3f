/*
 * Decides completion from the level's statistics, from events that lead out of the level, or from
 * the player's level. The enemy objective asks for the counts afresh each time, while the other
 * two listen to game events and unregister once they are done. The texts come from the base class,
 * with their placeholders filled with the numbers of the moment.
 */
#include "skirmer/logic/missions/LevelObjectives.h"

#include <algorithm>

#include "skirmer/common/Services.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/logic/LevelStats.h"
#include "skirmer/logic/missions/MissionLinks.h"
#include "skirmer/logic/missions/ObjectiveText.h"
#include "zelk/base/Xml.h"

namespace Skirmer {
namespace Logic {
namespace Missions {
namespace Objectives {

namespace {
const int ENEMIES = 0;
}

Zelk::WideString KillAll::GetSummary() const
{
    Zelk::WideString text = Objective::GetSummary();
    int total = LevelStats::TotalOfLevel(ENEMIES, std::string());
    int current = LevelStats::CurrentOfLevel(ENEMIES, std::string());
    // The current count is of enemies still alive, so the kills are the difference: 10 in all with
    // 4 left shows 6.
    ObjectiveText::Fill(text, "PROGRESS", total - current);
    ObjectiveText::Fill(text, "TARGET", total);
    return text;
}

bool KillAll::IsCompleted()
{
    // The total must be above 0, or a level without enemies would count as cleared.
    return LevelStats::CurrentOfLevel(ENEMIES, std::string()) == 0 &&
           LevelStats::TotalOfLevel(ENEMIES, std::string()) > 0;
}

bool ExitLevel::OnEvent(const Io::GameEvent& event)
{
    if (!m_enabled || CheckCompleted()) return false;
    // Many screens can be pushed, so that event also has to name the world map; a level load
    // counts whatever its value.
    bool leaves = event.type == Io::GameEvent::LOAD_LEVEL ||
                  (event.type == Io::GameEvent::PUSH_SCREEN && static_cast<int>(event.value) == WORLD_MAP_SCREEN);
    if (!leaves) return false;
    UnregisterGame();
    m_exited = true;
    return true;
}

bool LevelUp::LoadFromXml(Zelk::XmlIterator& element)
{
    if (element.IsValid()) element.ReadIntAttribute("level", m_targetLevel);
    return Objective::LoadFromXml(element);
}

void LevelUp::SetEnabled(bool enabled)
{
    if (enabled == m_enabled) return;
    if (enabled) {
        RegisterGame();
        // Read again on each enabling, because level-ups are not heard while unregistered. Without
        // a player the level stays as it was, at first -1, and the spawn event supplies it later.
        if (Skirmer::Services::MissionLinks().HasPlayer()) m_currentLevel = Skirmer::Services::MissionLinks().PlayerLevel();
    } else {
        UnregisterGame();
    }
    m_enabled = enabled;
}

void LevelUp::SetCurrentLevel(int level)
{
    m_currentLevel = level;
    // Once the target is reached no further event can matter, so the handler leaves the
    // dispatcher.
    if (CheckCompleted()) UnregisterGame();
}

bool LevelUp::OnEvent(const Io::GameEvent& event)
{
    if (event.type == Io::GameEvent::PLAYER_LEVEL_UP) {
        // The event carries no level, and the player may be raised before or
        // after this handler runs: a level-up is at least one level above
        // the last one known.
        int level = Skirmer::Services::MissionLinks().HasPlayer() ? Skirmer::Services::MissionLinks().PlayerLevel() : m_currentLevel;
        // With level 4 known, a player still reporting 4 gives 5, and one already reporting 5
        // stays at 5. An unknown level of -1 is no base to count from and is left out.
        if (m_currentLevel >= 0) level = std::max(level, m_currentLevel + 1);
        SetCurrentLevel(level);
        return true;
    }
    // Only an unknown level is taken from a spawn; later spawns leave the known one alone.
    if (m_currentLevel < 0 && event.type == Io::GameEvent::SPAWN_PLAYER) {
        if (Skirmer::Services::MissionLinks().HasPlayer()) SetCurrentLevel(Skirmer::Services::MissionLinks().PlayerLevel());
        return true;
    }
    return false;
}

Zelk::WideString LevelUp::GetBriefing() const
{
    Zelk::WideString text = Objective::GetBriefing();
    ObjectiveText::Fill(text, "TARGET", m_targetLevel);
    return text;
}

Zelk::WideString LevelUp::GetSummary() const
{
    Zelk::WideString text = Objective::GetSummary();
    ObjectiveText::Fill(text, "PROGRESS", m_currentLevel);
    ObjectiveText::Fill(text, "TARGET", m_targetLevel);
    return text;
}

} // namespace Objectives
} // namespace Missions
} // namespace Logic
} // namespace Skirmer

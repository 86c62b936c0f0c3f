/*
 * Counts events toward a target and mirrors the running figure in the registry. LoadFromXml reads
 * the attributes that form the registry key, then fetches the progress stored under it.
 * AddProgress works from the stored value, writes the result back and ends the listening once the
 * target is met. IsCompleted and the two texts read only the members, so they show the figure of
 * the last load or addition.
 */
#include "skirmer/logic/missions/QuestObjective.h"

#include <sstream>

#include "skirmer/common/MissionsConstants.h"
#include "skirmer/logic/missions/ObjectiveText.h"
#include "skirmer/scene/Director.h"
#include "zelk/base/Registry.h"
#include "zelk/base/Xml.h"

namespace Skirmer {
namespace Logic {
namespace Missions {
namespace Objectives {

QuestObjective::QuestObjective(const char* kindName) : Io::GameEventHandler(true), m_kindName(kindName) {}

QuestObjective::~QuestObjective() {}

bool QuestObjective::IsUsable() const
{
    // The type becomes part of a registry key: it must not leave the
    // mission's branch.
    return m_type.find('/') == std::string::npos && m_type.find("..") == std::string::npos;
}

Zelk::NarrowString QuestObjective::GetProgressKey() const
{
    if (m_keyReady && m_keyPath == m_missionPath) return m_progressKey;
    m_keyPath = m_missionPath;
    // An empty key is remembered as well, so an objective that cannot store does not repeat the
    // checks on each call.
    m_keyReady = true;
    m_progressKey.clear();
    if (m_missionPath.empty() || !IsUsable()) return m_progressKey;
    // The count as a default stream writes a double: 10, 2.5, 1.23457e+06.
    std::ostringstream count;
    count << static_cast<double>(m_count);
    // The count is part of the key, so an objective changed from 10 to 12 starts a record of its
    // own.
    m_progressKey = m_missionPath + MissionsConstants::BRANCH_DELIMITER + m_kindName + m_type + count.str();
    return m_progressKey;
}

void QuestObjective::LoadProgress()
{
    Zelk::NarrowString key = GetProgressKey();
    if (!key.empty() && Zelk::g_registry) Zelk::g_registry->GetFloat(key.c_str(), &m_progress);
}

void QuestObjective::AddProgress(float delta)
{
    if (!m_effect.empty()) {
        Scene::Director* director = Scene::Director::Instance();
        if (!director || !director->IsEffectEnabled(m_effect.c_str())) return;
    }
    LoadProgress();
    // With 9 stored, a count of 10 and a delta of 3, the sum 12 is cut to 10, which completes the
    // objective.
    float sum = m_progress + delta;
    m_progress = sum <= m_count ? sum : m_count;
    Zelk::NarrowString key = GetProgressKey();
    if (!key.empty() && Zelk::g_registry) Zelk::g_registry->SetFloat(key.c_str(), m_progress);
    if (CheckCompleted()) StopListening();
}

bool QuestObjective::LoadFromXml(Zelk::XmlIterator& element)
{
    if (!element.IsValid()) return Objective::LoadFromXml(element);
    m_type.clear();
    element.ReadStringAttribute("type", m_type);
    m_count = 1.0f;
    element.ReadFloatAttribute("count", m_count);
    m_effect.clear();
    element.ReadStringAttribute("effect", m_effect);
    // Type and count have just been read anew, so the cached key must go before LoadProgress asks
    // for it, or the progress would come from the old record.
    m_keyReady = false;
    LoadProgress();
    if (CheckCompleted()) StopListening();
    return Objective::LoadFromXml(element);
}

void QuestObjective::SetEnabled(bool enabled)
{
    // A repeated call must not register again: an objective that finished while enabled has
    // stopped listening and stays that way.
    if (enabled == m_enabled) return;
    if (enabled) RegisterGame();
    else UnregisterGame();
    m_enabled = enabled;
}

void QuestObjective::Reset()
{
    Objective::Reset();
    // Completion may have ended the listening while m_enabled stayed true, so the registration is
    // renewed here; SetEnabled(true) would return early.
    UnregisterGame();
    if (m_enabled) RegisterGame();
    LoadProgress();
    AddProgress(-m_progress);
}

bool QuestObjective::IsCompleted()
{
    return m_progress >= m_count;
}

Zelk::WideString QuestObjective::GetBriefing() const
{
    Zelk::WideString text = Objective::GetBriefing();
    ObjectiveText::Fill(text, "TARGET", static_cast<int>(m_count));
    return text;
}

Zelk::WideString QuestObjective::GetSummary() const
{
    Zelk::WideString text = Objective::GetSummary();
    // A mission without a summary text keeps it empty.
    if (text.empty()) return text;
    ObjectiveText::Fill(text, "PROGRESS", static_cast<int>(m_progress));
    ObjectiveText::Fill(text, "TARGET", static_cast<int>(m_count));
    return text;
}

} // namespace Objectives
} // namespace Missions
} // namespace Logic
} // namespace Skirmer

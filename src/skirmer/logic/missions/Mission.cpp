/*
 * Builds a mission from XML and carries it through to its awards. The id is read first, because it
 * forms the registry path for the mission's flags and its objectives' progress; factories then
 * create the objectives and awards. Objectives sit in a pending or a done list: UpdateObjectives
 * moves finished ones across and reports when none is pending. Complete gives the awards and marks
 * the mission finished, or starts a cyclic one over. The active flag decides which pending
 * objectives are enabled.
 */
#include "skirmer/logic/missions/Mission.h"

#include <cstring>

#include "skirmer/common/MissionsConstants.h"
#include "skirmer/common/RegistryPath.h"
#include "skirmer/logic/missions/MissionFactories.h"
#include "zelk/base/Registry.h"
#include "zelk/base/TextDict.h"
#include "zelk/base/Xml.h"

namespace Skirmer {
namespace Logic {

namespace {

Zelk::WideString Localize(const Zelk::NarrowString& id)
{
    // Without a dictionary the id itself serves as the text.
    if (Zelk::g_textDict) return Zelk::g_textDict->Get(id);
    return Zelk::WideString(id);
}

bool ReadChildText(Zelk::XmlIterator& info, const char* name, Zelk::NarrowString& target)
{
    Zelk::XmlIterator child = info.Child(name);
    if (!child.IsValid()) return false;
    child.ReadText(target);
    return true;
}

} // namespace

bool Mission::Info::LoadFromXml(Zelk::XmlIterator& element)
{
    if (!element.IsValid()) return false;
    Zelk::XmlIterator info = element.Child("info");
    if (!info.IsValid()) return false;
    bool briefing = ReadChildText(info, "briefing", m_briefing);
    bool summary = ReadChildText(info, "summary", m_summary);
    bool icon = ReadChildText(info, "icon", m_icon);
    // One of the three texts is enough for success; all three are tried first, so a missing one
    // does not stop the others from being read.
    return briefing || summary || icon;
}

Zelk::WideString Mission::Info::GetBriefing() const { return Localize(m_briefing); }
Zelk::WideString Mission::Info::GetSummary() const { return Localize(m_summary); }

bool Mission::Objective::LoadFromXml(Zelk::XmlIterator& element)
{
    if (element.IsValid()) element.ReadBoolAttribute("ordered", m_ordered);
    return Info::LoadFromXml(element);
}

bool Mission::Objective::CheckCompleted()
{
    // Completion latches: after the first true, IsCompleted is not asked again, so an enemy that
    // appears after the last kill does not undo a finished KillAll.
    if (!m_completed) m_completed = IsCompleted();
    return m_completed;
}

Mission::Mission(const Zelk::NarrowString& rootPath) : m_rootPath(rootPath) {}

// The mission owns its objectives and awards. An objective is in exactly one of the two lists, so
// each is deleted once.
Mission::~Mission()
{
    for (Objective* objective : m_pending) delete objective;
    for (Objective* objective : m_done) delete objective;
    for (Award* award : m_awards) delete award;
}

bool Mission::IsSafeId(const Zelk::NarrowString& id)
{
    // The id becomes one part of a registry path. Two dots are refused anywhere in it, so "a..b"
    // fails as well as "..".
    return RegistryPath::IsComponent(id) && id.find("..") == std::string::npos;
}

Zelk::NarrowString Mission::GetPath() const
{
    return m_rootPath + MissionsConstants::BRANCH_DELIMITER + m_id;
}

Zelk::NarrowString Mission::KeyPath(const char* key) const
{
    // An empty path tells the callers to skip the registry, so a mission with such an id neither
    // reads nor stores its flags.
    if (!IsSafeId(m_id)) return Zelk::NarrowString();
    return GetPath() + MissionsConstants::BRANCH_DELIMITER + key;
}

bool Mission::LoadFromXml(Zelk::XmlIterator& element)
{
    if (!element.IsValid()) return true;

    bool okId = element.ReadStringAttribute("id", m_id);
    Zelk::NarrowString typeName;
    bool okType = element.ReadStringAttribute("type", typeName);
    if (typeName == "quest") m_type = TYPE_QUEST;
    else if (typeName == "dailyQuest") m_type = TYPE_DAILY_QUEST;
    else if (typeName == "collectibleQuest") m_type = TYPE_COLLECTIBLE_QUEST;
    else if (typeName == "mission") m_type = TYPE_MISSION;
    else okType = false;
    element.ReadBoolAttribute("cyclic", m_cyclic);
    bool okInfo = m_info.LoadFromXml(element);

    // Objectives keep their progress under the mission's path; a mission
    // whose id cannot be one path component gets no objectives that store.
    Zelk::NarrowString path = IsSafeId(m_id) ? GetPath() : Zelk::NarrowString();
    Zelk::XmlIterator objectives = element.Child("objectives");
    if (objectives.IsValid()) {
        for (Zelk::XmlIterator child = objectives.Child(); child.IsValid(); child.Next()) {
            // Comments and text between the elements are nodes too and are passed over.
            if (child.GetNode().type() != pugi::node_element) continue;
            const char* key = child.GetAttribute("id");
            Objective* objective = key ? Missions::Objectives::Factory::Instance()->Create(key) : nullptr;
            if (!objective) continue;
            // The path is set before loading so that the objective's own load can already use it.
            objective->SetMissionPath(path);
            objective->LoadFromXml(child);
            // The load result is not what counts here; IsUsable decides. A refused objective is
            // not in a list yet and has to be deleted on the spot.
            if (path.empty() || !objective->IsUsable()) {
                delete objective;
                continue;
            }
            AddObjective(objective);
        }
    }

    Zelk::XmlIterator awards = element.Child("awards");
    if (awards.IsValid()) {
        for (Zelk::XmlIterator child = awards.Child(); child.IsValid(); child.Next()) {
            if (child.GetNode().type() != pugi::node_element) continue;
            const char* key = child.GetAttribute("id");
            Award* award = key ? Missions::Awards::Factory::Instance()->Create(key) : nullptr;
            if (!award) continue;
            award->LoadFromXml(child);
            AddAward(award);
        }
    }

    // This is only the default: a flag stored in the registry is read after it and takes
    // precedence.
    if (m_type == TYPE_COLLECTIBLE_QUEST) m_active = false;
    Zelk::NarrowString activeKey = KeyPath(MissionsConstants::KEY_ACTIVE);
    if (!activeKey.empty() && Zelk::g_registry) Zelk::g_registry->GetBool(activeKey.c_str(), &m_active);
    ApplyActivation();
    return okId && okType && okInfo;
}

void Mission::Update(float) {}

void Mission::ApplyActivation()
{
    bool first = true;
    for (Objective* objective : m_pending) {
        // Among ordered objectives only the head of the list may run, while unordered ones run
        // alongside. With A and B ordered and C not, A and C are enabled and B waits.
        objective->SetEnabled(m_active && (!objective->IsOrdered() || first));
        first = false;
    }
}

void Mission::SetActive(bool active)
{
    if (active == m_active) return;
    m_active = active;
    Zelk::NarrowString key = KeyPath(MissionsConstants::KEY_ACTIVE);
    if (!key.empty() && Zelk::g_registry) Zelk::g_registry->SetBool(key.c_str(), active);
    ApplyActivation();
}

bool Mission::IsCompleted() const
{
    Zelk::NarrowString key = KeyPath(MissionsConstants::KEY_COMPLETED);
    bool completed = false;
    if (!key.empty() && Zelk::g_registry) Zelk::g_registry->GetBool(key.c_str(), &completed);
    return completed;
}

void Mission::SetCompleted(bool completed)
{
    // A cyclic mission restarts its objectives and returns before the flag is written, so it is
    // not stored as completed.
    if (completed && m_cyclic) {
        ResetObjectives();
        return;
    }
    Zelk::NarrowString key = KeyPath(MissionsConstants::KEY_COMPLETED);
    if (!key.empty() && Zelk::g_registry) Zelk::g_registry->SetBool(key.c_str(), completed);
}

void Mission::Complete()
{
    // The stored flag keeps the awards from being given twice. A cyclic mission does not set it on
    // completion and so gives its awards each time round.
    if (IsCompleted()) return;
    for (Award* award : m_awards) award->Give();
    SetCompleted(true);
}

void Mission::ResetObjectives()
{
    // Splicing moves the list nodes and empties m_done, so no objective is copied or owned twice.
    // Those coming back go behind any still pending.
    m_pending.splice(m_pending.end(), m_done);
    for (Objective* objective : m_pending) objective->Reset();
    // Objectives that come back from done kept the flags they finished
    // with: an ordered one behind the head, or one of an inactive mission,
    // would count out of turn.
    ApplyActivation();
}

void Mission::Reset()
{
    ResetObjectives();
    if (m_active) {
        m_active = false;
        Zelk::NarrowString key = KeyPath(MissionsConstants::KEY_ACTIVE);
        if (!key.empty() && Zelk::g_registry) Zelk::g_registry->SetBool(key.c_str(), false);
        ApplyActivation();
    }
    // False passes by the cyclic branch, so the stored flag is cleared for every kind of mission.
    SetCompleted(false);
}

bool Mission::UpdateObjectives()
{
    ObjectiveList::iterator it = m_pending.begin();
    while (it != m_pending.end()) {
        Objective* objective = *it;
        // An ordered objective is not even asked before it heads the list, so a condition already
        // met cannot finish it ahead of its turn.
        if (objective->IsOrdered() && it != m_pending.begin()) {
            ++it;
            continue;
        }
        if (!objective->CheckCompleted()) {
            ++it;
            continue;
        }
        // Erasing yields the next element, which the loop looks at right away. If A and B are
        // ordered and both conditions hold, A leaves, B becomes the head, and both finish in this
        // one call.
        it = m_pending.erase(it);
        m_done.push_back(objective);
        // A chain of ordered objectives moves on to its next link; the link
        // of an inactive mission waits for the mission to be activated.
        if (m_active && it != m_pending.end() && it == m_pending.begin() && (*it)->IsOrdered()) (*it)->SetEnabled(true);
    }
    return m_pending.empty();
}

bool Mission::AreObjectivesAvailable() const
{
    // Done objectives are not asked, so one that could no longer be offered does not hold back the
    // mission.
    for (const Objective* objective : m_pending) {
        if (!objective->IsAvailable()) return false;
    }
    return true;
}

void Mission::SetAwardMultiplier(float multiplier)
{
    for (Award* award : m_awards) award->SetMultiplier(multiplier);
}

void Mission::AddObjective(Objective* objective)
{
    if (!objective) return;
    // Checked before sorting in, so that an objective already complete after loading goes straight
    // to the done list and is not enabled by ApplyActivation.
    objective->CheckCompleted();
    if (objective->IsCompletedFlag()) m_done.push_back(objective);
    else m_pending.push_back(objective);
}

void Mission::AddAward(Award* award)
{
    if (award) m_awards.push_back(award);
}

} // namespace Logic
} // namespace Skirmer

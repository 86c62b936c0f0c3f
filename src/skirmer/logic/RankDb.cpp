/*
 * Fills the rank table from a "ranks" element, one row per "rank" child in document order, so that
 * a row's position is the rank number QuestManager looks up.
 */
#include "skirmer/logic/RankDb.h"

#include <cstring>

#include "zelk/base/TextDict.h"
#include "zelk/base/Xml.h"

namespace Skirmer {
namespace Logic {

bool Rank::LoadFromXml(Zelk::XmlIterator& element)
{
    const char* name = element.GetName();
    if (!name || std::strcmp(name, "rank") != 0) return false;
    bool result = true;
    Zelk::XmlIterator child = element.Child("name");
    if (child.IsValid()) m_name = child.GetText();
    child = element.Child("icon");
    if (child.IsValid()) m_icon = child.GetText();
    child = element.Child("reward-gem");
    if (child.IsValid()) {
        int reward = 0;
        // A reward that is negative or no integer leaves the old value and turns the result false;
        // name and icon are kept.
        if (child.ReadIntText(reward) && reward >= 0) m_rewardGem = reward;
        else result = false;
    }
    return result;
}

Zelk::WideString Rank::GetLocalizedName() const
{
    return Zelk::g_textDict ? Zelk::g_textDict->Get(m_name) : Zelk::WideString(m_name);
}

bool RankDb::LoadFromXml(Zelk::XmlIterator& root)
{
    const char* name = root.GetName();
    if (!name || std::strcmp(name, "ranks") != 0) return false;
    for (Zelk::XmlIterator it = root.Child("rank"); it.IsValid(); it.Next()) {
        // The index is the table's size before the row is added: 0, 1, 2. A row that fails to load
        // keeps its place, so later ranks do not shift.
        m_ranks.emplace_back(static_cast<int>(m_ranks.size()));
        m_ranks.back().LoadFromXml(it);
    }
    return true;
}

} // namespace Logic
} // namespace Skirmer

/*
 * Reads a monster kind's tiers into a vector whose index is the tier number, and hands out copies
 * of them. A tier's name also serves as the key for its localised text.
 */
#include "skirmer/logic/BestiaryDb.h"

#include "zelk/base/TextDict.h"
#include "zelk/base/Xml.h"

namespace Skirmer {
namespace Logic {

bool MonsterTierData::LoadFromXml(Zelk::XmlIterator& element)
{
    struct Field {
        const char* name;
        Zelk::NarrowString MonsterTierData::*field;
    };
    // Each row ties a child element to the member it fills, so another text field needs one more
    // row here and a line in CopyTo.
    static const Field FIELDS[] = {
        {"name", &MonsterTierData::m_name},
        {"icon", &MonsterTierData::m_icon},
        {"iconGray", &MonsterTierData::m_iconGray},
    };
    for (const Field& f : FIELDS) {
        Zelk::XmlIterator child = element.Child(f.name);
        if (child.IsValid()) this->*f.field = child.GetText();
    }
    return true;
}

void MonsterTierData::CopyTo(MonsterTierData& target) const
{
    target.m_name = m_name;
    target.m_icon = m_icon;
    target.m_iconGray = m_iconGray;
}

Zelk::WideString MonsterTierData::GetLocalizedName() const
{
    // Without a dictionary the name itself is shown.
    return Zelk::g_textDict ? Zelk::g_textDict->Get(m_name) : Zelk::WideString(m_name);
}

bool BestiaryDb::LoadFromXml(Zelk::XmlIterator& root)
{
    bool result = false;
    for (Zelk::XmlIterator it = root.Child("tier"); it.IsValid(); it.Next()) {
        // Appended first and then read in place; the third "tier" element becomes tier 2.
        m_tiers.emplace_back();
        result = m_tiers.back().LoadFromXml(it);
    }
    return result;
}

bool BestiaryDb::GetTier(int tier, MonsterTierData& target) const
{
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (tier < 0 || static_cast<size_t>(tier) >= m_tiers.size()) return false;
    m_tiers[static_cast<size_t>(tier)].CopyTo(target);
    return true;
}

} // namespace Logic
} // namespace Skirmer

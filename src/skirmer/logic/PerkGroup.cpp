/*
 * Keeps perks in groups and groups in the perk database, and looks after the links between them. A
 * group holds its perks by handle while a perk points back without owning. Only when a group lets
 * go of a perk still held elsewhere does that perk take a handle on the group, so the two do not
 * hold each other in a cycle.
 */
#include "skirmer/logic/PerkGroup.h"

#include "zelk/base/Xml.h"

namespace Skirmer {
namespace Logic {

PerkGroup::~PerkGroup()
{
    // Perks that outlive a group that was never released have no group.
    for (Zelk::SmartPtr<Perk>& perk : m_perks)
        if (perk->m_group == this) perk->m_group = nullptr;
}

// CopyTo lets groups share perks, so only the group a perk points to may change its link. A count
// above 1 means that somebody besides this list holds the perk.
void PerkGroup::ReleasePerks()
{
    // Only a group that is owned through handles can be kept alive by them.
    if (GetRefCount() > 0)
        for (Zelk::SmartPtr<Perk>& perk : m_perks)
            if (perk->m_group == this && perk->GetRefCount() > 1) perk->m_keptGroup = this;
    // Perks held nowhere else are destroyed when this local goes, after the list is empty and the
    // links are settled.
    std::vector<Zelk::SmartPtr<Perk>> released;
    released.swap(m_perks);
    for (Zelk::SmartPtr<Perk>& perk : released)
        if (perk->m_group == this && !perk->m_keptGroup) perk->m_group = nullptr;
}

bool PerkGroup::LoadFromXml(Zelk::XmlIterator& element)
{
    ReleasePerks();
    bool result = false;
    // Without "minLevel" the result stays false, yet the perks are still read.
    if (element.HasAttribute("minLevel", false)) result = element.ReadIntAttribute("minLevel", m_minLevel);
    for (Zelk::XmlIterator it = element.Child("perk"); it.IsValid(); it.Next()) {
        Zelk::SmartPtr<Perk> perk(new Perk(this));
        bool read = perk->LoadFromXml(it);
        // Validity decides, not the read result: a perk with one unreadable text stays in the
        // group but makes the result false.
        if (perk->IsValid()) m_perks.push_back(perk);
        else {
            // A refused perk is not in the list, so no later release would clear this pointer.
            perk->m_group = nullptr;
            read = false;
        }
        result = read && result;
    }
    return result;
}

void PerkGroup::CopyTo(PerkGroup& target) const
{
    target.m_minLevel = m_minLevel;
    target.m_perks = m_perks;
}

PerksDb::~PerksDb()
{
    ReleaseGroups();
}

void PerksDb::ReleaseGroups()
{
    // Must come before the clear: here perks held elsewhere take the handle that keeps their group
    // alive.
    for (Zelk::SmartPtr<PerkGroup>& group : m_groups) group->ReleasePerks();
    m_groups.clear();
}

bool PerksDb::LoadFromXml(Zelk::XmlIterator& root)
{
    ReleaseGroups();
    bool result = true;
    for (Zelk::XmlIterator it = root.Child("perkGroup"); it.IsValid(); it.Next()) {
        Zelk::SmartPtr<PerkGroup> group(new PerkGroup);
        // The group stays listed even when its read fails.
        m_groups.push_back(group);
        result = group->LoadFromXml(it) && result;
    }
    return result;
}

Zelk::SmartPtr<Perk> PerksDb::FindPerk(const Zelk::NarrowString& id) const
{
    for (const Zelk::SmartPtr<PerkGroup>& group : m_groups)
        for (const Zelk::SmartPtr<Perk>& perk : group->GetPerks())
            if (perk->GetId() == id) return perk;
    return Zelk::SmartPtr<Perk>();
}

int PerksDb::CountPerks() const
{
    int count = 0;
    for (const Zelk::SmartPtr<PerkGroup>& group : m_groups) count += static_cast<int>(group->GetPerks().size());
    return count;
}

int PerksDb::CountUnlockedPerks(float level) const
{
    int count = 0;
    // The fraction counts: level 4.9 does not open a group with minimum 5, level 5.0 does.
    for (const Zelk::SmartPtr<PerkGroup>& group : m_groups)
        if (!(static_cast<float>(group->GetMinLevel()) > level)) count += static_cast<int>(group->GetPerks().size());
    return count;
}

} // namespace Logic
} // namespace Skirmer

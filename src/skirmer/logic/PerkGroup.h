#pragma once
// The perks unlocked at one minimum player level, and the perk file: its
// groups in file order.
#include <vector>

#include "skirmer/logic/Perk.h"

namespace Skirmer {
namespace Logic {

class PerkGroup : public Io::SerializableXml, public Zelk::RefCounter {
public:
    PerkGroup() {}
    PerkGroup(const PerkGroup&) = delete;
    PerkGroup& operator=(const PerkGroup&) = delete;
    ~PerkGroup() override;

    // A "perkGroup" element: its "minLevel" and its "perk" children, which
    // replace the perks held. False without "minLevel" or when a perk read
    // failed; a perk with a bad id, currency or cost is left out.
    bool LoadFromXml(Zelk::XmlIterator& element) override;
    // The minimum level and the same perks, shared.
    virtual void CopyTo(PerkGroup& target) const;

    int GetMinLevel() const { return m_minLevel; }
    const std::vector<Zelk::SmartPtr<Perk>>& GetPerks() const { return m_perks; }

    // Lets go of the perks; those held elsewhere keep this group alive, so
    // their group stays answerable after the database is reloaded.
    void ReleasePerks();

private:
    int m_minLevel = 0;
    std::vector<Zelk::SmartPtr<Perk>> m_perks;
};

class PerksDb : public Io::SerializableXml {
public:
    PerksDb() {}
    PerksDb(const PerksDb&) = delete;
    PerksDb& operator=(const PerksDb&) = delete;
    ~PerksDb() override;

    // Replaces every group by the "perkGroup" children of the root; true
    // when every group read cleanly (also for a file without groups).
    bool LoadFromXml(Zelk::XmlIterator& root) override;

    const std::vector<Zelk::SmartPtr<PerkGroup>>& GetGroups() const { return m_groups; }
    // The first perk, groups then perks in file order, with exactly that id.
    Zelk::SmartPtr<Perk> FindPerk(const Zelk::NarrowString& id) const;
    // Perks in all groups, and in the groups whose minimum level the given
    // level has reached.
    int CountPerks() const;
    int CountUnlockedPerks(float level) const;

private:
    void ReleaseGroups();

    std::vector<Zelk::SmartPtr<PerkGroup>> m_groups;
};

} // namespace Logic
} // namespace Skirmer

#pragma once
// A monster kind's tiers as the bestiary shows them: a name and two icons
// per tier, numbered from 0 in reading order.
#include <vector>

#include "skirmer/io/SerializableXml.h"
#include "zelk/base/NarrowString.h"

namespace Skirmer {
namespace Logic {

class MonsterTierData : public Io::SerializableXml {
public:
    // "name", "icon", "iconGray", each when present.
    bool LoadFromXml(Zelk::XmlIterator& element) override;
    virtual void CopyTo(MonsterTierData& target) const;

    Zelk::NarrowString GetIcon() const { return m_icon; }
    Zelk::NarrowString GetIconGray() const { return m_iconGray; }
    const Zelk::NarrowString& GetName() const { return m_name; }
    Zelk::WideString GetLocalizedName() const;

private:
    Zelk::NarrowString m_icon;
    Zelk::NarrowString m_iconGray;
    Zelk::NarrowString m_name;
};

class BestiaryDb : public Io::SerializableXml {
public:
    // Appends every "tier" child of the root; the result is that of the
    // last tier (false without one).
    bool LoadFromXml(Zelk::XmlIterator& root) override;

    // A copy of the tier when 0 <= tier < count; false with target untouched otherwise.
    bool GetTier(int tier, MonsterTierData& target) const;
    size_t GetTierCount() const { return m_tiers.size(); }

private:
    std::vector<MonsterTierData> m_tiers;
};

} // namespace Logic
} // namespace Skirmer

#pragma once
// One character's armour: the records by id and, per slot, the ids in the
// order they were read. Each file read adds to what is there, so the three
// armour files of the player make one database.
#include <map>
#include <vector>

#include "skirmer/logic/Armor.h"

namespace Skirmer {
namespace Logic {

class ArmorDb : public Io::SerializableXml {
public:
    // Every "armor" child of the root, in order; an id met again updates
    // its record and is listed again. The result is that of the last
    // element (false without one, or when it was refused).
    bool LoadFromXml(Zelk::XmlIterator& root) override;

    // A copy of the armour, type included; false with target untouched for
    // an unknown id.
    bool GetArmor(const Zelk::NarrowString& id, Armor& target) const;
    // The ids of one slot in reading order; empty for a slot out of range.
    const std::vector<Zelk::NarrowString>& GetArmorIds(int type) const;
    const std::map<Zelk::NarrowString, Armor>& GetArmors() const { return m_armors; }

private:
    std::map<Zelk::NarrowString, Armor> m_armors;
    std::vector<Zelk::NarrowString> m_ids[ARMOR_TYPE_COUNT];
};

} // namespace Logic
} // namespace Skirmer

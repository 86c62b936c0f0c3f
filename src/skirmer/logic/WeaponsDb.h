#pragma once
// One character's weapons by id. Each file read adds to what is there; an id
// met again updates its record.
#include <map>

#include "skirmer/logic/Weapon.h"

namespace Skirmer {
namespace Logic {

class WeaponsDb : public Io::SerializableXml {
public:
    // Every "weapon" child of the root, in order; the result is that of the
    // last element (false without one, or when it was refused).
    bool LoadFromXml(Zelk::XmlIterator& root) override;

    // A copy of the whole weapon; false with target untouched for an unknown id.
    bool GetWeapon(const Zelk::NarrowString& id, Weapon& target) const;
    const std::map<Zelk::NarrowString, Weapon>& GetWeapons() const { return m_weapons; }

private:
    std::map<Zelk::NarrowString, Weapon> m_weapons;
};

} // namespace Logic
} // namespace Skirmer

/*
 * Fills a map of weapons by id from XML and answers lookups by copying the stored record into an
 * object the caller provides.
 */
#include "skirmer/logic/WeaponsDb.h"

#include "skirmer/logic/RecordReader.h"

namespace Skirmer {
namespace Logic {

bool WeaponsDb::LoadFromXml(Zelk::XmlIterator& root)
{
    bool result = false;
    for (Zelk::XmlIterator it = root.Child("weapon"); it.IsValid(); it.Next()) ReadRecord(m_weapons, it, result);
    return result;
}

bool WeaponsDb::GetWeapon(const Zelk::NarrowString& id, Weapon& target) const
{
    auto found = m_weapons.find(id);
    if (found == m_weapons.end()) return false;
    // A Weapon target selects the overload that copies the sweep type too.
    found->second.CopyTo(target);
    return true;
}

} // namespace Logic
} // namespace Skirmer

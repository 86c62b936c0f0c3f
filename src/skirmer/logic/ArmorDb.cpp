/*
 * Reads armour records into a map by id and files each id under its slot, so that one slot can be
 * listed without walking the map.
 */
#include "skirmer/logic/ArmorDb.h"

#include "skirmer/logic/RecordReader.h"

namespace Skirmer {
namespace Logic {

bool ArmorDb::LoadFromXml(Zelk::XmlIterator& root)
{
    bool result = false;
    for (Zelk::XmlIterator it = root.Child("armor"); it.IsValid(); it.Next()) {
        Armor* armor = ReadRecord(m_armors, it, result);
        // GetType is a valid index: Armor sets it only from a matched name or its default.
        if (armor) m_ids[armor->GetType()].push_back(armor->GetId());
    }
    return result;
}

bool ArmorDb::GetArmor(const Zelk::NarrowString& id, Armor& target) const
{
    auto found = m_armors.find(id);
    if (found == m_armors.end()) return false;
    found->second.CopyTo(target);
    return true;
}

const std::vector<Zelk::NarrowString>& ArmorDb::GetArmorIds(int type) const
{
    // Static, so the returned reference outlives the call.
    static const std::vector<Zelk::NarrowString> NONE;
    return type >= 0 && type < ARMOR_TYPE_COUNT ? m_ids[type] : NONE;
}

} // namespace Logic
} // namespace Skirmer

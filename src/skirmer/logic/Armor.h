#pragma once
// An armour record with its slot. The slots are the same numbers in the
// data ("helmet", "brestplate", "boots"), in the creature script
// ("AT_HELMET", ...) and in the humanoids' armour slots.
#include "skirmer/logic/InventoryDbItem.h"

namespace Zelk {
class Lua;
}

namespace Skirmer {
namespace Logic {

enum ArmorType { AT_HELMET = 0, AT_BRESTPLATE = 1, AT_BOOTS = 2, ARMOR_TYPE_COUNT = 3 };

class Armor : public InventoryDbItem {
public:
    // The attribute "type" first (an unknown name keeps the type and makes
    // the result false), then the equipment part.
    bool LoadFromXml(Zelk::XmlIterator& element) override;
    using InventoryDbItem::CopyTo;
    // The type and the equipment part.
    void CopyTo(Armor& target) const;

    int GetType() const { return m_type; }

    // The script table "ArmorType" with the three slots.
    static bool RegisterLuaEnum(Zelk::Lua& lua);

private:
    int m_type = AT_HELMET;
};

} // namespace Logic
} // namespace Skirmer

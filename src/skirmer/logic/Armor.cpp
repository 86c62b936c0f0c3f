/*
 * Reads an armour record from XML, copies it and publishes the slot numbers to Lua. Reading and
 * copying handle the slot here and leave the other fields to InventoryDbItem.
 */
#include "skirmer/logic/Armor.h"

#include <cstring>

#include "zelk/base/Lua.h"
#include "zelk/base/Xml.h"

namespace Skirmer {
namespace Logic {

bool Armor::LoadFromXml(Zelk::XmlIterator& element)
{
    // Must stay in ArmorType order, because the index of the matching name becomes m_type: "boots"
    // matches at 2, which is AT_BOOTS.
    static const char* const NAMES[ARMOR_TYPE_COUNT] = {"helmet", "brestplate", "boots"};
    bool result = true;
    if (element.HasAttribute("type", false)) {
        const char* type = element.GetAttribute("type");
        result = false;
        for (int i = 0; i < ARMOR_TYPE_COUNT; ++i)
            if (std::strcmp(type, NAMES[i]) == 0) {
                m_type = i;
                result = true;
            }
    }
    // The base reader stands before the && so that it still runs after an unknown type name.
    return InventoryDbItem::LoadFromXml(element) && result;
}

void Armor::CopyTo(Armor& target) const
{
    InventoryDbItem::CopyTo(static_cast<InventoryDbItem&>(target));
    target.m_type = m_type;
}

bool Armor::RegisterLuaEnum(Zelk::Lua& lua)
{
    Zelk::NarrowString text;
    Zelk::Lua::BeginEnumTable(text, "ArmorType");
    Zelk::Lua::AddEnumValue(text, "AT_HELMET", AT_HELMET);
    Zelk::Lua::AddEnumValue(text, "AT_BRESTPLATE", AT_BRESTPLATE);
    Zelk::Lua::AddEnumValue(text, "AT_BOOTS", AT_BOOTS);
    return lua.EndEnumTable(text);
}

} // namespace Logic
} // namespace Skirmer

/*
 * Reads an equipment record from XML, copies it and answers for its level and strength. Both are
 * held as LogicValues, and each query makes a fresh draw from them.
 */
#include "skirmer/logic/InventoryDbItem.h"

#include "skirmer/common/Services.h"
#include "skirmer/logic/LogicHooks.h"
#include "skirmer/logic/Perk.h"
#include "zelk/base/RNG.h"
#include "zelk/base/Xml.h"

namespace Skirmer {
namespace Logic {

bool InventoryDbItem::LoadFromXml(Zelk::XmlIterator& element)
{
    bool result = DbItem::LoadFromXml(element);
    Zelk::XmlIterator modifier = element.Child("gfxModifier");
    if (modifier.IsValid()) m_gfxModifier = modifier.GetText();
    Zelk::XmlIterator level = element.Child("level");
    // The parse stands before "&& result" so that an earlier failure does not keep this field from
    // being read. An absent element leaves the field as it was and is no failure.
    if (level.IsValid()) result = m_level.LoadFromXml(level) && result;
    Zelk::XmlIterator strength = element.Child("strength");
    if (strength.IsValid()) result = m_strength.LoadFromXml(strength) && result;
    return result;
}

void InventoryDbItem::CopyTo(InventoryDbItem& target) const
{
    DbItem::CopyTo(target);
    target.m_gfxModifier = m_gfxModifier;
    target.m_level = m_level;
    target.m_strength = m_strength;
}

float InventoryDbItem::GetRequiredLevel() const
{
    float level = m_level.GetValue(LogicValue::Random());
    float discount = 0.0f;
    // Without a perk value the draw is returned as it is. With a discount of 3, a draw of 10 gives
    // 7 and a draw of 2 gives 0.
    if (!Services::LogicLinks().PerkValue(Perk::CONSUMER, 0, discount)) return level;
    level -= discount;
    return level < 0.0f ? 0.0f : level;
}

bool InventoryDbItem::IsValid() const
{
    return DbItem::IsValid() && m_level.IsNonNegative();
}

float InventoryDbItem::DrawStrength()
{
    return m_strength.GetValue(LogicValue::Random());
}

} // namespace Logic
} // namespace Skirmer

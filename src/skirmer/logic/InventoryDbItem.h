#pragma once
// An equipment record (weapons and armour): the layer image it shows on the
// wearer, the player level it needs and its strength.
#include "skirmer/logic/DbItem.h"
#include "skirmer/logic/ScriptItem.h"

namespace Skirmer {
namespace Logic {

// The creature script sees it as an "InventoryDbItem".
class InventoryDbItem : public DbItem, public ScriptItem {
public:
    // The DbItem part, then "gfxModifier", "level" and "strength".
    bool LoadFromXml(Zelk::XmlIterator& element) override;
    using DbItem::CopyTo;
    virtual void CopyTo(InventoryDbItem& target) const;

    // The level needed to buy the item: a draw of level, lowered by the
    // first value of the player's "Consumer" perk, never below 0.
    float GetRequiredLevel() const;
    // A level below zero is refused like a negative price.
    bool IsValid() const override;

    const Zelk::NarrowString& GetGfxModifier() const { return m_gfxModifier; }
    const LogicValue& GetLevel() const { return m_level; }
    const LogicValue& GetStrengthValue() const { return m_strength; }

    // A draw of the strength (the script's "GetStrength").
    float DrawStrength() override;

protected:
    Zelk::NarrowString m_gfxModifier;
    LogicValue m_level;
    LogicValue m_strength;
};

} // namespace Logic
} // namespace Skirmer

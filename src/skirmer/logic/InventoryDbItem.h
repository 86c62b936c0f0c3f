#pragma once
// An equipment record (weapons and armour): the layer image it shows on the
// wearer, the player level it needs and its strength.
#include "skirmer/logic/DbItem.h"

struct lua_State;

namespace Skirmer {
namespace Logic {

class InventoryDbItem : public DbItem {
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

    // Script method "GetStrength": pushes a draw of the strength.
    int GetStrength(lua_State* L);

protected:
    Zelk::NarrowString m_gfxModifier;
    LogicValue m_level;
    LogicValue m_strength;
};

} // namespace Logic
} // namespace Skirmer

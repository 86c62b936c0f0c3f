#pragma once
// A weapon record with its swing trail, whose name also picks the swing
// sounds ("gold", "fire", "energy"; anything else is the normal swing).
#include "skirmer/logic/InventoryDbItem.h"

namespace Skirmer {
namespace Logic {

class Weapon : public InventoryDbItem {
public:
    // The equipment part, then "gfxSweepType" when present.
    bool LoadFromXml(Zelk::XmlIterator& element) override;
    using InventoryDbItem::CopyTo;
    // The equipment part only, as for any equipment target.
    void CopyTo(InventoryDbItem& target) const override;
    // The whole record.
    virtual void CopyTo(Weapon& target) const;

    const Zelk::NarrowString& GetGfxSweepType() const { return m_gfxSweepType; }
    // One of the two swing sounds of the trail kind, each about half the time.
    const char* GetSwingSoundId() const;

private:
    Zelk::NarrowString m_gfxSweepType;
};

} // namespace Logic
} // namespace Skirmer

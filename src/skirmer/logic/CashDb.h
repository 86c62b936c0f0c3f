#pragma once
// The packs of coins and gems sold for real money, found by the game's id
// or by the payment service's product id (billing id). For a pack the two
// prices are the coins and gems it grants.
#include <map>

#include "skirmer/logic/DbItem.h"

namespace Skirmer {
namespace Logic {

class CashIap : public IapDbItem {
public:
    // The payment part, then "discount" and whether "disable-ads" exists.
    bool LoadFromXml(Zelk::XmlIterator& element) override;
    using IapDbItem::CopyTo;
    // The whole pack, discount and flag included.
    void CopyTo(CashIap& target) const;

    const LogicValue& GetDiscount() const { return m_discount; }
    bool GetDisableAds() const { return m_disableAds; }

private:
    LogicValue m_discount;
    bool m_disableAds = false;
};

class CashDb : public Io::SerializableXml {
public:
    using Io::SerializableXml::Load;
    bool Load(const std::string& path) override { return Io::SerializableXml::Load(path); }
    bool Load(Zelk::File* stream) override { return Io::SerializableXml::Load(stream); }
    // Every "cash" child of the root; the first id filed under a billing id
    // keeps it. The result is that of the last pack (false when refused).
    bool LoadFromXml(Zelk::XmlIterator& root) override;

    bool GetCash(const Zelk::NarrowString& id, CashIap& target) const;
    bool GetCashByBillingId(const Zelk::NarrowString& billingId, CashIap& target) const;
    const std::map<Zelk::NarrowString, CashIap>& GetPacks() const { return m_packs; }

private:
    std::map<Zelk::NarrowString, CashIap> m_packs;
    std::map<Zelk::NarrowString, Zelk::NarrowString> m_billingIndex;
};

} // namespace Logic
} // namespace Skirmer

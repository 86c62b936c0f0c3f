/*
 * Reads the packs into a map by id and keeps a second index from billing id to id. A lookup by
 * billing id therefore takes two steps and ends in GetCash, which makes the copy.
 */
#include "skirmer/logic/CashDb.h"

#include "skirmer/logic/RecordReader.h"

namespace Skirmer {
namespace Logic {

bool CashIap::LoadFromXml(Zelk::XmlIterator& element)
{
    bool result = IapDbItem::LoadFromXml(element);
    Zelk::XmlIterator discount = element.Child("discount");
    // The discount is read even when the payment part failed; either failure makes the result
    // false.
    if (discount.IsValid()) result = m_discount.LoadFromXml(discount) && result;
    // Only the element's presence counts, not its content, and reading a record again without it
    // clears the flag.
    m_disableAds = element.Child("disable-ads").IsValid();
    return result;
}

void CashIap::CopyTo(CashIap& target) const
{
    IapDbItem::CopyTo(static_cast<IapDbItem&>(target));
    target.m_discount = m_discount;
    target.m_disableAds = m_disableAds;
}

bool CashDb::LoadFromXml(Zelk::XmlIterator& root)
{
    bool result = false;
    for (Zelk::XmlIterator it = root.Child("cash"); it.IsValid(); it.Next()) {
        CashIap* pack = ReadRecord(m_packs, it, result);
        if (pack) m_billingIndex.emplace(pack->GetBillingId(), pack->GetId());
    }
    return result;
}

bool CashDb::GetCash(const Zelk::NarrowString& id, CashIap& target) const
{
    auto found = m_packs.find(id);
    if (found == m_packs.end()) return false;
    found->second.CopyTo(target);
    return true;
}

bool CashDb::GetCashByBillingId(const Zelk::NarrowString& billingId, CashIap& target) const
{
    auto filed = m_billingIndex.find(billingId);
    // Both steps must succeed; target is untouched when the billing id is unknown.
    return filed != m_billingIndex.end() && GetCash(filed->second, target);
}

} // namespace Logic
} // namespace Skirmer

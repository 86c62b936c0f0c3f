#pragma once
// The common part of every item record the store sells and the inventory
// holds: identity, display texts (locale text ids), store icon and the two
// prices. Reading an element overwrites only the fields it provides, so a
// database that meets an id again updates that record in place.
#include "skirmer/logic/LogicValue.h"
#include "zelk/base/NarrowString.h"
#include "zelk/base/RefCounter.h"

namespace Skirmer {
namespace Logic {

class DbItem : public Io::SerializableXml, public Zelk::RefCounter {
public:
    DbItem() {}
    // Every field; the copy starts unowned (reference count 0).
    DbItem(const DbItem& other) = default;
    DbItem& operator=(const DbItem& other) = default;
    ~DbItem() override {}

    // Fills the fields the element provides: attribute "id" (when not
    // empty), "name", "description", "storeIconPath", "soft_currency",
    // "hard_currency". False when a present price holds no value.
    bool LoadFromXml(Zelk::XmlIterator& element) override;
    // Copies id, texts, icon and prices, never the reference count.
    virtual void CopyTo(DbItem& target) const;
    virtual Zelk::WideString GetLocalizedDescription() const;
    Zelk::WideString GetLocalizedName() const;

    // Whether the values a downloaded file could spoil are sound: a usable
    // id and prices at or above zero. Databases refuse a record that is not.
    virtual bool IsValid() const;
    // An id that may become a registry path component: not empty, without
    // "/" and without "..".
    static bool IsSafeId(const Zelk::NarrowString& id);

    const Zelk::NarrowString& GetId() const { return m_id; }
    const Zelk::NarrowString& GetName() const { return m_name; }
    const Zelk::NarrowString& GetDescription() const { return m_description; }
    const Zelk::NarrowString& GetStoreIconPath() const { return m_storeIconPath; }
    const LogicValue& GetSoftCurrency() const { return m_softCurrency; }
    const LogicValue& GetHardCurrency() const { return m_hardCurrency; }

protected:
    Zelk::NarrowString m_name;
    Zelk::NarrowString m_description;
    Zelk::NarrowString m_id;
    Zelk::NarrowString m_storeIconPath;
    LogicValue m_softCurrency;
    LogicValue m_hardCurrency;
};

// A record sold through the platform payment service under its product id.
class IapDbItem : public DbItem {
public:
    // The DbItem part, then the attribute "billing_id" when not empty.
    bool LoadFromXml(Zelk::XmlIterator& element) override;
    using DbItem::CopyTo;
    virtual void CopyTo(IapDbItem& target) const;

    const Zelk::NarrowString& GetBillingId() const { return m_billingId; }

protected:
    Zelk::NarrowString m_billingId;
};

} // namespace Logic
} // namespace Skirmer

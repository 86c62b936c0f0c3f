/*
 * Fills item records from XML, copies them field by field and checks them. Absent children leave
 * their fields alone, so a partial element still loads, and only a price can make the load fail.
 * Loading does not call IsValid, so a caller has to ask for that check itself.
 */
#include "skirmer/logic/DbItem.h"

#include "zelk/base/TextDict.h"
#include "zelk/base/Xml.h"

namespace Skirmer {
namespace Logic {

namespace {
// The text of the child element, when there is one.
void ReadChildText(Zelk::XmlIterator& element, const char* name, Zelk::NarrowString& target)
{
    Zelk::XmlIterator child = element.Child(name);
    if (child.IsValid()) target = child.GetText();
}

bool ReadChildValue(Zelk::XmlIterator& element, const char* name, LogicValue& target)
{
    Zelk::XmlIterator child = element.Child(name);
    // An absent child counts as success and leaves target untouched.
    return !child.IsValid() || target.LoadFromXml(child);
}

Zelk::WideString Localized(const Zelk::NarrowString& id)
{
    if (!Zelk::g_textDict) return Zelk::WideString(id);
    return Zelk::g_textDict->Get(id);
}
} // namespace

bool DbItem::LoadFromXml(Zelk::XmlIterator& element)
{
    if (element.HasAttribute("id", false)) element.ReadStringAttribute("id", m_id);
    ReadChildText(element, "name", m_name);
    ReadChildText(element, "description", m_description);
    ReadChildText(element, "storeIconPath", m_storeIconPath);
    bool result = ReadChildValue(element, "soft_currency", m_softCurrency);
    // The read stands left of && so that this price is loaded even when the first one failed.
    result = ReadChildValue(element, "hard_currency", m_hardCurrency) && result;
    return result;
}

void DbItem::CopyTo(DbItem& target) const
{
    // A field added to the class needs its own line here, unlike in the defaulted copy
    // constructor.
    target.m_id = m_id;
    target.m_name = m_name;
    target.m_description = m_description;
    target.m_storeIconPath = m_storeIconPath;
    target.m_softCurrency = m_softCurrency;
    target.m_hardCurrency = m_hardCurrency;
}

Zelk::WideString DbItem::GetLocalizedName() const
{
    return Localized(m_name);
}

Zelk::WideString DbItem::GetLocalizedDescription() const
{
    return Localized(m_description);
}

bool DbItem::IsValid() const
{
    return IsSafeId(m_id) && m_softCurrency.IsNonNegative() && m_hardCurrency.IsNonNegative();
}

bool DbItem::IsSafeId(const Zelk::NarrowString& id)
{
    // For example "sword.1" passes, while "a/b" and "a..b" do not.
    return !id.empty() && id.find('/') == std::string::npos && id.find("..") == std::string::npos;
}

bool IapDbItem::LoadFromXml(Zelk::XmlIterator& element)
{
    bool result = DbItem::LoadFromXml(element);
    // A missing billing id does not change the result.
    if (element.HasAttribute("billing_id", false)) element.ReadStringAttribute("billing_id", m_billingId);
    return result;
}

void IapDbItem::CopyTo(IapDbItem& target) const
{
    // The qualification matters: a plain CopyTo(target) would pick this same overload and recurse
    // without end.
    DbItem::CopyTo(target);
    target.m_billingId = m_billingId;
}

} // namespace Logic
} // namespace Skirmer

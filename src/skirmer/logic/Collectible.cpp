/*
 * Reads a quest item and its drop rates per creature kind from XML, then answers rate and name
 * lookups from them. A false load result does not undo anything: the fields and records read so
 * far stay in the object.
 */
#include "skirmer/logic/Collectible.h"

#include "zelk/base/TextDict.h"
#include "zelk/base/Xml.h"

namespace Skirmer {
namespace Logic {

bool Collectible::DropRate::LoadFromXml(Zelk::XmlIterator& element)
{
    if (!element.IsValid()) return true;
    const bool id = element.ReadStringAttribute("enemyId", enemyId);
    const bool rated = element.ReadFloatAttribute("rate", rate);
    return id && rated;
}

bool Collectible::LoadFromXml(Zelk::XmlIterator& element)
{
    if (!element.IsValid()) return true;
    bool result = element.ReadStringAttribute("id", m_id);
    Zelk::XmlIterator name = element.Child("name");
    Zelk::XmlIterator animation = element.Child("animation");
    // One of the two children is enough; only the lack of both fails here.
    if (!name.IsValid() && !animation.IsValid()) result = false;
    if (name.IsValid()) result = name.ReadText(m_name) && result;
    if (animation.IsValid()) result = animation.ReadText(m_animation) && result;
    Zelk::XmlIterator rates = element.Child("dropRates");
    if (rates.IsValid()) {
        for (Zelk::XmlIterator rate = rates.Child(); rate.IsValid(); rate.Next()) {
            // Text runs between the elements are not records.
            if (!rate.GetName() || !*rate.GetName()) continue;
            std::unique_ptr<DropRate> record(new DropRate());
            // The result is dropped, so an incomplete record is kept and does not fail the load.
            record->LoadFromXml(rate);
            // Nothing clears the list, so a second load appends, and for a repeated enemyId
            // GetDropRate still finds the older rate.
            m_dropRates.push_back(std::move(record));
        }
    }
    return result;
}

float Collectible::GetDropRate(const std::string& enemyId) const
{
    for (const auto& record : m_dropRates) {
        if (record->enemyId == enemyId) return record->rate;
    }
    return 0.0f;
}

Zelk::WideString Collectible::GetLocalizedName() const
{
    if (Zelk::g_textDict) return Zelk::g_textDict->Get(m_name);
    return Zelk::WideString(m_name);
}

} // namespace Logic
} // namespace Skirmer

#include "skirmer/logic/Collectible.h"

#include "zelk/base/TextDict.h"
#include "zelk/base/Xml.h"

namespace Skirmer {
namespace Logic {

bool Collectible::LoadFromXml(Zelk::XmlIterator& element)
{
    if (!element.IsValid()) return true;
    bool result = element.ReadStringAttribute("id", m_id);
    Zelk::XmlIterator name = element.Child("name");
    Zelk::XmlIterator animation = element.Child("animation");
    if (!name.IsValid() && !animation.IsValid()) result = false;
    if (name.IsValid()) result = name.ReadText(m_name) && result;
    if (animation.IsValid()) result = animation.ReadText(m_animation) && result;
    Zelk::XmlIterator rates = element.Child("dropRates");
    if (rates.IsValid()) {
        for (Zelk::XmlIterator child = rates.Child(); child.IsValid(); child.Next()) {
            if (child.GetNode().type() != pugi::node_element) continue;
            DropRate rate;
            child.ReadStringAttribute("enemyId", rate.enemyId);
            child.ReadFloatAttribute("rate", rate.rate);
            m_dropRates.push_back(rate);
        }
    }
    return result;
}

float Collectible::GetDropRate(const Zelk::NarrowString& enemyId) const
{
    for (const DropRate& rate : m_dropRates) {
        if (rate.enemyId == enemyId) return rate.rate;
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

/*
 * Reads a number as a pair of bounds and yields it on request. An exact value is stored as two
 * equal bounds, which is how the getter tells it from a range.
 */
#include "skirmer/logic/LogicValue.h"

#include "zelk/base/RNG.h"
#include "zelk/base/Xml.h"

namespace Skirmer {
namespace Logic {

Zelk::RNG& LogicValue::Random()
{
    static Zelk::RNG rng;
    return rng;
}

bool LogicValue::LoadFromXml(Zelk::XmlIterator& element)
{
    Zelk::XmlIterator fuzzy = element.Child("fuzzy_value");
    if (fuzzy.IsValid()) {
        float min = 0.0f, max = 0.0f;
        bool hasMin = fuzzy.ReadFloatAttribute("min", min);
        bool hasMax = fuzzy.ReadFloatAttribute("max", max);
        // With only "max" 5 both bounds become 5; with neither, both become 0.
        if (!hasMin) min = hasMax ? max : 0.0f;
        if (!hasMax) max = min;
        m_min = min;
        m_max = max;
        return true;
    }
    Zelk::XmlIterator exact = element.Child("exact_value");
    if (exact.IsValid()) {
        float value = 0.0f;
        exact.ReadFloatAttribute("val", value);
        m_min = m_max = value;
        return true;
    }
    return false;
}

float LogicValue::GetValue() const
{
    return GetValue(Random());
}

float LogicValue::GetValue(Zelk::RNG& rng) const
{
    // An exact value does not advance the generator.
    if (m_min == m_max) return m_min;
    float span = m_max - m_min;
    // For bounds 10 and 20 a draw of 0.25 gives 12.5; for 20 and 10 the span is negative and it
    // gives 17.5.
    return static_cast<float>(static_cast<double>(m_min) + rng.GetDouble() * static_cast<double>(span));
}

} // namespace Logic
} // namespace Skirmer

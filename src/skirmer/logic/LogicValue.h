#pragma once
// A number of the game data: exact ("exact_value" with "val") or a range
// ("fuzzy_value" with "min" and "max") that yields a fresh uniform draw on
// every read. Prices, levels, strengths and discounts are LogicValues.
#include "skirmer/io/SerializableXml.h"

namespace Zelk {
class RNG;
}

namespace Skirmer {
namespace Logic {

class LogicValue : public Io::SerializableXml {
public:
    LogicValue() : m_min(0.0f), m_max(0.0f) {}
    LogicValue(float min, float max) : m_min(min), m_max(max) {}
    explicit LogicValue(float value) : m_min(value), m_max(value) {}
    LogicValue(const LogicValue& other) : Io::SerializableXml(), m_min(other.m_min), m_max(other.m_max) {}
    LogicValue& operator=(const LogicValue& other)
    {
        m_min = other.m_min;
        m_max = other.m_max;
        return *this;
    }

    // Reads from the element that holds the value ("soft_currency",
    // "level", ...); "fuzzy_value" wins over "exact_value". False, with the
    // value unchanged, when the element holds neither. A range without one
    // of its bounds takes the other for it.
    bool LoadFromXml(Zelk::XmlIterator& element) override;

    // The exact value, or a new draw within the range (also when min > max).
    float GetValue() const;
    // The same with a given generator.
    float GetValue(Zelk::RNG& rng) const;
    // The game data's generator (the engine's seeds itself from the clock).
    static Zelk::RNG& Random();

    float GetMin() const { return m_min; }
    float GetMax() const { return m_max; }
    // Both bounds are numbers at or above zero (prices, counts, levels).
    bool IsNonNegative() const { return m_min >= 0.0f && m_max >= 0.0f; }

private:
    float m_min;
    float m_max;
};

} // namespace Logic
} // namespace Skirmer

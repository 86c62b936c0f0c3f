#pragma once
// An axis-aligned box as its two corners.
namespace Pellux {
namespace Math {

template <class Real, class Vec>
struct AABB2 {
    Vec m_min;
    Vec m_max;

    AABB2() = default;
    AABB2(const Vec& min, const Vec& max) : m_min(min), m_max(max) {}

    Vec GetCenter() const { return (m_min + m_max) * Real(0.5); }
    Vec GetHalfSize() const { return (m_max - m_min) * Real(0.5); }
};

} // namespace Math
} // namespace Pellux

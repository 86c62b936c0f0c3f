#pragma once
// A segment: the points O + t x D for t from 0 to the length.
namespace Pellux {
namespace Math {

template <class Real, class Vec>
struct Segment2 {
    Vec m_origin;
    Vec m_direction; // expected to have unit length
    Real m_length = 0;

    Segment2() = default;
    Segment2(const Vec& origin, const Vec& direction, Real length)
        : m_origin(origin), m_direction(direction), m_length(length)
    {
    }

    Vec GetEnd() const { return m_origin + m_direction * m_length; }
};

} // namespace Math
} // namespace Pellux

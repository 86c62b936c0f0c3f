#pragma once
// An endless ray: the points O + t x D for t from 0 on.
namespace Pellux {
namespace Math {

template <class Real, class Vec>
struct Ray2 {
    Vec m_origin;
    Vec m_direction; // expected to have unit length

    Ray2() = default;
    Ray2(const Vec& origin, const Vec& direction) : m_origin(origin), m_direction(direction) {}
};

} // namespace Math
} // namespace Pellux

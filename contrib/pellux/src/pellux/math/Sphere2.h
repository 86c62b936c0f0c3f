#pragma once
// A circle as its centre and radius.
namespace Pellux {
namespace Math {

template <class Real, class Vec>
struct Sphere2 {
    Vec m_center;
    Real m_radius = 0;

    Sphere2() = default;
    Sphere2(const Vec& center, Real radius) : m_center(center), m_radius(radius) {}
};

} // namespace Math
} // namespace Pellux

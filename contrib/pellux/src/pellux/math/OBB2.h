#pragma once
// An oriented box: a centre, half-lengths along two axes and the axes.
#include "pellux/math/CoordSystem.h"

namespace Pellux {
namespace Math {

template <class Real, class Vec>
struct OBB2 {
    Vec m_center;
    Vec m_extents; // half-length along axis 0 and along axis 1
    Vec m_axis[2]; // unit length in use

    OBB2()
        : m_axis{CoordSystem<Real, Vec, 2>::GetUnitAxis(0), CoordSystem<Real, Vec, 2>::GetUnitAxis(1)}
    {
    }
    OBB2(const Vec& center, const Vec& extents, const Vec& axis0, const Vec& axis1)
        : m_center(center), m_extents(extents), m_axis{axis0, axis1}
    {
    }
};

} // namespace Math
} // namespace Pellux

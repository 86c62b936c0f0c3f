#pragma once
// The unit axes of a coordinate system.
#include "pellux/NumberTraits.h"

namespace Pellux {
namespace Math {

template <class Real, class Vec, int Dims>
struct CoordSystem;

template <class Real, class Vec>
struct CoordSystem<Real, Vec, 2> {
    // Axis 0 = (1, 0), axis 1 = (0, 1); i must be 0 or 1.
    static const Vec& GetUnitAxis(int i)
    {
        static const Vec axes[2] = {
            Vec(NumberTraits<Real>::ONE, NumberTraits<Real>::ZERO),
            Vec(NumberTraits<Real>::ZERO, NumberTraits<Real>::ONE),
        };
        return axes[i & 1];
    }
};

} // namespace Math
} // namespace Pellux

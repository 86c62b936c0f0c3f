#pragma once
// The float constants the geometry and the interpolators share.
namespace Pellux {

template <class Real>
struct NumberTraits;

template <>
struct NumberTraits<float> {
    static constexpr float ZERO = 0.0f;
    // Tolerance of the emptiness and single-point tests of the bounding areas.
    static constexpr float ZERO_TOLERANCE = 0.000001f;
    static constexpr float ONE = 1.0f;
    static constexpr float PI = 3.14159274f;
    static constexpr float TWO_PI = 6.28318548f;
    static constexpr float HALF_PI = 1.57079637f;
    // The largest float: empty shapes and endless rays are marked with it.
    static constexpr float MAX_REAL = 3.40282347e38f;
};

} // namespace Pellux

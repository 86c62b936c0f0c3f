/*
 * Adds, subtracts, negates, scales and compares three values component by component, and derives
 * both lengths from Dot. The plain operators return new vectors, while the compound forms change
 * the object and return it so that they can be chained.
 */
#pragma once
// A three-component vector; the scene uses it for a ground point and a height.
#include <cmath>

namespace Pellux {
namespace Math {

template <class T>
struct Vector3 {
    T x;
    T y;
    T z;

    static const Vector3 ZERO;

    constexpr Vector3() : x(0), y(0), z(0) {}
    constexpr Vector3(T ax, T ay, T az) : x(ax), y(ay), z(az) {}

    Vector3 operator+(const Vector3& o) const { return Vector3(x + o.x, y + o.y, z + o.z); }
    Vector3 operator-(const Vector3& o) const { return Vector3(x - o.x, y - o.y, z - o.z); }
    Vector3 operator-() const { return Vector3(-x, -y, -z); }
    Vector3 operator*(T s) const { return Vector3(x * s, y * s, z * s); }
    Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    bool operator==(const Vector3& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const Vector3& o) const { return !(*this == o); }

    T Dot(const Vector3& o) const { return x * o.x + y * o.y + z * o.z; }
    T SquaredLength() const { return Dot(*this); }
    // Compare SquaredLength instead where the order is enough, which saves the root: (2, 3, 6) has
    // squared length 49 and length 7.
    T Length() const { return std::sqrt(SquaredLength()); }
};

template <class T>
const Vector3<T> Vector3<T>::ZERO = Vector3<T>();

} // namespace Math
} // namespace Pellux

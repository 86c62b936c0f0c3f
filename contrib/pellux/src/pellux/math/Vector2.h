#pragma once
// A two-component vector: positions, directions and sizes in 2D code.
#include <cmath>

#include "pellux/NumberTraits.h"

namespace Pellux {
namespace Math {

template <class T>
struct Vector2 {
    T x;
    T y;

    static const Vector2 ZERO;

    constexpr Vector2() : x(0), y(0) {}
    constexpr Vector2(T ax, T ay) : x(ax), y(ay) {}

    Vector2 operator+(const Vector2& o) const { return Vector2(x + o.x, y + o.y); }
    Vector2 operator-(const Vector2& o) const { return Vector2(x - o.x, y - o.y); }
    Vector2 operator-() const { return Vector2(-x, -y); }
    Vector2 operator*(T s) const { return Vector2(x * s, y * s); }
    // Division by exactly zero gives the largest value in both components
    // rather than infinities, so later arithmetic stays finite.
    Vector2 operator/(T s) const
    {
        if (s == NumberTraits<T>::ZERO) {
            return Vector2(NumberTraits<T>::MAX_REAL, NumberTraits<T>::MAX_REAL);
        }
        return Vector2(x / s, y / s);
    }
    Vector2& operator+=(const Vector2& o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(const Vector2& o) { x -= o.x; y -= o.y; return *this; }
    Vector2& operator*=(T s) { x *= s; y *= s; return *this; }
    bool operator==(const Vector2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vector2& o) const { return !(*this == o); }

    T Dot(const Vector2& o) const { return x * o.x + y * o.y; }
    T SquaredLength() const { return x * x + y * y; }
    T Length() const { return std::sqrt(SquaredLength()); }
    // The vector turned a quarter counter-clockwise: (-y, x).
    Vector2 Perp() const { return Vector2(-y, x); }
};

template <class T>
const Vector2<T> Vector2<T>::ZERO = Vector2<T>();

template <class T>
inline Vector2<T> operator*(T s, const Vector2<T>& v)
{
    return v * s;
}

} // namespace Math
} // namespace Pellux

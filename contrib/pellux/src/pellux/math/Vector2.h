#pragma once
// A two-component vector: points, sizes and scale pairs in 2D code.
namespace Pellux {
namespace Math {

template <class T>
struct Vector2 {
    T x;
    T y;

    constexpr Vector2() : x(0), y(0) {}
    constexpr Vector2(T ax, T ay) : x(ax), y(ay) {}

    Vector2 operator+(const Vector2& o) const { return Vector2(x + o.x, y + o.y); }
    Vector2 operator-(const Vector2& o) const { return Vector2(x - o.x, y - o.y); }
    Vector2 operator*(T s) const { return Vector2(x * s, y * s); }
    Vector2& operator+=(const Vector2& o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(const Vector2& o) { x -= o.x; y -= o.y; return *this; }
    bool operator==(const Vector2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vector2& o) const { return !(*this == o); }
};

} // namespace Math
} // namespace Pellux

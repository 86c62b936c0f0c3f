#pragma once
// The engine's colour value (four bytes r, g, b, a) and its hue, saturation,
// value form, used where colours are animated.
#include <cstdint>

namespace Zelk {

struct Hsv;

struct Color {
    uint8_t r;
    uint8_t g;
    uint8_t b;
    uint8_t a;

    Color() : r(0), g(0), b(0), a(255) {}
    Color(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255)
        : r(red), g(green), b(blue), a(alpha) {}
    explicit Color(const Hsv& hsv);

    // Each shift converts to HSV, changes it and converts back; alpha is kept.
    void ShiftHue(float dh);           // degrees, wrapped into 0 to 360
    void ShiftSaturation(float ds);    // clamped to 0 to 1
    void ShiftValue(float dv);         // clamped to 0 to 1
    void ShiftHsv(float dh, float ds, float dv);

    bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color& o) const { return !(*this == o); }
};

struct Hsv {
    float h; // degrees, normally 0 <= h < 360
    float s; // 0 to 1
    float v; // 0 to 1
    uint8_t a;

    Hsv() : h(0.0f), s(0.0f), v(0.0f), a(255) {}
    Hsv(float hue, float saturation, float value, uint8_t alpha = 255)
        : h(hue), s(saturation), v(value), a(alpha) {}
    explicit Hsv(const Color& color);
};

} // namespace Zelk

#pragma once
// Integer rectangle and point in pixels, the shape every clip, scissor and
// source rectangle of the graphics code takes.
#include <cstdint>

namespace Zelk {

struct Rect {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;

    bool operator==(const Rect& o) const
    {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
    bool operator!=(const Rect& o) const { return !(*this == o); }
};

struct IntPoint {
    int32_t x;
    int32_t y;
};

} // namespace Zelk

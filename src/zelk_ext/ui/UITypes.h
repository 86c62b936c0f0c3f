#pragma once
// The widget kit's small value types, in screen pixels.
#include <cstdint>

namespace ZelkExt {

struct UIPoint {
    int32_t x = 0;
    int32_t y = 0;
    UIPoint() = default;
    UIPoint(int32_t px, int32_t py) : x(px), y(py) {}
    bool operator==(const UIPoint& o) const { return x == o.x && y == o.y; }
    bool operator!=(const UIPoint& o) const { return !(*this == o); }
};

struct UISize {
    int32_t width = 0;
    int32_t height = 0;
    UISize() = default;
    UISize(int32_t w, int32_t h) : width(w), height(h) {}
    bool operator==(const UISize& o) const { return width == o.width && height == o.height; }
    bool operator!=(const UISize& o) const { return !(*this == o); }
};

// Two alignment values, vertical first (the order of the widget's fields).
struct UIAlignment {
    int32_t vertical = 1;
    int32_t horizontal = 1;
    UIAlignment() = default;
    UIAlignment(int32_t v, int32_t h) : vertical(v), horizontal(h) {}
};

// Alignment values, the same for both axes.
enum {
    ALIGN_NONE = 0,
    ALIGN_START = 1,  // left, top
    ALIGN_CENTER = 2,
    ALIGN_END = 3,    // right, bottom
};

} // namespace ZelkExt

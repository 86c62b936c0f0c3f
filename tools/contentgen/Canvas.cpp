/*
 * Draws anti-aliased shapes into an RGBA buffer held in memory. Shapes are reduced to a coverage
 * per pixel, which goes with a colour to Blend, the one place that changes pixels once the canvas
 * exists. Rounded rectangles, rings and discs get their coverage from a signed distance, polygons
 * from counted samples and masks from stored bytes. Later calls lie over earlier ones, so the
 * order of drawing matters.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace ContentGen {

namespace {

// Gives -1 for a character that is not a hex digit, which ParseColour relies on to reject bad
// text.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// b - a is computed as int, so a falling gradient works too; t must stay within 0..1 for the
// result to fit a byte.
uint8_t Mix(uint8_t a, uint8_t b, float t) { return static_cast<uint8_t>(std::lround(a + (b - a) * t)); }

// Signed distance from (px, py) to the rounded rectangle's edge, negative inside.
float RoundRectDistance(float px, float py, float x0, float y0, float x1, float y1, float radius)
{
    float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    // The box is shrunk by the radius, the distance to that smaller box is taken, and the radius
    // is subtracted at the end, which rounds the corners. For a box 0..10 with radius 2, the point
    // (10, 5) gives dx = 2, dy = -3 and a distance of 2 - 2 = 0, exactly on the edge.
    float hx = (x1 - x0) * 0.5f - radius, hy = (y1 - y0) * 0.5f - radius;
    float dx = std::fabs(px - cx) - hx, dy = std::fabs(py - cy) - hy;
    float outside = std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f));
    return outside + std::min(std::max(dx, dy), 0.0f) - radius;
}

} // namespace

bool ParseColour(const std::string& text, Colour& out)
{
    // An even length also keeps text[i + 1] in range below. "ff8000" gives 255, 128, 0 with the
    // alpha left at 255; out is untouched on failure.
    if (text.size() != 6 && text.size() != 8) return false;
    uint8_t bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < text.size(); i += 2) {
        int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
    }
    out = Colour{bytes[0], bytes[1], bytes[2], bytes[3]};
    return true;
}

Colour Shade(Colour c, float factor)
{
    auto channel = [factor](uint8_t v) {
        // With v = 100, a factor of 0.5 gives 50 and 1.5 gives 100 + 155 * 0.5 = 177.5, rounded to
        // 178. A factor of 2 reaches full white.
        float f = factor <= 1.0f ? v * factor : v + (255 - v) * (factor - 1.0f);
        return static_cast<uint8_t>(std::lround(std::min(255.0f, std::max(0.0f, f))));
    };
    return Colour{channel(c.r), channel(c.g), channel(c.b), c.a};
}

float RoundRectCoverage(float px, float py, float x0, float y0, float x1, float y1, float radius)
{
    // Measured at the pixel's centre, so the edge fades over one pixel: a centre on the edge gives
    // 0.5, and one half a pixel or more inside gives 1.
    float d = RoundRectDistance(px + 0.5f, py + 0.5f, x0, y0, x1, y1, radius);
    return std::min(1.0f, std::max(0.0f, 0.5f - d));
}

Canvas::Canvas(int width, int height)
    : m_width(width), m_height(height), m_rgba(static_cast<size_t>(width) * height * 4, 0)
{
}

void Canvas::Blend(int x, int y, Colour c, float coverage)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || coverage <= 0.0f) return;
    uint8_t* p = &m_rgba[(static_cast<size_t>(y) * m_width + x) * 4];
    float sa = c.a / 255.0f * std::min(coverage, 1.0f);
    float da = p[3] / 255.0f;
    float oa = sa + da * (1.0f - sa);
    // Nothing is visible in either layer, and going on would divide by zero.
    if (oa <= 0.0f) return;
    auto channel = [&](uint8_t s, uint8_t d) {
        // Colours are weighted by alpha and divided by the combined alpha because pixels are
        // stored unpremultiplied. Over an empty pixel this yields the source colour unchanged, not
        // one darkened towards black.
        return static_cast<uint8_t>(std::lround((s * sa + d * da * (1.0f - sa)) / oa));
    };
    p[0] = channel(c.r, p[0]);
    p[1] = channel(c.g, p[1]);
    p[2] = channel(c.b, p[2]);
    p[3] = static_cast<uint8_t>(std::lround(oa * 255.0f));
}

void Canvas::FillRoundRect(float x0, float y0, float x1, float y1, float radius, Colour top, Colour bottom)
{
    for (int y = std::max(0, static_cast<int>(y0)); y < std::min(m_height, static_cast<int>(std::ceil(y1))); ++y) {
        // Taken at the row's centre: a box four rows high from y0 = 0 gets 0.125, 0.375, 0.625 and
        // 0.875. A box at most one pixel high takes the top colour alone.
        float t = y1 - y0 > 1.0f ? (y + 0.5f - y0) / (y1 - y0) : 0.0f;
        t = std::min(1.0f, std::max(0.0f, t));
        Colour c{Mix(top.r, bottom.r, t), Mix(top.g, bottom.g, t), Mix(top.b, bottom.b, t), Mix(top.a, bottom.a, t)};
        for (int x = std::max(0, static_cast<int>(x0)); x < std::min(m_width, static_cast<int>(std::ceil(x1))); ++x)
            Blend(x, y, c, RoundRectCoverage(static_cast<float>(x), static_cast<float>(y), x0, y0, x1, y1, radius));
    }
}

void Canvas::StrokeRoundRect(float x0, float y0, float x1, float y1, float radius, float width, Colour c)
{
    for (int y = std::max(0, static_cast<int>(y0)); y < std::min(m_height, static_cast<int>(std::ceil(y1))); ++y)
        for (int x = std::max(0, static_cast<int>(x0)); x < std::min(m_width, static_cast<int>(std::ceil(x1))); ++x) {
            float fx = static_cast<float>(x), fy = static_cast<float>(y);
            float outer = RoundRectCoverage(fx, fy, x0, y0, x1, y1, radius);
            // The inner radius shrinks by the ring's width so both corner arcs share a centre; it
            // stops at 0, giving square inner corners when the ring is wider than the radius.
            float inner = RoundRectCoverage(fx, fy, x0 + width, y0 + width, x1 - width, y1 - width,
                                            std::max(0.0f, radius - width));
            Blend(x, y, c, outer - inner);
        }
}

void Canvas::FillDisc(float cx, float cy, float radius, Colour c)
{
    // With the radius equal to half the side, the shrunken box is a single point and the distance
    // becomes that to a circle.
    FillRoundRect(cx - radius, cy - radius, cx + radius, cy + radius, radius, c, c);
}

void Canvas::FillPolygon(const std::vector<float>& points, Colour c)
{
    size_t n = points.size() / 2;
    if (n < 3) return;
    auto inside = [&](float x, float y) {
        bool in = false;
        // j trails i and starts at the last point, so the outline closes by itself. Each edge
        // crossed to the right of the sample flips the result, so doubly enclosed areas can come
        // out as holes.
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            float xi = points[2 * i], yi = points[2 * i + 1], xj = points[2 * j], yj = points[2 * j + 1];
            // The first test also skips horizontal edges, which would otherwise divide by zero.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
        }
        return in;
    };
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) hits += inside(x + (sx + 0.5f) / 4.0f, y + (sy + 0.5f) / 4.0f);
            Blend(x, y, c, hits / 16.0f);
        }
}

void Canvas::DrawMask(const std::vector<uint8_t>& mask, int w, int h, int x, int y, Colour c)
{
    for (int my = 0; my < h; ++my)
        for (int mx = 0; mx < w; ++mx) {
            // The mask must hold w * h bytes, row after row without padding.
            uint8_t v = mask[static_cast<size_t>(my) * w + mx];
            if (v) Blend(x + mx, y + my, c, v / 255.0f);
        }
}

} // namespace ContentGen

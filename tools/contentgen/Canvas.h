#pragma once
// An RGBA picture with the few drawing operations the placeholder art needs:
// filled and outlined rounded rectangles with vertical gradients, discs,
// and coverage masks (glyphs) blended in one colour. Pixels are straight
// (not premultiplied) RGBA, top row first; drawing blends "source over".
#include <cstdint>
#include <string>
#include <vector>

namespace ContentGen {

struct Colour {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

// "rrggbb" or "rrggbbaa"; false for anything else.
bool ParseColour(const std::string& text, Colour& out);
// c scaled towards black (factor < 1) or white (factor > 1).
Colour Shade(Colour c, float factor);

class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const std::vector<uint8_t>& Pixels() const { return m_rgba; }

    // Blends c over pixel (x, y) with extra coverage 0..1; outside is ignored.
    void Blend(int x, int y, Colour c, float coverage = 1.0f);

    // Rounded rectangle [x0, x1) x [y0, y1) with corner radius, its colour
    // running from top to bottom; edges are anti-aliased.
    void FillRoundRect(float x0, float y0, float x1, float y1, float radius, Colour top, Colour bottom);
    // A ring of the given width just inside the rounded rectangle.
    void StrokeRoundRect(float x0, float y0, float x1, float y1, float radius, float width, Colour c);
    void FillDisc(float cx, float cy, float radius, Colour c);
    // A polygon (points x0, y0, x1, y1, ...; either winding), 4 x 4 samples a pixel.
    void FillPolygon(const std::vector<float>& points, Colour c);

    // Blends an 8-bit coverage mask (w x h) in one colour with its top-left at (x, y).
    void DrawMask(const std::vector<uint8_t>& mask, int w, int h, int x, int y, Colour c);

private:
    int m_width;
    int m_height;
    std::vector<uint8_t> m_rgba;
};

// Coverage of a rounded rectangle at the pixel centred on (px + 0.5, py + 0.5).
float RoundRectCoverage(float px, float py, float x0, float y0, float x1, float y1, float radius);

} // namespace ContentGen

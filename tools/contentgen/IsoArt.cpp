// Placeholder art of the levels, seen from the isometric angle (2:1):
//   ground   a seamless ground tile with a faint diamond grid
//   water    the same tile in water colours, with ripples
//   pond     an oval of water with a rim, for decals
//   wall     a block: lit top, light left face, shaded right face
//   house    a block with a door and windows under a pitched roof
//   tree     a trunk under a round crown
//   monument a figure on a column over a square plinth; the plinth's front
//            corner touches the ground 12 pixels above the picture's bottom
#include <algorithm>
#include <cmath>

#include "Canvas.h"
#include "ContentBuilder.h"

namespace ContentGen {

namespace {

void Diamond(Canvas& c, float cx, float cy, float hw, float hh, Colour fill)
{
    c.FillPolygon({cx, cy - hh, cx + hw, cy, cx, cy + hh, cx - hw, cy}, fill);
}

// Lines of the diamond grid: thin darker bands along both diagonals.
void DiamondGrid(Canvas& c, Colour line)
{
    float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            float u = (x + 0.5f) / w, v = (y + 0.5f) / h;
            float a = std::fabs(std::fmod(u + v + 10.5f, 1.0f) - 0.5f), b = std::fabs(std::fmod(u - v + 10.5f, 1.0f) - 0.5f);
            if (std::min(a, b) > 0.47f) c.Blend(x, y, line, 0.6f);
        }
}

// An isometric block of footprint width w standing h high, its top at y0.
void Block(Canvas& c, float y0, float height, Colour base)
{
    float w = static_cast<float>(c.Width());
    float half = w / 2, q = w / 4;
    c.FillPolygon({0, y0 + q, half, y0 + 2 * q, half, y0 + 2 * q + height, 0, y0 + q + height}, Shade(base, 1.0f));
    c.FillPolygon({half, y0 + 2 * q, w, y0 + q, w, y0 + q + height, half, y0 + 2 * q + height}, Shade(base, 0.7f));
    Diamond(c, half, y0 + q, half, q, Shade(base, 1.3f));
}

} // namespace

bool DrawIsoArt(Canvas& c, const std::string& shape, Colour colour)
{
    float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    if (shape == "ground" || shape == "water") {
        c.FillRoundRect(0, 0, w, h, 0, colour, colour);
        Diamond(c, w / 2, h / 2, w / 2 - 2, h / 2 - 1, Shade(colour, 1.08f));
        DiamondGrid(c, Shade(colour, 0.8f));
        if (shape == "water")
            for (float y = h * 0.25f; y < h; y += h * 0.25f)
                c.FillRoundRect(w * 0.3f, y - 1, w * 0.7f, y + 1, 1, Shade(colour, 1.5f), Shade(colour, 1.5f));
    } else if (shape == "pond") {
        std::vector<float> rim, inner;
        for (int i = 0; i < 32; ++i) {
            float a = 6.2831853f * i / 32;
            rim.push_back(w / 2 + std::cos(a) * (w / 2 - 1));
            rim.push_back(h / 2 + std::sin(a) * (h / 2 - 1));
            inner.push_back(w / 2 + std::cos(a) * (w / 2 - 6));
            inner.push_back(h / 2 + std::sin(a) * (h / 2 - 5));
        }
        c.FillPolygon(rim, Colour{120, 104, 80, 255});
        c.FillPolygon(inner, colour);
        c.FillRoundRect(w * 0.3f, h * 0.35f, w * 0.55f, h * 0.35f + 2, 1, Shade(colour, 1.6f), Shade(colour, 1.6f));
    } else if (shape == "wall") {
        Block(c, 0, h - w / 2, colour);
    } else if (shape == "house") {
        float roof = w * 0.45f, q = w / 4;
        float bodyTop = roof;
        Block(c, bodyTop, h - bodyTop - w / 2, Colour{214, 196, 160, 255});
        // Door and a window on the lit face, a window on the shaded one.
        c.FillRoundRect(w * 0.2f, h - q - 30, w * 0.32f, h - q * 0.6f - 2, 2, Colour{92, 60, 36, 255}, Colour{70, 44, 26, 255});
        c.FillRoundRect(w * 0.06f, bodyTop + q + 14, w * 0.16f, bodyTop + q + 26, 1, Colour{250, 220, 120, 255}, Colour{220, 180, 90, 255});
        c.FillRoundRect(w * 0.68f, bodyTop + q + 14, w * 0.8f, bodyTop + q + 26, 1, Colour{200, 170, 90, 255}, Colour{160, 130, 70, 255});
        // The roof: two slopes meeting in a ridge above the block's middle.
        float ridge = bodyTop - roof * 0.6f;
        c.FillPolygon({-1, bodyTop + q, w / 2, bodyTop + 2 * q + 2, w / 2, ridge + 2 * q, w / 4, ridge + q}, Shade(colour, 1.0f));
        c.FillPolygon({w / 2, bodyTop + 2 * q + 2, w + 1, bodyTop + q, w * 0.75f, ridge + q, w / 2, ridge + 2 * q}, Shade(colour, 0.7f));
        c.FillPolygon({w / 4, ridge + q, w / 2, ridge + 2 * q, w * 0.75f, ridge + q, w / 2, ridge}, Shade(colour, 1.25f));
    } else if (shape == "tree") {
        c.FillRoundRect(w * 0.42f, h * 0.55f, w * 0.58f, h - 2, 3, Colour{110, 78, 48, 255}, Colour{80, 56, 34, 255});
        c.FillDisc(w / 2, h * 0.38f, w * 0.46f, Shade(colour, 0.8f));
        c.FillDisc(w * 0.44f, h * 0.32f, w * 0.34f, colour);
        c.FillDisc(w * 0.38f, h * 0.26f, w * 0.14f, Shade(colour, 1.3f));
    } else if (shape == "monument") {
        // The plinth's front corner stands on the ground line, at the
        // middle of the picture's width.
        const float ground = h - 12, q = w / 4, plinth = 40;
        c.FillDisc(w / 2, ground + 2, q, Colour{0, 0, 0, 60});
        Block(c, ground - plinth - 2 * q, plinth, colour);
        // The column: a lit and a shaded half, with a cap.
        const float capY = ground - plinth - 2 * q - 20, baseY = ground - plinth - q;
        c.FillRoundRect(w * 0.34f, capY, w * 0.5f, baseY, 0, Shade(colour, 1.1f), Shade(colour, 0.95f));
        c.FillRoundRect(w * 0.5f, capY, w * 0.66f, baseY, 0, Shade(colour, 0.75f), Shade(colour, 0.65f));
        c.FillRoundRect(w * 0.28f, capY - 10, w * 0.72f, capY, 2, Shade(colour, 1.25f), Shade(colour, 0.9f));
        // The figure on the cap: legs, a cloaked body, a head, and an arm
        // holding a sword up.
        const Colour stone = Shade(colour, 0.85f), lit = Shade(colour, 1.15f);
        const float feet = capY - 10;
        c.FillRoundRect(w * 0.4f, feet - 36, w * 0.48f, feet, 2, stone, stone);
        c.FillRoundRect(w * 0.52f, feet - 36, w * 0.6f, feet, 2, stone, stone);
        c.FillPolygon({w * 0.34f, feet - 30, w * 0.66f, feet - 30, w * 0.6f, feet - 86, w * 0.4f, feet - 86}, lit);
        c.FillDisc(w / 2, feet - 98, 13, lit);
        c.FillRoundRect(w * 0.62f, feet - 118, w * 0.7f, feet - 70, 3, stone, stone);
        c.FillRoundRect(w * 0.645f, feet - 170, w * 0.675f, feet - 114, 1, Colour{220, 220, 230, 255},
                        Colour{170, 170, 185, 255});
        c.FillRoundRect(w * 0.6f, feet - 118, w * 0.72f, feet - 112, 1, stone, stone);
    } else {
        return false;
    }
    return true;
}

} // namespace ContentGen

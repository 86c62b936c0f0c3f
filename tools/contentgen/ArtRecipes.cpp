// Placeholder art drawn by code from content/recipes/art.txt:
//
//   target  shape  width height colour  id  [shape arguments]
//
// target "-" writes the picture as a PNG file at id; any other target is the
// base name of an atlas that receives it as sub-image id. Shapes:
//   button   a raised rounded button      pushed  the same button pressed
//   corner   the bottom-left corner of a framed panel (shown mirrored for the
//            others)
//   panel    a framed parchment panel
//   logo     the title card; arguments: font file, title words
//   part     a rounded body part with an outline (animation images)
//   eye      a creature's eye: the white with an ink rim, an iris in the
//            colour, the pupil and a glint
//   sweep    a blade's sweep: a bright crescent, thick in the middle and
//            thin at its ends (where a blow strikes)
//   spike    a thorn in flight, its point at the top of the picture, dark
//            at the tip (a missile that says it is one)
//   spot     the top-left quarter of a lit spot in a veil: clear towards the
//            bottom-right corner, the colour (with its alpha) at the far edges
//   puff     a soft cloud of overlapping blobs (fog clouds)
//   drop     a falling raindrop's streak, strongest at its bottom
//   splash   a raindrop's splash ring; argument: frame 1 to 3 (wider, fainter)
//   coins    a pile of gold coins; argument: how many, 1 to 6
//   gems     a heap of cut gems; argument: how many, 1 to 3
//   and the level shapes of IsoArt.cpp (ground, water, pond, wall, house, tree)
//   hud      a picture of the heads-up display or the pad; argument: its kind
//            (tools/contentgen/HudArt.cpp)
//   Menu icons, each filling its box with an outline: check (a tick), ring
//   (a tile frame with a clear inside), bar (a price bar), joint (a seam's
//   stud), skull, star, rule (a separator line), divider (a standing rule),
//   plaque (a dark framed plate), coin, gem, bolt, sword, shield
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

#include "AtlasPacker.h"
#include "Canvas.h"
#include "HudArt.h"
#include "ContentBuilder.h"
#include "ImageGen.h"
#include "TextMask.h"

namespace ContentGen {

namespace {

const Colour INK{28, 20, 14, 255};
const Colour PARCHMENT{236, 220, 180, 255};

void DrawButton(Canvas& c, Colour base, bool pushed)
{
    float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    float r = h * 0.3f;
    float drop = pushed ? 1.0f : 4.0f;
    // A dark lip under the face shows the button raised; pressed it sinks.
    c.FillRoundRect(1, 1 + (pushed ? 2.0f : 0.0f), w - 1, h - 1, r, Shade(base, 0.35f), Shade(base, 0.3f));
    float top = pushed ? 4.0f : 1.0f;
    Colour light = Shade(base, pushed ? 0.9f : 1.35f), dark = Shade(base, pushed ? 0.6f : 0.8f);
    c.FillRoundRect(1, top, w - 1, h - drop, r, pushed ? dark : light, pushed ? light : dark);
    c.StrokeRoundRect(1, top, w - 1, h - drop, r, 2.5f, INK);
    // A soft highlight across the upper half.
    c.FillRoundRect(r * 0.6f, top + 4, w - r * 0.6f, top + (h - drop - top) * 0.45f, r * 0.5f,
                    Colour{255, 255, 255, static_cast<uint8_t>(pushed ? 30 : 90)}, Colour{255, 255, 255, 0});
}

// A panel reaching extendRight past the picture's right edge and extendUp
// past its top, so that only its bottom-left corner shows when either is
// above 0.
void DrawPanel(Canvas& c, Colour frame, float extendRight, float extendUp)
{
    float w = static_cast<float>(c.Width()) + extendRight, h = static_cast<float>(c.Height());
    float top = -extendUp;
    float r = 18.0f;
    c.FillRoundRect(0, top, w, h, r, Shade(frame, 1.2f), Shade(frame, 0.7f));
    c.StrokeRoundRect(0, top, w, h, r, 3.0f, INK);
    c.FillRoundRect(10, top + 10, w - 10, h - 10, r - 8, PARCHMENT, Shade(PARCHMENT, 0.9f));
    c.StrokeRoundRect(10, top + 10, w - 10, h - 10, r - 8, 2.0f, Shade(frame, 0.5f));
    // A stud in the corner.
    c.FillDisc(10, h - 10, 6, Shade(frame, 1.5f));
    c.FillDisc(10, h - 10, 3, INK);
}

// The ornament laid on a frame's bottom-left corner (mirrored for the
// others): two arms of the frame's colour along the left and bottom edges,
// rounded outside, joined by a stud. The rest stays clear, so that the
// ornament never hides what it frames: buttons and prices run into the
// corners of a store card and a popup.
void DrawCorner(Canvas& c, Colour frame)
{
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    const float band = 0.25f * std::min(w, h), r = 0.4f * band;
    const Colour light = Shade(frame, 1.2f), dark = Shade(frame, 0.7f);
    c.FillRoundRect(0, 0, band, h, r, light, dark);
    c.StrokeRoundRect(0, 0, band, h, r, 2.0f, INK);
    c.FillRoundRect(0, h - band, w, h, r, light, dark);
    c.StrokeRoundRect(0, h - band, w, h, r, 2.0f, INK);
    c.FillRoundRect(1.5f, h - band + 1.5f, band - 1.5f, h - 1.5f, r, light, dark);
    c.FillDisc(band * 0.5f, h - band * 0.5f, band * 0.32f, Shade(frame, 1.5f));
    c.FillDisc(band * 0.5f, h - band * 0.5f, band * 0.16f, INK);
}

// A rounded body part with an ink outline: the sample character's pieces.
void DrawPart(Canvas& c, Colour fill)
{
    float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    float r = std::min(w, h) / 3.0f;
    c.FillRoundRect(0, 0, w, h, r, Shade(fill, 1.15f), Shade(fill, 0.8f));
    c.StrokeRoundRect(0.5f, 0.5f, w - 0.5f, h - 0.5f, r, 1.5f, INK);
}

// A creature's eye, round in its box: it reads as an eye at a glance, where a
// plain pale part would read as a patch.
void DrawEye(Canvas& c, Colour iris)
{
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    const float r = std::min(w, h) * 0.5f;
    const float cx = w * 0.5f, cy = h * 0.5f;
    const Colour white{250, 246, 236, 255};
    c.FillDisc(cx, cy, r - 0.5f, INK);
    c.FillDisc(cx, cy, r - std::max(1.5f, r * 0.1f), white);
    c.FillDisc(cx, cy + r * 0.08f, r * 0.56f, iris);
    c.FillDisc(cx, cy + r * 0.08f, r * 0.3f, INK);
    c.FillDisc(cx - r * 0.2f, cy - r * 0.14f, r * 0.12f, white);
}

// A thorn pointing up the picture: an ink outline, the body in the colour
// and a darker tip, so a flying spike reads as a missile and its heading
// shows.
void DrawSpike(Canvas& c, Colour colour)
{
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    const float m = std::max(1.0f, w * 0.12f);
    c.FillPolygon({w * 0.5f, 0.0f, w, h * 0.8f, w * 0.5f, h, 0.0f, h * 0.8f}, INK);
    c.FillPolygon({w * 0.5f, m * 1.6f, w - m, h * 0.8f, w * 0.5f, h - m, m, h * 0.8f}, colour);
    c.FillPolygon({w * 0.5f, m * 1.6f, w * 0.5f + (w * 0.5f - m) * 0.4f, h * 0.35f, w * 0.5f - (w * 0.5f - m) * 0.4f,
                   h * 0.35f},
                  Shade(colour, 0.45f));
}

// The crescent a blade leaves in the air, bulging up the picture: it reads
// as a blow, where a pale box over the hero would read as a thing lying
// there.
void DrawSweep(Canvas& c, Colour colour)
{
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    const float cx = w * 0.5f, cy = h * 1.05f;
    const int steps = 24;
    const float a0 = 3.14159265f * 1.08f, a1 = 3.14159265f * 1.92f;
    auto crescent = [&](float outerX, float outerY, float innerX, float innerY) {
        std::vector<float> points;
        for (int i = 0; i <= steps; ++i) {
            const float a = a0 + (a1 - a0) * i / steps;
            points.push_back(cx + outerX * std::cos(a));
            points.push_back(cy + outerY * std::sin(a));
        }
        for (int i = steps; i >= 0; --i) {
            const float a = a0 + (a1 - a0) * i / steps;
            points.push_back(cx + innerX * std::cos(a));
            points.push_back(cy + innerY * std::sin(a) * (0.55f + 0.45f * std::fabs(2.0f * i / steps - 1.0f)));
        }
        return points;
    };
    c.FillPolygon(crescent(w * 0.5f, h * 1.02f, w * 0.47f, h * 1.0f), colour);
    Colour edge = Shade(colour, 1.2f);
    edge.a = 255;
    c.FillPolygon(crescent(w * 0.5f, h * 1.02f, w * 0.49f, h * 0.96f), edge);
}

float SmoothStep(float lo, float hi, float v)
{
    const float t = std::min(1.0f, std::max(0.0f, (v - lo) / (hi - lo)));
    return t * t * (3.0f - 2.0f * t);
}

// Distance from the bottom-right corner, 1 at the far edges: the veil's
// colour there meets the filled rectangles without a seam.
void DrawSpot(Canvas& c, Colour colour)
{
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    for (int y = 0; y < c.Height(); ++y) {
        for (int x = 0; x < c.Width(); ++x) {
            const float dx = (w - 0.5f - x) / w, dy = (h - 0.5f - y) / h;
            c.Blend(x, y, colour, SmoothStep(0.4f, 0.95f, std::sqrt(dx * dx + dy * dy)));
        }
    }
}

void DrawPuff(Canvas& c, Colour colour)
{
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    // Blob centres and radii as shares of the size.
    const float blobs[4][3] = {{0.3f, 0.58f, 0.26f}, {0.52f, 0.42f, 0.3f}, {0.72f, 0.6f, 0.24f}, {0.5f, 0.66f, 0.3f}};
    for (int y = 0; y < c.Height(); ++y) {
        for (int x = 0; x < c.Width(); ++x) {
            float cover = 0.0f;
            for (const auto& b : blobs) {
                const float dx = (x + 0.5f - b[0] * w) / (b[2] * w), dy = (y + 0.5f - b[1] * h) / (b[2] * h * 1.6f);
                cover = std::max(cover, 1.0f - SmoothStep(0.2f, 1.0f, std::sqrt(dx * dx + dy * dy)));
            }
            c.Blend(x, y, colour, cover);
        }
    }
}

void DrawDrop(Canvas& c, Colour colour)
{
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    for (int y = 0; y < c.Height(); ++y) {
        for (int x = 0; x < c.Width(); ++x) {
            const float across = 1.0f - std::fabs((x + 0.5f) / w * 2.0f - 1.0f);
            c.Blend(x, y, colour, across * (0.25f + 0.75f * (y + 1.0f) / h));
        }
    }
}

// An ellipse ring (the ground seen at a slant) growing and fading by frame.
void DrawSplash(Canvas& c, Colour colour, int frame)
{
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    const float size = 0.45f + 0.18f * frame, fade = 1.0f - 0.25f * (frame - 1);
    for (int y = 0; y < c.Height(); ++y) {
        for (int x = 0; x < c.Width(); ++x) {
            const float dx = (x + 0.5f - w / 2) / (w / 2 * size), dy = (y + 0.5f - h / 2) / (h / 2 * size);
            const float ring = 1.0f - std::min(1.0f, std::fabs(std::sqrt(dx * dx + dy * dy) - 0.8f) * 4.0f);
            c.Blend(x, y, colour, ring * fade);
        }
    }
}

// A coin of radius r round (cx, cy): an ink rim, the gold face and a light
// middle.
void DrawCoin(Canvas& c, float cx, float cy, float r, Colour colour)
{
    c.FillDisc(cx, cy, r * 0.96f, INK);
    c.FillDisc(cx, cy, r * 0.84f, colour);
    c.FillDisc(cx, cy, r * 0.52f, Shade(colour, 1.3f));
}

// A cut gem filling the box from (x, y), w wide and h high: an ink outline,
// the stone and its light crown.
void DrawGem(Canvas& c, float x, float y, float w, float h, Colour colour)
{
    auto at = [&](std::vector<float> shares) {
        for (size_t i = 0; i < shares.size(); i += 2) {
            shares[i] = x + shares[i] * w;
            shares[i + 1] = y + shares[i + 1] * h;
        }
        return shares;
    };
    c.FillPolygon(at({0.5f, 0.02f, 0.98f, 0.38f, 0.5f, 0.98f, 0.02f, 0.38f}), INK);
    c.FillPolygon(at({0.5f, 0.1f, 0.88f, 0.38f, 0.5f, 0.86f, 0.12f, 0.38f}), colour);
    c.FillPolygon(at({0.5f, 0.1f, 0.88f, 0.38f, 0.12f, 0.38f}), Shade(colour, 1.3f));
}

// A pile of count coins (1 to 6), the back row drawn first so that the front
// coins lie over it; more coins make a wider, higher pile. Centres and the
// radius are shares of the picture's smaller side.
bool DrawCoinPile(Canvas& c, Colour colour, int count)
{
    struct Pile {
        float r;
        std::vector<float> centres;
    };
    static const Pile PILES[] = {
        {0.5f, {0.5f, 0.5f}},
        {0.34f, {0.35f, 0.4f, 0.65f, 0.62f}},
        {0.3f, {0.5f, 0.32f, 0.3f, 0.68f, 0.7f, 0.68f}},
        {0.26f, {0.36f, 0.3f, 0.64f, 0.3f, 0.3f, 0.72f, 0.7f, 0.72f}},
        {0.24f, {0.36f, 0.28f, 0.64f, 0.28f, 0.24f, 0.74f, 0.5f, 0.74f, 0.76f, 0.74f}},
        {0.2f, {0.5f, 0.22f, 0.36f, 0.48f, 0.64f, 0.48f, 0.22f, 0.77f, 0.5f, 0.77f, 0.78f, 0.77f}},
    };
    if (count < 1 || count > 6) return false;
    const float side = static_cast<float>(std::min(c.Width(), c.Height()));
    const float left = (c.Width() - side) * 0.5f, top = (c.Height() - side) * 0.5f;
    const Pile& pile = PILES[count - 1];
    for (size_t i = 0; i < pile.centres.size(); i += 2)
        DrawCoin(c, left + pile.centres[i] * side, top + pile.centres[i + 1] * side, pile.r * side, colour);
    return true;
}

// A heap of count cut gems (1 to 3), the biggest in front.
bool DrawGemHeap(Canvas& c, Colour colour, int count)
{
    // Each gem's box as shares of the picture: left, top, width, height.
    static const std::vector<std::vector<float>> HEAPS = {
        {0.08f, 0.04f, 0.84f, 0.92f},
        {0.44f, 0.02f, 0.54f, 0.6f, 0.04f, 0.3f, 0.62f, 0.68f},
        {0.02f, 0.08f, 0.5f, 0.56f, 0.48f, 0.08f, 0.5f, 0.56f, 0.2f, 0.32f, 0.6f, 0.66f},
    };
    if (count < 1 || count > 3) return false;
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    const std::vector<float>& heap = HEAPS[count - 1];
    for (size_t i = 0; i < heap.size(); i += 4)
        DrawGem(c, heap[i] * w, heap[i + 1] * h, heap[i + 2] * w, heap[i + 3] * h, colour);
    return true;
}

// The menu icons; false for a shape that is not one of them.
bool DrawIcon(Canvas& c, const std::string& shape, Colour colour)
{
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    const Colour light = Shade(colour, 1.3f), dark = Shade(colour, 0.7f);
    if (shape == "check") {
        const std::vector<float> tick = {0.05f * w, 0.55f * h, 0.25f * w, 0.35f * h, 0.42f * w, 0.55f * h,
                                         0.8f * w,  0.05f * h, 0.98f * w, 0.25f * h, 0.42f * w, 0.95f * h};
        c.FillPolygon(tick, colour);
    } else if (shape == "ring") {
        const float r = std::min(w, h) * 0.18f;
        c.StrokeRoundRect(0, 0, w, h, r, std::min(w, h) * 0.1f, colour);
        c.StrokeRoundRect(0, 0, w, h, r, 2.0f, INK);
        c.StrokeRoundRect(std::min(w, h) * 0.1f, std::min(w, h) * 0.1f, w - std::min(w, h) * 0.1f,
                          h - std::min(w, h) * 0.1f, r * 0.6f, 1.5f, dark);
    } else if (shape == "bar") {
        c.FillRoundRect(0, 0, w, h, h * 0.45f, light, dark);
        c.StrokeRoundRect(0, 0, w, h, h * 0.45f, 1.5f, INK);
        c.FillDisc(h * 0.5f, h * 0.5f, h * 0.32f, Shade(colour, 1.6f));
    } else if (shape == "joint") {
        c.FillRoundRect(0, 0, w, h, std::min(w, h) * 0.3f, light, dark);
        c.StrokeRoundRect(0, 0, w, h, std::min(w, h) * 0.3f, 1.5f, INK);
        c.FillDisc(w * 0.5f, h * 0.5f, std::min(w, h) * 0.2f, Shade(colour, 1.6f));
    } else if (shape == "skull") {
        c.FillDisc(w * 0.5f, h * 0.42f, std::min(w, h) * 0.4f, colour);
        c.FillRoundRect(w * 0.28f, h * 0.55f, w * 0.72f, h * 0.95f, w * 0.08f, colour, dark);
        c.FillDisc(w * 0.35f, h * 0.45f, std::min(w, h) * 0.11f, INK);
        c.FillDisc(w * 0.65f, h * 0.45f, std::min(w, h) * 0.11f, INK);
    } else if (shape == "star") {
        std::vector<float> star;
        for (int i = 0; i < 10; ++i) {
            const float a = -1.5707964f + 0.62831855f * static_cast<float>(i);
            const float r = (i % 2 ? 0.22f : 0.48f) * std::min(w, h);
            star.push_back(w * 0.5f + r * std::cos(a));
            star.push_back(h * 0.52f + r * std::sin(a));
        }
        c.FillPolygon(star, colour);
    } else if (shape == "divider") {
        // A standing rule with a stud at each end and one in the middle.
        const float x = w * 0.5f, half = w * 0.22f;
        c.FillRoundRect(x - half, w * 0.5f, x + half, h - w * 0.5f, half, light, dark);
        c.StrokeRoundRect(x - half, w * 0.5f, x + half, h - w * 0.5f, half, 1.5f, INK);
        for (float y : {w * 0.5f, h * 0.5f, h - w * 0.5f}) {
            c.FillDisc(x, y, w * 0.45f, INK);
            c.FillDisc(x, y, w * 0.36f, Shade(colour, 1.4f));
        }
    } else if (shape == "plaque") {
        // A dark plate in a frame of the colour, for light lettering.
        const float r = std::min(std::min(w, h) * 0.3f, 14.0f), rim = std::min(w, h) < 80 ? 5.0f : 8.0f;
        c.FillRoundRect(0, 0, w, h, r, light, dark);
        c.StrokeRoundRect(0, 0, w, h, r, 2.0f, INK);
        c.FillRoundRect(rim, rim, w - rim, h - rim, r * 0.7f, Colour{58, 62, 74, 255}, Colour{34, 36, 44, 255});
        c.StrokeRoundRect(rim, rim, w - rim, h - rim, r * 0.7f, 1.5f, INK);
    } else if (shape == "rule") {
        c.FillRoundRect(0, 0, w, h, h * 0.5f, light, dark);
        c.FillDisc(w * 0.5f, h * 0.5f, h * 0.5f, Shade(colour, 1.6f));
    } else if (shape == "coin") {
        DrawCoin(c, w * 0.5f, h * 0.5f, std::min(w, h) * 0.5f, colour);
    } else if (shape == "gem") {
        DrawGem(c, 0.0f, 0.0f, w, h, colour);
    } else if (shape == "bolt") {
        c.FillPolygon({0.6f * w, 0.0f, 0.15f * w, 0.58f * h, 0.45f * w, 0.58f * h, 0.35f * w, h, 0.85f * w, 0.38f * h,
                       0.55f * w, 0.38f * h},
                      colour);
    } else if (shape == "sword") {
        c.FillPolygon({0.5f * w, 0.0f, 0.62f * w, 0.15f * h, 0.6f * w, 0.65f * h, 0.4f * w, 0.65f * h, 0.38f * w,
                       0.15f * h},
                      light);
        c.FillRoundRect(0.15f * w, 0.65f * h, 0.85f * w, 0.75f * h, 1.0f, dark, dark);
        c.FillRoundRect(0.43f * w, 0.75f * h, 0.57f * w, h, 1.0f, INK, INK);
    } else if (shape == "shield") {
        c.FillPolygon({0.05f * w, 0.05f * h, 0.95f * w, 0.05f * h, 0.9f * w, 0.6f * h, 0.5f * w, h, 0.1f * w, 0.6f * h},
                      INK);
        c.FillPolygon({0.14f * w, 0.12f * h, 0.86f * w, 0.12f * h, 0.82f * w, 0.57f * h, 0.5f * w, 0.9f * h,
                       0.18f * w, 0.57f * h},
                      colour);
    } else if (shape == "helmet") {
        // A dome with a rim and a dark visor slit.
        std::vector<float> dome;
        for (int i = 0; i <= 12; ++i) {
            const float a = 3.1415927f + 0.2617994f * static_cast<float>(i);
            dome.push_back(w * 0.5f + 0.44f * w * std::cos(a));
            dome.push_back(h * 0.62f + 0.56f * h * std::sin(a));
        }
        c.FillPolygon(dome, colour);
        c.FillRoundRect(0.02f * w, 0.58f * h, 0.98f * w, 0.8f * h, 2.0f, light, dark);
        c.FillRoundRect(0.25f * w, 0.4f * h, 0.75f * w, 0.5f * h, 1.0f, INK, INK);
    } else if (shape == "boots") {
        c.FillPolygon({0.2f * w, 0.05f * h, 0.55f * w, 0.05f * h, 0.55f * w, 0.6f * h, 0.95f * w, 0.72f * h,
                       0.95f * w, 0.95f * h, 0.2f * w, 0.95f * h},
                      colour);
        c.FillRoundRect(0.2f * w, 0.05f * h, 0.55f * w, 0.18f * h, 1.0f, light, light);
        c.FillRoundRect(0.2f * w, 0.86f * h, 0.95f * w, 0.95f * h, 1.0f, INK, INK);
    } else if (shape == "flask") {
        c.FillDisc(w * 0.5f, h * 0.64f, std::min(w, h) * 0.34f, INK);
        c.FillDisc(w * 0.5f, h * 0.64f, std::min(w, h) * 0.29f, colour);
        c.FillRoundRect(0.4f * w, 0.05f * h, 0.6f * w, 0.36f * h, 1.0f, light, dark);
        c.FillDisc(w * 0.42f, h * 0.56f, std::min(w, h) * 0.08f, light);
    } else {
        return false;
    }
    return true;
}

bool DrawLogo(Canvas& c, Colour gold, const Settings& settings, const RecipeLine& line, std::string& error)
{
    float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    c.FillRoundRect(0, 0, w, h, 24, Colour{46, 34, 64, 255}, Colour{18, 14, 28, 255});
    c.StrokeRoundRect(4, 4, w - 4, h - 4, 20, 3, gold);
    std::string title;
    for (size_t i = 7; i < line.fields.size(); ++i) title += (i > 7 ? " " : "") + line.fields[i];
    Mask text;
    if (!RenderText(settings.fontDir + "/" + line.fields[6], static_cast<int>(h * 0.42f), title, text)) {
        error = "cannot render the title " + title;
        return false;
    }
    int x = (c.Width() - text.width) / 2, y = (c.Height() - text.height) / 2 - c.Height() / 12;
    Mask outline = Dilate(text, 3);
    c.DrawMask(outline.coverage, outline.width, outline.height, x - 3, y - 1, INK);
    c.DrawMask(text.coverage, text.width, text.height, x, y, Shade(gold, 0.8f));
    c.DrawMask(text.coverage, text.width, text.height / 2, x, y, Shade(gold, 1.3f));
    // A blade under the title: a line with a diamond at each end.
    float ly = y + text.height + h * 0.06f;
    c.FillRoundRect(w * 0.22f, ly - 2, w * 0.78f, ly + 2, 2, gold, Shade(gold, 0.7f));
    for (float cx : {w * 0.22f, w * 0.78f}) c.FillDisc(cx, ly, 6, gold);
    return true;
}

// A slim title plaque: the logo's dark field and gold rim with the title
// filling most of its height and a diamond at each end, where a logo's
// blade under the title would take the room of a second line.
bool DrawRibbon(Canvas& c, Colour gold, const Settings& settings, const RecipeLine& line, std::string& error)
{
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    c.FillRoundRect(0, 0, w, h, h * 0.4f, Colour{46, 34, 64, 255}, Colour{18, 14, 28, 255});
    c.StrokeRoundRect(2, 2, w - 2, h - 2, h * 0.35f, 2, gold);
    std::string title;
    for (size_t i = 7; i < line.fields.size(); ++i) title += (i > 7 ? " " : "") + line.fields[i];
    Mask text;
    if (!RenderText(settings.fontDir + "/" + line.fields[6], static_cast<int>(h * 0.62f), title, text)) {
        error = "cannot render the title " + title;
        return false;
    }
    const int x = (c.Width() - text.width) / 2, y = (c.Height() - text.height) / 2;
    const Mask outline = Dilate(text, 2);
    c.DrawMask(outline.coverage, outline.width, outline.height, x - 2, y - 1, INK);
    c.DrawMask(text.coverage, text.width, text.height, x, y, Shade(gold, 0.8f));
    c.DrawMask(text.coverage, text.width, text.height / 2, x, y, Shade(gold, 1.3f));
    const float r = h * 0.14f;
    for (float cx : {h * 0.5f, w - h * 0.5f})
        c.FillPolygon({cx - r, h / 2, cx, h / 2 - r, cx + r, h / 2, cx, h / 2 + r}, gold);
    return true;
}

} // namespace

bool AddAtlas(Files& files, const std::string& base, const std::vector<Picture>& pictures, bool grey,
              std::string& error)
{
    std::vector<AtlasPack::Image> images;
    for (const Picture& p : pictures) images.push_back(AtlasPack::Image{p.id, p.width, p.height, p.rgba});
    AtlasPack::Options options;
    options.padding = 1;
    AtlasPack::Atlas atlas;
    if (!AtlasPack::Pack(images, options, atlas, error)) {
        error = base + ": " + error;
        return false;
    }
    Bytes png;
    if (grey) {
        std::vector<ImageGen::Rgba> pixels;
        for (size_t i = 3; i < atlas.rgba.size(); i += 4) pixels.push_back(ImageGen::Rgba{atlas.rgba[i], 0, 0, 255});
        ImageGen::PngOptions pngOptions;
        pngOptions.colorType = 0;
        png = ImageGen::MakePng(atlas.width, atlas.height, pixels, pngOptions);
    } else if (!AtlasPack::EncodePng(atlas.width, atlas.height, atlas.rgba, png)) {
        png.clear();
    }
    if (png.empty()) {
        error = "cannot encode " + base + ".png";
        return false;
    }
    std::string xml = AtlasPack::MakeXml(atlas);
    return AddFile(files, base + ".png", std::move(png), error) &&
           AddFile(files, base + ".xml", Bytes(xml.begin(), xml.end()), error);
}

bool BuildArt(const Settings& settings, Files& files, std::string& error)
{
    const std::string recipe = settings.sourceDir + "/recipes/art.txt";
    std::vector<RecipeLine> lines;
    if (!ReadRecipe(recipe, lines)) {
        error = "cannot read " + recipe;
        return false;
    }
    std::map<std::string, std::vector<Picture>> atlases;
    for (const RecipeLine& line : lines) {
        const std::vector<std::string>& f = line.fields;
        std::string where = recipe + ":" + std::to_string(line.number) + ": ";
        Colour colour;
        int w = f.size() > 3 ? std::atoi(f[2].c_str()) : 0, h = f.size() > 3 ? std::atoi(f[3].c_str()) : 0;
        if (f.size() < 6 || w <= 0 || h <= 0 || w > 2048 || h > 2048 || !ParseColour(f[4], colour)) {
            error = where + "expected: target shape width height colour id";
            return false;
        }
        Canvas canvas(w, h);
        const std::string& shape = f[1];
        if (shape == "button" || shape == "pushed") {
            DrawButton(canvas, colour, shape == "pushed");
        } else if (shape == "corner") {
            DrawCorner(canvas, colour);
        } else if (shape == "panel") {
            DrawPanel(canvas, colour, 0.0f, 0.0f);
        } else if (shape == "part") {
            DrawPart(canvas, colour);
        } else if (shape == "eye") {
            DrawEye(canvas, colour);
        } else if (shape == "sweep") {
            DrawSweep(canvas, colour);
        } else if (shape == "spike") {
            DrawSpike(canvas, colour);
        } else if (shape == "spot") {
            DrawSpot(canvas, colour);
        } else if (shape == "puff") {
            DrawPuff(canvas, colour);
        } else if (shape == "drop") {
            DrawDrop(canvas, colour);
        } else if (shape == "splash") {
            const int frame = f.size() > 6 ? std::atoi(f[6].c_str()) : 0;
            if (frame < 1 || frame > 3) {
                error = where + "a splash needs its frame, 1 to 3";
                return false;
            }
            DrawSplash(canvas, colour, frame);
        } else if (shape == "coins" || shape == "gems") {
            const int count = f.size() > 6 ? std::atoi(f[6].c_str()) : 0;
            if (!(shape == "coins" ? DrawCoinPile(canvas, colour, count) : DrawGemHeap(canvas, colour, count))) {
                error = where + "a pile of " + shape + " needs its count, 1 to " + (shape == "coins" ? "6" : "3");
                return false;
            }
        } else if (shape == "hud") {
            if (f.size() < 7 || !DrawHudPicture(canvas, colour, f[6])) {
                error = where + "a hud picture needs a known kind";
                return false;
            }
        } else if (shape == "logo" || shape == "ribbon") {
            if (f.size() < 8) {
                error = where + "a " + shape + " needs a font file and a title";
                return false;
            }
            if (!(shape == "logo" ? DrawLogo : DrawRibbon)(canvas, colour, settings, line, error)) {
                error = where + error;
                return false;
            }
        } else if (!DrawIsoArt(canvas, shape, colour) && !DrawIcon(canvas, shape, colour)) {
            error = where + "unknown shape " + shape;
            return false;
        }
        Picture picture{f[5], w, h, canvas.Pixels()};
        if (f[0] != "-") {
            atlases[f[0]].push_back(std::move(picture));
            continue;
        }
        std::vector<ImageGen::Rgba> pixels;
        for (size_t i = 0; i < picture.rgba.size(); i += 4)
            pixels.push_back(ImageGen::Rgba{picture.rgba[i], picture.rgba[i + 1], picture.rgba[i + 2], picture.rgba[i + 3]});
        if (!AddFile(files, picture.id, ImageGen::MakePng(w, h, pixels, ImageGen::PngOptions()), error)) return false;
    }
    for (const auto& atlas : atlases)
        if (!AddAtlas(files, atlas.first, atlas.second, false, error)) return false;
    return true;
}

} // namespace ContentGen

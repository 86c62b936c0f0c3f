#include "HudArt.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace ContentGen {

namespace {

const Colour INK{28, 20, 14, 255};
const Colour WHITE{255, 255, 255, 255};

struct Frame {
    float w, h;    // canvas size
    float cx, cy;  // centre
    float r;       // largest disc radius that fits
};

Frame Measure(const Canvas& c)
{
    Frame f;
    f.w = static_cast<float>(c.Width());
    f.h = static_cast<float>(c.Height());
    f.cx = f.w / 2;
    f.cy = f.h / 2;
    f.r = std::min(f.w, f.h) / 2 - 1;
    return f;
}

Colour Alpha(Colour c, uint8_t a)
{
    c.a = a;
    return c;
}

// A raised round button: an ink rim, a face lit from the top and a shine;
// pressed, the face is darker and lit from below.
void RoundButton(Canvas& c, const Frame& f, Colour base, bool pushed)
{
    c.FillDisc(f.cx, f.cy, f.r, INK);
    Colour light = Shade(base, pushed ? 0.75f : 1.3f), dark = Shade(base, pushed ? 0.55f : 0.8f);
    float r = f.r - 2.5f;
    c.FillRoundRect(f.cx - r, f.cy - r, f.cx + r, f.cy + r, r, pushed ? dark : light, pushed ? light : dark);
    float s = r * 0.7f;
    c.FillRoundRect(f.cx - s, f.cy - r + 2, f.cx + s, f.cy - r * 0.1f, s * 0.6f,
                    Alpha(WHITE, pushed ? 25 : 80), Alpha(WHITE, 0));
}

// A polygon given in units of the radius around the centre.
void Sign(Canvas& c, const Frame& f, const std::vector<float>& unit, Colour colour, float scale = 1.0f)
{
    std::vector<float> points;
    for (size_t i = 0; i + 1 < unit.size(); i += 2) {
        points.push_back(f.cx + unit[i] * f.r * scale);
        points.push_back(f.cy + unit[i + 1] * f.r * scale);
    }
    c.FillPolygon(points, colour);
}

void Bar(Canvas& c, const Frame& f, float x0, float y0, float x1, float y1, Colour colour)
{
    Sign(c, f, { x0, y0, x1, y0, x1, y1, x0, y1 }, colour);
}

const std::vector<float> BOLT = { 0.15f, -0.8f, -0.45f, 0.1f, -0.05f, 0.1f, -0.2f, 0.8f, 0.45f, -0.15f, 0.05f, -0.15f };
const std::vector<float> GEM = { -0.45f, -0.55f, 0.45f, -0.55f, 0.75f, -0.15f, 0.0f, 0.75f, -0.75f, -0.15f };
const std::vector<float> HOUSE = { 0.0f, -0.6f, 0.6f, -0.05f, 0.42f, -0.05f, 0.42f, 0.55f, -0.42f, 0.55f, -0.42f, -0.05f,
                                   -0.6f, -0.05f };
const std::vector<float> SWORD = { -0.55f, 0.45f, 0.35f, -0.45f, 0.55f, -0.55f, 0.45f, -0.35f, -0.45f, 0.55f };
const std::vector<float> CHECK = { -0.8f, 0.0f, -0.5f, -0.3f, -0.2f, 0.05f, 0.55f, -0.75f, 0.85f, -0.45f, -0.2f, 0.7f };
const std::vector<float> ARROW = { -1.0f, -0.9f, 1.0f, 0.0f, -1.0f, 0.9f, -0.55f, 0.0f };

std::vector<float> Star(int points, float inner)
{
    std::vector<float> star;
    for (int i = 0; i < points * 2; ++i) {
        float a = -1.5707964f + 3.1415927f * static_cast<float>(i) / static_cast<float>(points);
        float r = i % 2 ? inner : 0.95f;
        star.push_back(r * std::cos(a));
        star.push_back(r * std::sin(a));
    }
    return star;
}

// A chest whose lid starts at top (a fraction of the height): the daily
// chest leaves the band above it to the countdown the HUD writes there.
void Chest(Canvas& c, const Frame& f, Colour wood, float top = 0.22f)
{
    float x0 = 2, x1 = f.w - 2, y0 = f.h * top, y1 = f.h - 3, lid = y0 + f.h * 0.26f;
    c.FillRoundRect(x0, y0, x1, y1, 6, INK, INK);
    c.FillRoundRect(x0 + 2, y0 + 2, x1 - 2, lid, 5, Shade(wood, 1.25f), wood);
    c.FillRoundRect(x0 + 2, lid + 2, x1 - 2, y1 - 2, 3, wood, Shade(wood, 0.7f));
    c.FillRoundRect(f.cx - 4, lid - 4, f.cx + 4, lid + 6, 2, Colour{240, 200, 60, 255}, Colour{180, 130, 30, 255});
}

// A thick line drawn as a row of discs from (x0, y0) to (x1, y1), in units
// of the radius around the centre; width in the same units.
void Stroke(Canvas& c, const Frame& f, float x0, float y0, float x1, float y1, float width, Colour colour)
{
    const float length = std::hypot(x1 - x0, y1 - y0) * f.r;
    const int steps = std::max(1, static_cast<int>(length * 2));
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        c.FillDisc(f.cx + (x0 + (x1 - x0) * t) * f.r, f.cy + (y0 + (y1 - y0) * t) * f.r, width * f.r / 2, colour);
    }
}

// An arc of a circle round (x, y) from angle a0 to a1 (radians, clockwise
// from the right), drawn as a row of discs; all lengths in radius units.
void Arc(Canvas& c, const Frame& f, float x, float y, float radius, float a0, float a1, float width, Colour colour)
{
    const int steps = std::max(8, static_cast<int>(std::fabs(a1 - a0) * radius * f.r * 2));
    for (int i = 0; i <= steps; ++i) {
        const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps);
        c.FillDisc(f.cx + (x + radius * std::cos(a)) * f.r, f.cy + (y + radius * std::sin(a)) * f.r, width * f.r / 2,
                   colour);
    }
}

// A sign drawn twice: an ink shadow a little lower, then the sign in white,
// so it reads on any button face.
template <typename Draw>
void Engraved(const Frame& f, Draw draw)
{
    Frame shadow = f;
    shadow.cy += f.r * 0.06f;
    draw(shadow, Alpha(INK, 150));
    draw(f, WHITE);
}

// Drawers by kind; each gets the canvas, its measure, the colour and
// whether the pressed look is asked for.
typedef void (*Drawer)(Canvas&, const Frame&, Colour, bool);

const std::map<std::string, Drawer>& Drawers()
{
    static const std::map<std::string, Drawer> drawers = {
        // The hero's portrait: a gold ring round a dark field with a helmet.
        { "portrait", [](Canvas& c, const Frame& f, Colour gold, bool) {
             c.FillDisc(f.cx, f.cy, f.r, INK);
             c.FillDisc(f.cx, f.cy, f.r - 2, gold);
             c.FillDisc(f.cx, f.cy, f.r - 7, Colour{40, 52, 80, 255});
             c.FillDisc(f.cx, f.cy - f.r * 0.1f, f.r * 0.42f, Colour{190, 196, 210, 255});
             Bar(c, f, -0.55f, 0.25f, 0.55f, 0.7f, Colour{150, 156, 172, 255});
             Bar(c, f, -0.3f, -0.15f, 0.3f, -0.02f, INK);
         } },
        // The frame over the two bars: a rim with an open middle.
        { "barframe", [](Canvas& c, const Frame& f, Colour gold, bool) {
             c.StrokeRoundRect(0, 0, f.w, f.h, f.h * 0.3f, 4, INK);
             c.StrokeRoundRect(1, 1, f.w - 1, f.h - 1, f.h * 0.3f, 2, gold);
         } },
        // Bar strips: a shine over the fill colour, and the dark track.
        { "strip", [](Canvas& c, const Frame& f, Colour, bool) {
             c.FillRoundRect(0, 0, f.w, f.h, 0, Alpha(WHITE, 120), Alpha(WHITE, 10));
         } },
        { "track", [](Canvas& c, const Frame& f, Colour colour, bool) {
             c.FillRoundRect(0, 0, f.w, f.h, 0, Shade(colour, 0.5f), colour);
         } },
        { "star", [](Canvas& c, const Frame& f, Colour colour, bool) {
             Sign(c, f, Star(5, 0.5f), INK);
             Sign(c, f, Star(5, 0.5f), colour, 0.85f);
         } },
        { "chest", [](Canvas& c, const Frame& f, Colour wood, bool) { Chest(c, f, wood); } },
        { "chest-under-time", [](Canvas& c, const Frame& f, Colour wood, bool) { Chest(c, f, wood, 0.42f); } },
        // The HUD's level star: the HUD centres the level's number a quarter
        // of the picture's height right of the picture's centre and a little
        // below it, so the star is drawn round that point.
        { "level-badge", [](Canvas& c, const Frame& f, Colour colour, bool) {
             Frame star = f;
             star.cx = f.w / 2 + f.h / 4;
             star.cy = f.h / 2 + f.h * 0.09f;
             star.r = std::min(f.w - star.cx, f.h - star.cy) - 1;
             Sign(c, star, Star(5, 0.5f), INK);
             Sign(c, star, Star(5, 0.5f), colour, 0.85f);
         } },
        { "check", [](Canvas& c, const Frame& f, Colour green, bool) {
             Sign(c, f, CHECK, INK);
             Sign(c, f, CHECK, green, 0.8f);
         } },
        { "gem", [](Canvas& c, const Frame& f, Colour colour, bool) {
             Sign(c, f, GEM, INK);
             Sign(c, f, GEM, colour, 0.82f);
             Sign(c, f, { -0.3f, -0.4f, 0.1f, -0.4f, -0.15f, 0.1f }, Alpha(WHITE, 150), 0.82f);
         } },
        { "bolt", [](Canvas& c, const Frame& f, Colour colour, bool) {
             Sign(c, f, BOLT, INK, 1.1f);
             Sign(c, f, BOLT, colour, 0.9f);
         } },
        { "coin", [](Canvas& c, const Frame& f, Colour gold, bool) {
             c.FillDisc(f.cx, f.cy, f.r, INK);
             c.FillDisc(f.cx, f.cy, f.r - 2, gold);
             c.FillDisc(f.cx, f.cy, f.r * 0.6f, Shade(gold, 0.8f));
             c.FillDisc(f.cx, f.cy, f.r * 0.45f, gold);
         } },
        // The counters: a framed box and the plain fill the game tints.
        { "box", [](Canvas& c, const Frame& f, Colour gold, bool) {
             c.StrokeRoundRect(0, 0, f.w, f.h, f.h * 0.4f, 3, INK);
             c.StrokeRoundRect(1, 1, f.w - 1, f.h - 1, f.h * 0.4f, 1.5f, gold);
         } },
        { "boxfill", [](Canvas& c, const Frame& f, Colour, bool) {
             c.FillRoundRect(2, 2, f.w - 2, f.h - 2, f.h * 0.4f - 2, WHITE, WHITE);
         } },
        { "plus", [](Canvas& c, const Frame& f, Colour colour, bool pushed) {
             RoundButton(c, f, colour, pushed);
             Bar(c, f, -0.5f, -0.14f, 0.5f, 0.14f, WHITE);
             Bar(c, f, -0.14f, -0.5f, 0.14f, 0.5f, WHITE);
         } },
        // The citizens' news marker: an exclamation mark, a bar narrowing
        // downwards over a dot, outlined in ink.
        { "exclaim", [](Canvas& c, const Frame& f, Colour colour, bool) {
             const float w = f.w, h = f.h, dot = std::min(w * 0.42f, h * 0.12f);
             const std::vector<float> bar = { w * 0.12f, 1.0f, w * 0.88f, 1.0f, w * 0.66f, h - dot * 2 - 5, w * 0.34f, h - dot * 2 - 5 };
             c.FillPolygon(bar, INK);
             c.FillDisc(w / 2, h - dot - 1, dot + 1, INK);
             const std::vector<float> face = { w * 0.24f, 3.0f, w * 0.76f, 3.0f, w * 0.6f, h - dot * 2 - 7, w * 0.4f, h - dot * 2 - 7 };
             c.FillPolygon(face, colour);
             c.FillDisc(w / 2, h - dot - 1, dot - 1, colour);
         } },
        { "minus", [](Canvas& c, const Frame& f, Colour colour, bool pushed) {
             RoundButton(c, f, colour, pushed);
             Bar(c, f, -0.5f, -0.14f, 0.5f, 0.14f, WHITE);
         } },
        { "pause", [](Canvas& c, const Frame& f, Colour colour, bool pushed) {
             RoundButton(c, f, colour, pushed);
             Bar(c, f, -0.35f, -0.45f, -0.1f, 0.45f, WHITE);
             Bar(c, f, 0.1f, -0.45f, 0.35f, 0.45f, WHITE);
         } },
        { "close", [](Canvas& c, const Frame& f, Colour colour, bool pushed) {
             RoundButton(c, f, colour, pushed);
             Sign(c, f, { -0.5f, -0.35f, -0.35f, -0.5f, 0.5f, 0.35f, 0.35f, 0.5f }, WHITE);
             Sign(c, f, { 0.5f, -0.35f, 0.35f, -0.5f, -0.5f, 0.35f, -0.35f, 0.5f }, WHITE);
         } },
        { "village", [](Canvas& c, const Frame& f, Colour colour, bool pushed) {
             RoundButton(c, f, colour, pushed);
             Sign(c, f, HOUSE, WHITE, 0.9f);
             Bar(c, f, -0.12f, 0.15f, 0.12f, 0.5f, Shade(colour, 0.6f));
         } },
        { "banner", [](Canvas& c, const Frame& f, Colour colour, bool) {
             c.FillRoundRect(0, 0, f.w, f.h, f.h * 0.35f, INK, INK);
             c.FillRoundRect(2, 2, f.w - 2, f.h - 2, f.h * 0.35f - 2, Shade(colour, 1.2f), Shade(colour, 0.6f));
         } },
        { "skull", [](Canvas& c, const Frame& f, Colour bone, bool) {
             c.FillDisc(f.cx, f.cy - f.r * 0.15f, f.r * 0.8f, bone);
             Bar(c, f, -0.45f, 0.3f, 0.45f, 0.85f, bone);
             c.FillDisc(f.cx - f.r * 0.32f, f.cy - f.r * 0.1f, f.r * 0.22f, INK);
             c.FillDisc(f.cx + f.r * 0.32f, f.cy - f.r * 0.1f, f.r * 0.22f, INK);
             Bar(c, f, -0.06f, 0.45f, 0.06f, 0.85f, INK);
         } },
        // A wall clock at ten past ten: rim, face, two hands.
        { "clock", [](Canvas& c, const Frame& f, Colour rim, bool) {
             c.FillDisc(f.cx, f.cy, f.r, INK);
             c.FillDisc(f.cx, f.cy, f.r - 2, rim);
             c.FillDisc(f.cx, f.cy, f.r * 0.78f, Colour{250, 244, 226, 255});
             Sign(c, f, { -0.1f, 0.08f, -0.52f, -0.2f, -0.42f, -0.38f, 0.08f, -0.08f }, INK);
             Sign(c, f, { -0.08f, 0.08f, 0.46f, -0.56f, 0.6f, -0.44f, 0.08f, 0.1f }, INK);
             c.FillDisc(f.cx, f.cy, f.r * 0.14f, INK);
         } },
        // A wrapped present: box, lid and a ribbon cross.
        { "gift", [](Canvas& c, const Frame& f, Colour paper, bool) {
             const Colour ribbon{240, 200, 60, 255};
             Bar(c, f, -0.8f, -0.3f, 0.8f, 0.9f, INK);
             Bar(c, f, -0.72f, -0.22f, 0.72f, 0.82f, paper);
             Bar(c, f, -0.9f, -0.55f, 0.9f, -0.2f, INK);
             Bar(c, f, -0.82f, -0.48f, 0.82f, -0.26f, Shade(paper, 1.25f));
             Bar(c, f, -0.12f, -0.55f, 0.12f, 0.9f, ribbon);
             c.FillDisc(f.cx - f.r * 0.3f, f.cy - f.r * 0.7f, f.r * 0.22f, ribbon);
             c.FillDisc(f.cx + f.r * 0.3f, f.cy - f.r * 0.7f, f.r * 0.22f, ribbon);
         } },
        // A film clapper: striped arm over a dark slate.
        { "clapper", [](Canvas& c, const Frame& f, Colour slate, bool) {
             Bar(c, f, -0.9f, -0.35f, 0.9f, 0.85f, INK);
             Bar(c, f, -0.82f, -0.27f, 0.82f, 0.77f, slate);
             Sign(c, f, { -0.9f, -0.45f, 0.8f, -0.9f, 0.88f, -0.62f, -0.82f, -0.2f }, INK);
             for (float x : { -0.6f, -0.1f, 0.4f })
                 Sign(c, f, { x, -0.5f, x + 0.22f, -0.56f, x + 0.1f, -0.32f, x - 0.12f, -0.26f }, WHITE);
             Bar(c, f, -0.6f, 0.1f, 0.6f, 0.18f, Alpha(WHITE, 160));
             Bar(c, f, -0.6f, 0.38f, 0.3f, 0.46f, Alpha(WHITE, 160));
         } },
        { "arrow", [](Canvas& c, const Frame& f, Colour colour, bool) {
             Sign(c, f, ARROW, INK);
             Sign(c, f, ARROW, colour, 0.75f);
         } },
        // The potion slot's flask; pressed, its liquid glows.
        { "potion", [](Canvas& c, const Frame& f, Colour liquid, bool glow) {
             c.FillDisc(f.cx, f.cy + f.r * 0.2f, f.r * 0.75f, INK);
             Bar(c, f, -0.22f, -0.9f, 0.22f, -0.3f, INK);
             c.FillDisc(f.cx, f.cy + f.r * 0.2f, f.r * 0.65f, Alpha(WHITE, 110));
             c.FillDisc(f.cx, f.cy + f.r * 0.3f, f.r * 0.52f, glow ? Shade(liquid, 1.4f) : liquid);
             Bar(c, f, -0.14f, -0.82f, 0.14f, -0.35f, Colour{160, 110, 60, 255});
         } },
        // The pad: the stick's ring and knob, and the round action buttons.
        { "ring", [](Canvas& c, const Frame& f, Colour colour, bool) {
             c.FillDisc(f.cx, f.cy, f.r, Alpha(INK, 140));
             c.FillDisc(f.cx, f.cy, f.r - 3, Alpha(colour, 90));
             c.FillDisc(f.cx, f.cy, f.r * 0.55f, Alpha(INK, 60));
         } },
        { "knob", [](Canvas& c, const Frame& f, Colour colour, bool pushed) { RoundButton(c, f, colour, pushed); } },
        // The pause menu's tabs: a scroll of quests, a cog for the options,
        // a question mark for help and an "i" for about.
        { "quests", [](Canvas& c, const Frame& f, Colour colour, bool pushed) {
             RoundButton(c, f, colour, pushed);
             Engraved(f, [&](const Frame& g, Colour ink) {
                 Bar(c, g, -0.38f, -0.48f, 0.38f, 0.48f, ink);
                 Stroke(c, g, -0.45f, -0.5f, 0.45f, -0.5f, 0.2f, ink);
                 Stroke(c, g, -0.45f, 0.5f, 0.45f, 0.5f, 0.2f, ink);
             });
             const Colour line = Shade(colour, 0.55f);
             for (float y : { -0.22f, 0.0f, 0.22f }) Bar(c, f, -0.24f, y - 0.04f, 0.24f, y + 0.04f, line);
         } },
        { "options", [](Canvas& c, const Frame& f, Colour colour, bool pushed) {
             RoundButton(c, f, colour, pushed);
             Engraved(f, [&](const Frame& g, Colour ink) {
                 std::vector<float> cog;
                 for (int i = 0; i < 32; ++i) {
                     const float a = 3.1415927f * static_cast<float>(i) / 16.0f;
                     const float r = (i / 2) % 2 ? 0.4f : 0.58f;
                     cog.push_back(r * std::cos(a + 0.1f));
                     cog.push_back(r * std::sin(a + 0.1f));
                 }
                 Sign(c, g, cog, ink);
             });
             c.FillDisc(f.cx, f.cy, f.r * 0.18f, Shade(colour, pushed ? 0.7f : 1.0f));
         } },
        { "help", [](Canvas& c, const Frame& f, Colour colour, bool pushed) {
             RoundButton(c, f, colour, pushed);
             Engraved(f, [&](const Frame& g, Colour ink) {
                 Arc(c, g, 0.0f, -0.2f, 0.26f, -3.1415927f, 0.7f, 0.17f, ink);
                 Stroke(c, g, 0.2f, -0.03f, 0.0f, 0.12f, 0.17f, ink);
                 Stroke(c, g, 0.0f, 0.12f, 0.0f, 0.22f, 0.17f, ink);
                 c.FillDisc(g.cx, g.cy + g.r * 0.46f, g.r * 0.11f, ink);
             });
         } },
        { "about", [](Canvas& c, const Frame& f, Colour colour, bool pushed) {
             RoundButton(c, f, colour, pushed);
             Engraved(f, [&](const Frame& g, Colour ink) {
                 c.FillDisc(g.cx, g.cy - g.r * 0.42f, g.r * 0.12f, ink);
                 Bar(c, g, -0.1f, -0.18f, 0.1f, 0.48f, ink);
                 Bar(c, g, -0.22f, -0.18f, 0.1f, -0.06f, ink);
                 Bar(c, g, -0.22f, 0.38f, 0.22f, 0.5f, ink);
             });
         } },
        // A townsperson's speech bubble: an outlined bubble with a tail and
        // three dots, so it reads as "has something to say".
        { "bubble", [](Canvas& c, const Frame& f, Colour paper, bool) {
             const float tail = f.h * 0.25f;
             Sign(c, f, { -0.35f, 0.2f, -0.05f, 0.2f, -0.5f, 1.0f }, INK, 1.0f);
             c.FillRoundRect(1, 1, f.w - 1, f.h - tail, (f.h - tail) * 0.45f, INK, INK);
             c.FillRoundRect(2.5f, 2.5f, f.w - 2.5f, f.h - tail - 1.5f, (f.h - tail) * 0.4f, paper, Shade(paper, 0.88f));
             Sign(c, f, { -0.3f, 0.1f, -0.1f, 0.1f, -0.42f, 0.82f }, paper, 1.0f);
             const float y = (f.h - tail) / 2;
             for (float x : { -0.45f, 0.0f, 0.45f }) c.FillDisc(f.cx + x * f.w * 0.4f, y, f.h * 0.08f, INK);
         } },
        // A creature's face for the bestiary: a round body with ears, eyes
        // and a mouth, in the creature's colour (grey before it is met).
        { "critter", [](Canvas& c, const Frame& f, Colour skin, bool) {
             for (float side : { -1.0f, 1.0f }) {
                 c.FillDisc(f.cx + side * f.r * 0.55f, f.cy - f.r * 0.55f, f.r * 0.3f, INK);
                 c.FillDisc(f.cx + side * f.r * 0.55f, f.cy - f.r * 0.55f, f.r * 0.22f, Shade(skin, 0.8f));
             }
             c.FillDisc(f.cx, f.cy + f.r * 0.08f, f.r * 0.86f, INK);
             c.FillDisc(f.cx, f.cy + f.r * 0.08f, f.r * 0.78f, skin);
             c.FillDisc(f.cx, f.cy - f.r * 0.15f, f.r * 0.5f, Alpha(WHITE, 40));
             for (float side : { -1.0f, 1.0f }) {
                 c.FillDisc(f.cx + side * f.r * 0.3f, f.cy - f.r * 0.05f, f.r * 0.2f, WHITE);
                 c.FillDisc(f.cx + side * f.r * 0.27f, f.cy - f.r * 0.02f, f.r * 0.1f, INK);
             }
             Bar(c, f, -0.3f, 0.38f, 0.3f, 0.48f, INK);
         } },
        // The weather service's badge: a sun peeping over a cloud, no frame
        // (it is a credit, not a button).
        { "weather", [](Canvas& c, const Frame& f, Colour sun, bool) {
             const float u = f.h / 2;
             c.FillDisc(f.cx + u * 0.35f, f.cy - u * 0.2f, u * 0.62f, INK);
             c.FillDisc(f.cx + u * 0.35f, f.cy - u * 0.2f, u * 0.55f, sun);
             const Colour cloud{244, 246, 250, 255};
             const float blobs[4][3] = { { -0.7f, 0.3f, 0.38f }, { -0.25f, 0.05f, 0.5f }, { 0.25f, 0.25f, 0.42f },
                                         { 0.0f, 0.45f, 0.36f } };
             for (const auto& b : blobs) c.FillDisc(f.cx + b[0] * u * 1.3f, f.cy + b[1] * u, b[2] * u + 2, INK);
             for (const auto& b : blobs) c.FillDisc(f.cx + b[0] * u * 1.3f, f.cy + b[1] * u, b[2] * u, cloud);
         } },
        { "attack", [](Canvas& c, const Frame& f, Colour colour, bool pushed) {
             RoundButton(c, f, colour, pushed);
             Sign(c, f, SWORD, WHITE, 0.85f);
             Bar(c, f, -0.5f, 0.2f, -0.2f, 0.5f, Shade(colour, 0.5f));
         } },
        { "speak", [](Canvas& c, const Frame& f, Colour colour, bool pushed) {
             RoundButton(c, f, colour, pushed);
             c.FillRoundRect(f.cx - f.r * 0.5f, f.cy - f.r * 0.4f, f.cx + f.r * 0.5f, f.cy + f.r * 0.2f, f.r * 0.2f, WHITE,
                             WHITE);
             Sign(c, f, { -0.25f, 0.15f, 0.05f, 0.15f, -0.3f, 0.45f }, WHITE);
         } },
        // The tutorial's narrator: a head with hair over a dress, full height.
        { "lector", [](Canvas& c, const Frame& f, Colour dress, bool) {
             const float head = f.w * 0.2f;
             c.FillRoundRect(f.w * 0.18f, f.h * 0.3f, f.w * 0.82f, f.h - 1, f.w * 0.2f, INK, INK);
             c.FillRoundRect(f.w * 0.21f, f.h * 0.32f, f.w * 0.79f, f.h - 3, f.w * 0.18f, Shade(dress, 1.2f),
                             Shade(dress, 0.75f));
             c.FillDisc(f.cx, f.h * 0.2f, head + 3, Colour{120, 70, 30, 255});
             c.FillDisc(f.cx, f.h * 0.21f, head, Colour{244, 208, 170, 255});
             c.FillDisc(f.cx - head * 0.4f, f.h * 0.2f, head * 0.12f, INK);
             c.FillDisc(f.cx + head * 0.4f, f.h * 0.2f, head * 0.12f, INK);
         } },
        // The world map's corner piece: a small compass rose, which a player
        // takes for the map's decoration (a board there hid the map's places).
        { "compass", [](Canvas& c, const Frame& f, Colour colour, bool) {
             c.FillDisc(f.cx, f.cy, f.r, INK);
             c.FillDisc(f.cx, f.cy, f.r - 2, Alpha(Shade(colour, 1.5f), 230));
             c.FillDisc(f.cx, f.cy, f.r * 0.72f, Alpha(Colour{244, 232, 200, 255}, 230));
             Sign(c, f, { 0.0f, -0.95f, 0.16f, -0.16f, 0.95f, 0.0f, 0.16f, 0.16f, 0.0f, 0.95f, -0.16f, 0.16f,
                          -0.95f, 0.0f, -0.16f, -0.16f },
                  INK);
             Sign(c, f, { 0.0f, -0.8f, 0.12f, -0.12f, 0.0f, 0.0f, -0.12f, -0.12f }, Colour{190, 40, 30, 255});
             Sign(c, f, { 0.0f, 0.8f, 0.12f, 0.12f, 0.0f, 0.0f, -0.12f, 0.12f }, Shade(colour, 1.2f));
             c.FillDisc(f.cx, f.cy, f.r * 0.1f, Colour{240, 200, 60, 255});
         } },
        // The old hag's portrait, as she walks the village: a purple robe, a
        // dark hood round a pale, old face, and her walking stick.
        { "hag", [](Canvas& c, const Frame& f, Colour robe, bool) {
             const float head = f.w * 0.19f;
             c.FillRoundRect(f.w * 0.72f, f.h * 0.28f, f.w * 0.8f, f.h - 1, 2, INK, INK);
             c.FillRoundRect(f.w * 0.735f, f.h * 0.285f, f.w * 0.785f, f.h - 2, 2, Colour{140, 100, 50, 255},
                             Colour{100, 70, 36, 255});
             c.FillRoundRect(f.w * 0.14f, f.h * 0.3f, f.w * 0.74f, f.h - 1, f.w * 0.2f, INK, INK);
             c.FillRoundRect(f.w * 0.17f, f.h * 0.32f, f.w * 0.71f, f.h - 3, f.w * 0.18f, Shade(robe, 1.2f),
                             Shade(robe, 0.75f));
             c.FillDisc(f.w * 0.44f, f.h * 0.21f, head + 6, INK);
             c.FillDisc(f.w * 0.44f, f.h * 0.21f, head + 4, Colour{58, 32, 64, 255});
             c.FillDisc(f.w * 0.44f, f.h * 0.23f, head * 0.8f, Colour{216, 192, 160, 255});
             c.FillDisc(f.w * 0.44f - head * 0.32f, f.h * 0.22f, head * 0.1f, INK);
             c.FillDisc(f.w * 0.44f + head * 0.32f, f.h * 0.22f, head * 0.1f, INK);
             c.FillRoundRect(f.w * 0.44f - head * 0.3f, f.h * 0.27f, f.w * 0.44f + head * 0.3f, f.h * 0.275f + 2, 1,
                             Alpha(INK, 160), Alpha(INK, 160));
         } },
        // The trainer's portrait, as he stands in the village: a red tunic,
        // broad shoulders and a white band round his head.
        { "trainer", [](Canvas& c, const Frame& f, Colour tunic, bool) {
             const float head = f.w * 0.2f;
             c.FillRoundRect(f.w * 0.08f, f.h * 0.3f, f.w * 0.92f, f.h - 1, f.w * 0.16f, INK, INK);
             c.FillRoundRect(f.w * 0.11f, f.h * 0.32f, f.w * 0.89f, f.h - 3, f.w * 0.14f, Shade(tunic, 1.2f),
                             Shade(tunic, 0.75f));
             c.FillRoundRect(f.w * 0.3f, f.h * 0.62f, f.w * 0.7f, f.h * 0.67f, 2, Colour{70, 44, 24, 255},
                             Colour{70, 44, 24, 255});
             c.FillDisc(f.cx, f.h * 0.2f, head + 2, INK);
             c.FillDisc(f.cx, f.h * 0.2f, head, Colour{232, 184, 144, 255});
             c.FillRoundRect(f.cx - head - 1, f.h * 0.13f, f.cx + head + 1, f.h * 0.17f, 2, WHITE, Colour{220, 220, 220, 255});
             c.FillDisc(f.cx - head * 0.4f, f.h * 0.21f, head * 0.12f, INK);
             c.FillDisc(f.cx + head * 0.4f, f.h * 0.21f, head * 0.12f, INK);
         } },
        // The tutorial's thumb: a thumb reaching in from the canvas's
        // bottom-left corner, its pad (where it touches) at 90 % of the width
        // and 14 % of the height, the nail on its back near the tip. The
        // controls step lays the canvas into a bottom corner of the screen
        // (mirrored on the right), so the canvas is sized for the pad's
        // stick and attack button to lie under that point.
        { "thumb", [](Canvas& c, const Frame& f, Colour skin, bool) {
             const float tx = f.w * 0.9f, ty = f.h * 0.144f, bx = -f.w * 0.15f, by = f.h * 1.3f;
             const float len = std::sqrt((tx - bx) * (tx - bx) + (ty - by) * (ty - by));
             const float dx = (tx - bx) / len, dy = (ty - by) / len, half = f.w * 0.095f;
             const auto shaft = [&](float w) {
                 return std::vector<float>{ bx - dy * w, by + dx * w, tx - dy * w, ty + dx * w,
                                            tx + dy * w, ty - dx * w, bx + dy * w, by - dx * w };
             };
             c.FillPolygon(shaft(half + 2), INK);
             c.FillDisc(tx, ty, half + 2, INK);
             c.FillPolygon(shaft(half), Shade(skin, 0.95f));
             c.FillDisc(tx, ty, half, Shade(skin, 1.05f));
             // The knuckle's crease across the thumb, and the nail.
             const float kx = tx - dx * half * 2.6f, ky = ty - dy * half * 2.6f;
             c.FillPolygon({ kx - dy * half, ky + dx * half, kx - dy * half + dx * 2, ky + dx * half + dy * 2,
                             kx + dy * half + dx * 2, ky - dx * half + dy * 2, kx + dy * half, ky - dx * half },
                           Alpha(INK, 110));
             c.FillDisc(tx - dx * half * 0.9f, ty - dy * half * 0.9f, half * 0.55f, Alpha(WHITE, 150));
         } },
        // The flash of a tap: a bright ring with a soft centre.
        { "tap", [](Canvas& c, const Frame& f, Colour colour, bool) {
             c.FillDisc(f.cx, f.cy, f.r, Alpha(colour, 200));
             c.FillDisc(f.cx, f.cy, f.r * 0.75f, Alpha(WHITE, 60));
             c.FillDisc(f.cx, f.cy, f.r * 0.4f, Alpha(colour, 160));
         } },
        // The tutorial's pointer: an arrow pointing up, at what lies above it.
        { "pointer", [](Canvas& c, const Frame& f, Colour colour, bool) {
             const std::vector<float> up = { 0.0f, -0.95f, 0.9f, 0.1f, 0.35f, 0.1f, 0.35f, 0.95f, -0.35f, 0.95f,
                                             -0.35f, 0.1f, -0.9f, 0.1f };
             Sign(c, f, up, INK);
             Sign(c, f, up, colour, 0.8f);
         } },
        // A market stall, the shop: a striped awning with a scalloped edge
        // over a dark opening and a wooden counter, on two posts.
        { "shop", [](Canvas& c, const Frame& f, Colour awning, bool) {
             const Colour wood{150, 96, 50, 255};
             Bar(c, f, -0.82f, -0.3f, 0.82f, 0.92f, INK);
             Bar(c, f, -0.74f, -0.3f, 0.74f, 0.5f, Colour{52, 40, 34, 255});
             Bar(c, f, -0.74f, -0.3f, -0.56f, 0.84f, wood);
             Bar(c, f, 0.56f, -0.3f, 0.74f, 0.84f, wood);
             Bar(c, f, -0.74f, 0.44f, 0.74f, 0.84f, Shade(wood, 1.15f));
             Bar(c, f, -0.74f, 0.44f, 0.74f, 0.52f, Shade(wood, 0.7f));
             Sign(c, f, { -0.98f, -0.1f, -0.8f, -0.9f, 0.8f, -0.9f, 0.98f, -0.1f }, INK);
             for (int i = 0; i < 5; ++i) {
                 const float x0 = -0.9f + 0.36f * static_cast<float>(i), x1 = x0 + 0.36f;
                 const Colour stripe = i % 2 ? WHITE : awning;
                 Sign(c, f, { x0, -0.16f, x0 + 0.06f, -0.82f, x1 - 0.06f, -0.82f, x1, -0.16f }, stripe, 1.0f);
                 c.FillDisc(f.cx + (x0 + 0.18f) * f.r, f.cy - 0.16f * f.r, 0.18f * f.r, stripe);
             }
         } },
        // A prize cup: a gold bowl with two handles on a stem and a foot,
        // outlined in ink, with a shine down the bowl.
        { "trophy", [](Canvas& c, const Frame& f, Colour gold, bool) {
             const std::vector<float> bowl = { -0.62f, -0.85f, 0.62f, -0.85f, 0.55f, -0.3f, 0.3f, 0.05f, 0.12f, 0.15f,
                                               -0.12f, 0.15f, -0.3f, 0.05f, -0.55f, -0.3f };
             for (float side : { -1.0f, 1.0f }) {
                 Arc(c, f, side * 0.58f, -0.5f, 0.28f, side > 0 ? -1.4f : 1.74f, side > 0 ? 1.4f : 4.54f, 0.22f, INK);
                 Arc(c, f, side * 0.58f, -0.5f, 0.28f, side > 0 ? -1.3f : 1.84f, side > 0 ? 1.3f : 4.44f, 0.1f, gold);
             }
             Sign(c, f, bowl, INK, 1.08f);
             Sign(c, f, bowl, gold);
             Bar(c, f, -0.14f, 0.1f, 0.14f, 0.62f, INK);
             Bar(c, f, -0.07f, 0.1f, 0.07f, 0.62f, Shade(gold, 0.8f));
             Bar(c, f, -0.55f, 0.58f, 0.55f, 0.95f, INK);
             Bar(c, f, -0.47f, 0.64f, 0.47f, 0.88f, Shade(gold, 0.85f));
             Sign(c, f, { -0.42f, -0.75f, -0.26f, -0.75f, -0.2f, -0.2f, -0.3f, -0.25f }, Alpha(WHITE, 150));
         } },
        { "statue", [](Canvas& c, const Frame& f, Colour colour, bool pushed) {
             RoundButton(c, f, colour, pushed);
             Sign(c, f, { 0.0f, -0.55f, 0.4f, 0.0f, 0.0f, 0.55f, -0.4f, 0.0f }, WHITE);
         } },
    };
    return drawers;
}

} // namespace

bool DrawHudPicture(Canvas& c, Colour colour, const std::string& kind)
{
    const std::string push = "-push";
    bool pushed = kind.size() > push.size() && kind.compare(kind.size() - push.size(), push.size(), push) == 0;
    std::map<std::string, Drawer>::const_iterator it = Drawers().find(pushed ? kind.substr(0, kind.size() - push.size()) : kind);
    if (it == Drawers().end()) return false;
    it->second(c, Measure(c), colour, pushed);
    return true;
}

} // namespace ContentGen

/*
 * Converts colours between RGB bytes and hue, saturation and value, and shifts them in the latter
 * form. Hue is in degrees, while saturation and value run from 0 to 1. Each shift goes through
 * ShiftHsv, which converts to Hsv, adjusts it and converts back, so the byte rounding applies to
 * every shift.
 */
#include "zelk/graphics/Color.h"

#include <cmath>

namespace Zelk {

namespace {

uint8_t RoundToByte(float x)
{
    // Adds a half away from zero before the cast truncates, so 169.6 becomes 170; the clamp then
    // catches results outside a byte.
    int value = static_cast<int>(x > 0.0f ? x + 0.5f : x - 0.5f);
    if (value < 0) value = 0;
    if (value > 255) value = 255;
    return static_cast<uint8_t>(value);
}

float Clamp01(float x)
{
    if (x < 0.0f) return 0.0f;
    if (x > 1.0f) return 1.0f;
    return x;
}

// Hue wrapped into [0, 360) the way the shift does it (one +360 for a
// negative hue, then the integer modulo), extended to hues the single +360
// leaves negative and to values too large for an integer.
float WrapHue(float h)
{
    if (!std::isfinite(h)) return 0.0f;
    if (h < 0.0f) h += 360.0f;
    // Brings the value within int range for the cast below; -800 becomes -440 above, then -80,
    // then 280.
    if (h < 0.0f || h >= 1.0e9f) {
        h = std::fmod(h, 360.0f);
        if (h < 0.0f) h += 360.0f;
    }
    // 725 loses two turns and gives 5. A tiny negative hue that rounded up to 360 becomes 0 here.
    h = h - 360.0f * static_cast<float>(static_cast<int>(h) / 360);
    return h;
}

} // namespace

Color::Color(const Hsv& hsv)
{
    // The negated test also catches NaN, which WrapHue turns into 0.
    float h = hsv.h;
    // A negative hue has no sector; wrap it into 0 to 360 first.
    if (!(h >= 0.0f) || h >= 1.0e9f) h = WrapHue(h);
    const float inv60 = 1.0f / 60.0f;
    int truncated = static_cast<int>(h);
    int q = truncated / 60;
    // q is not reduced modulo 6, so f stays the fraction within the sector for hues past 360 too.
    // Hue 80 at full saturation and value has q 1 and f 0.33, giving red 170, green 255, blue 0.
    float f = h * inv60 - static_cast<float>(q);
    float V = 255.0f * hsv.v;
    float P = V * (1.0f - hsv.s);
    float Q = V * (1.0f - hsv.s * f);
    float T = V * (1.0f - hsv.s * (1.0f - f));
    uint8_t bv = RoundToByte(V), bp = RoundToByte(P), bq = RoundToByte(Q), bt = RoundToByte(T);
    int sector = (static_cast<int>(std::floor(h)) / 60) % 6;
    switch (sector) {
    case 0: r = bv; g = bt; b = bp; break;
    case 1: r = bq; g = bv; b = bp; break;
    case 2: r = bp; g = bv; b = bt; break;
    case 3: r = bp; g = bq; b = bv; break;
    case 4: r = bt; g = bp; b = bv; break;
    default: r = bv; g = bp; b = bq; break;
    }
    a = hsv.a;
}

Hsv::Hsv(const Color& color)
{
    const float inv255 = 1.0f / 255.0f;
    float rf = color.r * inv255, gf = color.g * inv255, bf = color.b * inv255;
    float mx = rf > gf ? (rf > bf ? rf : bf) : (gf > bf ? gf : bf);
    float mn = rf < gf ? (rf < bf ? rf : bf) : (gf < bf ? gf : bf);
    // Greys have no hue; 0 is used, and the divisions by mx - mn below are avoided.
    if (mx == mn) {
        h = 0.0f;
    } else if (rf == mx) {
        // The added 360 keeps hues on the blue side of red positive, and the cast drops the
        // fraction: (255, 0, 64) gives 344.9, stored as 344. The other two branches keep their
        // fraction.
        int whole = static_cast<int>((gf - bf) * 60.0f / (mx - mn) + 360.0f);
        h = static_cast<float>(whole % 360);
    } else if (gf == mx) {
        h = (bf - rf) * 60.0f / (mx - mn) + 120.0f;
    } else {
        h = (rf - gf) * 60.0f / (mx - mn) + 240.0f;
    }
    v = mx;
    s = mx != 0.0f ? 1.0f - mn / mx : 0.0f;
    a = color.a;
}

void Color::ShiftHue(float dh) { ShiftHsv(dh, 0.0f, 0.0f); }
void Color::ShiftSaturation(float ds) { ShiftHsv(0.0f, ds, 0.0f); }
void Color::ShiftValue(float dv) { ShiftHsv(0.0f, 0.0f, dv); }

void Color::ShiftHsv(float dh, float ds, float dv)
{
    Hsv hsv(*this);
    // Hue is circular and wraps, while saturation and value stop at 0 and 1.
    hsv.h = WrapHue(hsv.h + dh);
    hsv.s = Clamp01(hsv.s + ds);
    hsv.v = Clamp01(hsv.v + dv);
    *this = Color(hsv);
}

} // namespace Zelk

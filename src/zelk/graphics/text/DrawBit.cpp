/*
 * Measures finished glyph runs by walking them up to the entry without a page, and creates the
 * empty run.
 */
#include "zelk/graphics/text/DrawBit.h"

#include <algorithm>

namespace Zelk {
namespace Text {

namespace {

// Span of [start, start + size) over the entries before the terminator.
template <class Start, class Size>
int32_t RunExtent(const DrawBit* run, Start start, Size size)
{
    if (!run) return 0;
    if (!run->page) return size(*run);
    int64_t low = start(*run);
    // Sums are made in 64 bits so that start plus size cannot overflow.
    int64_t high = static_cast<int64_t>(start(*run)) + size(*run);
    for (const DrawBit* bit = run + 1; bit->page; ++bit) {
        low = std::min<int64_t>(low, start(*bit));
        high = std::max<int64_t>(high, static_cast<int64_t>(start(*bit)) + size(*bit));
    }
    // Glyphs at x 10 and 20, each 8 wide, span 28 - 10 = 18.
    return static_cast<int32_t>(high - low);
}

} // namespace

int32_t GlyphRunWidth(const DrawBit* run)
{
    return RunExtent(run, [](const DrawBit& b) { return b.x; }, [](const DrawBit& b) { return b.rect.width; });
}

int32_t GlyphRunHeight(const DrawBit* run)
{
    return RunExtent(run, [](const DrawBit& b) { return b.y; }, [](const DrawBit& b) { return b.rect.height; });
}

DrawBit* NewEmptyGlyphRun() { return new DrawBit[1]; }

} // namespace Text
} // namespace Zelk

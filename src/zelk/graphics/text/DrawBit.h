#pragma once
// Glyph runs: the typesetter's output. A run is an array of DrawBit entries,
// allocated in one piece with array new and released with array delete by its
// owner; it ends at the first entry without a page, and its last element is
// always such a terminator.
#include <cstdint>

#include "zelk/base/RefCounter.h"
#include "zelk/graphics/Color.h"
#include "zelk/graphics/Rect.h"
#include "zelk/graphics/surface/Surface.h"

namespace Zelk {
namespace Text {

// One positioned glyph.
struct DrawBit {
    int32_t x;               // left edge of the glyph in layout coordinates
    int32_t y;               // top edge of the glyph's line
    SmartPtr<Surface> page;  // the font image; null ends the run
    Rect rect;               // the glyph's cell in the page (also the drawn size)
    Color color;

    // Position 0, no page, an empty rectangle, opaque black.
    DrawBit() : x(0), y(0), rect{0, 0, 0, 0}, color(0, 0, 0, 255) {}
    DrawBit(int32_t px, int32_t py, Surface* surface, const Rect& source, const Color& c)
        : x(px), y(py), page(surface), rect(source), color(c) {}
};

// The write cursor that fills a run of count elements. It never moves onto
// the last element, so the run keeps its terminator even when more glyphs
// are written than were counted (they land on the second-last element).
class DrawBitIt {
public:
    DrawBitIt(DrawBit* run, int32_t count) : m_run(run), m_count(count), m_index(0) {}

    void Next()
    {
        if (m_index < m_count - 2) ++m_index;
    }
    DrawBit& operator*() const { return m_run[m_index]; }
    DrawBit* operator->() const { return &m_run[m_index]; }
    int32_t GetIndex() const { return m_index; }

private:
    DrawBit* m_run;
    int32_t m_count;
    int32_t m_index;
};

// Extent of a run: rightmost (x + width) minus leftmost x over the entries
// before the terminator; a run holding only the terminator answers that
// entry's own width (height).
int32_t GlyphRunWidth(const DrawBit* run);
int32_t GlyphRunHeight(const DrawBit* run);

// A run of one default entry: the terminator alone.
DrawBit* NewEmptyGlyphRun();

} // namespace Text
} // namespace Zelk

#pragma once
// One character of laid-out text: its code and its run's format. Widths and
// heights are -1 until measured. Without a font argument, the measuring and
// drawing operations take the font from the character's own format: the
// format's font set asked for the format's own font name field.
#include <cstdint>

#include "zelk/base/RefCounter.h"
#include "zelk/graphics/text/DrawBit.h"
#include "zelk/graphics/text/TextFormat.h"

namespace Zelk {

class FontEx;

namespace Text {

class Character : public RefCounter {
public:
    explicit Character(uint32_t code) : m_code(code), m_height(-1), m_width(-1) {}
    Character(uint32_t code, Format* format) : m_code(code), m_format(format), m_height(-1), m_width(-1) {}
    ~Character() override {}

    // The font the character uses: font itself when given, else its own lookup.
    FontEx* GetFont(FontEx* font) const;

    // Width of the glyph; 0 when no font resolves.
    void MeasureWidth(FontEx* font);
    // The font's leading offset plus the glyph height; 0 when no font resolves.
    void MeasureHeight(FontEx* font);
    // Fills the entry under the cursor at (x, y) and moves the cursor on. A
    // character without a font writes nothing.
    void Draw(DrawBitIt& cursor, int32_t x, int32_t y, FontEx* font) const;

    uint32_t m_code;
    SmartPtr<Format> m_format;  // shared with the rest of the run
    int32_t m_height;
    int32_t m_width;
};

} // namespace Text
} // namespace Zelk

#pragma once
// Turns rich text into a glyph run: splits the runs into words, trims and
// collapses blanks as the first run's format asks, measures words with
// kerning and letter spacing, breaks them into lines that fit the box width
// (cutting a word too long for a whole line), stacks the lines with line
// spacing and vertical alignment, aligns each line and writes one entry per
// character placed inside the box. Every layout returns a new run (array
// new) that the caller releases with array delete.
//
// Fonts handed in must be held by their callers (SmartPtr): the layouts
// take and drop references on them.
#include <cstdint>

#include "zelk/base/NarrowString.h"
#include "zelk/base/RefCounter.h"
#include "zelk/graphics/Rect.h"
#include "zelk/graphics/text/DrawBit.h"
#include "zelk/graphics/text/FontSet.h"
#include "zelk/graphics/text/ParsedText.h"

namespace Zelk {

class RichString;

namespace Text {

class Typesetter : public RefCounter {
public:
    // Labels lay out with this width for no limit.
    static constexpr int32_t UNLIMITED_WIDTH = INT32_MAX;

    Typesetter() {}
    ~Typesetter() override {}

    // The box: x, y the top-left corner (y the top of the first line), width
    // the line limit, height 0 for unbounded.
    DrawBit* Typeset(const RichString& text, const Rect& box);
    // One run in font, held in a temporary set under "default".
    DrawBit* TypesetWithFont(const WideString& text, const Rect& box, FontEx* font);
    // One run in the named font (or default font) of the typesetter's own set.
    DrawBit* TypesetWithFontName(const WideString& text, const Rect& box, const NarrowString& fontName);
    DrawBit* TypesetWithDefaultFont(const WideString& text, const Rect& box);

    // Adds a font to the typesetter's own set, creating the set first.
    void AddFont(const NarrowString& name, FontEx* font);
    FontSet* GetFontSet() const { return m_fontSet.Get(); }

    // Glyph after glyph without wrapping or formats: kerning applied, a line
    // feed (which gets an entry too) starts a new line at x 0, leading offset
    // plus its glyph's height lower.
    static DrawBit* TypesetPlain(const WideString& text, const FontEx* font);
    DrawBit* TypesetPlainWithFontName(const WideString& text, const NarrowString& fontName);
    DrawBit* TypesetPlainWithDefaultFont(const WideString& text);

    // Steps of Typeset.
    void ParseRun(ParsedText& parsed, const WideString& text, const Format& format);
    static void NormalizeWhitespace(ParsedText& parsed);
    static void BreakLines(ParsedText& parsed, int32_t width);

private:
    // Draws the measured lines of parsed into a new run.
    static DrawBit* Place(ParsedText& parsed, const Rect& box, FontEx* font, const Format* spacingFormat);

    SmartPtr<FontSet> m_fontSet;
};

// Sum of glyph widths less kerning between neighbours; line feeds count as
// ordinary characters.
int32_t MeasureTextWidth(const WideString& text, const FontEx* font);

} // namespace Text
} // namespace Zelk

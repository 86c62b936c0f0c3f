#pragma once
// A word of laid-out text: the unit of line breaking. A blank word holds only
// spaces and tabs, a break word only carriage returns and line feeds; an
// empty word counts as both.
#include <cstdint>
#include <vector>

#include "zelk/base/RefCounter.h"
#include "zelk/base/WeakRefCounter.h"
#include "zelk/graphics/Rect.h"
#include "zelk/graphics/text/Character.h"

namespace Zelk {
namespace Text {

class Word : public RefCounter, public WeakRefCounter {
public:
    Word() : m_height(-1), m_width(-1) {}
    ~Word() override {}

    bool IsBlank() const;
    bool IsBreak() const;
    // The last character's format; null for an empty word.
    Format* GetLastFormat() const;

    // Sum of glyph widths less the kerning between neighbours, plus the
    // letter spacing of the last character's format once per character. A
    // word that is not the first of its text is measured as if a space stood
    // before it. Needs at least one character.
    void MeasureWidth(bool first, FontEx* font);
    // The tallest character; 0 for an empty word.
    void MeasureHeight(FontEx* font);
    // Width from the measured glyph widths and letter spacing, no kerning.
    void UpdateWidth();

    // True when width lies between the first character's width and the word's.
    bool CanSplit(int32_t width) const;
    // Moves the characters from the first one at which the running sum of
    // glyph widths exceeds width into a new tail word; null (and nothing
    // changed) when that cut would leave either part empty.
    SmartPtr<Word> Split(int32_t width);
    // Replaces every character by ch. ch takes the format the first and last
    // characters share, or a new format merged from the two and spliced in
    // between them in their chain.
    void CollapseTo(Character* ch);

    // Writes the glyphs from box.x at box.y while the width budget lasts.
    // first marks the first word of a line: no kerning against a space.
    void Draw(DrawBitIt& cursor, const Rect& box, bool first, FontEx* font) const;

    std::vector<SmartPtr<Character>> m_characters;
    WeakPtr<Word> m_continuation;  // the tail most recently split off
    int32_t m_height;
    int32_t m_width;
};

} // namespace Text
} // namespace Zelk

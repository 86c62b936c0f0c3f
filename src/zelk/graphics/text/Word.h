#pragma once
// A word of laid-out text: the unit of line breaking. A blank word holds only
// spaces and tabs, a break word only carriage returns and line feeds; an
// empty word counts as both.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "zelk/base/RefCounter.h"
#include "zelk/base/WeakRefCounter.h"
#include "zelk/graphics/Rect.h"
#include "zelk/graphics/text/Character.h"

namespace Zelk {
namespace Text {

// The characters of a word in text order: a vector read from an offset, so
// that cutting a word's head off leaves the tail's characters where they are
// and splitting a long word again and again stays linear in its length.
class CharacterList {
public:
    typedef std::vector<SmartPtr<Character>> Items;
    typedef Items::iterator iterator;
    typedef Items::const_iterator const_iterator;

    iterator begin() { return m_items.begin() + Offset(); }
    iterator end() { return m_items.end(); }
    const_iterator begin() const { return m_items.begin() + Offset(); }
    const_iterator end() const { return m_items.end(); }
    size_t size() const { return m_items.size() - m_first; }
    bool empty() const { return size() == 0; }
    SmartPtr<Character>& operator[](size_t i) { return m_items[m_first + i]; }
    const SmartPtr<Character>& operator[](size_t i) const { return m_items[m_first + i]; }
    SmartPtr<Character>& front() { return m_items[m_first]; }
    const SmartPtr<Character>& front() const { return m_items[m_first]; }
    SmartPtr<Character>& back() { return m_items.back(); }
    const SmartPtr<Character>& back() const { return m_items.back(); }

    void push_back(const SmartPtr<Character>& c) { m_items.push_back(c); }
    void reserve(size_t count) { m_items.reserve(m_first + count); }
    void clear()
    {
        m_items.clear();
        m_first = 0;
    }
    // Moves the characters from index cut on into tail, which must be empty;
    // this list keeps the ones before. Costs a copy of the first cut only.
    void SplitOff(size_t cut, CharacterList& tail);

private:
    std::ptrdiff_t Offset() const { return static_cast<std::ptrdiff_t>(m_first); }

    Items m_items;
    size_t m_first = 0;
};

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

    CharacterList m_characters;
    WeakPtr<Word> m_continuation;  // the tail most recently split off
    int32_t m_height;
    int32_t m_width;

private:
    // The sum of the characters' measured widths, valid while the character
    // count is still m_glyphSumCount; lets Split size a tail without walking it.
    void RememberGlyphSum(int64_t sum);
    int64_t m_glyphSum = 0;
    size_t m_glyphSumCount = SIZE_MAX;
};

} // namespace Text
} // namespace Zelk

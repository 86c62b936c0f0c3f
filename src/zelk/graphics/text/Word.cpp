/*
 * Lays out, cuts and draws a run of characters whose glyph widths are measured ahead of drawing. A
 * measuring pass stores each character's size, and Split, CanSplit and Draw then work from those
 * stored sizes, so measuring has to come first. Besides the visible width, a word keeps a plain
 * sum of its glyph widths, which Split uses to size the tail it cuts off. That sum counts as valid
 * while the number of characters it was taken for still matches.
 */
#include "zelk/graphics/text/Word.h"

#include "zelk/graphics/text/FontEx.h"

namespace Zelk {
namespace Text {

namespace {

bool IsBlankCode(uint32_t c) { return c == 0x20 || c == 0x09; }
bool IsBreakCode(uint32_t c) { return c == 0x0D || c == 0x0A; }

int32_t LetterSpacingOf(const Format* format) { return format ? format->GetLetterSpacing() : 0; }

} // namespace

void CharacterList::SplitOff(size_t cut, CharacterList& tail)
{
    // The whole vector goes to the tail and the head is copied back out, so repeated cuts of a
    // long tail copy just the short heads. The tail's vector keeps its references to the head's
    // characters in the slots before m_first.
    tail.m_items.swap(m_items);
    tail.m_first = m_first + cut;
    Items head(tail.m_items.begin() + static_cast<std::ptrdiff_t>(m_first),
               tail.m_items.begin() + static_cast<std::ptrdiff_t>(tail.m_first));
    m_items.swap(head);
    m_first = 0;
}

void Word::RememberGlyphSum(int64_t sum)
{
    m_glyphSum = sum;
    m_glyphSumCount = m_characters.size();
}

bool Word::IsBlank() const
{
    for (const SmartPtr<Character>& c : m_characters)
        if (!IsBlankCode(c->m_code)) return false;
    return true;
}

bool Word::IsBreak() const
{
    for (const SmartPtr<Character>& c : m_characters)
        if (!IsBreakCode(c->m_code)) return false;
    return true;
}

Format* Word::GetLastFormat() const
{
    return m_characters.empty() ? nullptr : m_characters.back()->m_format.Get();
}

void Word::MeasureWidth(bool first, FontEx* font)
{
    int32_t width = 0;
    int64_t glyphs = 0;
    // The code before the first glyph matters for kerning: 0 at the start of the text, a space
    // otherwise.
    uint32_t previous = first ? 0 : 0x20;
    for (const SmartPtr<Character>& c : m_characters) {
        FontEx* f = c->GetFont(font);
        c->MeasureWidth(f);
        glyphs += c->m_width;
        width += c->m_width - (f ? f->GetKerning(previous, c->m_code) : 0);
        previous = c->m_code;
    }
    RememberGlyphSum(glyphs);
    // Glyphs 10 and 8 wide with kerning 1 and 2 and spacing 3 give 9 + 6 + 2 * 3 = 21, while the
    // remembered glyph sum is 18.
    m_width = width + static_cast<int32_t>(m_characters.size()) * LetterSpacingOf(GetLastFormat());
}

void Word::MeasureHeight(FontEx* font)
{
    // The tallest glyph, even when every one measures below 0 (a negative
    // leading offset); 0 only for a word without characters.
    bool measured = false;
    int32_t height = 0;
    for (const SmartPtr<Character>& c : m_characters) {
        c->MeasureHeight(font);
        if (!measured || c->m_height > height) height = c->m_height;
        measured = true;
    }
    m_height = height;
}

void Word::UpdateWidth()
{
    int32_t width = 0;
    for (const SmartPtr<Character>& c : m_characters) width += c->m_width;
    RememberGlyphSum(width);
    m_width = width + static_cast<int32_t>(m_characters.size()) * LetterSpacingOf(GetLastFormat());
}

bool Word::CanSplit(int32_t width) const
{
    return !m_characters.empty() && width >= m_characters.front()->m_width && width < m_width;
}

SmartPtr<Word> Word::Split(int32_t width)
{
    size_t count = m_characters.size();
    size_t cut = 0;
    int64_t sum = 0;
    // With glyphs 5, 5, 5 and width 12 the sum runs 5, 10, 15 and stops at cut 2; taking the last
    // glyph off again leaves a head of 10.
    for (; cut < count; ++cut) {
        sum += m_characters[cut]->m_width;
        if (sum > width) break;
    }
    if (cut == 0 || cut == count) return SmartPtr<Word>();

    // The tail's glyph sum is the whole word's less the head's: a long word
    // cut into many lines is walked once, not once per line.
    int64_t total = sum - m_characters[cut]->m_width;
    int64_t head = total;
    if (m_glyphSumCount == count) {
        total = m_glyphSum;
    } else {
        for (size_t i = cut; i < count; ++i) total += m_characters[i]->m_width;
    }
    SmartPtr<Word> tail = new Word();
    m_characters.SplitOff(cut, tail->m_characters);
    m_continuation = tail;
    // As UpdateWidth measures: glyph widths plus letter spacing, no kerning.
    tail->RememberGlyphSum(total - head);
    tail->m_width = static_cast<int32_t>(total - head)
        + static_cast<int32_t>(tail->m_characters.size()) * LetterSpacingOf(tail->GetLastFormat());
    RememberGlyphSum(head);
    m_width = static_cast<int32_t>(head) + static_cast<int32_t>(cut) * LetterSpacingOf(GetLastFormat());
    return tail;
}

void Word::CollapseTo(Character* ch)
{
    // Holds ch before the list is cleared, since it may be one of this word's own characters. The
    // formats are read before that point for the same reason.
    SmartPtr<Character> space = ch;
    Format* first = m_characters.empty() ? nullptr : m_characters.front()->m_format.Get();
    Format* last = GetLastFormat();
    if (first == last) {
        space->m_format = first;
    } else {
        SmartPtr<Format> merged = new Format();
        merged->Merge(first, last);
        merged->InsertBetween(first, last);
        if (first) merged->m_fontSet = first->m_fontSet;
        space->m_format = merged;
    }
    m_characters.clear();
    m_characters.push_back(space);
    // A collapsed word of one character would still match the old count, so the remembered sum is
    // dropped explicitly.
    m_glyphSumCount = SIZE_MAX;
}

void Word::Draw(DrawBitIt& cursor, const Rect& box, bool first, FontEx* font) const
{
    int32_t spacing = LetterSpacingOf(GetLastFormat());
    uint32_t previous = first ? 0 : 0x20;
    int32_t x = box.x;
    // Wide so the unlimited width labels pass cannot overflow.
    int64_t remaining = box.width;
    for (const SmartPtr<Character>& c : m_characters) {
        // A glyph is drawn whole as long as some budget is left: in a box 10 wide, glyphs of 6 are
        // drawn at 0 and 6, and the third is not.
        if (remaining <= 0) break;
        FontEx* f = c->GetFont(font);
        int32_t kerning = f ? f->GetKerning(previous, c->m_code) : 0;
        x -= kerning;
        remaining += kerning;
        c->Draw(cursor, x, box.y, f);
        int32_t advance = spacing + c->m_width;
        if (advance > 0) {
            x += advance;
            remaining -= advance;
        }
        previous = c->m_code;
    }
}

} // namespace Text
} // namespace Zelk

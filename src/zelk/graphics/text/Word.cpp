#include "zelk/graphics/text/Word.h"

#include "zelk/graphics/text/FontEx.h"

namespace Zelk {
namespace Text {

namespace {

bool IsBlankCode(uint32_t c) { return c == 0x20 || c == 0x09; }
bool IsBreakCode(uint32_t c) { return c == 0x0D || c == 0x0A; }

int32_t LetterSpacingOf(const Format* format) { return format ? format->GetLetterSpacing() : 0; }

} // namespace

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
    uint32_t previous = first ? 0 : 0x20;
    for (const SmartPtr<Character>& c : m_characters) {
        FontEx* f = c->GetFont(font);
        c->MeasureWidth(f);
        width += c->m_width - (f ? f->GetKerning(previous, c->m_code) : 0);
        previous = c->m_code;
    }
    m_width = width + static_cast<int32_t>(m_characters.size()) * LetterSpacingOf(GetLastFormat());
}

void Word::MeasureHeight(FontEx* font)
{
    int32_t height = 0;
    for (const SmartPtr<Character>& c : m_characters) {
        c->MeasureHeight(font);
        if (c->m_height > height) height = c->m_height;
    }
    m_height = height;
}

void Word::UpdateWidth()
{
    int32_t width = 0;
    for (const SmartPtr<Character>& c : m_characters) width += c->m_width;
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
    for (; cut < count; ++cut) {
        sum += m_characters[cut]->m_width;
        if (sum > width) break;
    }
    if (cut == 0 || cut == count) return SmartPtr<Word>();

    SmartPtr<Word> tail = new Word();
    tail->m_characters.assign(m_characters.begin() + static_cast<std::ptrdiff_t>(cut), m_characters.end());
    m_characters.resize(cut);
    m_continuation = tail;
    tail->UpdateWidth();
    UpdateWidth();
    return tail;
}

void Word::CollapseTo(Character* ch)
{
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
}

void Word::Draw(DrawBitIt& cursor, const Rect& box, bool first, FontEx* font) const
{
    int32_t spacing = LetterSpacingOf(GetLastFormat());
    uint32_t previous = first ? 0 : 0x20;
    int32_t x = box.x;
    // Wide so the unlimited width labels pass cannot overflow.
    int64_t remaining = box.width;
    for (const SmartPtr<Character>& c : m_characters) {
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

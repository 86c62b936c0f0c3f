/*
 * Measures a line from its words and writes their glyphs into a box. Draw uses the stored widths
 * of the line and its words, so they must be measured beforehand.
 */
#include "zelk/graphics/text/Line.h"

#include <algorithm>
#include <cstdint>

namespace Zelk {
namespace Text {

void Line::MeasureWidth()
{
    int32_t width = 0;
    for (const SmartPtr<Word>& w : m_words) width += w->m_width;
    m_width = width;
}

void Line::MeasureHeight(FontEx* font)
{
    // The tallest word, negative heights included; 0 only without words.
    bool measured = false;
    int32_t height = 0;
    for (const SmartPtr<Word>& w : m_words) {
        w->MeasureHeight(font);
        if (!measured || w->m_height > height) height = w->m_height;
        measured = true;
    }
    m_height = height;
}

void Line::MeasureWords(bool first)
{
    for (const SmartPtr<Word>& w : m_words) w->MeasureWidth(first, nullptr);
    MeasureWidth();
}

Format* Line::GetLastFormat() const
{
    return m_words.empty() ? nullptr : m_words.back()->GetLastFormat();
}

void Line::Draw(DrawBitIt& cursor, const Rect& box, FontEx* font) const
{
    if (m_words.empty()) return;
    const Format* last = GetLastFormat();
    int32_t alignment = last ? last->GetAlignment() : Format::ALIGN_LEFT;
    int64_t free = static_cast<int64_t>(box.width) - m_width;
    int64_t offset = 0;
    // With a box of 100 and a line of 60, right alignment shifts by 40 and centering by 20. A line
    // wider than the box gives a negative shift and starts left of it.
    if (alignment == Format::ALIGN_RIGHT) offset = free;
    else if (alignment == Format::ALIGN_CENTER) offset = free / 2;

    int64_t x = box.x + offset;
    int64_t width = box.width;
    bool first = true;
    for (const SmartPtr<Word>& w : m_words) {
        // A word is started while any budget is left. With a width of 50 and words of 30 each, the
        // second gets 20 and the third is not drawn.
        if (width <= 0) break;
        Rect working = {static_cast<int32_t>(x), box.y, static_cast<int32_t>(std::min<int64_t>(width, INT32_MAX)),
                        box.height};
        w->Draw(cursor, working, first, font);
        first = false;
        x += w->m_width;
        width -= w->m_width;
    }
}

} // namespace Text
} // namespace Zelk

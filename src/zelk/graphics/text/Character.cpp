/*
 * Resolves a character's font, stores its glyph's measurements and writes the positioned glyph
 * into a run through the caller's cursor.
 */
#include "zelk/graphics/text/Character.h"

#include "zelk/graphics/text/FontEx.h"
#include "zelk/graphics/text/FontSet.h"

namespace Zelk {
namespace Text {

FontEx* Character::GetFont(FontEx* font) const
{
    if (font) return font;
    if (!m_format || !m_format->m_fontSet) return nullptr;
    return m_format->m_fontSet->GetFont(m_format->m_fontName);
}

void Character::MeasureWidth(FontEx* font)
{
    FontEx* f = GetFont(font);
    m_width = f ? f->GetChar(m_code)->width : 0;
}

void Character::MeasureHeight(FontEx* font)
{
    FontEx* f = GetFont(font);
    // A leading offset of 2 and a glyph height of 12 give 14.
    m_height = f ? f->m_leadingOffset + f->GetChar(m_code)->height : 0;
}

void Character::Draw(DrawBitIt& cursor, int32_t x, int32_t y, FontEx* font) const
{
    FontEx* f = GetFont(font);
    if (!f) return;
    const FontEx::Glyph* glyph = f->GetChar(m_code);
    DrawBit& bit = *cursor;
    bit.x = x;
    bit.y = y;
    bit.page = f->m_image;
    bit.rect = Rect{glyph->x, glyph->y, glyph->width, glyph->height};
    // A font passed in lets a character without a format get this far; it is drawn in opaque
    // black.
    bit.color = m_format ? m_format->GetColor() : Color(0, 0, 0, 255);
    cursor.Next();
}

} // namespace Text
} // namespace Zelk

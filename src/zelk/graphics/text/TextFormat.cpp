#include "zelk/graphics/text/TextFormat.h"

namespace Zelk {
namespace Text {

Format::Format()
    : m_setFlags(0), m_color(0, 0, 0, 255), m_letterSpacing(0), m_lineSpacing(0), m_alignment(0),
      m_property32(0), m_whitespace(0), m_property128(0), m_verticalAlignment(0)
{
}

Format::Format(const Format& other)
    : RefCounter(), WeakRefCounter(), m_setFlags(other.m_setFlags), m_fontSet(other.m_fontSet),
      m_fontName(other.m_fontName), m_color(other.m_color), m_letterSpacing(other.m_letterSpacing),
      m_lineSpacing(other.m_lineSpacing), m_alignment(other.m_alignment), m_property32(other.m_property32),
      m_whitespace(other.m_whitespace), m_property128(other.m_property128),
      m_verticalAlignment(other.m_verticalAlignment)
{
}

Format::~Format() {}

// Links are walked without taking a reference: formats with a count of 0
// (on the stack, or not yet owned) must survive being walked.
Format* Format::GetParent() const { return m_parent.Peek(); }
Format* Format::GetChild() const { return m_child.Peek(); }

const Format* Format::Resolve(uint32_t flag) const
{
    const Format* format = this;
    while (!(format->m_setFlags & flag)) {
        const Format* parent = format->GetParent();
        if (!parent) break;
        format = parent;
    }
    return format;
}

const NarrowString& Format::GetFontName() const { return Resolve(FLAG_FONT_NAME)->m_fontName; }
const Color& Format::GetColor() const { return Resolve(FLAG_COLOR)->m_color; }
int32_t Format::GetLetterSpacing() const { return Resolve(FLAG_LETTER_SPACING)->m_letterSpacing; }
int32_t Format::GetLineSpacing() const { return Resolve(FLAG_LINE_SPACING)->m_lineSpacing; }
int32_t Format::GetAlignment() const { return Resolve(FLAG_ALIGNMENT)->m_alignment; }
int32_t Format::GetProperty32() const { return Resolve(FLAG_PROPERTY32)->m_property32; }
uint32_t Format::GetWhitespace() const { return Resolve(FLAG_WHITESPACE)->m_whitespace; }
int32_t Format::GetProperty128() const { return Resolve(FLAG_PROPERTY128)->m_property128; }
int32_t Format::GetVerticalAlignment() const { return Resolve(FLAG_VERTICAL_ALIGNMENT)->m_verticalAlignment; }

void Format::InheritFontSet()
{
    Format* parent = GetParent();
    if (parent) m_fontSet = parent->m_fontSet;
}

void Format::InsertBetween(Format* parent, Format* child)
{
    m_parent = parent;
    m_child = child;
    if (child) child->m_parent = this;
    if (parent) parent->m_child = this;
}

void Format::Merge(Format* stop, Format* leaf)
{
    m_setFlags = 0;
    if (!leaf) return;
    const Format* end = stop ? stop->GetParent() : nullptr;
    for (const Format* f = leaf; f && f != end; f = f->GetParent())
        m_setFlags |= f->m_setFlags;

    if (m_setFlags & FLAG_FONT_NAME) m_fontName = leaf->GetFontName();
    if (m_setFlags & FLAG_COLOR) m_color = leaf->GetColor();
    if (m_setFlags & FLAG_LETTER_SPACING) m_letterSpacing = leaf->GetLetterSpacing();
    if (m_setFlags & FLAG_LINE_SPACING) m_lineSpacing = leaf->GetLineSpacing();
    if (m_setFlags & FLAG_ALIGNMENT) m_alignment = leaf->GetAlignment();
    if (m_setFlags & FLAG_PROPERTY32) m_property32 = leaf->GetProperty32();
    if (m_setFlags & FLAG_WHITESPACE) m_whitespace = leaf->GetWhitespace();
    if (m_setFlags & FLAG_PROPERTY128) m_property128 = leaf->GetProperty128();
    if (m_setFlags & FLAG_VERTICAL_ALIGNMENT) m_verticalAlignment = leaf->GetVerticalAlignment();
}

} // namespace Text
} // namespace Zelk

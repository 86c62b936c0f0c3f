#include "zelk/graphics/text/ScreenText.h"

#include "zelk/graphics/surface/Surface.h"
#include "zelk/graphics/triangle/TriangleEngine.h"
#include "zelk/graphics/text/RichString.h"
#include "zelk/graphics/text/Typesetter.h"

namespace Zelk {

namespace {

const Color SHADOW_COLOR(0, 0, 0, 255);

Rect LayoutBox(const ScreenText::Box& box) { return Rect{0, 0, box.width, box.height}; }

bool IsAlphaOnly(const Surface* page)
{
    const PixelData* data = page->GetPixelData();
    return data && data->m_format == A8;
}

// Nothing is drawn for a run without a first page or whose page is invisible.
bool Drawable(const Text::DrawBit* glyphs)
{
    return glyphs && glyphs->page && glyphs->page->m_alpha != 0;
}

} // namespace

ScreenText::ScreenText(const Text::Format& format, const WideString& text, const Box& box)
    : m_glyphs(nullptr), m_width(0), m_height(0), m_shadow(false)
{
    RichString rich(text, format);
    SmartPtr<Text::Typesetter> typesetter = new Text::Typesetter();
    m_glyphs = typesetter->Typeset(rich, LayoutBox(box));
    SetSize(box);
}

ScreenText::ScreenText(const RichString& text, const Box& box)
    : m_glyphs(nullptr), m_width(0), m_height(0), m_shadow(false)
{
    SmartPtr<Text::Typesetter> typesetter = new Text::Typesetter();
    m_glyphs = typesetter->Typeset(text, LayoutBox(box));
    SetSize(box);
}

ScreenText::ScreenText(FontEx* font, const WideString& text, const Box& box)
    : m_glyphs(nullptr), m_width(0), m_height(0), m_shadow(false)
{
    SmartPtr<Text::Typesetter> typesetter = new Text::Typesetter();
    m_glyphs = typesetter->TypesetWithFont(text, LayoutBox(box), font);
    SetSize(box);
}

ScreenText::ScreenText(FontEx* font, const WideString& text)
    : m_glyphs(Text::Typesetter::TypesetPlain(text, font)), m_width(0), m_height(0), m_shadow(false)
{
    m_width = Text::GlyphRunWidth(m_glyphs);
    m_height = m_glyphs[0].rect.height;
}

ScreenText::ScreenText(Text::DrawBit* glyphs)
    : m_glyphs(glyphs), m_width(Text::GlyphRunWidth(glyphs)), m_height(Text::GlyphRunHeight(glyphs)),
      m_shadow(false)
{
}

ScreenText::~ScreenText() { delete[] m_glyphs; }

void ScreenText::SetSize(const Box& box)
{
    m_width = box.width;
    m_height = box.height != 0 ? box.height : Text::GlyphRunHeight(m_glyphs);
}

void ScreenText::DrawGlyphs(Surface& target, int x, int y, const Text::DrawBit* glyphs) const
{
    if (!Drawable(glyphs)) return;
    if (m_shadow) {
        for (const Text::DrawBit* bit = glyphs; bit->page; ++bit)
            target.BlitColored(static_cast<float>(x + bit->x + 1), static_cast<float>(y + bit->y + 1), SHADOW_COLOR,
                               bit->page.Get(), &bit->rect);
    }
    for (const Text::DrawBit* bit = glyphs; bit->page; ++bit) {
        float px = static_cast<float>(x + bit->x);
        float py = static_cast<float>(y + bit->y);
        if (IsAlphaOnly(bit->page.Get()))
            target.BlitColored(px, py, bit->color, bit->page.Get(), &bit->rect);
        else
            target.Blit(px, py, bit->page.Get(), &bit->rect);
    }
}

void ScreenText::DrawTransformed(Surface& target, int x, int y, float angle, float scale, float pivotX, float pivotY,
                                 const Text::DrawBit* glyphs) const
{
    if (!Drawable(glyphs)) return;
    // Each glyph turns about its own local pivot, so all of them turn about
    // the same point and the text keeps its shape.
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    if (m_shadow) {
        for (const Text::DrawBit* bit = glyphs; bit->page; ++bit)
            TriangleEngine::BlitRotatedColored(&target, bit->page.Get(), fx + 1.0f, fy + 1.0f, angle, scale, scale,
                                               pivotX - static_cast<float>(bit->x),
                                               pivotY - static_cast<float>(bit->y), TriangleEngine::FLIP_NONE,
                                               bit->rect, SHADOW_COLOR);
    }
    for (const Text::DrawBit* bit = glyphs; bit->page; ++bit) {
        float localX = pivotX - static_cast<float>(bit->x);
        float localY = pivotY - static_cast<float>(bit->y);
        if (IsAlphaOnly(bit->page.Get()))
            TriangleEngine::BlitRotatedColored(&target, bit->page.Get(), fx, fy, angle, scale, scale, localX, localY,
                                               TriangleEngine::FLIP_NONE, bit->rect, bit->color);
        else
            TriangleEngine::Blit(&target, bit->page.Get(), fx, fy, angle, scale, scale, localX, localY,
                                 TriangleEngine::FLIP_NONE, bit->rect);
    }
}

} // namespace Zelk

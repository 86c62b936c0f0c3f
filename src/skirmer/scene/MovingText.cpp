/*
 * Lays text out in a bitmap font and positions it through a local box relative to the object's
 * position. SetText measures the text and builds its layout, the alignment setters only shift the
 * box, and Draw starts at the box's top-left corner. Without a usable font the text is stored but
 * nothing is laid out or drawn.
 */
#include "skirmer/scene/MovingText.h"

#include "skirmer/common/AtlasManager.h"
#include "skirmer/scene/Renderer.h"
#include "zelk/base/AssetDict.h"
#include "zelk/graphics/text/FontEx.h"
#include "zelk/graphics/text/FontSet.h"
#include "zelk/graphics/text/ScreenText.h"
#include "zelk/graphics/text/TextFormat.h"

namespace Skirmer {
namespace Scene {

// For size 80, alignment 2 gives -40 (centred on the position), 3 gives -80 (ending at it) and
// other values 0 (starting at it).
float AlignmentOffset(int alignment, float size)
{
    switch (alignment) {
    case 2: return -size / 2.0f;
    case 3: return -size;
    default: return 0.0f;
    }
}

MovingText::MovingText(const std::string& fontName, const Vec2& position, uint32_t layer, bool depthSorted)
    : AnimObject(position, layer, depthSorted), m_format(new Zelk::Text::Format())
{
    if (!fontName.empty()) {
        m_font = Zelk::AssetDict::Get<Zelk::FontEx>(fontName);
        // The loader answers a missing file with an empty font.
        if (m_font && m_font->GetGlyphCount() == 0) m_font = nullptr;
        if (m_font) {
            m_fontSet = new Zelk::Text::FontSet();
            // The name must match the one given to the format below, which selects the font from
            // the set by it.
            m_fontSet->AddFont("default", m_font.Get());
            m_format->m_fontSet = m_fontSet;
            m_format->SetFontName("default");
            m_format->SetColor(Zelk::Color(255, 0, 0, 255));
            m_batchKey = AtlasManager::PixelDataKey(m_font->m_image.Get());
        }
    }
    // Until a text is measured the box is a single point, so alignments set earlier work on size 0
    // and take effect through SetText.
    m_localBox.SetPoint(Vec2(0, 0));
    UpdateBounds();
}

MovingText::~MovingText() = default;

void MovingText::SetText(const Zelk::WideString& text)
{
    m_text = text;
    if (m_font) {
        float w = 0.0f;
        // The width is the plain sum of the glyph widths and the height that of one line. Widths
        // 8, 6 and 8 with height 12 make a 22 x 12 box; horizontal alignment 2 puts it from -11 to
        // 11.
        for (char32_t c : m_text) w += static_cast<float>(m_font->GetChar(static_cast<uint32_t>(c))->width);
        const float h = static_cast<float>(m_font->GetHeight());
        const Zelk::ScreenText::Box box{ static_cast<int32_t>(w), static_cast<int32_t>(h) };
        m_screenText = new Zelk::ScreenText(*m_format, m_text, box);
        m_localBox.m_min = Vec2(AlignmentOffset(m_horizontalAlignment, w), AlignmentOffset(m_verticalAlignment, h));
        m_localBox.m_max = m_localBox.m_min + Vec2(w, h);
    }
    UpdateBounds();
}

void MovingText::SetColor(const Zelk::Color& color)
{
    m_format->SetColor(color);
}

void MovingText::SetHorizontalAlignment(int alignment)
{
    if (alignment == m_horizontalAlignment) return;
    m_horizontalAlignment = alignment;
    // The size is taken before the left edge moves, since the right edge is rebuilt from it: going
    // from alignment 1 to 3 turns 0 to 80 into -80 to 0.
    const float size = m_localBox.m_max.x - m_localBox.m_min.x;
    if (alignment != 0) m_localBox.m_min.x = AlignmentOffset(alignment, size);
    m_localBox.m_max.x = m_localBox.m_min.x + size;
    UpdateBounds();
}

void MovingText::SetVerticalAlignment(int alignment)
{
    if (alignment == m_verticalAlignment) return;
    m_verticalAlignment = alignment;
    const float size = m_localBox.m_max.y - m_localBox.m_min.y;
    // Shifting the box is enough, without a new layout, because Draw reads its corner each time.
    if (alignment != 0) m_localBox.m_min.y = AlignmentOffset(alignment, size);
    m_localBox.m_max.y = m_localBox.m_min.y + size;
    UpdateBounds();
}

void MovingText::Draw(Zelk::Surface& target)
{
    if (m_screenText) Renderer::DrawText(target, *m_screenText, m_position + m_localBox.m_min);
}

} // namespace Scene
} // namespace Skirmer

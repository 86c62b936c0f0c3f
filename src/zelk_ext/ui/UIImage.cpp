/*
 * Keeps a reference to one surface and draws it scaled to the widget's rectangle. SetImage records
 * the surface's size, and Render divides the widget's size by it to get the scale.
 */
#include "zelk_ext/ui/UIImage.h"

#include "zelk/base/AssetDict.h"
#include "zelk/graphics/triangle/TriangleEngine.h"

namespace ZelkExt {

UIImage::UIImage(const UIPoint& position)
    : UIComponent(position, Unsized()), m_sourceWidth(0), m_sourceHeight(0), m_flip(0),
      m_tint(255, 255, 255, 255)
{
}

UIImage::~UIImage() { m_image = nullptr; }

void UIImage::SetImage(const Zelk::SmartPtr<Zelk::Surface>& image)
{
    // The assignment takes the new reference before dropping the old one, so
    // setting the surface already shown keeps it alive.
    m_image = image;
    if (!m_image) {
        m_sourceWidth = 0;
        m_sourceHeight = 0;
        return;
    }
    m_sourceWidth = m_image->GetWidth();
    m_sourceHeight = m_image->GetHeight();
    // A first image of 64 by 32 makes the widget 64 by 32; a later one of 128 by 128 is then drawn
    // at scales 0.5 and 0.25.
    if (GetSize() == Unsized()) SetSize(UISize(m_sourceWidth, m_sourceHeight));
}

void UIImage::SetImage(const char* name)
{
    if (!name) {
        SetImage(Zelk::SmartPtr<Zelk::Surface>());
        return;
    }
    SetImage(Zelk::AssetDict::Get<Zelk::Surface>(Zelk::NarrowString(name)));
}

void UIImage::Render(Zelk::Surface* target)
{
    if (!target || !HasDrawableSource()) return;
    const float scaleX = static_cast<float>(m_width) / static_cast<float>(m_sourceWidth);
    const float scaleY = static_cast<float>(m_height) / static_cast<float>(m_sourceHeight);
    const Zelk::Rect source = { 0, 0, m_image->GetWidth(), m_image->GetHeight() };
    // Alpha is a field of the surface, not an argument of the blit, so it is written before each
    // draw. An absolute alpha of 0.5 gives 127.
    m_image->m_alpha = static_cast<uint8_t>(GetAbsoluteAlpha() * 255.0f);
    const UIPoint at = GetScreenOrigin();
    Zelk::TriangleEngine::BlitRotatedColored(target, m_image.Get(), static_cast<float>(at.x),
                                             static_cast<float>(at.y), 0.0f, scaleX, scaleY, 0.0f, 0.0f,
                                             static_cast<uint8_t>(m_flip & 3), source, m_tint);
}

} // namespace ZelkExt

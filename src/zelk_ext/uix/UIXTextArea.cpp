/*
 * Lays a text out at the component's width and draws its glyphs at the component's screen origin.
 * The constructor and the setters change the text or the format and then call Layout, which swaps
 * in a new ScreenText or none. Render draws whatever the last Layout left.
 */
#include "zelk_ext/uix/UIXTextArea.h"

#include "zelk/base/AssetDict.h"
#include "zelk/graphics/text/FontEx.h"
#include "zelk_ext/ui/UILabel.h"

namespace ZelkExt {

UIXTextArea::UIXTextArea(const Zelk::NarrowString& fontName, Zelk::Color color)
    : UIComponent(), m_text(U"UIXTextArea"), m_usable(false)
{
    Zelk::SmartPtr<Zelk::FontEx> font = Zelk::AssetDict::Get<Zelk::FontEx>(fontName);
    m_usable = UILabel::IsUsable(font.Get());
    UILabel::PrepareFormat(m_format, font, color);
    // The area is still 0 wide here, so this builds no ScreenText; the placeholder text appears
    // once a width is set and Layout runs again.
    Layout();
}

UIXTextArea::~UIXTextArea()
{
    m_screenText = nullptr;
    m_format.m_fontSet = nullptr;
}

void UIXTextArea::SetText(const Zelk::WideString& text)
{
    m_text = text;
    Layout();
}

void UIXTextArea::SetColor(const Zelk::Color& color)
{
    m_format.SetColor(color);
    Layout();
}

void UIXTextArea::SetTextAlignment(int32_t alignment)
{
    m_format.SetAlignment(alignment);
    Layout();
}

void UIXTextArea::Layout()
{
    if (!m_usable) {
        m_screenText = nullptr;
        m_height = 0;
        return;
    }
    if (m_width < 1) {
        m_screenText = nullptr;
        return;
    }
    m_screenText = new Zelk::ScreenText(m_format, m_text, Zelk::ScreenText::Box{ m_width, 0 });
    // Written directly: the parent is not told, as for any change of text.
    m_height = m_screenText->GetHeight();
}

void UIXTextArea::Render(Zelk::Surface* target)
{
    if (!target || !m_screenText || !m_screenText->GetGlyphs()) return;
    const UIPoint at = GetScreenOrigin();
    m_screenText->DrawGlyphs(*target, at.x, at.y, m_screenText->GetGlyphs());
}

} // namespace ZelkExt

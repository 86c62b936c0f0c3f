#include "zelk_ext/ui/UIButton.h"

namespace ZelkExt {

UIButton::UIButton(const UIPoint& position, const UISize& size, const Zelk::NarrowString& fontName,
                   Zelk::Color frameColor)
    : UIPanel(position, size)
{
    m_frame = new UIFrame(UIPoint(0, 0), size, frameColor);
    m_caption = new UILabel(UIPoint(0, 0), fontName, Zelk::Color(255, 255, 255, 255));
    m_caption->SetHorizontalAlignment(ALIGN_CENTER, false);
    m_caption->SetVerticalAlignment(ALIGN_CENTER, false);
    // The frame first, so the caption is drawn over it; each addition lays
    // the panel out, which centres the caption.
    AddChild(m_frame);
    AddChild(m_caption);
}

void UIButton::SetText(const Zelk::WideString& text)
{
    m_caption->SetText(text);
    if (m_caption->GetWidth() > m_frame->GetWidth()) {
        const UISize size(m_caption->GetWidth(), m_frame->GetHeight());
        m_frame->SetSize(size);
        SetSize(size);
    }
    // Laid out for a shorter caption too, so it is centred for its own width
    // rather than for the one it had before.
    Layout();
}

} // namespace ZelkExt

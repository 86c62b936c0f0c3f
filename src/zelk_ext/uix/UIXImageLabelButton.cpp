/*
 * Puts a caption label, held as a child, over the picture of an image button; new text lays the
 * whole button out again, new alignment moves the caption alone.
 */
#include "zelk_ext/uix/UIXImageLabelButton.h"

namespace ZelkExt {

UIXImageLabelButton::UIXImageLabelButton(const Zelk::NarrowString& fontName, int mode, Zelk::Color color)
    : UIXImageButton(mode), m_caption(new UILabel(UIPoint(0, 0), fontName, color))
{
    m_caption->SetAlignment(UIAlignment(ALIGN_CENTER, ALIGN_CENTER), false);
    AddChild(m_caption);
}

void UIXImageLabelButton::SetText(const Zelk::WideString& text)
{
    m_caption->SetSize(UISize(0, 0));
    m_caption->SetText(text);
    Layout();
}

void UIXImageLabelButton::SetTextAlignment(const UIAlignment& alignment, bool keepPosition)
{
    m_caption->SetAlignment(alignment, keepPosition);
    // No Layout() follows here, so the offset is worked out directly.
    m_caption->SetAlignmentOffset(GetAlignmentOffset(m_caption));
}

} // namespace ZelkExt

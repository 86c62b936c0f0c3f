/*
 * Puts an icon, held as a child widget, over the picture of an image button; a new icon picture or
 * alignment is followed by Layout(), so the button's arrangement takes it into account.
 */
#include "zelk_ext/uix/UIXImageIconButton.h"

namespace ZelkExt {

UIXImageIconButton::UIXImageIconButton(int mode) : UIXImageButton(mode), m_icon(new UIImage(UIPoint(0, 0)))
{
    m_icon->SetAlignment(UIAlignment(ALIGN_CENTER, ALIGN_CENTER), false);
    AddChild(m_icon);
}

void UIXImageIconButton::SetIcon(const Zelk::SmartPtr<Zelk::Surface>& icon)
{
    m_icon->SetImage(icon);
    Layout();
}

void UIXImageIconButton::SetIcon(const char* name)
{
    m_icon->SetImage(name);
    Layout();
}

void UIXImageIconButton::SetIconAlignment(const UIAlignment& alignment, bool keepPosition)
{
    m_icon->SetAlignment(alignment, keepPosition);
    Layout();
}

} // namespace ZelkExt

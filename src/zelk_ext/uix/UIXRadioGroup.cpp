#include "zelk_ext/uix/UIXRadioGroup.h"

#include "zelk_ext/uix/UIXImageButton.h"

namespace ZelkExt {

UIXRadioGroup::UIXRadioGroup() : UIXRadioGroup(-1) {}

UIXRadioGroup::UIXRadioGroup(int32_t initialSelection) : m_initialCountdown(initialSelection), m_selected(nullptr) {}

UIXRadioGroup::~UIXRadioGroup() { m_selected = nullptr; }

void UIXRadioGroup::AddChild(UIComponent* child) { UIList::AddChild(child); }

void UIXRadioGroup::RemoveAllChildren(bool destroy)
{
    // The recorded button is about to be deleted or given away: a later
    // selection must not reach it through the group.
    m_selected = nullptr;
    if (!destroy) {
        for (UIComponent* child : m_children) {
            UIXImageButton* button = dynamic_cast<UIXImageButton*>(child);
            if (button && button->GetRadioGroup() == this) button->SetRadioGroup(nullptr);
        }
    }
    UIList::RemoveAllChildren(destroy);
}

void UIXRadioGroup::AddButton(UIXImageButton* button)
{
    if (!button) return;
    UIList::AddChild(button);
    button->SetRadioGroup(this);
    button->SetMode(UIXImageButton::MODE_RADIO);
    const bool initial = m_initialCountdown == 0;
    button->SetSelected(initial);
    if (initial) m_selected = button;
    if (m_initialCountdown >= 0) --m_initialCountdown;
}

void UIXRadioGroup::OnButtonSelected(UIXImageButton* button)
{
    if (!button || !button->IsSelected() || button == m_selected) return;
    // The previous button reports its deselection back; it is ignored, as
    // that button is no longer selected.
    if (m_selected) m_selected->SetSelected(false);
    m_selected = button;
}

} // namespace ZelkExt

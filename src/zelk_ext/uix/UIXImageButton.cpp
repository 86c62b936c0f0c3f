/*
 * Turns touch events into selection flags and into the picture shown by one image child. FireEvent
 * first lets the mode's handler update the flags and call the functor of the matching state, then
 * runs the base class's event handling, and last reports a changed selection to the radio group. A
 * picture functor comes back through SetImage, which swaps the child's image and lays the panel
 * out again. SetSelected takes the same functor and group steps without going through FireEvent.
 */
#include "zelk_ext/uix/UIXImageButton.h"

#include "zelk/base/AssetDict.h"
#include "zelk_ext/uix/ImageChangeFunctor.h"
#include "zelk_ext/uix/UIXRadioGroup.h"

namespace ZelkExt {

namespace {

bool ValidState(int state) { return state >= 0 && state < UIXImageButton::STATE_COUNT; }

Zelk::SmartPtr<Zelk::Surface> LoadSurface(const char* name)
{
    if (!name) return Zelk::SmartPtr<Zelk::Surface>();
    return Zelk::AssetDict::Get<Zelk::Surface>(Zelk::NarrowString(name));
}

} // namespace

UIXImageButton::UIXImageButton(int mode) : UIXImageButton(UIPoint(0, 0), mode) {}

UIXImageButton::UIXImageButton(const UIPoint& imagePosition, int mode)
    : UIPanel(UIPoint(0, 0)), m_image(new UIImage(imagePosition)), m_mode(mode), m_selected(false),
      m_inside(false), m_draggedOut(false), m_held(false), m_radioGroup(nullptr)
{
    // The constructor keeps using m_image as a plain pointer after this; the button's child list
    // is what owns it.
    AddChild(m_image);
}

UIXImageButton::~UIXImageButton()
{
    for (int state = STATE_COUNT - 1; state >= 0; --state) m_stateImages[state] = nullptr;
}

void UIXImageButton::SetImage(const Zelk::SmartPtr<Zelk::Surface>& image)
{
    m_image->SetImage(image);
    Layout();
    // State functors also call this method, so a filled normal slot must be left alone; otherwise
    // showing the pressed picture would replace the one to go back to. A null image fills an empty
    // slot too, with a functor that clears the picture.
    if (!m_stateImages[STATE_NORMAL]) m_stateImages[STATE_NORMAL] = new ImageChangeFunctor(image);
}

void UIXImageButton::SetImage(const char* name) { SetImage(LoadSurface(name)); }

void UIXImageButton::SetStateImage(int state, const Zelk::SmartPtr<Zelk::Surface>& image)
{
    if (!ValidState(state)) return;
    m_stateImages[state] = new ImageChangeFunctor(image);
    if (state == STATE_NORMAL) {
        // Goes straight to the image child, because the normal slot has just been filled and needs
        // no check.
        m_image->SetImage(image);
        Layout();
    }
}

void UIXImageButton::SetStateImage(int state, const char* name) { SetStateImage(state, LoadSurface(name)); }

Zelk::WeakPtr<Zelk::Surface> UIXImageButton::GetStateImage(int state) const
{
    if (!ValidState(state)) return Zelk::WeakPtr<Zelk::Surface>();
    // Any functor may fill a slot; only a picture changer has a picture.
    const ImageChangeFunctor* change = dynamic_cast<const ImageChangeFunctor*>(m_stateImages[state].Get());
    if (!change) return Zelk::WeakPtr<Zelk::Surface>();
    return Zelk::WeakPtr<Zelk::Surface>(change->GetImage());
}

void UIXImageButton::SetSelected(bool selected)
{
    // The flag is changed before the group is told, so a group that sets the same value again from
    // its callback ends here instead of looping.
    if (selected == m_selected) return;
    m_selected = selected;
    const UIPoint nowhere(-1, -1);
    // No touch is behind this call, so the functor gets touch -1 and position (-1, -1), along with
    // the event that would have led to the same selection on a push button.
    ShowState(SelectionState(), selected ? EVENT_DOWN_INSIDE : EVENT_CLICK, -1, &nowhere);
    if (m_radioGroup) m_radioGroup->OnButtonSelected(this);
}

void UIXImageButton::ShowState(int state, int event, int touchId, const UIPoint* position)
{
    // Held for the call: the functor may replace the state's picture.
    Zelk::SmartPtr<UIFunctor> functor = m_stateImages[state];
    if (functor) (*functor)(this, event, touchId, position);
}

void UIXImageButton::FireEvent(int event, int touchId, const UIPoint* position)
{
    // Remembered so that the group hears only of real changes. A push button changes on both press
    // and release and so reports twice per click.
    const bool wasSelected = m_selected;
    if (m_mode == MODE_PUSH) PushEvent(event, touchId, position);
    else ToggleEvent(event, touchId, position);
    // Runs after the mode's handler, so callbacks started from here already see the new selection.
    UIPanel::FireEvent(event, touchId, position);
    if (m_radioGroup && m_selected != wasSelected) m_radioGroup->OnButtonSelected(this);
}

void UIXImageButton::PushEvent(int event, int touchId, const UIPoint* position)
{
    switch (event) {
    case EVENT_DOWN_INSIDE:
        m_selected = true;
        ShowState(STATE_PRESSED, event, touchId, position);
        break;
    case EVENT_CLICK:
    case EVENT_RELEASE_OUTSIDE:
        m_selected = false;
        m_draggedOut = false;
        // A release over the button returns to the hover picture if there is one, since the touch
        // is still inside; otherwise the normal picture is shown.
        ShowState(m_inside && m_stateImages[STATE_HOVER] ? STATE_HOVER : STATE_NORMAL, event, touchId, position);
        break;
    case EVENT_ENTER:
        m_inside = true;
        if (!m_selected) ShowState(STATE_HOVER, event, touchId, position);
        break;
    case EVENT_EXIT:
        m_inside = false;
        if (!m_selected) ShowState(STATE_NORMAL, event, touchId, position);
        break;
    case EVENT_DRAG_ENTER:
        m_inside = true;
        // Only a press that was dragged off the button gets its picture back; a touch that was
        // pressed elsewhere and slides in changes just m_inside.
        if (m_draggedOut) {
            m_draggedOut = false;
            ShowState(m_stateImages[STATE_PRESSED] ? STATE_PRESSED : STATE_HOVER, event, touchId, position);
        }
        break;
    case EVENT_DRAG_EXIT:
        m_inside = false;
        // m_selected stays true while the touch is outside, which keeps the press alive for a
        // return; release outside clears it.
        if (m_selected) {
            m_draggedOut = true;
            ShowState(STATE_NORMAL, event, touchId, position);
        }
        break;
    default:
        break;
    }
}

void UIXImageButton::ToggleEvent(int event, int touchId, const UIPoint* position)
{
    switch (event) {
    case EVENT_DOWN_INSIDE:
        m_held = true;
        break;
    case EVENT_CLICK:
        // Toggle mode flips, so two clicks end where they began. In the other modes handled here a
        // click selects, and a second click leaves the button selected.
        m_selected = m_mode == MODE_TOGGLE ? !m_selected : true;
        m_held = false;
        ShowState(SelectionState(), event, touchId, position);
        break;
    case EVENT_ENTER:
        m_inside = true;
        ShowState(STATE_HOVER, event, touchId, position);
        break;
    case EVENT_EXIT:
        m_inside = false;
        // Hover covers the selected picture too, so leaving has to restore whichever one fits the
        // selection.
        ShowState(SelectionState(), event, touchId, position);
        break;
    case EVENT_DRAG_ENTER:
        m_inside = true;
        m_draggedOut = false;
        break;
    case EVENT_DRAG_EXIT:
        m_inside = false;
        if (m_held) {
            m_draggedOut = true;
            ShowState(SelectionState(), event, touchId, position);
        }
        break;
    case EVENT_RELEASE_OUTSIDE:
        // Letting go outside ends the hold without touching the selection, unlike in push mode.
        m_held = false;
        break;
    default:
        break;
    }
}

} // namespace ZelkExt

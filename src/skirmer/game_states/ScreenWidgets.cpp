/*
 * Small helpers shared by screens: they build centred widgets, hook up callbacks, pass touches
 * into a widget tree and trace where widgets sit. The builders return raw pointers from new and
 * add them to no parent, so the caller must place or release them.
 */
#include "skirmer/game_states/ScreenWidgets.h"

#include "platform/Platform.h"
#include "skirmer/common/FontConstants.h"
#include "skirmer/io/TouchEvent.h"
#include "skirmer/ui/UiText.h"

namespace Skirmer {
namespace ScreenWidgets {

// One functor serves both events, so a press that ends outside the widget reaches the callback
// too.
void Attach(ZelkExt::UIComponent* widget, const Zelk::SmartPtr<ZelkExt::UIFunctor>& callback)
{
    widget->SetCallback(ZelkExt::UIComponent::EVENT_CLICK, callback);
    widget->SetCallback(ZelkExt::UIComponent::EVENT_RELEASE_OUTSIDE, callback);
}

float Seconds(int dtMs) { return static_cast<float>(static_cast<unsigned>(dtMs)) * 0.001f; }

// True means the event was a down, move or up and was passed on, not that a widget reacted to it.
// The point is a local, valid only during the call.
bool ForwardTouch(ZelkExt::UIComponent* root, const Io::TouchEvent& event)
{
    if (!root) return false;
    const ZelkExt::UIPoint point(event.x, event.y);
    switch (event.type) {
    case Io::TouchEvent::DOWN: root->OnTouchDown(&point, event.pointer); return true;
    case Io::TouchEvent::MOVE: root->OnTouchMove(&point, event.pointer); return true;
    case Io::TouchEvent::UP: root->OnTouchUp(&point, event.pointer); return true;
    default: return false;
    }
}

// An origin x of 100 and a width of 40 trace as 120. Without a widget or tracing, no text is
// built.
void TraceCentre(const std::string& what, const ZelkExt::UIComponent* widget)
{
    if (!widget || !Platform::Tracing()) return;
    const ZelkExt::UIPoint at = widget->GetScreenOrigin();
    Platform::Trace(what + " " + std::to_string(at.x + widget->GetWidth() / 2) + " " +
                    std::to_string(at.y + widget->GetHeight() / 2));
}

void TraceFrame(const std::string& what, const ZelkExt::UIComponent* widget)
{
    if (!widget || !Platform::Tracing()) return;
    const ZelkExt::UIPoint at = widget->GetScreenOrigin();
    Platform::Trace(what + " " + std::to_string(at.x) + " " + std::to_string(at.y) + " " +
                    std::to_string(widget->GetWidth()) + " " + std::to_string(widget->GetHeight()));
}

void Centre(ZelkExt::UIComponent* widget)
{
    widget->SetAlignment(ZelkExt::UIAlignment(ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_CENTER), false);
}

ZelkExt::UIXImageLabelButton* Button(const char* textId, const char* image, const char* pressed)
{
    ZelkExt::UIXImageLabelButton* button = new ZelkExt::UIXImageLabelButton(
        FontConstants::BUTTON_LABEL_FONT, ZelkExt::UIXImageButton::MODE_PUSH, Zelk::Color(255, 255, 255, 255));
    button->SetImage(image);
    button->SetStateImage(ZelkExt::UIXImageButton::STATE_PRESSED, pressed);
    button->SetText(Ui::Text(textId));
    Centre(button);
    return button;
}

// With a null textId the label is left without text, for the caller to set.
ZelkExt::UILabel* Label(const char* font, const Zelk::Color& colour, const char* textId)
{
    ZelkExt::UILabel* label = new ZelkExt::UILabel(ZelkExt::UIPoint(0, 0), font, colour);
    if (textId) label->SetText(Ui::Text(textId));
    Centre(label);
    return label;
}

ZelkExt::UIList* List(int orientation, int gap)
{
    ZelkExt::UIList* list = new ZelkExt::UIList();
    list->SetOrientation(orientation);
    list->SetSpacing(ZelkExt::UIList::SPACING_FIXED, gap);
    Centre(list);
    return list;
}

} // namespace ScreenWidgets
} // namespace Skirmer

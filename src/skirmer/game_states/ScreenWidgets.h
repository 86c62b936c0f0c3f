#pragma once
// What the play-flow popups build their trees from: the common button
// callback (a click sound, then a member of the screen), the image-label
// button in the game's style, labels and lists.
#include <string>

#include "skirmer/io/EventsFwd.h"
#include "skirmer/sfx/SoundConstants.h"
#include "skirmer/sfx/SoundManager.h"
#include "zelk/base/NarrowString.h"
#include "zelk/graphics/Color.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/ui/UIList.h"
#include "zelk_ext/uix/UIFunctor.h"
#include "zelk_ext/uix/UIXImageLabelButton.h"

namespace Skirmer {
namespace ScreenWidgets {

// Plays the click and calls the screen's member; attached for a release
// inside and a release outside after a press inside.
template <class Screen>
class ButtonCallback : public ZelkExt::UIFunctor {
public:
    typedef void (Screen::*Member)();
    ButtonCallback(Screen* screen, Member member) : m_screen(screen), m_member(member) {}
    void operator()(ZelkExt::UIComponent*, int, int, const ZelkExt::UIPoint*) override
    {
        if (Sfx::SoundManager* sounds = Sfx::SoundManager::Instance())
            sounds->Play(SoundConstants::ID_SFX_COMMON_CLICK, false, true);
        (m_screen->*m_member)();
    }

private:
    Screen* m_screen;
    Member m_member;
};

// Attaches callback for a click and for a release outside after a press.
void Attach(ZelkExt::UIComponent* widget, const Zelk::SmartPtr<ZelkExt::UIFunctor>& callback);

template <class Screen>
void Attach(ZelkExt::UIComponent* widget, Screen* screen, typename ButtonCallback<Screen>::Member member)
{
    Attach(widget, Zelk::SmartPtr<ZelkExt::UIFunctor>(new ButtonCallback<Screen>(screen, member)));
}

// A white-captioned button with its image and its pressed image, centred.
ZelkExt::UIXImageLabelButton* Button(const char* textId, const char* image, const char* pressed);
// A label at (0, 0) in font and colour, centred, with the text of an id
// (none when textId is null).
ZelkExt::UILabel* Label(const char* font, const Zelk::Color& colour, const char* textId);
// A list with a fixed gap, centred.
ZelkExt::UIList* List(int orientation, int gap);
void Centre(ZelkExt::UIComponent* widget);

// A frame's milliseconds as the seconds the widget trees step by.
float Seconds(int dtMs);
// Hands a press, move or release to a screen's root widget; false when
// there is no root or the event is of another kind.
bool ForwardTouch(ZelkExt::UIComponent* root, const Io::TouchEvent& event);
// With --trace, the line "<what> <x> <y>" with the widget's centre on the
// screen, so scripted runs know where to tap; nothing for a null widget.
void TraceCentre(const std::string& what, const ZelkExt::UIComponent* widget);
// With --trace, the line "<what> <x> <y> <w> <h>" with where the widget lies
// on the screen; nothing for a null widget.
void TraceFrame(const std::string& what, const ZelkExt::UIComponent* widget);

} // namespace ScreenWidgets
} // namespace Skirmer

#pragma once
// What the selling screens share: the clicking button callback bound to a
// member, the button and text factories, the play screen's display, the
// full-screen grid that leaves the display's top band free,
// the pop event and the text placeholders.
#include <cstdint>
#include <string>

#include "skirmer/game_states/GameState.h"
#include "skirmer/io/ScreenIds.h"
#include "zelk/base/NarrowString.h"
#include "zelk/base/RefCounter.h"
#include "zelk_ext/uix/UIFunctor.h"

namespace ZelkExt {
class UIComponent;
class UIGrid;
class UIImage;
class UIList;
class UIXImageLabelButton;
} // namespace ZelkExt

namespace Skirmer {
namespace Ui {
class Hud;
}

// Replaces every "$(name)" of text by value (UTF-8).
void SubstituteText(Zelk::WideString& text, const Zelk::NarrowString& name, const std::string& value);

namespace StoreScreen {

const int HUD_MENU_MODE = 4;

void PlayClick();

// Plays the click sound, then calls the member on the screen.
template <class Screen>
class ButtonCallback : public ZelkExt::UIFunctor {
public:
    typedef void (Screen::*Member)();
    ButtonCallback(Screen* screen, Member member) : m_screen(screen), m_member(member) {}
    void operator()(ZelkExt::UIComponent*, int, int, const ZelkExt::UIPoint*) override
    {
        PlayClick();
        (m_screen->*m_member)();
    }

private:
    Screen* m_screen;
    Member m_member;
};

template <class Screen>
Zelk::SmartPtr<ZelkExt::UIFunctor> Callback(Screen* screen, void (Screen::*member)())
{
    return Zelk::SmartPtr<ZelkExt::UIFunctor>(new ButtonCallback<Screen>(screen, member));
}

void PlaySound(const char* id);
// The text of an id; the id itself when it is missing.
Zelk::WideString Text(const char* id);
// A label button in the button font with white caption; pressed may be null.
ZelkExt::UIXImageLabelButton* MakeButton(const char* image, const char* pressed, const Zelk::WideString& caption);
// Gives the button the callback for the click and, when both, the release
// outside.
void Attach(ZelkExt::UIComponent* widget, const Zelk::SmartPtr<ZelkExt::UIFunctor>& callback, bool both);
void Centre(ZelkExt::UIComponent* widget);
// A centred picture, mirrored by the flip flags (1 across, 2 up and down).
ZelkExt::UIImage* Picture(const char* name, uint16_t flip = 0);
ZelkExt::UIList* MakeList(int orientation, int gap);

// The play screen's display, when the play screen is registered.
Ui::Hud* TakeHud(GameStateMachine& machine);
// The same, put into its menu mode.
Ui::Hud* TakeMenuHud(GameStateMachine& machine);
// A two-cell vertical grid over the display; cell 0 keeps the display's
// top band (0 without a display).
ZelkExt::UIGrid* MakeRootGrid(Ui::Hud* hud);
void RelayoutRoot(ZelkExt::UIComponent* root);

// The pop event to every game-event handler.
void SendPop();
// With --trace, a line "<what> <x> <y>" with the widget's centre on the
// screen, so scripted runs know where to tap; nothing for a null widget.
void TraceCentre(const std::string& what, const ZelkExt::UIComponent* widget);
// With --trace, a line "<what> <x> <y> <w> <h>": where the widget lies on
// the screen, so runs can check that a screen's frame fits it.
void TraceFrame(const std::string& what, const ZelkExt::UIComponent* widget);
// A stat of the world map's player (the humanoid stat index); false, with
// out unchanged, when there is no player.
bool PlayerStat(int index, float& out);
// The player's collection item (0 experience, 1 energy, 2 coins, 3 gems,
// 4 level) through the play screen's hooks; 0 without them.
float Collectible(int index);

// A float of the registry; fallback when the key is missing.
float RegistryFloat(const std::string& path, float fallback);

} // namespace StoreScreen
} // namespace Skirmer

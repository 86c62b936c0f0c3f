#pragma once
// What the notice and social screens share: the play screen's heads-up
// display (when there is one), sounds, touch routing into a widget tree, the
// pop event, the buttons with their click callbacks, and the row record of a
// mission for the quest panels.
#include <string>

#include "skirmer/game_states/GameState.h"
#include "skirmer/io/EventsFwd.h"
#include "skirmer/io/ScreenIds.h"
#include "skirmer/logic/missions/Mission.h"
#include "skirmer/ui/QuestPanel.h"
#include "zelk_ext/ui/UIComponent.h"
#include "zelk_ext/uix/UIFunctor.h"

namespace ZelkExt {
class UIImage;
class UILabel;
} // namespace ZelkExt

namespace Skirmer {
namespace Ui {
class Hud;
}
namespace Logic {
class Mission;
}

namespace Notices {

extern const char* const CLICK_SOUND;     // "SFX_COMMON_CLICK"
extern const char* const PRESENT_SOUND;   // "SFX_COMMON_STATUE_AND_GO"
extern const char* const BACK_HOME_TEXT;  // "IDS_BUTTON_BACK_HOME"
extern const char* const SEPARATOR_IMAGE; // "ui/game/menu/separator_long.png@linear"
const int HUD_MENU_POPUP = 4;

// The HUD of the play screen registered in the machine; null when there is
// no play screen or it has no HUD.
Ui::Hud* PlayHud(GameStateMachine& machine);
// Switches the HUD, if any, to the menu-popup mode (not forced).
Ui::Hud* TakeHud(GameStateMachine& machine);
void PlaySound(const std::string& id);
// Down, move and up go to the tree's touch entries (true); other types and
// a missing tree give false.
bool RouteTouch(ZelkExt::UIComponent* root, const Io::TouchEvent& event);
// Sends the pop event {8, value, ""} to every game-event handler.
void SendPop(float value);

// A click callback: the click sound, then a member of the screen.
template <class Screen>
class MemberCallback : public ZelkExt::UIFunctor {
public:
    typedef void (Screen::*Member)();
    MemberCallback(Screen* screen, Member member) : m_screen(screen), m_member(member) {}
    void operator()(ZelkExt::UIComponent*, int, int, const ZelkExt::UIPoint*) override
    {
        PlaySound(CLICK_SOUND);
        (m_screen->*m_member)();
    }

private:
    Screen* m_screen;
    Member m_member;
};

// The button of the menu screens: white caption in the outline font, a
// normal and a pressed image, the callback on widget events 1 and 13.
ZelkExt::UIComponent* MakeButton(const char* captionId, const char* image, const char* pressedImage,
                                 const Zelk::SmartPtr<ZelkExt::UIFunctor>& callback);
ZelkExt::UIImage* MakeImage(const char* name, int vertical, int horizontal);
ZelkExt::UILabel* MakeLabel(const char* font, const Zelk::Color& color, const Zelk::WideString& text, int vertical,
                            int horizontal);

// What a quest panel shows of a mission: its objectives' and awards' texts.
Ui::QuestRecord RecordOf(Logic::Mission& mission);
// Gives the row the quest, or empties it when there is none.
void ShowQuest(Ui::QuestPanel* row, const Zelk::SmartPtr<Logic::Mission>& quest);

} // namespace Notices
} // namespace Skirmer

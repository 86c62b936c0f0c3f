/*
 * Supplies the notice screens with HUD access, sound, touch routing, widget factories and the
 * conversion of a mission into a quest row. The functions keep no state of their own: each works
 * on the machine, tree or mission passed in, or on a global service. The factories return new
 * widgets with no parent, which the caller has to add to a tree.
 */
#include "skirmer/game_states/notice_states/NoticeSupport.h"

#include "skirmer/common/FontConstants.h"
#include "skirmer/game_states/GameStatePlay.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/io/TouchEvent.h"
#include "skirmer/logic/missions/Mission.h"
#include "skirmer/sfx/SoundManager.h"
#include "skirmer/ui/UiText.h"
#include "skirmer/ui/game/Hud.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/uix/UIXImageLabelButton.h"

namespace Skirmer {
namespace Notices {

const char* const CLICK_SOUND = "SFX_COMMON_CLICK";
const char* const PRESENT_SOUND = "SFX_COMMON_STATUE_AND_GO";
const char* const BACK_HOME_TEXT = "IDS_BUTTON_BACK_HOME";
const char* const SEPARATOR_IMAGE = "ui/game/menu/separator_long.png@linear";

namespace {

const int PLAIN_BUTTON = 0;
const int IMAGE_PRESSED = 2;

Ui::QuestRecord::Objective ObjectiveRecord(const Logic::Mission::Objective& objective)
{
    return Ui::QuestRecord::Objective{objective.GetBriefing(), objective.GetSummary(), objective.GetIcon()};
}

} // namespace

Ui::Hud* PlayHud(GameStateMachine& machine)
{
    // The cast gives null when the machine has no play screen or the state under that id is of
    // another type, so callers must expect a null HUD.
    GameStatePlay* play = dynamic_cast<GameStatePlay*>(machine.GetState(SCREEN_PLAY));
    return play ? play->GetHud() : nullptr;
}

Ui::Hud* TakeHud(GameStateMachine& machine)
{
    Ui::Hud* hud = PlayHud(machine);
    if (hud) hud->SetMode(HUD_MENU_POPUP, false);
    return hud;
}

void PlaySound(const std::string& id)
{
    // Without a sound manager the request is dropped silently, so callers need no check of their
    // own.
    if (Sfx::SoundManager* sound = Sfx::SoundManager::Instance()) sound->Play(id, false, true);
}

bool RouteTouch(ZelkExt::UIComponent* root, const Io::TouchEvent& event)
{
    if (!root) return false;
    // Lives on the stack for this one call; the tree gets its address.
    const ZelkExt::UIPoint at(event.x, event.y);
    switch (event.type) {
    case Io::TouchEvent::DOWN: root->OnTouchDown(&at, event.pointer); return true;
    case Io::TouchEvent::MOVE: root->OnTouchMove(&at, event.pointer); return true;
    case Io::TouchEvent::UP: root->OnTouchUp(&at, event.pointer); return true;
    // False tells the caller that the event was not passed to the tree.
    default: return false;
    }
}

void SendPop(float value) { Io::GameEventDispatcher::SendEvent(Io::GameEvent::POP_SCREEN, value); }

ZelkExt::UIComponent* MakeButton(const char* captionId, const char* image, const char* pressedImage,
                                 const Zelk::SmartPtr<ZelkExt::UIFunctor>& callback)
{
    ZelkExt::UIXImageLabelButton* button =
        new ZelkExt::UIXImageLabelButton(FontConstants::BUTTON_LABEL_FONT, PLAIN_BUTTON, Zelk::Color(255, 255, 255, 255));
    button->SetImage(image);
    button->SetStateImage(IMAGE_PRESSED, pressedImage);
    button->SetText(Ui::Text(captionId));
    // One functor serves both events through the shared pointer. MemberCallback ignores its
    // arguments, so either event runs the same screen action, click sound included.
    button->SetCallback(ZelkExt::UIComponent::EVENT_CLICK, callback);
    button->SetCallback(ZelkExt::UIComponent::EVENT_RELEASE_OUTSIDE, callback);
    return button;
}

ZelkExt::UIImage* MakeImage(const char* name, int vertical, int horizontal)
{
    // The position stays at 0, 0, as placing is left to the alignment set below.
    ZelkExt::UIImage* image = new ZelkExt::UIImage(ZelkExt::UIPoint(0, 0));
    image->SetImage(name);
    image->SetAlignment(ZelkExt::UIAlignment(vertical, horizontal), false);
    return image;
}

ZelkExt::UILabel* MakeLabel(const char* font, const Zelk::Color& color, const Zelk::WideString& text, int vertical,
                            int horizontal)
{
    ZelkExt::UILabel* label = new ZelkExt::UILabel(ZelkExt::UIPoint(0, 0), font, color);
    label->SetText(text);
    label->SetAlignment(ZelkExt::UIAlignment(vertical, horizontal), false);
    return label;
}

Ui::QuestRecord RecordOf(Logic::Mission& mission)
{
    // Built afresh from the mission on each call, so a row shows later progress only after
    // ShowQuest is called again. Pending and done objectives go into separate lists, each in the
    // mission's order, and a mission without awards gives an empty award list.
    Ui::QuestRecord record;
    record.name = mission.GetId();
    for (const Logic::Mission::Objective* objective : mission.GetPending())
        record.pending.push_back(ObjectiveRecord(*objective));
    for (const Logic::Mission::Objective* objective : mission.GetDone())
        record.completed.push_back(ObjectiveRecord(*objective));
    for (const Logic::Mission::Award* award : mission.GetAwards())
        record.awards.push_back(Ui::QuestRecord::Award{award->GetSummary(), award->GetIcon()});
    return record;
}

void ShowQuest(Ui::QuestPanel* row, const Zelk::SmartPtr<Logic::Mission>& quest)
{
    // A screen may pass a null row; there is then nothing to fill or hide.
    if (!row) return;
    Logic::Mission* mission = quest.Get();
    if (!mission) {
        // No quest for this row: it stays empty and hidden.
        row->Clear();
        row->m_visible = 0;
        return;
    }
    const Ui::QuestRecord record = RecordOf(*mission);
    row->SetQuest(&record);
    // Needed even for a row that starts visible, because an earlier call without a quest may have
    // hidden it.
    row->m_visible = 1;
}

} // namespace Notices
} // namespace Skirmer

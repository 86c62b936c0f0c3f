/*
 * Supplies the small building blocks the selling screens are put together from: sounds, centred
 * widgets, the full-screen root grid, access to the play screen's display, trace lines and lookups
 * of player and registry values. The functions keep no state of their own; they look up the sound
 * manager, play screen, player or registry at each call, and most lookups quietly fall back when
 * the thing is absent. A screen usually takes the display first, since MakeRootGrid needs its top
 * bar size.
 */
#include "skirmer/game_states/store_states/StoreScreenSupport.h"


#include "skirmer/common/FontConstants.h"
#include "skirmer/game_states/GameStatePlay.h"
#include "skirmer/game_states/PlayFlow.h"
#include "skirmer/game_states/ScreenWidgets.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/sfx/SoundManager.h"
#include "skirmer/ui/UiText.h"
#include "skirmer/ui/game/Hud.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "zelk/base/Registry.h"
#include "zelk/base/TextDict.h"
#include "zelk_ext/ui/UIGrid.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UIList.h"
#include "zelk_ext/uix/UIXImageLabelButton.h"

namespace Skirmer {

void SubstituteText(Zelk::WideString& text, const Zelk::NarrowString& name, const std::string& value)
{
    Zelk::TextDict::Substitute(text, name, Zelk::WideString(Zelk::NarrowString(value)));
}

namespace StoreScreen {

void PlaySound(const char* id)
{
    // Without a sound manager the call is silent, so callbacks can play sounds unconditionally.
    if (Sfx::SoundManager* sounds = Sfx::SoundManager::Instance()) sounds->Play(id, false, true);
}

void PlayClick() { PlaySound("SFX_COMMON_CLICK"); }

Zelk::WideString Text(const char* id) { return Ui::Text(id); }

ZelkExt::UIXImageLabelButton* MakeButton(const char* image, const char* pressed, const Zelk::WideString& caption)
{
    ZelkExt::UIXImageLabelButton* button = new ZelkExt::UIXImageLabelButton(
        FontConstants::BUTTON_LABEL_FONT, ZelkExt::UIXImageButton::MODE_PUSH, Zelk::Color(255, 255, 255, 255));
    button->SetImage(image);
    if (pressed) button->SetStateImage(ZelkExt::UIXImageButton::STATE_PRESSED, pressed);
    button->SetText(caption);
    Centre(button);
    return button;
}

// Both events share one functor object, so with both set, letting go outside the widget runs the
// same action as a click.
void Attach(ZelkExt::UIComponent* widget, const Zelk::SmartPtr<ZelkExt::UIFunctor>& callback, bool both)
{
    widget->SetCallback(ZelkExt::UIComponent::EVENT_CLICK, callback);
    if (both) widget->SetCallback(ZelkExt::UIComponent::EVENT_RELEASE_OUTSIDE, callback);
}

// MakeButton, Picture and MakeList all apply this before returning, so a caller that wants another
// alignment sets it afterwards.
void Centre(ZelkExt::UIComponent* widget) { widget->SetAlignment(ZelkExt::UIAlignment(2, 2), false); }

ZelkExt::UIImage* Picture(const char* name, uint16_t flip)
{
    ZelkExt::UIImage* image = new ZelkExt::UIImage(ZelkExt::UIPoint(0, 0));
    image->SetImage(name);
    image->m_flip = flip;
    Centre(image);
    return image;
}

ZelkExt::UIList* MakeList(int orientation, int gap)
{
    ZelkExt::UIList* list = new ZelkExt::UIList();
    list->SetOrientation(orientation);
    list->SetSpacing(ZelkExt::UIList::SPACING_FIXED, gap);
    Centre(list);
    return list;
}

Ui::Hud* TakeHud(GameStateMachine& machine)
{
    // The cast also gives null when GetState finds nothing, so one test covers a missing state and
    // one of another type.
    GameStatePlay* play = dynamic_cast<GameStatePlay*>(machine.GetState(SCREEN_PLAY));
    return play ? play->GetHud() : nullptr;
}

Ui::Hud* TakeMenuHud(GameStateMachine& machine)
{
    Ui::Hud* hud = TakeHud(machine);
    // This changes the play screen's own display, not a copy, so the mode outlasts the selling
    // screen until something sets another.
    if (hud) hud->SetMode(HUD_MENU_MODE, false);
    return hud;
}

ZelkExt::UIGrid* MakeRootGrid(Ui::Hud* hud)
{
    ZelkExt::UIGrid* root = new ZelkExt::UIGrid(ZelkExt::UIGrid::VERTICAL, 2);
    // The mask and both fractions have to be in place before ApplyRelativeLayout below, which puts
    // them to use.
    root->m_relativeMask = ZelkExt::UIComponent::RELATIVE_WIDTH | ZelkExt::UIComponent::RELATIVE_HEIGHT;
    root->m_relativeWidth = 1.0f;
    root->m_relativeHeight = 1.0f;
    root->SetCellFixedSize(0, hud ? hud->GetTopBarSize() : 0, true);
    root->ApplyRelativeLayout(nullptr);
    return root;
}

// The root takes its new size first and then lays out its children within it; the other order
// would place them by the old size. A null root is ignored, so a resize may come before the screen
// is built.
void RelayoutRoot(ZelkExt::UIComponent* root)
{
    if (!root) return;
    root->ApplyRelativeLayout(nullptr);
    root->Layout();
}

void TraceCentre(const std::string& what, const ZelkExt::UIComponent* widget)
{
    ScreenWidgets::TraceCentre(what, widget);
}

void TraceFrame(const std::string& what, const ZelkExt::UIComponent* widget)
{
    ScreenWidgets::TraceFrame(what, widget);
}

void SendPop() { Io::GameEventDispatcher::SendEvent(Io::GameEvent::POP_SCREEN, 0.0f, std::string()); }

// The player is looked up at each call, so no pointer to one is held between calls.
bool PlayerStat(int index, float& out)
{
    World::Player* player = World::WorldMap::CurrentPlayer();
    if (!player) return false;
    out = player->GetStat(index);
    return true;
}

float Collectible(int index) { return PlayFlow::Collectible(index); }

float RegistryFloat(const std::string& path, float fallback)
{
    float value = fallback;
    // A failed read returns fallback itself rather than value, so the result does not depend on
    // what GetFloat left there.
    if (!Zelk::g_registry || !Zelk::g_registry->GetFloat(path.c_str(), &value)) return fallback;
    return value;
}

} // namespace StoreScreen
} // namespace Skirmer

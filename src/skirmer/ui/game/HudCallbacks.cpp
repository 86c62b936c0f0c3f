/*
 * Turns taps on the display's buttons into a click sound followed by a game event that asks for a
 * pause, a pop or a new screen. The callbacks hold no state and ignore their arguments, so one
 * object can serve several widget events. The daily quests, energy and store buttons also log the
 * tap before their event goes out. Both store buttons go through one helper, which has the store
 * prepared before its screen is requested.
 */
#include "skirmer/ui/game/HudCallbacks.h"

#include "skirmer/common/Services.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/AnalyticsManager.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/io/MonetizationManager.h"
#include "skirmer/io/ScreenIds.h"
#include "skirmer/sfx/SoundConstants.h"
#include "skirmer/sfx/SoundManager.h"
#include "skirmer/ui/game/HudLinks.h"
#include "zelk_ext/monetization/Tapjoy.h"

namespace Skirmer {
namespace Ui {

namespace {

// Screens the buttons ask for.
// The store's page of currency packs.
const int STORE_KIND_CURRENCY = 2;

void Click()
{
    if (Sfx::SoundManager* sound = Sfx::SoundManager::Instance())
        sound->Play(SoundConstants::ID_SFX_COMMON_CLICK, false, true);
}

// An analytics event, with its one parameter when it has one.
void Log(const char* name, const char* key = nullptr, const char* value = nullptr)
{
    // A null key selects the form without a parameter, so a value passed without a key is dropped.
    if (key) Io::AnalyticsManager::LogEvent(name, key, value);
    else Io::AnalyticsManager::LogEvent(name);
}

// The offer wall, when the build has one.
void ShowOfferWall()
{
    Io::MonetizationManager* monetization = Io::MonetizationManager::Instance();
    if (ZelkExt::Tapjoy* wall = monetization ? monetization->GetOfferWall() : nullptr) wall->ShowOffers();
}

void Send(int type, float value = 0.0f) { Io::GameEventDispatcher::SendEvent(type, value, std::string()); }

// The order matters: the store is told its page and whether to count a visit before the event that
// pushes its screen goes out.
void OpenStore(bool visit, const char* button)
{
    Services::HudLinks().PrepareStore(STORE_KIND_CURRENCY, visit);
    Log("hud", "button", button);
    Send(Io::GameEvent::PUSH_SCREEN, SCREEN_STORE);
}

} // namespace

void PauseButtonCallback::operator()(ZelkExt::UIComponent*, int, int, const ZelkExt::UIPoint*)
{
    Click();
    Send(Io::GameEvent::PAUSE);
}

void CloseButtonCallback::operator()(ZelkExt::UIComponent*, int, int, const ZelkExt::UIPoint*)
{
    Click();
    Send(Io::GameEvent::POP_SCREEN);
}

void VillageButtonCallback::operator()(ZelkExt::UIComponent*, int, int, const ZelkExt::UIPoint*)
{
    Click();
    Send(Io::GameEvent::PUSH_SCREEN, SCREEN_RETURN);
}

void DailyQuestsButtonCallback::operator()(ZelkExt::UIComponent*, int, int, const ZelkExt::UIPoint*)
{
    Click();
    Log("daily_quests_viewed");
    Send(Io::GameEvent::PUSH_SCREEN, SCREEN_DAILY_QUESTS);
}

void AddCashButtonCallback::operator()(ZelkExt::UIComponent*, int, int, const ZelkExt::UIPoint*)
{
    Click();
    OpenStore(true, "cash");
}

void EnergyButtonCallback::operator()(ZelkExt::UIComponent*, int, int, const ZelkExt::UIPoint*)
{
    Click();
    Log("hud", "button", "energy");
    Send(Io::GameEvent::PUSH_SCREEN, SCREEN_OUT_OF_ENERGY);
}

void FreeGemsButtonCallback::operator()(ZelkExt::UIComponent*, int, int, const ZelkExt::UIPoint*)
{
    Click();
    // Passing false keeps this opening from counting as a visit; the offer wall is asked for only
    // after the store's event has been sent.
    OpenStore(false, "free_gems");
    ShowOfferWall();
}

} // namespace Ui
} // namespace Skirmer

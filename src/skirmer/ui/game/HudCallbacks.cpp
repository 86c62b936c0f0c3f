#include "skirmer/ui/game/HudCallbacks.h"

#include "skirmer/io/EventDispatchers.h"
#include "skirmer/io/ScreenIds.h"
#include "skirmer/sfx/SoundConstants.h"
#include "skirmer/sfx/SoundManager.h"
#include "skirmer/ui/game/HudServices.h"

namespace Skirmer {
namespace Ui {

void (*HudServices::logEvent)(const std::string&, const std::string&, const std::string&) = nullptr;
void (*HudServices::prepareStore)(int, bool) = nullptr;
void (*HudServices::showOfferWall)() = nullptr;
std::string (*HudServices::timeToNextDailyQuests)() = nullptr;
bool (*HudServices::allDailyQuestsDone)() = nullptr;

void HudServices::Reset()
{
    logEvent = nullptr;
    prepareStore = nullptr;
    showOfferWall = nullptr;
    timeToNextDailyQuests = nullptr;
    allDailyQuestsDone = nullptr;
}

namespace {

// Screens the buttons ask for.
// The store's page of currency packs.
const int STORE_KIND_CURRENCY = 2;

void Click()
{
    if (Sfx::SoundManager* sound = Sfx::SoundManager::Instance())
        sound->Play(SoundConstants::ID_SFX_COMMON_CLICK, false, true);
}

void Log(const char* name, const char* key = "", const char* value = "")
{
    if (HudServices::logEvent) HudServices::logEvent(name, key, value);
}

void Send(int type, float value = 0.0f) { Io::GameEventDispatcher::SendEvent(type, value, std::string()); }

void OpenStore(bool visit, const char* button)
{
    if (HudServices::prepareStore) HudServices::prepareStore(STORE_KIND_CURRENCY, visit);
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
    OpenStore(false, "free_gems");
    if (HudServices::showOfferWall) HudServices::showOfferWall();
}

} // namespace Ui
} // namespace Skirmer

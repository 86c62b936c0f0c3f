/*
 * Works through a queue of product ids, one popup at a time: Update requests the popup and clears
 * m_showNext, and OnUncovered sets it again once the popup has gone.
 */
#include "skirmer/game_states/store_states/GameStateIapRestored.h"

#include "skirmer/game_states/store_states/GameStateBuyOk.h"
#include "skirmer/game_states/store_states/PlayScreenHud.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/io/ScreenIds.h"
#include "skirmer/logic/StoreManager.h"
#include "skirmer/ui/game/Hud.h"

namespace Skirmer {

namespace {
}

void GameStateIapRestored::AddItem(const std::string& productId)
{
    m_active = true;
    m_products.push_back(productId);
}

void GameStateIapRestored::OnEnter(ScreenHost*, Machine& machine, const int&)
{
    if (Ui::Hud* hud = PlayScreenHud(machine)) hud->SetMode(Ui::Hud::MODE_MENU, false);
    m_active = true;
    m_showNext = true;
}

void GameStateIapRestored::OnUncovered(ScreenHost*, Machine&, const int&) { m_showNext = true; }

void GameStateIapRestored::Update(ScreenHost*, Machine& machine, int)
{
    if (!m_showNext) return;
    if (m_products.empty()) {
        Io::GameEventDispatcher::SendEvent(Io::GameEvent::POP_SCREEN);
        m_active = false;
        m_showNext = false;
        return;
    }
    // Without the popup the product is dropped unannounced.
    if (GameStateBuyOk* popup = dynamic_cast<GameStateBuyOk*>(machine.GetState(SCREEN_BUY_OK))) {
        popup->SetItemId(m_products.front());
        popup->SetItemType(Logic::StoreManager::CASH);
        machine.RequestPush(SCREEN_BUY_OK);
        m_showNext = false;
    }
    // Runs whether or not a popup was found. With two ids queued, the first update announces the
    // first, the update after the next uncovering announces the second, and the one after that
    // finds the queue empty and asks for the pop.
    m_products.pop_front();
}

} // namespace Skirmer

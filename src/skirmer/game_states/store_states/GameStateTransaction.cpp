/*
 * Turns store manager reports into popups, one step removed from the callbacks. A callback only
 * fills the pending slot with the kind of report, item id, category and result; ShowResult empties
 * it at the next update and requests the push. There is a single slot, not a queue. While the wait
 * popup is on top, UpdateCovered does this job, since the final result of a payment arrives when
 * this screen is covered.
 */
#include "skirmer/game_states/store_states/GameStateTransaction.h"

#include "skirmer/game_states/store_states/GameStateBuyError.h"
#include "skirmer/game_states/store_states/GameStateBuyOk.h"
#include "skirmer/game_states/store_states/GameStateItemInfo.h"
#include "skirmer/game_states/store_states/GameStateNoCash.h"
#include "skirmer/game_states/store_states/GameStateTapjoy.h"
#include "skirmer/io/MonetizationManager.h"
#include "zelk/graphics/surface/Surface.h"

namespace Skirmer {

namespace {

const Zelk::Color DIM_COLOR(10, 10, 10, 150);

// The popup registered under id when it has the expected class.
template <class Popup>
Popup* Find(GameStateMachine& machine, int id)
{
    // The cast gives null when the state has another class; callers then request no push.
    return dynamic_cast<Popup*>(machine.GetState(id));
}

} // namespace

GameStateTransaction::GameStateTransaction()
    : m_pending(PENDING_NONE), m_itemType(0), m_result(0), m_dimNextFrame(false)
{
}

GameStateTransaction::~GameStateTransaction()
{
    // A screen deleted while on the stack leaves no dangling observer; the
    // store manager is not made for it.
    if (Logic::StoreManager* store = Logic::StoreManager::s_pInstance) store->RemoveObserver(this);
}

// Paired with OnExit, so reports reach the screen only while it is on the stack. A derived screen
// that overrides either one must still call it.
void GameStateTransaction::OnEnter(ScreenHost*, Machine&, const int&)
{
    Logic::StoreManager::Instance()->AddObserver(this);
}

void GameStateTransaction::OnExit(ScreenHost*, Machine&, const int&)
{
    Logic::StoreManager::Instance()->RemoveObserver(this);
}

void GameStateTransaction::Update(ScreenHost*, Machine& machine, int) { ShowResult(machine); }

void GameStateTransaction::UpdateCovered(ScreenHost*, Machine& machine, int)
{
    // Under a popup other than the wait one, the report stays pending until this screen is on top
    // again.
    if (m_pending == PENDING_NONE || machine.GetCurrentId() != SCREEN_WAIT) return;
    // The pop is requested before the push, so the result takes the wait popup's place instead of
    // lying over it.
    machine.RequestPop(SCREEN_WAIT);
    ShowResult(machine);
}

void GameStateTransaction::Render(Zelk::Surface& target)
{
    if (!m_dimNextFrame) return;
    target.FillRect(0, 0, static_cast<float>(target.GetWidth()), static_cast<float>(target.GetHeight()), DIM_COLOR);
    // One request dims one drawn frame; ShowResult has to set the flag again for another.
    m_dimNextFrame = false;
}

void GameStateTransaction::OnPurchaseResult(int category, const std::string& id, int result)
{
    // If DONE is already waiting when IAP_ISSUED comes in, DONE stays. Otherwise the wait popup
    // would open for a payment whose result had been overwritten.
    if (result == Logic::StoreManager::IAP_ISSUED && m_pending != PENDING_NONE) return;
    m_pending = PENDING_RESULT;
    m_itemId = id;
    m_result = result;
    m_itemType = category;
}

void GameStateTransaction::OnItemInfo(int category, const std::string& id)
{
    // The result field is left as it was, because the information popup uses only the id and the
    // category.
    m_pending = PENDING_INFO;
    m_itemId = id;
    m_itemType = category;
}

void GameStateTransaction::ShowPurchaseResult(Machine& machine)
{
    switch (m_result) {
    case Logic::StoreManager::FAILURE:
    case Logic::StoreManager::IAP_UNAVAILABLE:
        if (GameStateBuyError* popup = Find<GameStateBuyError>(machine, SCREEN_BUY_ERROR)) {
            // The popup gets its data before the push is requested, so it is complete when
            // entered. Both failures share this popup and are told apart by the code.
            popup->SetErrorCode(m_result);
            popup->SetItemId(m_itemId);
            popup->SetItemType(m_itemType);
            machine.RequestPush(SCREEN_BUY_ERROR);
        }
        break;
    case Logic::StoreManager::DONE:
        if (GameStateBuyOk* popup = Find<GameStateBuyOk>(machine, SCREEN_BUY_OK)) {
            popup->SetItemId(m_itemId);
            popup->SetItemType(m_itemType);
            machine.RequestPush(SCREEN_BUY_OK);
        }
        break;
    case Logic::StoreManager::LEVEL_TOO_LOW:
        machine.RequestPush(SCREEN_NO_LEVEL);
        break;
    case Logic::StoreManager::NO_MONEY:
    case Logic::StoreManager::COINS_SHORT:
    case Logic::StoreManager::GEMS_SHORT:
        // The three kinds of shortage lead to the same popup, which receives the item but not
        // which currency was short.
        if (GameStateNoCash* popup = Find<GameStateNoCash>(machine, SCREEN_NO_CASH)) {
            popup->SetItem(m_itemType, m_itemId);
            machine.RequestPush(SCREEN_NO_CASH);
        }
        break;
    case Logic::StoreManager::IAP_ISSUED:
        machine.RequestPush(SCREEN_WAIT);
        break;
    default:
        // A cancelled payment, or a code this screen does not know.
        break;
    }
}

void GameStateTransaction::ShowResult(Machine& machine)
{
    // Has to be worked out before the branches below reset the pending kind.
    m_dimNextFrame = m_pending != PENDING_NONE;
    if (m_pending == PENDING_RESULT) {
        ShowPurchaseResult(machine);
        // Reset even when no popup was pushed, so a report is handled once and not retried on each
        // update.
        m_pending = PENDING_NONE;
        return;
    }
    if (m_pending == PENDING_INFO) {
        if (GameStateItemInfo* popup = Find<GameStateItemInfo>(machine, SCREEN_ITEM_INFO)) {
            popup->SetItem(m_itemType, m_itemId);
            machine.RequestPush(SCREEN_ITEM_INFO);
        }
        m_pending = PENDING_NONE;
        return;
    }
    Io::MonetizationManager* money = Io::MonetizationManager::Instance();
    // Reached only with nothing pending, so a purchase result goes first and the points wait for a
    // later update.
    if (!money || money->m_pendingOfferWallPoints == 0) return;
    if (GameStateTapjoy* popup = Find<GameStateTapjoy>(machine, SCREEN_OFFER_WALL)) {
        popup->SetAmount(money->m_pendingOfferWallPoints);
        machine.RequestPush(SCREEN_OFFER_WALL);
        // Cleared only once the popup has been requested: 40 points stay at 40 if the popup is not
        // found, and are not announced twice if it is.
        money->m_pendingOfferWallPoints = 0;
    }
}

} // namespace Skirmer

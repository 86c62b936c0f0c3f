/*
 * Joins the transaction base's purchase reports to a widget tree and its store cells. Reports pass
 * through the base for the popup, then to the cells and the retry.
 */
#include "skirmer/game_states/store_states/PurchaseScreen.h"

#include "skirmer/logic/StoreManager.h"

namespace Skirmer {

// Does not take touches; that needs a separate Hook(true).
void PurchaseScreen::EnterMenu(ScreenHost* host, Machine& machine, const int& previous)
{
    GameStateTransaction::OnEnter(host, machine, previous);
    TakeMenuDisplay(machine);
}

void PurchaseScreen::OnCovered(ScreenHost*, Machine&, const int&) { Hook(false); }

void PurchaseScreen::OnUncovered(ScreenHost*, Machine&, const int&) { Hook(true); }

void PurchaseScreen::Render(Zelk::Surface& target)
{
    if (m_root) m_root->Render(&target);
    GameStateTransaction::Render(target);
}

void CellPurchaseScreen::OnUncovered(ScreenHost* host, Machine& machine, const int& popped)
{
    PurchaseScreen::OnUncovered(host, machine, popped);
    // The retry needs the popped screen's id to decide whether to buy again.
    m_retry.OnUncovered(popped);
}

void CellPurchaseScreen::OnPurchaseResult(int category, const std::string& id, int result)
{
    GameStateTransaction::OnPurchaseResult(category, id, result);
    // Returning here leaves the confirming cells and the retry untouched until the payment's final
    // result.
    if (m_retry.IsPending() && result == Logic::StoreManager::IAP_ISSUED) return;
    m_cells.ResetConfirming();
    m_retry.OnPurchaseResult(category, id, result);
}

void CellPurchaseScreen::OnItemPurchased(int category, const std::string& id) { m_cells.OnItemPurchased(category, id); }

void CellPurchaseScreen::OnItemEquipped(int, const std::string& previousId, const std::string& newId)
{
    m_cells.OnItemEquipped(previousId, newId, m_items);
}

void CellPurchaseScreen::OnItemSelected(int, const std::string& id) { m_cells.OnBuyRequested(id); }

// Hides the base's Release and does not override it, so a call through a base type would skip the
// cells and items.
void CellPurchaseScreen::Release()
{
    // The cells go with the tree; their map must not outlive it.
    m_cells.Clear();
    PurchaseScreen::Release();
    m_hud = nullptr;
    m_items.clear();
}

} // namespace Skirmer

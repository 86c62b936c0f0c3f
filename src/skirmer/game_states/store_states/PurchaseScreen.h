#pragma once
// Bases of the selling screens drawn as one widget tree over the play
// screen (revive, level-up, boss requirements, special offers). A purchase
// screen is a menu screen that observes the store while it is on the stack,
// takes touches only while it is on top, and draws its tree under the dim
// layer of the transaction base's result popups. A cell purchase screen also shows
// chosen items in store cells, keeps the cells in step with the store
// manager's reports, and buys an item again that lacked currency once a
// currency pack has been bought for it.
#include <string>

#include "skirmer/game_states/store_states/GameStateTransaction.h"
#include "skirmer/game_states/store_states/MenuScreen.h"
#include "skirmer/game_states/store_states/StoreCellGroup.h"

namespace Skirmer {

class PurchaseScreen : public MenuScreen<ZelkExt::UIGrid, GameStateTransaction> {
public:
    void OnCovered(ScreenHost* host, Machine& machine, const int& pushed) override;
    void OnUncovered(ScreenHost* host, Machine& machine, const int& popped) override;
    // The tree, then the transaction base's dim layer and popups.
    void Render(Zelk::Surface& target) override;

protected:
    PurchaseScreen() = default;

    // The transaction base's entry; the play screen's display goes into its
    // menu mode.
    void EnterMenu(ScreenHost* host, Machine& machine, const int& previous);
};

class CellPurchaseScreen : public PurchaseScreen {
public:
    // Over a bought currency pack's success popup, buys the item that
    // lacked currency again.
    void OnUncovered(ScreenHost* host, Machine& machine, const int& popped) override;
    // The transaction base's popup; then the cells waiting for confirmation
    // go back to sale and the retry hears the result (nothing more while a
    // retried payment is under way).
    void OnPurchaseResult(int category, const std::string& id, int result) override;
    void OnItemPurchased(int category, const std::string& id) override;
    void OnItemEquipped(int category, const std::string& previousId, const std::string& newId) override;
    void OnItemSelected(int category, const std::string& id) override;

protected:
    CellPurchaseScreen() = default;

    // Stops taking touches and lets the tree, the cells, the items and the
    // display go.
    void Release();

    // The items the cells show, each with its store category.
    StoreChoices::ItemList m_items;
    StoreCellGroup m_cells;
    PurchaseRetry m_retry;
};

} // namespace Skirmer

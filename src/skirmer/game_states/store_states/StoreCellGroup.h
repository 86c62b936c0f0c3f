#pragma once
// The store cells a selling screen shows for its chosen items, by item id,
// and the retry of a purchase that failed for lack of currency once the
// player has bought a currency pack and closed the success popup.
#include <map>
#include <string>

#include "skirmer/game_states/store_states/StoreScreenChoices.h"
#include "skirmer/io/ScreenIds.h"

namespace ZelkExt {
class UIList;
}

namespace Skirmer {
namespace Ui {
class StoreCell;
}

class StoreCellGroup {
public:
    // Makes an inventory cell for each item, sized width x height, and adds
    // it to row.
    void Build(const StoreChoices::ItemList& items, int width, int height, ZelkExt::UIList* row);
    void Clear() { m_cells.clear(); }
    // The cell of the id gets the state; an id without a cell is skipped.
    void SetState(const std::string& id, int state);
    // Cells awaiting confirmation go back to sale.
    void ResetConfirming();
    // Builds every item's store data again and shows its stat and change.
    void Refresh(const StoreChoices::ItemList& items);
    Ui::StoreCell* Find(const std::string& id) const;

    // With --trace, a line "<prefix> <id> <x> <y>" for each cell: the centre
    // of its buy button, where the confirm and equip buttons show too.
    void TraceButtons(const std::string& prefix) const;
    // With --trace, a line "<prefix> <id> <x> <y> <w> <h>" for each cell:
    // where it lies on the screen.
    void TraceFrames(const std::string& prefix) const;

    // The store events common to the selling screens.
    void OnBuyRequested(const std::string& id);
    void OnItemPurchased(int type, const std::string& id);
    void OnItemEquipped(const std::string& previousId, const std::string& newId,
                        const StoreChoices::ItemList& items);

private:
    std::map<std::string, Ui::StoreCell*> m_cells;
};

class PurchaseRetry {
public:

    // After the transaction base has its report: false when nothing more
    // is to be done (a pending payment while a retry is armed). Remembers
    // an item that lacked currency and arms the retry when a currency pack
    // was then bought.
    bool OnPurchaseResult(int type, const std::string& id, int result);
    // Buys the remembered item again when the success popup closes over an
    // armed retry; true when it did.
    bool OnUncovered(int popped);

    bool IsPending() const { return m_pending; }

private:
    int m_type = 0;
    std::string m_id;
    bool m_pending = false;
};

} // namespace Skirmer

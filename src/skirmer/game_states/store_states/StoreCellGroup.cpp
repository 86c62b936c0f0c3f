/*
 * Keeps an id-to-cell map for the goods a selling screen puts in a row, and the small state
 * machine that repeats a purchase which failed for lack of currency. Build fills the map, and
 * every later call finds its cell there by id, so an id that got no cell is passed over. Store
 * events move cells between the sale, confirming, owned and in-use states. PurchaseRetry is
 * separate: it is fed purchase results first and acts later, when the success popup is taken off
 * the screen.
 */
#include "skirmer/game_states/store_states/StoreCellGroup.h"

#include "platform/Platform.h"
#include "skirmer/common/Services.h"
#include "skirmer/game_states/store_states/StoreScreenSupport.h"
#include "skirmer/logic/DbItem.h"
#include "skirmer/logic/LogicHooks.h"
#include "skirmer/logic/StoreData.h"
#include "skirmer/logic/StoreManager.h"
#include "skirmer/ui/store/InventoryCell.h"
#include "zelk_ext/ui/UIList.h"
#include "zelk_ext/uix/UIXImageLabelButton.h"

namespace Skirmer {

namespace {

// Asks the store manager for fresh data on each call, measured against the present customer, which
// is why Refresh can show changed numbers for the same items. Both callers allow for a null
// result.
Zelk::SmartPtr<Logic::StoreData> DataFor(const std::pair<Zelk::SmartPtr<Logic::DbItem>, int>& item)
{
    Logic::StoreCustomer* customer = Services::LogicLinks().Customer();
    return Zelk::SmartPtr<Logic::StoreData>(
        Logic::StoreManager::Instance()->CreateStoreData(item.second, item.first.Get(), customer));
}

} // namespace

void StoreCellGroup::Build(const StoreChoices::ItemList& items, int width, int height, ZelkExt::UIList* row)
{
    // The map holds plain pointers, so clearing it forgets the old cells without destroying them
    // or taking them out of their row.
    m_cells.clear();
    for (const auto& item : items) {
        Zelk::SmartPtr<Logic::StoreData> data = DataFor(item);
        // An item without store data gets no cell and no map entry, so the row can be shorter than
        // the item list.
        if (!data) continue;
        Ui::InventoryCell* cell = new Ui::InventoryCell();
        cell->SetData(data);
        cell->SetSize(ZelkExt::UISize(width, height));
        // The key is the id in the store data, while Refresh searches by the item's own GetId, so
        // the two have to agree for a cell to be updated.
        m_cells[data->id] = cell;
        row->AddChild(cell);
    }
}

Ui::StoreCell* StoreCellGroup::Find(const std::string& id) const
{
    auto found = m_cells.find(id);
    return found == m_cells.end() ? nullptr : found->second;
}

void StoreCellGroup::SetState(const std::string& id, int state)
{
    if (Ui::StoreCell* cell = Find(id)) cell->SetState(state);
}

void StoreCellGroup::ResetConfirming()
{
    for (auto& entry : m_cells)
        if (entry.second->GetState() == Logic::StoreData::SELECTED) entry.second->SetState(Logic::StoreData::FOR_SALE);
}

void StoreCellGroup::Refresh(const StoreChoices::ItemList& items)
{
    for (const auto& item : items) {
        Ui::InventoryCell* cell = dynamic_cast<Ui::InventoryCell*>(Find(item.first->GetId()));
        if (!cell) continue;
        Zelk::SmartPtr<Logic::StoreData> data = DataFor(item);
        const Logic::StoreInventoryData* inventory = dynamic_cast<const Logic::StoreInventoryData*>(data.Get());
        if (!inventory) continue;
        cell->SetStat(static_cast<int>(inventory->strength), inventory->strengthDifference);
        cell->Layout();
    }
}

void StoreCellGroup::TraceButtons(const std::string& prefix) const
{
    if (!Platform::Tracing()) return;
    for (const auto& entry : m_cells) {
        const ZelkExt::UIXImageLabelButton* button = entry.second->GetButton(Ui::StoreCell::BUTTON_BUY);
        if (!button) continue;
        const ZelkExt::UIPoint at = button->GetScreenOrigin();
        Platform::Trace(prefix + " " + entry.first + " " + std::to_string(at.x + button->GetWidth() / 2) + " " +
                        std::to_string(at.y + button->GetHeight() / 2));
    }
}

void StoreCellGroup::TraceFrames(const std::string& prefix) const
{
    for (const auto& entry : m_cells) StoreScreen::TraceFrame(prefix + " " + entry.first, entry.second);
}

void StoreCellGroup::OnBuyRequested(const std::string& id)
{
    // Resetting first leaves at most one cell waiting for confirmation; done after SetState it
    // would put the new one back on sale too.
    ResetConfirming();
    SetState(id, Logic::StoreData::SELECTED);
}

void StoreCellGroup::OnItemPurchased(int type, const std::string& id)
{
    // A currency pack can be bought again and returns to sale, while other goods become owned.
    SetState(id, type == Logic::StoreManager::CASH ? Logic::StoreData::FOR_SALE : Logic::StoreData::OWNED);
}

void StoreCellGroup::OnItemEquipped(const std::string& previousId, const std::string& newId,
                                    const StoreChoices::ItemList& items)
{
    ResetConfirming();
    // The old item is set before the new one, so if both ids are the same the cell ends as in use.
    SetState(previousId, Logic::StoreData::OWNED);
    SetState(newId, Logic::StoreData::IN_USE);
    Refresh(items);
}

bool PurchaseRetry::OnPurchaseResult(int type, const std::string& id, int result)
{
    if (m_pending && result == Logic::StoreManager::IAP_ISSUED) return false;
    if (result == Logic::StoreManager::NO_MONEY || result == Logic::StoreManager::COINS_SHORT ||
        result == Logic::StoreManager::GEMS_SHORT) {
        m_type = type;
        m_id = id;
    }
    // COINS_SHORT for a sword stores the sword and leaves this false; a DONE for a CASH pack then
    // makes it true. Any result that gets this far while armed sets it back to false.
    m_pending = !m_pending && result == Logic::StoreManager::DONE && type == Logic::StoreManager::CASH;
    return true;
}

bool PurchaseRetry::OnUncovered(int popped)
{
    if (!m_pending || popped != SCREEN_BUY_OK || m_id.empty()) return false;
    // Disarmed before buying, so a result reported during the call below already meets an unarmed
    // retry.
    m_pending = false;
    Logic::StoreManager::Instance()->PurchaseAndNotify(m_type, m_id);
    return true;
}

} // namespace Skirmer

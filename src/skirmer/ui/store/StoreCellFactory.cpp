/*
 * Ties the three entry types to their card classes and makes a card in two steps: the factory
 * constructs it empty, then SetData binds the entry and builds the widgets.
 */
#include "skirmer/ui/store/StoreCellFactory.h"

#include "skirmer/ui/store/CashCell.h"
#include "skirmer/ui/store/InventoryCell.h"
#include "skirmer/ui/store/PotionCell.h"

namespace Skirmer {
namespace Ui {

void RegisterStoreCells(StoreCellFactory& factory)
{
    factory.Register(Logic::StoreData::CASH_PACK, &Patterns::CreateObject<StoreCell, CashCell>);
    factory.Register(Logic::StoreData::INVENTORY_ITEM, &Patterns::CreateObject<StoreCell, InventoryCell>);
    factory.Register(Logic::StoreData::POTION, &Patterns::CreateObject<StoreCell, PotionCell>);
}

StoreCell* MakeStoreCell(const StoreCellFactory& factory, const Zelk::SmartPtr<Logic::StoreData>& data)
{
    // Checked here because SetData reads the entry without a check of its own.
    if (!data) return nullptr;
    StoreCell* cell = factory.Create(data->GetType());
    if (cell) cell->SetData(data);
    return cell;
}

} // namespace Ui
} // namespace Skirmer

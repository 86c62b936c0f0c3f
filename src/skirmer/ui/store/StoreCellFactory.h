#pragma once
// Makes the store card for a store list entry, by the entry's type.
#include "pellux/patterns/Factory.h"
#include "skirmer/logic/StoreData.h"
#include "skirmer/ui/store/StoreCell.h"

namespace Skirmer {
namespace Ui {

using StoreCellFactory = Patterns::Factory<StoreCell, Logic::StoreData::Type>;

// Registers the cash, inventory and potion cards where their keys are free.
void RegisterStoreCells(StoreCellFactory& factory);

// The card for the entry, bound to it; null for an entry of a type without
// creator (the store then skips the entry).
StoreCell* MakeStoreCell(const StoreCellFactory& factory, const Zelk::SmartPtr<Logic::StoreData>& data);

} // namespace Ui
} // namespace Skirmer

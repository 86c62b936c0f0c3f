#pragma once
// The card of a weapon or a piece of armour: its stat and the change against
// what the player wears, the level needed while it is locked, and prices.
#include "skirmer/ui/store/StoreCell.h"

namespace Skirmer {
namespace Ui {

class InventoryCell : public StoreCell {
public:
    InventoryCell();

    void SetData(const Zelk::SmartPtr<Logic::StoreData>& data) override;
    void SetState(int state) override;
    void SetSoftPrice(int coins) override;
    void SetHardPrice(int gems) override;
    void SetPrices(int coins, int gems) override;
    void Build() override;

    // Shows the stat with its change (coloured by sign) or without one.
    void SetStat(int value, int change);
    void SetStat(int value);

private:
    InventoryStatus* m_stat;
};

} // namespace Ui
} // namespace Skirmer

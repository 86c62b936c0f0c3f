#pragma once
// The card of a currency pack: what the pack grants (coins, gems or both,
// with a plus sign), a discount when there is room for it, a Get button,
// and the equipped-style bar with a note for a pack that removes ads.
#include "skirmer/ui/store/StoreCell.h"

namespace ZelkExt {
class UILabel;
}

namespace Skirmer {
namespace Ui {

class CashCell : public StoreCell {
public:
    CashCell();

    void SetData(const Zelk::SmartPtr<Logic::StoreData>& data) override;
    void SetState(int state) override;
    void SetSoftPrice(int coins) override;
    void SetHardPrice(int gems) override;
    void SetPrices(int coins, int gems) override;
    void Build() override;
    const char* GetUpperBackgroundImage(int index) const override;
    const char* GetUpperBarImage(int index) const override;

private:
    void ShowAdsBar();

    ZelkExt::UILabel* m_discountLabel;
};

} // namespace Ui
} // namespace Skirmer

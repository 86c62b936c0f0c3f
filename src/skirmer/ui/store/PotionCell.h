#pragma once
// The card of a potion: its name, prices and a Use button; while the potion
// runs the Equipped button counts the time left down and, when it runs out,
// the card offers the potion again.
#include "skirmer/ui/store/StoreCell.h"

namespace ZelkExt {
class UILabel;
}

namespace Skirmer {
namespace Ui {

class PotionCell : public StoreCell {
public:
    PotionCell();

    // The countdown; the children get no update.
    void Update(float dt) override;
    void SetData(const Zelk::SmartPtr<Logic::StoreData>& data) override;
    void SetState(int state) override;
    void SetSoftPrice(int coins) override;
    void SetHardPrice(int gems) override;
    void SetPrices(int coins, int gems) override;
    void Build() override;
    const char* GetUpperBackgroundImage(int index) const override;

    // Writes the time left into the Equipped button: "1H 2M", "5M", "59S".
    void RefreshTimeLabel();
    static Zelk::WideString FormatTime(float seconds);

    float GetRemaining() const { return m_remaining; }

private:
    ZelkExt::UILabel* m_nameLabel;
    float m_accumulator;
    float m_remaining;
};

} // namespace Ui
} // namespace Skirmer

#pragma once
// Screens 15, 16 and 17, the special offers (standard, limited, defeat):
// one or two items the player can use, does not own and that are at least
// as strong as the best owned piece of their kind, in store cells, with a
// narrator's message; the limited offer takes the configured discount off
// every price while it is up. The play screen asks HasOfferItems first.
#include <string>

#include "skirmer/game_states/WidgetScreen.h"
#include "skirmer/game_states/store_states/GameStateTransaction.h"
#include "skirmer/game_states/store_states/StoreCellGroup.h"
#include "zelk_ext/ui/UIGrid.h"

namespace ZelkExt {
class UILabel;
class UIXImageLabelButton;
class UIXTextArea;
} // namespace ZelkExt

namespace Skirmer {
namespace Ui {
class Hud;
}

class GameStateNewOffer : public WidgetScreen<ZelkExt::UIGrid, GameStateTransaction> {
public:
    static const char* const DISCOUNT_KEY; // "/configuration/offer-discount"

    explicit GameStateNewOffer(int kind);
    GameStateNewOffer() : WidgetScreen(true) {}
    ~GameStateNewOffer() override;

    void OnEnter(ScreenHost* host, Machine& machine, const int& previous) override;
    void Update(ScreenHost* host, Machine& machine, int dtMs) override;
    void OnExit(ScreenHost* host, Machine& machine, const int& next) override;
    void OnCovered(ScreenHost* host, Machine& machine, const int& pushed) override;
    void OnUncovered(ScreenHost* host, Machine& machine, const int& popped) override;
    void Render(Zelk::Surface& target) override;
    void OnBackKey() override { Close(); }
    void OnPurchaseResult(int category, const std::string& id, int result) override;
    void OnItemPurchased(int category, const std::string& id) override;
    void OnItemEquipped(int category, const std::string& previousId, const std::string& newId) override;
    void OnItemSelected(int category, const std::string& id) override;

    // Whether the kind has anything to offer now; changes nothing.
    bool HasOfferItems() const;
    void Close();

    int GetKind() const { return m_kind; }
    float GetDiscount() const { return m_discount; }
    const StoreChoices::ItemList& GetOfferItems() const { return m_items; }
    const StoreCellGroup& GetCells() const { return m_cells; }
    const PurchaseRetry& GetRetry() const { return m_retry; }
    ZelkExt::UIXTextArea* GetFirstMessage() const { return m_firstMessage; }
    ZelkExt::UIXTextArea* GetSecondMessage() const { return m_secondMessage; }
    ZelkExt::UILabel* GetDiscountLabel() const { return m_discountLabel; }

private:
    void BuildUi();
    void Teardown();
    void Hook(bool on);
    const char* AnalyticsName() const;
    StoreChoices::ItemList m_items;
    StoreCellGroup m_cells;
    int m_kind;
    float m_discount = 0.0f;
    PurchaseRetry m_retry;
    ZelkExt::UIXTextArea* m_firstMessage = nullptr;
    ZelkExt::UIXTextArea* m_secondMessage = nullptr;
    ZelkExt::UILabel* m_discountLabel = nullptr;
    bool m_hooked = false;
};

} // namespace Skirmer

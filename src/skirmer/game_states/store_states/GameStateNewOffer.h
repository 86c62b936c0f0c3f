#pragma once
// Screens 15, 16 and 17, the special offers (standard, limited, defeat):
// one or two items the player can use, does not own and that are at least
// as strong as the best owned piece of their kind, in store cells, with a
// narrator's message; the limited offer takes the configured discount off
// every price while it is up. The play screen asks HasOfferItems first.
#include <string>

#include "skirmer/game_states/store_states/PurchaseScreen.h"

namespace ZelkExt {
class UIComponent;
class UILabel;
class UIXImageLabelButton;
class UIXTextArea;
} // namespace ZelkExt

namespace Skirmer {
namespace Ui {
class Hud;
}

class GameStateNewOffer : public CellPurchaseScreen {
public:
    explicit GameStateNewOffer(int kind);
    GameStateNewOffer() = default;
    ~GameStateNewOffer() override;

    void OnEnter(ScreenHost* host, Machine& machine, const int& previous) override;
    void Update(ScreenHost* host, Machine& machine, int dtMs) override;
    void OnExit(ScreenHost* host, Machine& machine, const int& next) override;
    void OnBackKey() override { Close(); }
    // The cells follow, and the purchase is logged with the offer's type.
    void OnItemPurchased(int category, const std::string& id) override;

    // Whether the kind has anything to offer now; changes nothing.
    bool HasOfferItems() const;
    // Whether the machine's offer screen of that id has anything to offer;
    // false when that screen is not an offer screen.
    static bool HasOfferItems(const Machine& machine, int screenId);
    void Close();

private:
    void BuildUi();
    void Teardown();
    const char* AnalyticsName() const;
    int m_kind = StoreChoices::OFFER_STANDARD;
    float m_discount = 0.0f;
    ZelkExt::UIXTextArea* m_firstMessage = nullptr;
    ZelkExt::UIXTextArea* m_secondMessage = nullptr;
    ZelkExt::UILabel* m_discountLabel = nullptr;
    ZelkExt::UIComponent* m_back = nullptr;
    ZelkExt::UIComponent* m_frame = nullptr; // the popup, inside the tree
};

} // namespace Skirmer

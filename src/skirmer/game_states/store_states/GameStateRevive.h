#pragma once
// Screen 6, revive: the defeat panel pushed when the player dies, with the
// player's figure and two ways on: revive on the spot for gems, or give up
// and go back to the village. Short of gems, the revive button buys a cash
// pack, and the revival follows once the pack's success popup is closed.
#include "skirmer/game_states/store_states/PurchaseScreen.h"

namespace ZelkExt {
class UIXImageLabelButton;
} // namespace ZelkExt

namespace Skirmer {
namespace Ui {
class Hud;
}

class GameStateRevive : public PurchaseScreen {
public:
    static const char* const REVIVE_PACK; // "Cash_012"

    GameStateRevive() = default;

    void OnEnter(ScreenHost* host, Machine& machine, const int& previous) override;
    void Update(ScreenHost* host, Machine& machine, int dtMs) override;
    void OnExit(ScreenHost* host, Machine& machine, const int& next) override;
    void OnUncovered(ScreenHost* host, Machine& machine, const int& popped) override;
    void OnBackKey() override { BackHome(); }
    void OnPurchaseResult(int category, const std::string& id, int result) override;
    void OnItemPurchased(int, const std::string&) override {}
    void OnItemEquipped(int, const std::string&, const std::string&) override {}
    void OnItemSelected(int, const std::string&) override {}

    // Revives for the price in gems, or starts buying the revive pack.
    void TryRevive();
    // Records the level as lost, closes and goes back to the village.
    void BackHome();
    // The player's revive cost, truncated; 0 without a player.
    static int RevivePrice();

private:
    void BuildWidgets();
    ZelkExt::UIXImageLabelButton* m_reviveButton = nullptr;
    ZelkExt::UIXImageLabelButton* m_backHomeButton = nullptr;
    bool m_reviveAfterPurchase = false;
};

} // namespace Skirmer

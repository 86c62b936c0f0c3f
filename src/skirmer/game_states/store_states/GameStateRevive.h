#pragma once
// Screen 6, revive: the defeat panel pushed when the player dies, with the
// player's figure and two ways on: revive on the spot for gems, or give up
// and go back to the village. Short of gems, the revive button buys a cash
// pack, and the revival follows once the pack's success popup is closed.
#include "skirmer/game_states/WidgetScreen.h"
#include "skirmer/game_states/store_states/GameStateTransaction.h"
#include "zelk_ext/ui/UIGrid.h"

namespace ZelkExt {
class UIXImageLabelButton;
} // namespace ZelkExt

namespace Skirmer {
namespace Ui {
class Hud;
}

class GameStateRevive : public WidgetScreen<ZelkExt::UIGrid, GameStateTransaction> {
public:
    static const char* const REVIVE_PACK; // "Cash_012"

    GameStateRevive();
    ~GameStateRevive() override;

    void OnEnter(ScreenHost* host, Machine& machine, const int& previous) override;
    void Update(ScreenHost* host, Machine& machine, int dtMs) override;
    void OnExit(ScreenHost* host, Machine& machine, const int& next) override;
    void OnCovered(ScreenHost* host, Machine& machine, const int& pushed) override;
    void OnUncovered(ScreenHost* host, Machine& machine, const int& popped) override;
    void Render(Zelk::Surface& target) override;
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

    bool IsReviveAfterPurchase() const { return m_reviveAfterPurchase; }
    ZelkExt::UIXImageLabelButton* GetReviveButton() const { return m_reviveButton; }
    ZelkExt::UIXImageLabelButton* GetBackHomeButton() const { return m_backHomeButton; }

private:
    void BuildWidgets();
    void Hook(bool on);
    ZelkExt::UIXImageLabelButton* m_reviveButton = nullptr;
    ZelkExt::UIXImageLabelButton* m_backHomeButton = nullptr;
    bool m_reviveAfterPurchase = false;
    bool m_hooked = false;
};

} // namespace Skirmer

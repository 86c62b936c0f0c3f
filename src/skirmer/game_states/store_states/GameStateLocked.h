#pragma once
// Screen 3, out of energy: a popup that refills the energy to its maximum
// for gems, with a countdown to the next free point on its lower button,
// or a short notice when the energy is already full. It shows one of its
// two panels at a time.
#include <initializer_list>

#include "skirmer/game_states/store_states/MenuScreen.h"
#include "skirmer/io/ScreenIds.h"
#include "zelk_ext/ui/UIPanel.h"

namespace ZelkExt {
class UIComponent;
class UIXImageLabelButton;
} // namespace ZelkExt

namespace Skirmer {
namespace Ui {
class Hud;
class Popup;
} // namespace Ui

class GameStateLocked : public MenuScreen<ZelkExt::UIPanel> {
public:
    GameStateLocked() = default;
    ~GameStateLocked() override;

    void OnEnter(ScreenHost* host, Machine& machine, const int& previous) override;
    void Update(ScreenHost* host, Machine& machine, int dtMs) override;
    void OnExit(ScreenHost* host, Machine& machine, const int& next) override;
    void OnBackKey() override;

    void Close();
    void ShowPanel(Ui::Popup* panel);
    void ShowMainPanel() { ShowPanel(m_mainPanel); }
    // Gems cover the price (or it is 0) and energy is below the maximum.
    bool CanRefillEnergy(int price) const;
    // Takes the price in gems, fills the energy and saves the progress.
    void PayEnergyRefill(int price);
    void OnPayButton();
    // The refill price in gems: the player's cost stat, truncated; -1 when
    // there is no player to ask.
    static int RefillPrice();

private:
    void BuildUi();
    // The title, the message, then the parts in order, each a gap of half
    // the title's height below the one before.
    Ui::Popup* BuildPanel(const char* title, const char* message, std::initializer_list<ZelkExt::UIComponent*> parts);
    void BuildFullEnergyPanel();
    void BuildMainPanel();
    void Teardown();

    int m_previous = -1;
    Ui::Popup* m_fullPanel = nullptr;
    Ui::Popup* m_mainPanel = nullptr;
    Ui::Popup* m_current = nullptr;
    ZelkExt::UIXImageLabelButton* m_waitButton = nullptr;
    ZelkExt::UIXImageLabelButton* m_payButton = nullptr;
};

} // namespace Skirmer

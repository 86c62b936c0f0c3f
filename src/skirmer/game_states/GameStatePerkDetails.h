#pragma once
// Screen 23, one perk in detail: its name, its tile and its description,
// with a back button and, while the perk is for sale, a buy button. Buying
// takes the price from the coins or the gems, gives the perk to the player
// at once, saves and closes; a player who cannot pay is sent to the
// currency store over this popup.
#include "skirmer/game_states/WidgetScreen.h"
#include "skirmer/io/EventsFwd.h"
#include "skirmer/io/ScreenIds.h"
#include "skirmer/logic/Perk.h"
#include "zelk_ext/ui/UIPanel.h"

namespace ZelkExt {
class UIXImageLabelButton;
} // namespace ZelkExt

namespace Skirmer {
namespace Ui {
class Hud;
class Popup;
} // namespace Ui

class GameStatePerkDetails : public WidgetScreen<ZelkExt::UIPanel> {
public:
    static constexpr int STORE_SCREEN_ID = SCREEN_STORE;

    GameStatePerkDetails();
    ~GameStatePerkDetails() override;

    void OnEnter(ScreenHost* host, Machine& machine, const int& previous) override;
    void Update(ScreenHost* host, Machine& machine, int dtMs) override;
    void OnExit(ScreenHost* host, Machine& machine, const int& next) override;
    void OnCovered(ScreenHost*, Machine&, const int&) override { m_covered = true; }
    void OnUncovered(ScreenHost*, Machine&, const int&) override { m_covered = false; }
    void OnBackKey() override { Close(); }
    bool OnEvent(const Io::TouchEvent& event) override;

    virtual void Back();
    virtual void Buy();
    virtual void SetPerk(const Zelk::SmartPtr<Logic::Perk>& perk);
    void Close();

    // The collectible that pays for a currency: 2 coins, 3 gems, else 0.
    static int CounterOf(int currency);

private:
    void Build();
    Machine* m_machine = nullptr;
    Ui::Popup* m_popup = nullptr;
    ZelkExt::UIXImageLabelButton* m_back = nullptr;
    ZelkExt::UIXImageLabelButton* m_buy = nullptr;
    Zelk::SmartPtr<Logic::Perk> m_perk;
    bool m_forSale = false;
    bool m_covered = false;
};

} // namespace Skirmer

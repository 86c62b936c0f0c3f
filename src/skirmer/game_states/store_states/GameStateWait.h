#pragma once
// Screen 31: covers the screen while an in-app payment is under way. It has
// no button and ignores the back key; the purchase screen below pops it when
// the result arrives. Meanwhile the display's close button is hidden so the
// player cannot leave that screen.
#include "skirmer/game_states/store_states/GameStatePopup.h"

namespace Skirmer {

namespace Ui {
class Hud;
}

class GameStateWait : public GameStatePopup {
public:
    void OnEnter(ScreenHost* host, Machine& machine, const int& previous) override;
    void OnExit(ScreenHost* host, Machine& machine, const int& next) override;
    void OnBackKey() override {}

protected:
    Zelk::WideString GetTitle() override;
    Zelk::WideString GetMessage() override;
    void BuildButtons(ZelkExt::UIPanel*) override {}

private:
    bool m_closeShown = false;
    // The display whose close button was hidden at entry; null when none.
    Ui::Hud* m_hud = nullptr;
};

} // namespace Skirmer

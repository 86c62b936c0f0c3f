#pragma once
// Screen 29: the player's level is too low for the item.
#include "skirmer/game_states/store_states/GameStatePopup.h"

namespace Skirmer {

class GameStateNoLevel : public GameStatePopup {
public:
    enum { BUTTON_BACK = 0 };

    void OnButton(int id);

protected:
    Zelk::WideString GetTitle() override;
    Zelk::WideString GetMessage() override;
    void BuildButtons(ZelkExt::UIPanel* panel) override;
};

} // namespace Skirmer

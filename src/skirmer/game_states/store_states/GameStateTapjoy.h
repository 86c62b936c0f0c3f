#pragma once
// Screen 30: how many gems the offer wall has earned the player. It grants
// nothing itself: the gems were added when the offer wall reported them.
#include "skirmer/game_states/store_states/GameStatePopup.h"

namespace Skirmer {

class GameStateTapjoy : public GameStatePopup {
public:
    enum { BUTTON_OK = 0 };

    // Builds the popup, then writes the amount into its message.
    void OnEnter(ScreenHost* host, Machine& machine, const int& previous) override;

    // Set before the push.
    void SetAmount(int amount) { m_amount = amount; }
    int GetAmount() const { return m_amount; }
    ZelkExt::UIXImageLabelButton* GetButton() const { return m_button; }
    void OnButton(int id);

protected:
    Zelk::WideString GetTitle() override;
    Zelk::WideString GetMessage() override { return Zelk::WideString(); }
    void BuildButtons(ZelkExt::UIPanel* panel) override;

private:
    ZelkExt::UIXImageLabelButton* m_button = nullptr;
    int m_amount = 0;
};

} // namespace Skirmer

#pragma once
// Screen 33, the general message popup: a title, a message and an OK button.
// The screen that opens it looks the texts up, hands them over with SetText
// and pushes the screen; every showing uses the texts of the last SetText.
#include "skirmer/game_states/store_states/GameStatePopup.h"
#include "skirmer/io/ScreenIds.h"

namespace Skirmer {

class GameStateMessageBox : public GameStatePopup {
public:
    static constexpr int SCREEN_ID = SCREEN_MESSAGE_BOX;

    GameStateMessageBox();

    // Stores both texts and shows them at once when the box is on screen.
    void SetText(const Zelk::WideString& title, const Zelk::WideString& message);

protected:
    Zelk::WideString GetTitle() override { return m_title; }
    Zelk::WideString GetMessage() override { return m_message; }
    void BuildButtons(ZelkExt::UIPanel* panel) override;

private:
    class OKButtonCallback;

    Zelk::WideString m_title;
    Zelk::WideString m_message;
};

} // namespace Skirmer

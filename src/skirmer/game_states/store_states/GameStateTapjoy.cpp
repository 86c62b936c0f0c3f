/*
 * Shows the amount set through SetAmount in a popup with a single button, which closes it.
 */
#include "skirmer/game_states/store_states/GameStateTapjoy.h"

#include "skirmer/ui/UiText.h"
#include "skirmer/ui/store/StoreFileConstants.h"
#include "zelk_ext/ui/UIPanel.h"
#include "zelk_ext/uix/UIXImageLabelButton.h"

namespace Skirmer {

Zelk::WideString GameStateTapjoy::GetTitle() { return Ui::Text("IDS_POPUP_TAPJOY_TITLE"); }

void GameStateTapjoy::OnEnter(ScreenHost* host, Machine& machine, const int& previous)
{
    // The base builds the popup with the empty text of GetMessage; the real message replaces it
    // afterwards. With an amount of 25, the COINS placeholder in the text becomes 25.
    GameStatePopup::OnEnter(host, machine, previous);
    Zelk::WideString text = Ui::Text("IDS_POPUP_TAPJOY_TEXT_GEMS");
    SubstituteNumber(text, "COINS", m_amount);
    SetMessageText(text);
}

void GameStateTapjoy::BuildButtons(ZelkExt::UIPanel* panel)
{
    m_button = MakeButton("IDS_BUTTON_YAY", Ui::StoreFileConstants::PATH_BUTTON_YAY,
                          Ui::StoreFileConstants::PATH_BUTTON_YAY_PRESSED,
                          ZelkExt::UIAlignment(ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_CENTER),
                          new PopupButtonCallback<GameStateTapjoy>(this, BUTTON_OK));
    panel->AddChild(m_button);
}

// The id is ignored because BUTTON_OK is the only one there is.
void GameStateTapjoy::OnButton(int) { RequestClose(); }

} // namespace Skirmer

/*
 * Gives the popup base the texts and the single button of a popup that only informs; the base asks
 * for them while building its tree, and the button does nothing but request the close.
 */
#include "skirmer/game_states/store_states/GameStateNoLevel.h"

#include "skirmer/ui/UiText.h"
#include "skirmer/ui/store/StoreFileConstants.h"
#include "zelk_ext/ui/UIPanel.h"
#include "zelk_ext/uix/UIXImageLabelButton.h"

namespace Skirmer {

Zelk::WideString GameStateNoLevel::GetTitle() { return Ui::Text("IDS_POPUP_NOLEVEL_TITLE"); }

Zelk::WideString GameStateNoLevel::GetMessage() { return Ui::Text("IDS_POPUP_NOLEVEL_TEXT"); }

void GameStateNoLevel::BuildButtons(ZelkExt::UIPanel* panel)
{
    panel->AddChild(MakeButton("IDS_BUTTON_BACK", Ui::StoreFileConstants::PATH_BUTTON_BACK,
                               Ui::StoreFileConstants::PATH_BUTTON_BACK_PRESSED,
                               ZelkExt::UIAlignment(ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_START),
                               new PopupButtonCallback<GameStateNoLevel>(this, BUTTON_BACK)));
}

// The id is ignored because there is only one button.
void GameStateNoLevel::OnButton(int) { RequestClose(); }

} // namespace Skirmer

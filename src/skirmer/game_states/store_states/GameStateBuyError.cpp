/*
 * Supplies the title, message and single Back button of the popup for a failed purchase. The
 * message is worked out from the item type and, for cash, the error code; SetItemType renews it,
 * so a code set afterwards does not show until the next call.
 */
#include "skirmer/game_states/store_states/GameStateBuyError.h"

#include "skirmer/logic/StoreManager.h"
#include "skirmer/ui/UiText.h"
#include "skirmer/ui/store/StoreFileConstants.h"
#include "zelk_ext/ui/UIPanel.h"
#include "zelk_ext/uix/UIXImageLabelButton.h"

namespace Skirmer {

namespace {

// Indexed by item type, so the order must match the type numbers up to POTION. Cash has no entry
// because GetMessage deals with it first.
const char* const MESSAGES[] = {
    "IDS_POPUP_ERROR_TEXT_WEAPON", "IDS_POPUP_ERROR_TEXT_HELMET", "IDS_POPUP_ERROR_TEXT_BRESTPLATE",
    "IDS_POPUP_ERROR_TEXT_BOOTS",  "IDS_POPUP_ERROR_TEXT_POTION",
};

} // namespace

Zelk::WideString GameStateBuyError::GetTitle() { return Ui::Text("IDS_POPUP_ERROR_TITLE"); }

Zelk::WideString GameStateBuyError::GetMessage()
{
    if (m_itemType == Logic::StoreManager::CASH)
        return Ui::Text(m_errorCode == Logic::StoreManager::IAP_UNAVAILABLE ? "IDS_POPUP_ERROR_TEXT_CASH_NOT_SUPPORTED"
                                                                           : "IDS_POPUP_ERROR_TEXT_CASH");
    // Keeps the index inside the table; an unknown type gives an empty message.
    if (m_itemType < 0 || m_itemType > Logic::StoreManager::POTION) return Zelk::WideString();
    return Ui::Text(MESSAGES[m_itemType]);
}

void GameStateBuyError::BuildButtons(ZelkExt::UIPanel* panel)
{
    m_back = MakeButton("IDS_BUTTON_BACK", Ui::StoreFileConstants::PATH_BUTTON_BACK,
                        Ui::StoreFileConstants::PATH_BUTTON_BACK_PRESSED,
                        ZelkExt::UIAlignment(ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_CENTER),
                        new PopupButtonCallback<GameStateBuyError>(this, BUTTON_BACK));
    panel->AddChild(m_back);
}

void GameStateBuyError::SetItemType(int type)
{
    m_itemType = type;
    SetMessageText(GetMessage());
}

// With one button there is no need to look at the id.
void GameStateBuyError::OnButton(int) { RequestClose(); }

} // namespace Skirmer

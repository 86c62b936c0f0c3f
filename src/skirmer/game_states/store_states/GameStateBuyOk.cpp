/*
 * Fills the popup for a successful purchase and applies the item when the popup is left. The type
 * selects the message and the button's caption, and for cash the id supplies the pack's name. The
 * button only asks to close; the use or equipping happens in OnExit.
 */
#include "skirmer/game_states/store_states/GameStateBuyOk.h"

#include "skirmer/logic/DbItem.h"
#include "skirmer/logic/StoreManager.h"
#include "skirmer/ui/UiText.h"
#include "skirmer/ui/store/StoreFileConstants.h"
#include "zelk/base/TextDict.h"
#include "zelk_ext/ui/UIList.h"
#include "zelk_ext/ui/UIPanel.h"
#include "zelk_ext/uix/UIXImageLabelButton.h"

namespace Skirmer {

namespace {

const int CASH = Logic::StoreManager::CASH;

// Indexed by item type up to and including CASH, so the order must match the type numbers.
const char* const MESSAGES[] = {
    "IDS_POPUP_CONGRAT_TEXT_WEAPON", "IDS_POPUP_CONGRAT_TEXT_HELMET", "IDS_POPUP_CONGRAT_TEXT_BRESTPLATE",
    "IDS_POPUP_CONGRAT_TEXT_BOOTS",  "IDS_POPUP_CONGRAT_TEXT_POTION", "IDS_POPUP_CONGRAT_TEXT_CASH",
};

} // namespace

const char* GameStateBuyOk::CaptionId(int type)
{
    if (type == CASH) return "IDS_BUTTON_YAY";
    if (type == Logic::StoreManager::POTION) return "IDS_BUTTON_USE";
    // Also the answer for types outside the known range, for which GetMessage returns an empty
    // text.
    return "IDS_BUTTON_EQUIP";
}

Zelk::WideString GameStateBuyOk::GetTitle() { return Ui::Text("IDS_POPUP_CONGRAT_TITLE"); }

Zelk::WideString GameStateBuyOk::GetMessage()
{
    if (m_itemType < 0 || m_itemType > CASH) return Zelk::WideString();
    Zelk::WideString text = Ui::Text(MESSAGES[m_itemType]);
    if (m_itemType == CASH) {
        Zelk::SmartPtr<Logic::DbItem> pack = Logic::StoreManager::Instance()->GetItem(CASH, m_itemId);
        // The name is taken only from an item whose id is exactly the one asked for; otherwise
        // NAME is replaced by nothing.
        const Zelk::WideString name = pack && pack->GetId() == m_itemId ? pack->GetLocalizedName() : Zelk::WideString();
        Zelk::TextDict::Substitute(text, "NAME", name);
    }
    return text;
}

void GameStateBuyOk::BuildButtons(ZelkExt::UIPanel* panel)
{
    m_caption = Ui::Text(CaptionId(m_itemType));
    ZelkExt::UIList* row = new ZelkExt::UIList();
    row->SetOrientation(ZelkExt::UIList::HORIZONTAL);
    row->SetAlignment(ZelkExt::UIAlignment(ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_CENTER), false);
    m_button = MakeButton(CaptionId(m_itemType), Ui::StoreFileConstants::PATH_BUTTON_YAY,
                          Ui::StoreFileConstants::PATH_BUTTON_YAY_PRESSED,
                          ZelkExt::UIAlignment(ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_END),
                          new PopupButtonCallback<GameStateBuyOk>(this, BUTTON_CLOSE));
    row->AddChild(m_button);
    panel->AddChild(row);
}

void GameStateBuyOk::SetItemType(int type)
{
    m_itemType = type;
    SetMessageText(GetMessage());
    m_caption = Ui::Text(CaptionId(type));
    // Before BuildButtons there is no button yet; it will then take its caption from the stored
    // type.
    if (m_button) m_button->SetText(m_caption);
}

void GameStateBuyOk::OnButton(int id)
{
    if (id == BUTTON_CLOSE) RequestClose();
}

void GameStateBuyOk::OnExit(ScreenHost* host, Machine& machine, const int& next)
{
    if (m_itemType != CASH) Logic::StoreManager::Instance()->UseOrEquip(m_itemType, m_itemId);
    // Cleared so that a SetItemType before the next BuildButtons does not touch the button of the
    // popup being closed.
    m_button = nullptr;
    GameStatePopup::OnExit(host, machine, next);
}

} // namespace Skirmer

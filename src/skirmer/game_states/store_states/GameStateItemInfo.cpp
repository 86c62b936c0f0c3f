/*
 * Shows one store record in a popup: SetItem names the record, OnEnter lets the base class enter
 * first and then fills in the texts and picture, and the only button closes it.
 */
#include "skirmer/game_states/store_states/GameStateItemInfo.h"

#include "skirmer/logic/DbItem.h"
#include "skirmer/logic/StoreManager.h"
#include "skirmer/ui/store/StoreFileConstants.h"
#include "zelk_ext/ui/UIPanel.h"
#include "zelk_ext/uix/UIXImageLabelButton.h"

namespace Skirmer {

// Must come before the screen is entered, because OnEnter looks the record up once and nothing
// here refreshes the popup later.
void GameStateItemInfo::SetItem(int type, const std::string& id)
{
    m_itemType = type;
    m_itemId = id;
}

void GameStateItemInfo::OnEnter(ScreenHost* host, Machine& machine, const int& previous)
{
    GameStatePopup::OnEnter(host, machine, previous);
    Zelk::SmartPtr<Logic::DbItem> item = Logic::StoreManager::Instance()->GetItem(m_itemType, m_itemId);
    // A record the store does not know keeps the popup empty.
    if (!item || item->GetId() != m_itemId) return;
    SetTitleText(item->GetLocalizedName());
    SetImage(item->GetStoreIconPath());
    SetMessageText(item->GetLocalizedDescription());
}

void GameStateItemInfo::BuildButtons(ZelkExt::UIPanel* panel)
{
    panel->AddChild(MakeButton("IDS_BUTTON_BACK", Ui::StoreFileConstants::PATH_BUTTON_BACK,
                               Ui::StoreFileConstants::PATH_BUTTON_BACK_PRESSED,
                               ZelkExt::UIAlignment(ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_START),
                               new PopupButtonCallback<GameStateItemInfo>(this, BUTTON_BACK)));
}

// The id is ignored, since BuildButtons adds just the one button.
void GameStateItemInfo::OnButton(int) { RequestClose(); }

} // namespace Skirmer

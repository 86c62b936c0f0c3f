/*
 * Tells the player which currency is short for an item and leads on to the cash packs. SetItem
 * works out the missing amounts, from which the title and later the pack are chosen. The get
 * button only raises a flag; Update acts on it by the screen the popup was opened from: the store
 * turns to its cash page, the screens in BuysPackDirectly buy a covering pack at once, and for
 * others the popup just closes.
 */
#include "skirmer/game_states/store_states/GameStateNoCash.h"

#include <algorithm>
#include <limits>

#include "skirmer/game_states/store_states/GameStateStore.h"
#include "skirmer/io/ScreenIds.h"
#include "skirmer/logic/DbItem.h"
#include "skirmer/logic/StoreManager.h"
#include "skirmer/ui/UiText.h"
#include "skirmer/ui/store/StoreFileConstants.h"
#include "zelk_ext/ui/UIList.h"
#include "zelk_ext/ui/UIPanel.h"
#include "zelk_ext/uix/UIXImageLabelButton.h"

namespace Skirmer {

namespace {

const int COINS = 2;
const int GEMS = 3;

} // namespace

bool GameStateNoCash::BuysPackDirectly(int screen)
{
    // Level-up, the two boss requirements and the three offers.
    switch (screen) {
    case 7: case 9: case 10: case 15: case 16: case 17: return true;
    default: return false;
    }
}

// With nothing missing the title is empty, as after SetItem was given an item the store does not
// know.
Zelk::WideString GameStateNoCash::GetTitle()
{
    const bool coins = m_missingCoins > 0.0f, gems = m_missingGems > 0.0f;
    if (coins && gems) return Ui::Text("IDS_POPUP_NOCASH_TITLE");
    if (coins) return Ui::Text("IDS_POPUP_NOCASH_NO_COINS_TITLE");
    if (gems) return Ui::Text("IDS_POPUP_NOCASH_NO_GEMS_TITLE");
    return Zelk::WideString();
}

Zelk::WideString GameStateNoCash::GetMessage() { return Ui::Text("IDS_POPUP_NOCASH_GET_MORE_TEXT"); }

void GameStateNoCash::BuildButtons(ZelkExt::UIPanel* panel)
{
    ZelkExt::UIXImageLabelButton* back = MakeButton(
        "IDS_BUTTON_BACK", Ui::StoreFileConstants::PATH_BUTTON_BACK, Ui::StoreFileConstants::PATH_BUTTON_BACK_PRESSED,
        ZelkExt::UIAlignment(ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_START),
        new PopupButtonCallback<GameStateNoCash>(this, BUTTON_BACK));
    ZelkExt::UIXImageLabelButton* get = MakeButton(
        "IDS_BUTTON_GET", Ui::StoreFileConstants::PATH_BUTTON_GET, Ui::StoreFileConstants::PATH_BUTTON_GET_PRESSED,
        ZelkExt::UIAlignment(ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_END),
        new PopupButtonCallback<GameStateNoCash>(this, BUTTON_GET));
    ZelkExt::UIList* row = new ZelkExt::UIList();
    row->SetOrientation(ZelkExt::UIList::HORIZONTAL);
    row->SetSpacing(ZelkExt::UIList::SPACING_FIXED, back->GetHeight());
    row->SetAlignment(ZelkExt::UIAlignment(ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_CENTER), false);
    row->AddChild(back);
    row->AddChild(get);
    panel->AddChild(row);
}

void GameStateNoCash::SetItem(int type, const std::string& id)
{
    m_itemType = type;
    m_itemId = id;
    // Cleared before the lookup, so an unknown item leaves no amounts from the previous one. The
    // id is compared as well, so an item other than the one asked for is not priced.
    m_missingCoins = m_missingGems = 0.0f;
    Zelk::SmartPtr<Logic::DbItem> item = Logic::StoreManager::Instance()->GetItem(type, id);
    if (!item || item->GetId() != id) return;
    const float coins = item->GetSoftCurrency().GetValue(m_rng);
    const float gems = item->GetHardCurrency().GetValue(m_rng);
    // Only a shortfall counts: a price of 500 against 320 coins leaves 180 missing, and against
    // 700 coins it leaves 0, not -200.
    m_missingCoins = std::max(0.0f, coins - static_cast<float>(Logic::StoreManager::Balance(COINS)));
    m_missingGems = std::max(0.0f, gems - static_cast<float>(Logic::StoreManager::Balance(GEMS)));
}

void GameStateNoCash::OnEnter(ScreenHost* host, Machine& machine, const int& previous)
{
    GameStatePopup::OnEnter(host, machine, previous);
    // Drops a press left from an earlier showing, which the next Update would otherwise act on.
    m_getMore = false;
    m_previous = previous;
}

void GameStateNoCash::OnButton(int id)
{
    // The work waits for Update, which is given the machine needed to find the store. Further
    // presses before then change nothing.
    if (id == BUTTON_GET) m_getMore = true;
    else RequestClose();
}

// Returns the id of a pack covering both amounts, or an empty string. A pack replaces the current
// choice only if neither surplus is larger. With 100 coins and 5 gems missing, 500/10 leaves
// 400/5; a later 200/20 leaves 100/15 and is passed over for its gems, while 300/8 leaves 200/3
// and wins. List order therefore matters, and of two equal packs the later is taken. The store
// manager stays on the cash category afterwards.
std::string GameStateNoCash::ChooseCashPack(float missingCoins, float missingGems)
{
    Logic::StoreManager* store = Logic::StoreManager::Instance();
    store->SetCategory(Logic::StoreManager::CASH);
    std::string chosen;
    // Starting at the largest float lets the first covering pack through.
    float bestCoins = std::numeric_limits<float>::max(), bestGems = std::numeric_limits<float>::max();
    for (const Zelk::SmartPtr<Logic::StoreData>& entry : store->GetStoreList()) {
        const float coinSurplus = static_cast<float>(entry->softPrice) - missingCoins;
        const float gemSurplus = static_cast<float>(entry->hardPrice) - missingGems;
        if (coinSurplus < 0.0f || gemSurplus < 0.0f) continue;
        if (coinSurplus > bestCoins || gemSurplus > bestGems) continue;
        chosen = entry->id;
        bestCoins = coinSurplus;
        bestGems = gemSurplus;
    }
    return chosen;
}

void GameStateNoCash::Update(ScreenHost* host, Machine& machine, int dt)
{
    GameStatePopup::Update(host, machine, dt);
    if (!m_getMore) return;
    if (m_previous == SCREEN_STORE) {
        if (GameStateStore* store = dynamic_cast<GameStateStore*>(machine.GetState(SCREEN_STORE)))
            store->ShowCategory(Logic::StoreManager::CASH);
    } else if (BuysPackDirectly(m_previous)) {
        // No pack covering both leaves the id empty; the store manager then
        // reports a failed purchase, which the screen below shows.
        Logic::StoreManager::Instance()->PurchaseAndNotify(Logic::StoreManager::CASH,
                                                           ChooseCashPack(m_missingCoins, m_missingGems));
    }
    // Closing is asked for whichever branch ran. The flag is then cleared, so another Update
    // before the popup is gone cannot buy a second pack.
    RequestClose();
    m_getMore = false;
}

} // namespace Skirmer

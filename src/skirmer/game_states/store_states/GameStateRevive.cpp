/*
 * Shows the defeat panel and carries out the player's choice between a paid revival and the way
 * home. TryRevive compares the gems with the price: with enough it sends the revival event and
 * pops, otherwise it starts a cash pack purchase. OnPurchaseResult only notes the outcome in
 * m_reviveAfterPurchase; when the screen is uncovered again, OnUncovered takes that flag and calls
 * TryRevive once more. The caption and the charge both come from RevivePrice.
 */
#include "skirmer/game_states/store_states/GameStateRevive.h"

#include "skirmer/common/FontConstants.h"
#include "skirmer/common/UiFileConstants.h"
#include "skirmer/game_states/store_states/GameStatePopup.h"
#include "skirmer/game_states/store_states/StoreScreenSupport.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/io/MonetizationManager.h"
#include "skirmer/ui/Popup.h"
#include "skirmer/ui/game/Avatar.h"
#include "skirmer/ui/game/Hud.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "zelk_ext/monetization/Playhaven.h"
#include "zelk_ext/ui/UIGrid.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UIList.h"
#include "zelk_ext/uix/UIXImageLabelButton.h"
#include "zelk_ext/uix/UIXTextArea.h"

namespace Skirmer {

using namespace StoreScreen;

const char* const GameStateRevive::REVIVE_PACK = "Cash_012";

namespace {

const int GEMS = 3;
const int LEVEL_ENDED = 3;
const int RETURN_TO_VILLAGE = 4;

} // namespace

// Truncates toward zero and never goes below it: 2.9 gives 2 and -1.5 gives 0. At a price of 0 the
// gem test in TryRevive passes even with no gems.
int GameStateRevive::RevivePrice()
{
    float cost = 0.0f;
    if (!PlayerStat(World::Humanoid::CA_REVIVE_COST, cost)) return 0;
    const int price = static_cast<int>(cost);
    return price > 0 ? price : 0;
}

void GameStateRevive::OnEnter(ScreenHost* host, Machine& machine, const int& previous)
{
    EnterMenu(host, machine, previous);
    Hook(true);
    BuildWidgets();
    // Asked for after the panel is built; without a manager or a content service the screen works
    // the same.
    if (Io::MonetizationManager* money = Io::MonetizationManager::Instance())
        if (ZelkExt::Playhaven* content = money->GetContentUnits()) content->ShowContent("death");
}

void GameStateRevive::BuildWidgets()
{
    NewRoot();

    ZelkExt::UIList* header = MakeList(ZelkExt::UIList::HORIZONTAL, 0);
    header->AddChild(Picture("ui/game/menu/defeat_icon.png@linear"));
    ZelkExt::UIList* banner = MakeList(ZelkExt::UIList::VERTICAL, 0);
    banner->AddChild(Picture("ui/game/menu/defeat.png@linear"));
    banner->AddChild(Picture("ui/game/map/separator.png@linear"));
    header->AddChild(banner);
    header->AddChild(Picture("ui/game/menu/defeat_icon.png@linear", 2));

    ZelkExt::UIXTextArea* text =
        new ZelkExt::UIXTextArea(FontConstants::PAUSE_SMALL_FONT, FontConstants::DEFAULT_FONT_COLOR);
    text->m_relativeMask = ZelkExt::UIComponent::RELATIVE_WIDTH;
    text->m_relativeWidth = 1.0f;
    text->SetTextAlignment(2);
    text->SetText(Text("IDS_DEFEAT_TEXT"));

    Ui::Avatar* figure = new Ui::Avatar("Player");
    Centre(figure);

    Zelk::WideString caption = Text("IDS_BUTTON_REVIVE");
    // A cost of 5.7 shows as 5, the same whole number that TryRevive compares and sends.
    SubstituteNumber(caption, "PRICE", RevivePrice());
    m_reviveButton =
        MakeButton(UiFileConstants::BUTTON_GREEN_LONG, UiFileConstants::BUTTON_GREEN_LONG_PRESSED, caption);
    Attach(m_reviveButton, Callback(this, &GameStateRevive::TryRevive), true);
    m_backHomeButton =
        MakeButton(UiFileConstants::BUTTON_RED, UiFileConstants::BUTTON_RED_PRESSED, Text("IDS_BUTTON_BACK_HOME"));
    Attach(m_backHomeButton, Callback(this, &GameStateRevive::BackHome), true);
    // The button height is the unit of spacing: at 60, the buttons stand 60 apart, the rows 30
    // apart, and the frame is given 60.
    const int b = m_backHomeButton->GetHeight();
    ZelkExt::UIList* buttons = MakeList(ZelkExt::UIList::HORIZONTAL, b);
    buttons->AddChild(m_reviveButton);
    buttons->AddChild(m_backHomeButton);

    ZelkExt::UIList* content = MakeList(ZelkExt::UIList::VERTICAL, b / 2);
    content->AddChild(header);
    content->AddChild(text);
    content->AddChild(figure);
    content->AddChild(buttons);
    Ui::Popup* popup = new Ui::Popup(15);
    Centre(popup);
    popup->SetContent(content, b);
    m_root->AddToCell(1, popup, true);
    LayOutRoot();
    // Where scripts answer a fall: give up, or pay and stand up again.
    TraceCentre("revive button home", m_backHomeButton);
    TraceCentre("revive button revive", m_reviveButton);
}

void GameStateRevive::TryRevive()
{
    const int price = RevivePrice();
    const int gems = static_cast<int>(Collectible(GEMS));
    // The exact amount is enough: at a price of 5, 5 gems revive and 4 start the purchase.
    if (gems >= price) {
        // Delivered at once: the revival is done before the pop is queued.
        Io::GameEventDispatcher::SendEvent(Io::GameEvent::PLAYER_REVIVED, static_cast<float>(price));
        SendPop();
        return;
    }
    // No pop here: the screen has to stay on the stack to receive the purchase result and finish
    // the revival.
    Logic::StoreManager::Instance()->Purchase(Logic::StoreManager::CASH, REVIVE_PACK);
}

// The order matters: the level's end is reported first, and the pop is queued before the return to
// the village can set off anything else.
void GameStateRevive::BackHome()
{
    Io::GameEventDispatcher::SendEvent(LEVEL_ENDED, 0.0f);
    SendPop();
    Io::GameEventDispatcher::SendEvent(RETURN_TO_VILLAGE, 0.0f);
}

void GameStateRevive::OnPurchaseResult(int category, const std::string& id, int result)
{
    GameStateTransaction::OnPurchaseResult(category, id, result);
    // Assigned rather than only set, so any other result also clears what an earlier success left
    // behind.
    m_reviveAfterPurchase = result == Logic::StoreManager::DONE;
}

void GameStateRevive::OnUncovered(ScreenHost* host, Machine& machine, const int& popped)
{
    PurchaseScreen::OnUncovered(host, machine, popped);
    if (!m_reviveAfterPurchase) return;
    // Cleared before the call, because TryRevive may start another purchase if the gems are still
    // short, and the flag then belongs to that purchase.
    m_reviveAfterPurchase = false;
    TryRevive();
}

void GameStateRevive::Update(ScreenHost* host, Machine& machine, int dtMs)
{
    GameStateTransaction::Update(host, machine, dtMs);
    const float dt = static_cast<float>(dtMs) * 0.001f;
    if (m_root) m_root->Update(dt);
    if (World::Player* player = World::WorldMap::CurrentPlayer()) player->Update(dt);
}

void GameStateRevive::OnExit(ScreenHost* host, Machine& machine, const int& next)
{
    GameStateTransaction::OnExit(host, machine, next);
    // Pairs with the Hook(true) in OnEnter.
    Hook(false);
}

} // namespace Skirmer

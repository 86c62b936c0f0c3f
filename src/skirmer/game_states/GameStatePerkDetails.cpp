/*
 * Shows a single perk in a popup and carries out its purchase. SetPerk has to run before the
 * screen is pushed, because it stores the perk and whether it is for sale, and OnEnter builds the
 * widget tree from those two fields. The buttons call Back and Buy, which finish through Close or
 * send the player on to the store by an event carrying that screen's id. The balance lives in the
 * registry under a key made from the perk's currency. The tree lasts from entry to exit, while the
 * tile's atlas stays loaded for the lifetime of the screen object.
 */
#include "skirmer/game_states/GameStatePerkDetails.h"

#include <string>

#include "skirmer/common/AtlasConstants.h"
#include "skirmer/common/AtlasManager.h"
#include "skirmer/common/Collectibles.h"
#include "skirmer/common/FontConstants.h"
#include "skirmer/common/ProgressConstants.h"
#include "skirmer/common/UiFileConstants.h"
#include "skirmer/game_states/GameStatePlay.h"
#include "skirmer/game_states/ScreenWidgets.h"
#include "skirmer/game_states/store_states/GameStateStore.h"
#include "skirmer/io/AnalyticsManager.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/io/ProgressManager.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/io/ScreenIds.h"
#include "skirmer/io/TouchEvent.h"
#include "skirmer/ui/PerksPanel.h"
#include "skirmer/ui/Popup.h"
#include "skirmer/ui/UiText.h"
#include "skirmer/ui/game/Hud.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/Citizen.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "zelk/base/Registry.h"
#include "zelk_ext/ui/UIPanel.h"
#include "zelk_ext/uix/UIXTextArea.h"

namespace Skirmer {

namespace {

// The store opens on its currency packs, with the shop's placements.
void PrepareCurrencyStore(GameState* screen)
{
    // A null screen or one of another type is passed over, so callers need no check of their own.
    if (GameStateStore* store = dynamic_cast<GameStateStore*>(screen)) {
        store->SetStoreKind(GameStateStore::KIND_CASH);
        store->SetPlacementsEnabled(true);
    }
}

} // namespace

namespace {

const int HUD_MENU = 4;
const int TRAINER = 4;
const int CANCELED = 2;
const int ACCOMPLISHED = 3;
const Zelk::Color TEXT_COLOR(248, 236, 198, 255);
// The perk's picture on its tile (the perks screen holds the same atlas
// under an id of its own).
const char* const PERKS_ATLAS_ID = "PERK_DETAILS_ICONS";
const char* const PERKS_ATLAS_FILE = AtlasConstants::PERKS_ICONS_PATH;

World::Player* CurrentPlayer()
{
    return World::WorldMap::CurrentPlayer();
}

void SayTrainer(int situation)
{
    if (Sfx::SoundManager* sounds = Sfx::SoundManager::Instance())
        sounds->PlayExclusive(World::Citizen::GetVoiceOverId(TRAINER, situation), true);
}

// Builds the registry key of a collectible's balance: the inventory branch, the delimiter, then
// the collectible's number in decimal. Buy reads and writes the balance through the same key.
std::string CounterKey(int counter)
{
    return std::string(ProgressConstants::BRANCH_INVENTORY_COLLECTIBLE) + ProgressConstants::BRANCH_DELIMITER +
           std::to_string(counter);
}

} // namespace

GameStatePerkDetails::GameStatePerkDetails()
{
    if (AtlasManager* atlases = AtlasManager::Instance()) atlases->LoadAtlas(PERKS_ATLAS_ID, PERKS_ATLAS_FILE);
}

GameStatePerkDetails::~GameStatePerkDetails()
{
    if (AtlasManager* atlases = AtlasManager::Instance()) atlases->UnloadAtlas(PERKS_ATLAS_ID);
}

// Maps the perk data's currency number to a collectible: 0 gives coins and 1 gives gems. Any other
// number falls through to experience, so a new currency needs a case of its own here.
int GameStatePerkDetails::CounterOf(int currency)
{
    switch (currency) {
    case 0: return CI_COINS;
    case 1: return CI_GEMS;
    default: return CI_XP;
    }
}

// The sale state is worked out once, here, and not again on entry, so the caller must hand over
// the perk afresh each time before pushing the screen. The current player is asked first; without
// one the panel's static lookup decides. A null perk stays at STATE_LOCKED and therefore gets no
// buy button.
void GameStatePerkDetails::SetPerk(const Zelk::SmartPtr<Logic::Perk>& perk)
{
    m_perk = perk;
    int state = Ui::PerksPanel::STATE_LOCKED;
    if (m_perk) {
        World::Player* player = CurrentPlayer();
        if (player) state = player->GetPerkState(*m_perk);
        else state = Ui::PerksPanel::PlayerPerkState(*m_perk);
    }
    m_forSale = state == Ui::PerksPanel::STATE_FOR_SALE;
}

// Works whether or not the play screen exists: without it m_hud is null and the HUD mode is left
// alone. The machine is kept because Buy needs it later to find the store screen.
void GameStatePerkDetails::OnEnter(ScreenHost*, Machine& machine, const int&)
{
    m_machine = &machine;
    GameStatePlay* play = dynamic_cast<GameStatePlay*>(machine.GetState(SCREEN_PLAY));
    m_hud = play ? play->GetHud() : nullptr;
    if (m_hud) m_hud->SetMode(HUD_MENU, false);
    RegisterTouch();
    Build();
    m_covered = false;
}

void GameStatePerkDetails::Build()
{
    DropRoot();
    int width = 0, height = 0;
    ZelkExt::UIComponent::ScreenSize(width, height);
    SetRoot(new ZelkExt::UIPanel());
    m_root->m_relativeMask = ZelkExt::UIComponent::RELATIVE_WIDTH | ZelkExt::UIComponent::RELATIVE_HEIGHT;
    m_root->m_relativeWidth = 1.0f;
    m_root->m_relativeHeight = 1.0f;
    m_root->ApplyRelativeLayout(nullptr);
    m_popup = new Ui::Popup(Ui::Popup::ALL_CORNERS);
    ScreenWidgets::Centre(m_popup);

    ZelkExt::UILabel* title = ScreenWidgets::Label(FontConstants::STORE_FONT_TITLE, TEXT_COLOR, nullptr);
    Ui::PerksPanel* tile = new Ui::PerksPanel();
    ScreenWidgets::Centre(tile);
    tile->Build();
    ZelkExt::UIXTextArea* description = new ZelkExt::UIXTextArea(FontConstants::STORE_FONT_DEFAULT, TEXT_COLOR);
    ScreenWidgets::Centre(description);
    description->SetTextAlignment(2);
    // The text area is half the screen wide, so a 1024 pixel screen gives 512. The width is set
    // before the text is filled in below.
    description->SetSize(ZelkExt::UISize(width / 2, 0));
    if (m_perk) {
        title->SetText(m_perk->GetLocalizedName());
        tile->SetPerk(m_perk.Get(), true);
        description->SetText(m_perk->GetLocalizedDescription());
    } else {
        description->SetText(Zelk::WideString());
    }

    m_back = ScreenWidgets::Button("IDS_BUTTON_BACK", UiFileConstants::BUTTON_RED, UiFileConstants::BUTTON_RED_PRESSED);
    ScreenWidgets::Attach(m_back, this, &GameStatePerkDetails::Back);
    // The gap between the buttons is a tenth of the back button's width, cut to whole pixels: a
    // width of 155 gives 15.
    ZelkExt::UIList* buttons =
        ScreenWidgets::List(ZelkExt::UIList::HORIZONTAL, static_cast<int>(m_back->GetWidth() * 0.1f));
    buttons->AddChild(m_back);
    // Cleared on each build, since the button is made only for a perk on sale and a pointer from
    // an earlier tree must not remain.
    m_buy = nullptr;
    if (m_forSale && m_perk) {
        m_buy = ScreenWidgets::Button("IDS_BUTTON_BUY", UiFileConstants::BUTTON_GREEN,
                                      UiFileConstants::BUTTON_GREEN_PRESSED);
        ScreenWidgets::Attach(m_buy, this, &GameStatePerkDetails::Buy);
        buttons->AddChild(m_buy);
    }

    ZelkExt::UIList* content = ScreenWidgets::List(ZelkExt::UIList::VERTICAL, title->GetHeight() / 2);
    content->AddChild(title);
    content->AddChild(tile);
    content->AddChild(description);
    content->AddChild(buttons);
    m_popup->SetContent(content, title->GetHeight());
    m_root->AddChild(m_popup);
    m_root->Layout();
}

// The trainer's line is spoken only when the player turns down a perk that was for sale. The back
// key goes straight to Close and so skips it.
void GameStatePerkDetails::Back()
{
    if (m_forSale) SayTrainer(CANCELED);
    Close();
}

// Takes the price, hands over the perk, reports the purchase, saves and closes, in that order, so
// the save already includes both the new balance and the perk. With a balance of 500 and a price
// of 300, 200 is written back; with a price of 600 nothing is changed and the store opens instead.
void GameStatePerkDetails::Buy()
{
    if (!m_perk) return;
    const std::string key = CounterKey(CounterOf(m_perk->GetCurrencyType()));
    float balance = 0.0f;
    if (Zelk::g_registry) Zelk::g_registry->GetFloat(key.c_str(), &balance);
    const float price = m_perk->GetCost();
    // A balance equal to the price is enough. Without a registry the balance stays 0, so a perk
    // with a positive price leads to the store.
    if (balance < price) {
        // The store is set up before the event goes out, because the event carries nothing but the
        // screen id. If the store is not found, the push is still sent.
        GameState* store = m_machine ? static_cast<GameState*>(m_machine->GetState(STORE_SCREEN_ID)) : nullptr;
        if (store) PrepareCurrencyStore(store);
        Io::GameEventDispatcher::SendEvent(Io::GameEvent::PUSH_SCREEN, static_cast<float>(STORE_SCREEN_ID));
        return;
    }
    // The progress manager hands the new balance to the player and the display.
    if (Zelk::g_registry) Zelk::g_registry->SetFloat(key.c_str(), balance - price);
    World::Player* player = CurrentPlayer();
    if (player) player->AddPerk(m_perk);
    SayTrainer(ACCOMPLISHED);
    Io::GameEventDispatcher::SendEvent(Io::GameEvent::PERK_BOUGHT);
    Io::AnalyticsManager::LogEvent("perk_bought", "perk", m_perk->GetId().c_str());
    Io::ProgressManager* progress = Io::ProgressManager::Instance();
    // Saving through the progress manager needs a player to read from. If either is missing, the
    // save manager writes the progress as it stands.
    if (progress && player) progress->SavePlayer(player, true);
    else if (Io::SaveManager* saves = Io::SaveManager::Instance()) saves->SaveProgress();
    // The perk is no longer on sale, so a later call to Back would not speak the trainer's refusal
    // line.
    m_forSale = false;
    Close();
}

void GameStatePerkDetails::Close() { Io::GameEventDispatcher::SendEvent(Io::GameEvent::POP_SCREEN); }

// The tree counts in seconds: 16 ms becomes 0.016.
void GameStatePerkDetails::Update(ScreenHost*, Machine&, int dtMs)
{
    if (m_root) m_root->Update(static_cast<float>(static_cast<unsigned>(dtMs)) * 0.001f);
}

// While another screen covers this one, touches are refused here and reported as not handled.
// Otherwise the three known kinds count as handled wherever they land, even beside the popup.
bool GameStatePerkDetails::OnEvent(const Io::TouchEvent& event)
{
    if (m_covered || !m_root) return false;
    const ZelkExt::UIPoint point(event.x, event.y);
    switch (event.type) {
    case Io::TouchEvent::DOWN: m_root->OnTouchDown(&point, event.pointer); return true;
    case Io::TouchEvent::MOVE: m_root->OnTouchMove(&point, event.pointer); return true;
    case Io::TouchEvent::UP: m_root->OnTouchUp(&point, event.pointer); return true;
    default: return false;
    }
}

// The popup and button pointers refer into the tree, so they are cleared along with it. The perk
// and its sale state are kept until the next SetPerk.
void GameStatePerkDetails::OnExit(ScreenHost*, Machine&, const int&)
{
    UnregisterTouch();
    DropRoot();
    m_popup = nullptr;
    m_back = m_buy = nullptr;
    m_hud = nullptr;
}

} // namespace Skirmer

/*
 * Runs the village shop as a machine of pages inside one game screen. A visited citizen or a
 * caller picks the store kind beforehand; entry puts the HUD into store mode and queues the
 * matching page, and the updates that follow carry the page change out. Touches go to the top page
 * alone, while drawing, resizing and the store manager's reports go to each stacked page. Exit
 * undoes the entry: touches, page, banner and HUD mode. The object itself stays registered for
 * game events from construction to destruction, so the next store kind can be chosen while the
 * shop is closed.
 */
#include "skirmer/game_states/store_states/GameStateStore.h"

#include "skirmer/common/AtlasConstants.h"
#include "skirmer/common/AtlasManager.h"
#include "skirmer/game_states/ScreenHost.h"
#include "skirmer/game_states/store_states/PlayScreenHud.h"
#include "skirmer/game_states/store_states/StoreStateMain.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/io/MonetizationManager.h"
#include "skirmer/ui/game/Hud.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "zelk_ext/monetization/Mopub.h"
#include "zelk_ext/monetization/Playhaven.h"
#include "zelk_ext/monetization/Tapjoy.h"

namespace Skirmer {

namespace {

// The page machine starts with this id, and a current id equal to it means that no page is
// stacked.
const int NO_PAGE = -1;
const int BANNER_PLACEMENT_STORE = 0;
const char* const SMITH = "Smith";
const char* const HERBALIST = "Herbalist";
// The pictures of the items for sale (the game data's "storeIconPath"
// names), which the store's cards, the level-up offers and the item
// details show.
const char* const ICONS_ATLAS_ID = "STORE_ICONS";
const char* const ICONS_ATLAS_FILE = AtlasConstants::STORE_ICONS_PATH;

} // namespace

GameStateStore::GameStateStore()
    : Io::TouchEventHandler(false), Io::GameEventHandler(false), m_hud(nullptr), m_pages(NO_PAGE),
      m_pagesBuilt(false), m_bannerPending(false), m_owner(nullptr), m_storeKind(KIND_SMITH),
      m_placementsEnabled(true), m_savedHudMode(0), m_entryHudMode(0)
{
    // Listens from now on, stacked or not; registered once the object is
    // whole, since the level loader's thread sends game events too.
    RegisterGame();
    // The screen lives as long as the game's screens: so do the pictures.
    if (AtlasManager* atlases = AtlasManager::Instance()) atlases->LoadAtlas(ICONS_ATLAS_ID, ICONS_ATLAS_FILE);
}

GameStateStore::~GameStateStore()
{
    // Mirrors the constructor: event registrations go first, then the pages, then the icon atlas
    // that was loaded there.
    UnregisterGame();
    UnregisterTouch();
    for (int id = KIND_SMITH; id <= KIND_CASH; ++id) m_pages.Unregister(id);
    if (AtlasManager* atlases = AtlasManager::Instance()) atlases->UnloadAtlas(ICONS_ATLAS_ID);
}

void GameStateStore::BuildPages()
{
    // The pages outlive a visit, so a second entry must not register another set of them.
    if (m_pagesBuilt) return;
    for (int kind = KIND_SMITH; kind <= KIND_CASH; ++kind) m_pages.Register(kind, new StoreStateMain(kind));
    m_pagesBuilt = true;
}

// The id -1 stands for no tutorial step. Before the first entry there is no owner, which counts as
// no tutorial.
bool GameStateStore::TutorialActive() const { return m_owner && m_owner->GetCurrentTutorialStateId() != -1; }

// Returns null on an empty stack, so callers must check. The unchecked cast relies on each
// registered page deriving from StoreState.
StoreState* GameStateStore::GetTopPage() const
{
    if (m_pages.GetCurrentId() == NO_PAGE) return nullptr;
    return static_cast<StoreState*>(m_pages.GetTop());
}

template <class Call>
void GameStateStore::ForEachPage(Call call)
{
    // With no page stacked the call is never made, so store reports that arrive then are simply
    // dropped.
    if (m_pages.GetCurrentId() == NO_PAGE) return;
    for (Pellux::Patterns::State<GameStateStore, int>* page : m_pages.GetStack())
        call(*static_cast<StoreState*>(page));
}

void GameStateStore::OnEnter(ScreenHost* host, Machine& machine, const int& previous)
{
    // The base starts observing the store manager here; without it no purchase result would reach
    // this screen.
    GameStateTransaction::OnEnter(host, machine, previous);
    m_owner = host;
    BuildPages();
    UnregisterTouch();
    RegisterTouch();
    m_hud = PlayScreenHud(machine);
    if (m_hud) {
        // The mode must be read before the switch, or exit would give MODE_STORE back to the
        // screen below.
        m_entryHudMode = m_hud->GetMode();
        m_hud->SetMode(Ui::Hud::MODE_STORE, false);
    }
    // Kinds 0 to 2 double as page ids. Anything else, such as 7, becomes -1 and selects no page.
    const int pageId = m_storeKind >= KIND_SMITH && m_storeKind <= KIND_CASH ? m_storeKind : NO_PAGE;

    Io::MonetizationManager* money = Io::MonetizationManager::Instance();
    // Only the smith and the herbalist have a placement; the cash page requests none. A running
    // tutorial suppresses both.
    if (m_placementsEnabled && !TutorialActive() && money && money->GetContentUnits()) {
        if (m_storeKind == KIND_SMITH) money->GetContentUnits()->ShowContent("store_smith");
        else if (m_storeKind == KIND_HERBALIST) money->GetContentUnits()->ShowContent("store_herbalist");
    }

    // These requests are queued until the page machine's next update. The pop comes first so that
    // the new page does not land on top of an old one.
    m_pages.Request(StorePageMachine::REQUEST_POP_ALL, m_pages.GetCurrentId());
    m_pages.RequestChange(pageId);
    // The flag is handed over while the page change is still queued, so the page has it by the
    // time it is entered.
    if (StoreStateMain* page = dynamic_cast<StoreStateMain*>(m_pages.GetState(pageId)))
        page->SetPlacementsEnabled(m_placementsEnabled);

    if (money && money->GetOfferWall()) money->GetOfferWall()->RequestPoints();
    // The banner is left to Update, which can hold it back until a running tutorial has ended.
    m_bannerPending = true;
}

void GameStateStore::Update(ScreenHost* host, Machine& machine, int dt)
{
    // The base turns a waiting store report into its popup before the pages get their turn.
    GameStateTransaction::Update(host, machine, dt);
    // The player takes seconds as a float while dt is in milliseconds: a dt of 16 is passed as
    // 0.016.
    if (World::WorldMap* world = World::WorldMap::Instance())
        if (World::Player* player = world->GetPlayer()) player->Update(static_cast<float>(dt) * 0.001f);
    m_pages.Update(this, dt);
    if (m_bannerPending && !TutorialActive()) {
        Io::MonetizationManager* money = Io::MonetizationManager::Instance();
        if (money && money->CanShowAds()) {
            money->SetBannerPlacement(BANNER_PLACEMENT_STORE);
            money->GetBanner()->SetBannerVisible(1);
        }
        // Cleared even when ads may not be shown, so the question is asked once per entry and not
        // on every frame.
        m_bannerPending = false;
    }
}

void GameStateStore::OnExit(ScreenHost* host, Machine& machine, const int& next)
{
    GameStateTransaction::OnExit(host, machine, next);
    UnregisterTouch();
    // The name lasts for one visit, whereas the store kind and the placement flag are kept for the
    // next.
    m_npcName.clear();
    // The page leaves now, not at the next visit's first update.
    m_pages.Request(StorePageMachine::REQUEST_POP_ALL, m_pages.GetCurrentId());
    // The update is here to carry out the queued pop; the 1 is just a minimal time step.
    m_pages.Update(this, 1);
    Io::MonetizationManager* money = Io::MonetizationManager::Instance();
    if (money && money->GetBanner()) money->GetBanner()->SetBannerVisible(0);
    // The screen below gets the HUD it had: a menu under the store keeps no
    // store close button.
    if (Ui::Hud* hud = PlayScreenHud(machine)) hud->SetMode(m_entryHudMode, false);
}

// A covering screen may change the HUD's mode, so the present one is kept for OnUncovered. It is
// separate from the entry mode, which belongs to the screen below.
void GameStateStore::OnCovered(ScreenHost*, Machine&, const int&)
{
    UnregisterTouch();
    if (m_hud) m_savedHudMode = m_hud->GetMode();
}

void GameStateStore::OnUncovered(ScreenHost*, Machine& machine, const int&)
{
    RegisterTouch();
    // The play screen may have been rebuilt while the store was covered.
    m_hud = PlayScreenHud(machine);
    // The saved mode also goes onto a newly built HUD, which would otherwise not be in the store's
    // mode.
    if (m_hud) m_hud->SetMode(m_savedHudMode, false);
}

// Back to front: pages, HUD, then the base's dim layer, which has to come last to darken both.
void GameStateStore::Render(Zelk::Surface& target)
{
    ForEachPage([&](StoreState& page) { page.Render(target); });
    if (m_hud) m_hud->Render(target);
    GameStateTransaction::Render(target);
}

void GameStateStore::OnResize(int width, int height)
{
    ForEachPage([&](StoreState& page) { page.OnResize(width, height); });
    if (m_hud) m_hud->OnResize(width, height);
}

void GameStateStore::OnBackKey()
{
    // A tutorial step keeps the player in the shop, so the back key does nothing then.
    if (TutorialActive() || !m_owner) return;
    Close();
}

// Only sends the request; the shop is still on the stack until the receiver pops it.
void GameStateStore::Close() { Io::GameEventDispatcher::SendEvent(Io::GameEvent::POP_SCREEN); }

bool GameStateStore::OnEvent(const Io::TouchEvent& event)
{
    StoreState* page = GetTopPage();
    return page ? page->OnTouch(event) : false;
}

// Prepares the next entry. A visit to "Smith" selects page 0 and one to "Herbalist" page 1, and
// both switch placements on again after a SetPlacementsEnabled(false). Another citizen only clears
// the name and leaves the kind alone, yet the event still counts as handled.
bool GameStateStore::OnEvent(const Io::GameEvent& event)
{
    if (event.type != Io::GameEvent::CITIZEN_VISITED) return false;
    if (event.text == SMITH) {
        m_storeKind = KIND_SMITH;
        m_placementsEnabled = true;
        m_npcName = event.text;
    } else if (event.text == HERBALIST) {
        m_storeKind = KIND_HERBALIST;
        m_placementsEnabled = true;
        m_npcName = event.text;
    } else {
        m_npcName.clear();
    }
    return true;
}

void GameStateStore::OnPurchaseResult(int category, const std::string& id, int result)
{
    // The base keeps the result for the popup at the next update, while the pages hear of it at
    // once.
    GameStateTransaction::OnPurchaseResult(category, id, result);
    ForEachPage([&](StoreState& page) { page.OnPurchaseResult(id, category, result); });
}

void GameStateStore::OnItemPurchased(int category, const std::string& id)
{
    ForEachPage([&](StoreState& page) { page.OnItemPurchased(category, id); });
}

void GameStateStore::OnItemEquipped(int, const std::string& previousId, const std::string& newId)
{
    ForEachPage([&](StoreState& page) { page.OnItemEquipped(previousId, newId); });
}

void GameStateStore::OnItemSelected(int, const std::string& id)
{
    ForEachPage([&](StoreState& page) { page.OnBuyRequested(id); });
}

Ui::StoreCell* GameStateStore::FocusItem(const std::string& id)
{
    Ui::StoreCell* found = nullptr;
    ForEachPage([&](StoreState& page) {
        // The first page with a match wins; later pages are not asked, so they do not set a focus
        // of their own.
        if (!found) found = page.FocusItem(id);
    });
    return found;
}

ZelkExt::UIXImageButton* GameStateStore::FocusCategory(int category)
{
    ZelkExt::UIXImageButton* found = nullptr;
    ForEachPage([&](StoreState& page) {
        if (!found) found = page.FocusCategory(category);
    });
    return found;
}

void GameStateStore::ClearFocus()
{
    ForEachPage([](StoreState& page) { page.ClearFocus(); });
}

void GameStateStore::ShowCategory(int category)
{
    // Does nothing when no page is stacked or the top one is not a StoreStateMain.
    if (StoreStateMain* page = dynamic_cast<StoreStateMain*>(GetTopPage())) page->SelectCategory(category);
}

} // namespace Skirmer

/*
 * Runs the store's main page: category tabs, a scrolled list of item cells, the player's figures
 * and an optional free-gems panel. OnEnter builds the widget tree, opens the first category that
 * has a tab and fills in the figures; OnExit tears it down. Store notifications change cell states
 * at once but only flag the list for renewal, which the next Update carries out. The cell, tab and
 * panel pointers refer into the tree, so they are dropped with it. A focused cell or tab changes
 * what is enabled and the order of drawing.
 */
#include "skirmer/game_states/store_states/StoreStateMain.h"

#include "platform/Platform.h"
#include "skirmer/game_states/store_states/GameStatePopup.h"
#include "skirmer/game_states/store_states/GameStateStore.h"
#include "skirmer/io/MonetizationManager.h"
#include "skirmer/io/TouchEvent.h"
#include "skirmer/logic/QuestManager.h"
#include "skirmer/logic/StoreManager.h"
#include "skirmer/ui/UiText.h"
#include "skirmer/ui/game/Hud.h"
#include "skirmer/ui/store/StoreCell.h"
#include "skirmer/ui/store/StoreContent.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/Citizen.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "zelk/base/Registry.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk_ext/monetization/Playhaven.h"
#include "zelk_ext/monetization/Tapjoy.h"
#include "zelk_ext/ui/UIGrid.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UIPanel.h"
#include "zelk_ext/uix/UIXImageIconButton.h"
#include "zelk_ext/uix/UIXImageLabelButton.h"
#include "zelk_ext/uix/UIXScrolledComponent.h"

namespace Skirmer {

namespace {

// An alpha of 200 out of 255 leaves what lies beneath faintly visible.
const Zelk::Color DIM_COLOR(10, 10, 10, 200);
const int CELL_HUD = 0;
const int CELL_CONTENT = 1;
const int CELL_BOTTOM = 2;
const int IMAGE_PRESSED = 2;
// These four states also serve as button indices: TraceButtons uses a cell's state to pick its
// button and the name in CELL_BUTTON_NAMES.
const int CELL_NORMAL = 0;
const int CELL_CONFIRMING = 1;
const int CELL_OWNED = 2;
const int CELL_EQUIPPED = 3;

const char* const FREE_GEMS_IMAGE = "ui/game/store/get_free_gems.png@linear";
const char* const FREE_GEMS_BUTTON = "ui/game/store/button_get.png@linear";
const char* const FREE_GEMS_BUTTON_PRESSED = "ui/game/store/button_get_push.png@linear";

// The flags are added to the mask, so relative settings the widget already has are kept.
void FillRelative(ZelkExt::UIComponent* widget)
{
    widget->m_relativeMask |= ZelkExt::UIComponent::RELATIVE_WIDTH | ZelkExt::UIComponent::RELATIVE_HEIGHT;
    widget->m_relativeWidth = 1.0f;
    widget->m_relativeHeight = 1.0f;
}

// Null when there is no monetization manager or it has no offer wall; Build then leaves out the
// free-gems panel.
ZelkExt::Tapjoy* OfferWall()
{
    Io::MonetizationManager* money = Io::MonetizationManager::Instance();
    return money ? money->GetOfferWall() : nullptr;
}

World::Player* ThePlayer()
{
    return World::WorldMap::CurrentPlayer();
}

std::wstring ToWide(const Zelk::WideString& text) { return std::wstring(text.begin(), text.end()); }

// The trace names of the tabs (by category) and of a card's buttons (by state).
const char* const TAB_NAMES[Ui::StoreContent::CATEGORY_COUNT] = {"sword", "helmet", "armor", "boots", "elixir", "cash"};
const char* const CELL_BUTTON_NAMES[Ui::StoreCell::BUTTON_COUNT] = {"buy", "confirm", "equip", "equipped"};

// The centre of a widget on the screen.
ZelkExt::UIPoint Centre(const ZelkExt::UIComponent* widget)
{
    const ZelkExt::UIPoint at = widget->GetScreenOrigin();
    return ZelkExt::UIPoint(at.x + widget->GetWidth() / 2, at.y + widget->GetHeight() / 2);
}

void TracePoint(const std::string& what, const ZelkExt::UIPoint& at)
{
    Platform::Trace(what + " " + std::to_string(at.x) + " " + std::to_string(at.y));
}

} // namespace

// The click sound plays for any id, but only the free-gems button does more. The wall is looked up
// again at the click instead of being remembered from Build.
void StoreStateMain::ButtonCallback::operator()(ZelkExt::UIComponent*, int, int, const ZelkExt::UIPoint*)
{
    GameStatePopup::PlayClick();
    if (m_id != BUTTON_FREE_GEMS) return;
    if (ZelkExt::Tapjoy* wall = OfferWall()) {
        wall->ShowOffers();
        wall->RequestPoints();
    }
}

void StoreStateMain::CategoryChangeCallback::operator()(ZelkExt::UIComponent*, int, int, const ZelkExt::UIPoint*)
{
    GameStatePopup::PlayClick();
    m_page->ChangeCategory(m_category, false);
}

// No widgets exist until OnEnter calls Build, which is why so many methods test m_content or
// m_root first. Category -1 means none has been opened yet.
StoreStateMain::StoreStateMain(int kind)
    : WidgetScreen(true), m_refreshPending(false), m_reloadList(false), m_npc(nullptr), m_kind(kind),
      m_focusedCell(nullptr), m_focusedTab(nullptr), m_freeGemsPanel(nullptr), m_currentCategory(-1),
      m_placementsEnabled(true), m_tracePending(false), m_content(nullptr)
{
}

StoreStateMain::~StoreStateMain() { ReleaseTree(); }

// Called from the destructor, from OnExit and at the start of Build. Every pointer into the tree
// is cleared along with the root, so none is left pointing at a dropped widget.
void StoreStateMain::ReleaseTree()
{
    DropRoot();
    m_content = nullptr;
    m_freeGemsPanel = nullptr;
    m_focusedCell = nullptr;
    m_focusedTab = nullptr;
}

void StoreStateMain::Build(int hudBarSize)
{
    ReleaseTree();
    FillRelative(SetRoot(new ZelkExt::UIGrid(ZelkExt::UIGrid::VERTICAL, 3)));
    LayOutRoot();

    if (OfferWall()) {
        m_freeGemsPanel = new ZelkExt::UIPanel();
        m_freeGemsPanel->SetAlignment(ZelkExt::UIAlignment(ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_END), false);
        ZelkExt::UIImage* picture = new ZelkExt::UIImage(ZelkExt::UIPoint(0, 0));
        picture->SetImage(FREE_GEMS_IMAGE);
        m_freeGemsPanel->AddChild(picture);
        ZelkExt::UIXImageButton* button = new ZelkExt::UIXImageButton(0);
        button->SetImage(FREE_GEMS_BUTTON);
        button->SetStateImage(IMAGE_PRESSED, FREE_GEMS_BUTTON_PRESSED);
        button->SetAlignment(ZelkExt::UIAlignment(ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_END), false);
        button->m_relativeMask |= ZelkExt::UIComponent::RELATIVE_X | ZelkExt::UIComponent::RELATIVE_Y;
        button->m_relativeX = -0.06f;
        button->m_relativeY = 0.01f;
        // One callback object serves both events, so a release outside the button opens the offers
        // just as a click does.
        Zelk::SmartPtr<ZelkExt::UIFunctor> callback(new ButtonCallback(BUTTON_FREE_GEMS, this));
        button->SetCallback(ZelkExt::UIComponent::EVENT_CLICK, callback);
        button->SetCallback(ZelkExt::UIComponent::EVENT_RELEASE_OUTSIDE, callback);
        m_freeGemsPanel->AddChild(button);
    }

    m_content = new Ui::StoreContent(m_kind);
    FillRelative(m_content);

    Io::MonetizationManager* money = Io::MonetizationManager::Instance();
    const float bannerHeight = money ? money->GetBannerSize().y : 0.0f;
    m_root->SetCellFixedSize(CELL_HUD, hudBarSize, false);
    // The bottom row is the banner height plus five percent, cut to whole pixels: a banner of 50
    // gives 52. Without a monetization manager the height is 0.
    m_root->SetCellFixedSize(CELL_BOTTOM, static_cast<int>(1.05f * bannerHeight), false);
    m_root->AddToCell(CELL_CONTENT, m_content, true);
    if (m_freeGemsPanel) m_root->AddToCell(CELL_BOTTOM, m_freeGemsPanel, true);

    // Not every category has to have a tab, so callbacks go only to those the content made.
    for (int category = 0; category < Ui::StoreContent::CATEGORY_COUNT; ++category)
        if (m_content->HasCategoryButton(category))
            m_content->SetCategoryCallback(category, new CategoryChangeCallback(category, this));
}

void StoreStateMain::OnEnter(GameStateStore* store, Machine&, const int&)
{
    if (World::Player* player = ThePlayer()) player->FinishAction();
    m_npc = nullptr;
    World::WorldMap* world = World::WorldMap::Instance();
    if (store && !store->GetNpcName().empty() && world)
        m_npc = dynamic_cast<World::Citizen*>(world->GetEntityByName(store->GetNpcName()));
    if (m_npc) m_npc->PlayGreetingVoice();

    Ui::Hud* hud = store ? store->GetHud() : nullptr;
    m_hud = hud;
    // Has to come before the category and figure updates below, because these write into the
    // content it creates.
    Build(hud ? hud->GetTopBarSize() : 0);
    // Opens the first category with a tab and stops; a page without tabs loads no list.
    for (int category = 0; category < Ui::StoreContent::CATEGORY_COUNT; ++category) {
        if (!m_content->HasCategoryButton(category)) continue;
        ChangeCategory(category, true);
        break;
    }
    UpdatePlayerPanel();
    UpdateKillsAndCombo();
}

void StoreStateMain::OnExit(GameStateStore*, Machine&, const int&)
{
    // The keeper's farewell is heard only when nothing was bought.
    if (m_npc) m_npc->PlayCanceledVoice();
    // The keeper and the display are not the page's own, so it only forgets them and does not
    // destroy them.
    m_npc = nullptr;
    m_hud = nullptr;
    m_tracePending = false;
    ReleaseTree();
}

// Tabs and SelectCategory come here with initial false, and OnEnter with true. If the manager
// reports a negative result, the cells already shown stay as they are.
void StoreStateMain::ChangeCategory(int category, bool initial)
{
    m_currentCategory = category;
    Logic::StoreManager* store = Logic::StoreManager::Instance();
    bool usable = false;
    if (initial) {
        // RefreshStoreList runs only when ShowStoreList has returned a negative value; either one
        // succeeding makes the list usable.
        usable = store->ShowStoreList(category, Logic::StoreManager::ALL) >= 0 || store->RefreshStoreList() >= 0;
    } else {
        usable = store->SetCategory(category) >= 0;
    }
    // Sits before the test of usable, so opening the cash tab asks for its placement whatever came
    // of the list.
    if (m_placementsEnabled && category == Logic::StoreManager::CASH) {
        Io::MonetizationManager* money = Io::MonetizationManager::Instance();
        if (money && money->GetContentUnits()) money->GetContentUnits()->ShowContent("store_cash");
    }
    if (!usable || !m_content) return;
    m_content->SetItems(store->GetStoreList(), true);
    // The focus referred to a cell of the previous list and cannot be carried over to the new one.
    m_focusedCell = nullptr;
    m_tracePending = true;
}

// Switching from code also has to tell the content which tab is chosen; the tab's own callback
// goes straight to ChangeCategory.
void StoreStateMain::SelectCategory(int category)
{
    if (m_content) m_content->SelectCategory(category);
    ChangeCategory(category, false);
}

// Without a player the counters keep their last values, but the name is still set. GetPlayerRank
// is asked only when ranks exist; otherwise the peasant text stands in.
void StoreStateMain::UpdatePlayerPanel()
{
    if (!m_content) return;
    if (World::Player* player = ThePlayer())
        m_content->SetPlayerCounters(static_cast<int>(player->GetStat(World::Humanoid::CA_STRENGTH)),
                                     static_cast<int>(player->GetStat(World::Humanoid::CA_DEFENSE)),
                                     static_cast<int>(player->GetStat(World::Humanoid::CA_LIFE_MAX)));
    Logic::QuestManager* quests = Logic::QuestManager::s_pInstance;
    const bool ranked = quests && quests->GetRanks().GetRankCount() > 0;
    m_content->SetPlayerName(ToWide(ranked ? quests->GetPlayerRank().GetLocalizedName() : Ui::Text("IDS_RANK_PEASANT")));
}

void StoreStateMain::UpdateKillsAndCombo()
{
    if (!m_content || !Zelk::g_registry) return;
    // Zero is what gets shown for a value the registry does not fill in.
    int32_t kills = 0, combo = 0;
    Zelk::g_registry->GetInt("/progress/total-kills", &kills);
    Zelk::g_registry->GetInt("/progress/max-combo", &combo);
    m_content->SetPlayerStats(kills, combo);
}

// Renews the list here and not inside the notifications, so several of them between two updates
// cost one renewal and cells are not replaced while a notification is being handled.
void StoreStateMain::Update(GameStateStore* store, Machine& machine, int dt)
{
    if (m_refreshPending && m_content) {
        Logic::StoreManager* store = Logic::StoreManager::Instance();
        // Only a requested reload goes back to the manager for a new list; otherwise the cells are
        // set again from the list it already holds.
        if (m_reloadList) store->RefreshStoreList();
        if (m_focusedCell) {
            // The id is copied out before SetItems, since the old cell may not outlive that call.
            // FocusItem then finds the new cell by id, or enables the whole page again if the item
            // is gone.
            const std::string focused = m_focusedCell->GetData() ? std::string(m_focusedCell->GetData()->id) : "";
            m_content->SetItems(store->GetStoreList(), false);
            m_focusedCell = nullptr;
            FocusItem(focused);
        } else {
            m_content->SetItems(store->GetStoreList(), false);
        }
    }
    if (m_refreshPending) m_tracePending = true;
    m_refreshPending = false;
    // Here store is the page's owner again; the manager of the same name existed only inside the
    // block above.
    WidgetScreen::Update(store, machine, dt);
    // Tracing waits until the base has updated, so the positions written are those after this
    // step. The flag is cleared even when tracing is off, so requests do not pile up.
    if (m_tracePending && Platform::Tracing()) TraceButtons();
    m_tracePending = false;
}

// Writes lines such as "store tab sword 120 40", with the point at the middle of the widget.
// Categories without a tab are skipped.
void StoreStateMain::TraceButtons() const
{
    if (!m_content) return;
    for (int category = 0; category < Ui::StoreContent::CATEGORY_COUNT; ++category)
        if (const ZelkExt::UIComponent* tab = m_content->GetCategoryButton(category))
            TracePoint(std::string("store tab ") + TAB_NAMES[category], Centre(tab));
    // Only the cards in view: a script cannot tap one scrolled away.
    const ZelkExt::UIXScrolledComponent* scroller = m_content->GetScroller();
    const ZelkExt::UIPoint view = scroller->GetScreenOrigin();
    // The clip values are added to the edges, so a negative right value narrows the view. With x
    // 100, width 600 and clips of 10 and -10, centres from 110 to 689 count, as the right edge is
    // excluded.
    const int left = view.x + scroller->m_clipLeft, right = view.x + scroller->GetWidth() + scroller->m_clipRight;
    const int top = view.y + scroller->m_clipTop, bottom = view.y + scroller->GetHeight() + scroller->m_clipBottom;
    for (const auto& entry : m_content->GetCells()) {
        const int state = entry.second->GetState();
        // The state indexes both the cell's buttons and the name table, so one outside their range
        // has to be skipped here.
        if (state < 0 || state >= Ui::StoreCell::BUTTON_COUNT) continue;
        const ZelkExt::UIComponent* button = entry.second->GetButton(state);
        if (!button) continue;
        const ZelkExt::UIPoint at = Centre(button);
        if (at.x < left || at.x >= right || at.y < top || at.y >= bottom) continue;
        TracePoint("store cell " + entry.first + " " + CELL_BUTTON_NAMES[state], at);
    }
    // The close button belongs to the display and not to this page's tree, so it is traced
    // separately and only while it is showing.
    if (m_hud)
        if (const ZelkExt::UIComponent* close = m_hud->GetButton(Ui::Hud::BUTTON_CLOSE))
            if (close->IsVisible()) TracePoint("store close", Centre(close));
}

// The cell changes at once for quick feedback, and the list follows in the next Update. A currency
// pack stays buyable and asks for a reload; other goods become owned and are shown from the
// present list.
void StoreStateMain::OnItemPurchased(int type, const std::string& id)
{
    if (m_content) m_content->SetCellState(id, type == Logic::StoreManager::CASH ? CELL_NORMAL : CELL_OWNED);
    m_reloadList = type == Logic::StoreManager::CASH;
    m_refreshPending = true;
}

void StoreStateMain::OnItemEquipped(const std::string& previousId, const std::string& newId)
{
    if (m_content) {
        // Confirming cells are reset before the two states are set. Setting the new item last
        // means it ends as equipped even if both ids are the same.
        m_content->ResetSelectedCells();
        m_content->SetCellState(previousId, CELL_OWNED);
        m_content->SetCellState(newId, CELL_EQUIPPED);
    }
    m_tracePending = true;
    // The figures are read from the player again at once, without waiting for the list.
    UpdatePlayerPanel();
    m_reloadList = true;
    m_refreshPending = true;
}

void StoreStateMain::OnBuyRequested(const std::string& id)
{
    if (!m_content) return;
    // Clearing the earlier selection first keeps a single cell asking for confirmation; the other
    // order would clear the new one as well.
    m_content->ResetSelectedCells();
    m_content->SetCellState(id, CELL_CONFIRMING);
    m_tracePending = true;
}

// Any result, success or failure, ends the confirming state; the keeper's reply depends on the
// result code.
void StoreStateMain::OnPurchaseResult(const std::string&, int, int result)
{
    if (m_content) m_content->ResetSelectedCells();
    if (m_npc) m_npc->PlayOutcomeVoice(result);
}

Ui::StoreCell* StoreStateMain::FocusItem(const std::string& id)
{
    // Testing the root also covers m_content: Build creates both and ReleaseTree drops both.
    if (!m_root) return nullptr;
    m_focusedCell = m_content->FindCell(id);
    // The whole page is disabled first and the cell enabled after it, so that the cell alone stays
    // usable. An unknown id enables the page again and returns null, so a failed focus cannot lock
    // the player out.
    if (m_focusedCell) m_root->SetEnabled(false);
    if (m_focusedCell) m_focusedCell->SetEnabled(true);
    else m_root->SetEnabled(true);
    return m_focusedCell;
}

// Follows the same steps as FocusItem for a tab. Update's renewal of the list looks up only the
// focused cell again and leaves this pointer as it is.
ZelkExt::UIXImageButton* StoreStateMain::FocusCategory(int category)
{
    if (!m_root) return nullptr;
    m_focusedTab = m_content->GetCategoryButton(category);
    if (m_focusedTab) m_root->SetEnabled(false);
    if (m_focusedTab) m_focusedTab->SetEnabled(true);
    else m_root->SetEnabled(true);
    return m_focusedTab;
}

void StoreStateMain::ClearFocus()
{
    if (m_root) m_root->SetEnabled(true);
    m_focusedCell = nullptr;
    m_focusedTab = nullptr;
}

// Without a focus the dimming goes under the page, so only what was drawn before it is darkened.
// With a focus it goes over the page, and the focused widget is drawn a second time on top, which
// leaves it the one bright spot.
void StoreStateMain::Render(Zelk::Surface& target)
{
    const float width = static_cast<float>(target.GetWidth()), height = static_cast<float>(target.GetHeight());
    if (!m_focusedCell && !m_focusedTab) {
        target.FillRect(0, 0, width, height, DIM_COLOR);
        WidgetScreen::Render(target);
        return;
    }
    WidgetScreen::Render(target);
    target.FillRect(0, 0, width, height, DIM_COLOR);
    if (m_focusedCell) m_focusedCell->Render(&target);
    if (m_focusedTab) m_focusedTab->Render(&target);
}

// The display is the store screen's: it resizes it.
void StoreStateMain::OnResize(int, int) { LayOutRoot(); }

// The base screen passes the touch to the widgets, and its answer goes back to the store
// unchanged.
bool StoreStateMain::OnTouch(const Io::TouchEvent& event) { return WidgetScreen::OnEvent(event); }

} // namespace Skirmer

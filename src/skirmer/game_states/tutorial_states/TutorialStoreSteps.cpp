/*
 * Guides the player through the smith's store in three steps that share a narrator panel, an arrow
 * and access to the store screen. On entry a step builds its tree and, for the two purchases,
 * narrows the store's input to a cell or tab; its updates then show the panel only while the
 * smith's page is up and adjust the focus as the player moves on. The exit step instead blocks the
 * store's cells and takes over the display's close button, whose callback moves the tutorial on.
 * Its OnExit must undo both, because the store and the display outlive the step.
 */
#include "skirmer/game_states/tutorial_states/TutorialStoreSteps.h"

#include "skirmer/common/UiFileConstants.h"
#include "skirmer/game_states/ScreenHost.h"
#include "skirmer/game_states/store_states/GameStateStore.h"
#include "skirmer/game_states/store_states/StoreScreenSupport.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/ui/store/StoreCell.h"
#include "zelk_ext/uix/UIXImageLabelButton.h"
#include "zelk_ext/uix/UIXImageButton.h"
#include "skirmer/io/MonetizationManager.h"
#include "skirmer/logic/StoreManager.h"
#include "skirmer/logic/missions/MissionSolver.h"
#include "skirmer/sfx/SoundConstants.h"
#include "skirmer/sfx/SoundManager.h"
#include "skirmer/ui/Popup.h"
#include "skirmer/ui/game/Hud.h"
#include "skirmer/world/objects/active_entities/Citizen.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UIPanel.h"

namespace Skirmer {

using ZelkExt::UIPoint;

namespace {

// The helmets' category id, used both to focus the tab and to recognise that the player has opened
// it.
const int HELMETS = 1;

void Click()
{
    if (Sfx::SoundManager* sounds = Sfx::SoundManager::Instance())
        sounds->Play(SoundConstants::ID_SFX_COMMON_CLICK, false, true);
}

void HideBanner()
{
    Io::MonetizationManager* monetization = Io::MonetizationManager::Instance();
    if (monetization && monetization->GetBanner()) monetization->GetBanner()->SetBannerVisible(0);
}

// The close button while ShopExit waits: it ends the step and the store.
class ExitButtonCallback : public ZelkExt::UIFunctor {
public:
    void operator()(ZelkExt::UIComponent*, int, int, const ZelkExt::UIPoint*) override
    {
        Click();
        // NextStep only queues the change, so ShopExit's OnExit, which replaces this very
        // callback, does not run inside this call.
        TutorialState::NextStep();
        Io::GameEventDispatcher::SendEvent(Io::GameEvent::POP_SCREEN);
    }
};

// The close button after the tutorial let go of it: it closes screens.
class CloseButtonCallback : public ZelkExt::UIFunctor {
public:
    void operator()(ZelkExt::UIComponent*, int, int, const ZelkExt::UIPoint*) override
    {
        Click();
        Io::GameEventDispatcher::SendEvent(Io::GameEvent::POP_SCREEN);
    }
};

// The store screen seen through the tutorial's focus operations.
class StoreScreenFocus : public TutorialStoreFocus {
public:
    ZelkExt::UIComponent* FocusItem(const std::string& id) override { return m_store->FocusItem(id); }
    ZelkExt::UIComponent* FocusCategory(int category) override { return m_store->FocusCategory(category); }
    void ClearFocus() override { m_store->ClearFocus(); }
    int GetCurrentPageId() const override { return m_store->GetPages().GetCurrentId(); }

    // Not owned. The methods above use it unchecked, so Store hands this object out only when the
    // pointer is set.
    GameStateStore* m_store = nullptr;
};

// With --trace, where the focused cell's Buy and Confirm buttons are.
void TraceCell(const ZelkExt::UIComponent* widget)
{
    // The cast yields null for a null widget as well as for one that is not a store cell, so
    // callers may pass on a failed focus.
    const Ui::StoreCell* cell = dynamic_cast<const Ui::StoreCell*>(widget);
    if (!cell) return;
    StoreScreen::TraceCentre("tutorial buy", cell->GetButton(Ui::StoreCell::BUTTON_BUY));
    StoreScreen::TraceCentre("tutorial confirm", cell->GetButton(Ui::StoreCell::BUTTON_CONFIRM));
}

std::string FirstAvailableItem()
{
    // Without a store manager the id is empty.
    Logic::StoreManager* store = Logic::StoreManager::Instance();
    return store ? store->GetFirstAvailableItemId() : std::string();
}

} // namespace

TutorialStoreFocus* TutorialStoreStep::Store(ScreenHost* owner)
{
    GameState* screen = owner ? owner->GetState(SCREEN_STORE) : nullptr;
    // A screen that implements the focus interface itself is used directly; only a plain
    // GameStateStore needs the adapter.
    if (TutorialStoreFocus* focus = dynamic_cast<TutorialStoreFocus*>(screen)) return focus;
    // One adapter serves every call and is pointed at the store anew each time. Callers must not
    // delete it, and should ask again rather than keep it.
    static StoreScreenFocus s_focus;
    s_focus.m_store = dynamic_cast<GameStateStore*>(screen);
    return s_focus.m_store ? &s_focus : nullptr;
}

TutorialStoreFocus* TutorialStoreStep::CurrentStore(ScreenHost* owner)
{
    // Store finds the screen even when another one is in front; this variant is for work that
    // makes sense only while the store is showing.
    return owner && owner->GetCurrentStateId() == SCREEN_STORE ? Store(owner) : nullptr;
}

void TutorialStoreStep::CreateUi()
{
    BuildRoot();
    m_arrow = new ZelkExt::UIImage(UIPoint(0, 0));
    m_arrow->SetImage(UiFileConstants::IMAGE_TUTORIAL_ARROW);
    // The panel has no Continue button and so needs no callback: the player goes on by using the
    // store.
    Ui::Popup* panel = CreateLectorPanel(m_textId, false, Zelk::SmartPtr<ZelkExt::UIFunctor>());
    // The order of adding decides which of the two overlaps the other; the exit step puts the
    // arrow beneath the panel.
    if (m_arrowFirst) m_root->AddChild(m_arrow);
    m_root->AddChild(panel);
    if (!m_arrowFirst) m_root->AddChild(m_arrow);
}

void TutorialStoreStep::PlaceArrowUnder(const ZelkExt::UIComponent* target)
{
    if (!target || !m_arrow) return;
    m_bob.SetPeriod(1.0f);
    // An eighth of the arrow's height: 64 high bobs by 8.
    m_bob.m_amplitude = static_cast<float>(m_arrow->GetHeight()) * 0.125f;
    const UIPoint origin = target->GetScreenOrigin();
    const int x = origin.x + target->GetWidth() / 2 - m_arrow->GetWidth() / 2;
    // The base is lowered by the amplitude so that an upward swing of that size only reaches the
    // target's lower edge. For a target at (100, 50) sized 80 by 40 and an arrow 32 by 64, x is
    // 100 + 40 - 16 = 124 and the base is 50 + 40 + 8 = 98.
    m_arrowBaseY = origin.y + target->GetHeight() + static_cast<int>(m_bob.m_amplitude);
    m_arrow->SetPosition(UIPoint(x, m_arrowBaseY));
}

void TutorialStoreStep::BobArrow(int dtMs)
{
    if (!m_arrow) return;
    m_bob.m_time += static_cast<float>(dtMs) * 0.001f;
    // The offset is added to the fixed base, not to the current y, so the bob cannot drift.
    m_arrow->SetPosition(UIPoint(m_arrow->GetX(), m_arrowBaseY + static_cast<int>(m_bob.Value())));
}

void TutorialStoreStep::UpdateMissions(int dtMs)
{
    // The solver takes seconds, so 16 ms becomes 0.016. Both purchase steps run this on every
    // update.
    if (Logic::MissionSolver* missions = Logic::MissionSolver::Instance())
        missions->Update(static_cast<float>(dtMs) * 0.001f);
}

void TutorialStoreStep::OnExit(ScreenHost*, Machine&, const int&)
{
    DropRoot();
    // The arrow belonged to the dropped tree; null makes BobArrow and PlaceArrowUnder do nothing
    // until the next CreateUi.
    m_arrow = nullptr;
}

TutorialStateBuySword::TutorialStateBuySword() : TutorialStoreStep("IDS_TUTORIAL_BUY_SWORD", false) {}

void TutorialStateBuySword::OnEnter(ScreenHost* owner, Machine& machine, const int& previous)
{
    TutorialState::OnEnter(owner, machine, previous);
    CreateUi();
    if (TutorialStoreFocus* store = Store(owner)) {
        ZelkExt::UIComponent* cell = store->FocusItem(FirstAvailableItem());
        PlaceArrowUnder(cell);
        TraceCell(cell);
    }
    // The focused cell marks the weapon; the arrow stays hidden.
    m_arrow->m_visible = false;
    SetHudMode(owner, Ui::Hud::MODE_TUTORIAL);
    HideBanner();
}

void TutorialStateBuySword::Update(ScreenHost* owner, Machine& machine, int dtMs)
{
    TutorialState::Update(owner, machine, dtMs);
    UpdateMissions(dtMs);
    // On another screen the visibility is left as it was. A store that cannot be reached counts as
    // the smith's page, so the panel shows.
    if (owner && owner->GetCurrentStateId() == SCREEN_STORE && m_root)
        m_root->m_visible = PageOf(Store(owner)) == SMITH_PAGE;
}

TutorialStateBuyHelmet::TutorialStateBuyHelmet() : TutorialStoreStep("IDS_TUTORIAL_BUY_HELMET", false) {}

void TutorialStateBuyHelmet::OnEnter(ScreenHost* owner, Machine& machine, const int& previous)
{
    TutorialState::OnEnter(owner, machine, previous);
    CreateUi();
    if (TutorialStoreFocus* store = Store(owner)) {
        // Lifts any focus still set on the store, such as the weapon cell's, before narrowing it
        // to the tab.
        store->ClearFocus();
        ZelkExt::UIComponent* tab = store->FocusCategory(HELMETS);
        PlaceArrowUnder(tab);
        StoreScreen::TraceCentre("tutorial tab", tab);
    }
    // Stays hidden until an update finds the smith's page showing.
    m_root->m_visible = false;
    m_itemFocused = false;
}

void TutorialStateBuyHelmet::Update(ScreenHost* owner, Machine& machine, int dtMs)
{
    TutorialState::Update(owner, machine, dtMs);
    UpdateMissions(dtMs);
    TutorialStoreFocus* store = CurrentStore(owner);
    // First stage: the arrow bobs under the tab until the helmets are open. Once an item has been
    // focused this block is skipped, so the tab focus no longer replaces the cell's.
    if (!m_itemFocused && store && m_root) {
        // Renewed every update: the tab focus survives whatever the store does.
        if (store->GetCurrentPageId() != SMITH_PAGE) {
            m_root->m_visible = false;
        } else {
            store->ClearFocus();
            store->FocusCategory(HELMETS);
            m_root->m_visible = true;
        }
        Logic::StoreManager* manager = Logic::StoreManager::Instance();
        // The player has opened the tab, so the focus moves to the first available helmet. The
        // focused cell is marker enough, and the arrow goes while the panel stays.
        if (manager && manager->GetCategory() == HELMETS) {
            ZelkExt::UIComponent* cell = store->FocusItem(manager->GetFirstAvailableItemId());
            PlaceArrowUnder(cell);
            TraceCell(cell);
            m_arrow->m_visible = false;
            m_itemFocused = true;
        }
    }
    BobArrow(dtMs);
}

const char* const TutorialStateShopExit::BOUGHT_HELMET = "ArmorHelmet_002";

TutorialStateShopExit::TutorialStateShopExit() : TutorialStoreStep("IDS_TUTORIAL_EXIT_BLACKSMITH", true) {}

void TutorialStateShopExit::OnEnter(ScreenHost* owner, Machine& machine, const int& previous)
{
    TutorialState::OnEnter(owner, machine, previous);
    CreateUi();
    if (Ui::Hud* hud = PlayHud(owner)) {
        PlaceArrowUnder(hud->GetButton(Ui::Hud::BUTTON_CLOSE));
        // Hidden on purpose: Update takes over the close button only when it finds the root hidden
        // on the smith's page.
        m_root->m_visible = false;
    }
}

void TutorialStateShopExit::Update(ScreenHost* owner, Machine& machine, int dtMs)
{
    TutorialState::Update(owner, machine, dtMs);
    if (owner && owner->GetCurrentStateId() == SCREEN_STORE) {
        TutorialStoreFocus* store = Store(owner);
        if (PageOf(store) == SMITH_PAGE) {
            // Done once per step object, since the flag is not reset.
            if (!m_storePrepared && store) {
                // Focusing one cell disables every other widget of the page, and disabling that
                // cell too leaves the page without input. Only the display's close button is left
                // to press.
                store->ClearFocus();
                // No cell of the store takes input any more.
                if (ZelkExt::UIComponent* cell = store->FocusItem(BOUGHT_HELMET)) cell->SetEnabled(false);
                m_storePrepared = true;
            }
            Ui::Hud* hud = PlayHud(owner);
            // The hidden root doubles as the sign that the page has just come up, so this runs on
            // each return to the smith's page and not on every update.
            if (m_root && !m_root->m_visible && hud) {
                m_root->m_visible = true;
                hud->SetMode(Ui::Hud::MODE_STORE, false);
                hud->SetButtonCallback(Ui::Hud::BUTTON_CLOSE, Zelk::SmartPtr<ZelkExt::UIFunctor>(new ExitButtonCallback()));
                StoreScreen::TraceCentre("tutorial close", hud->GetButton(Ui::Hud::BUTTON_CLOSE));
            }
        } else if (m_root) {
            m_root->m_visible = false;
        }
    }
    BobArrow(dtMs);
}

void TutorialStateShopExit::OnExit(ScreenHost* owner, Machine& machine, const int& next)
{
    // Uses Store, not CurrentStore, because the close button also asks for the store to be popped
    // and another screen may be current by now. Clearing the focus gives the page its input back.
    if (TutorialStoreFocus* store = Store(owner)) store->ClearFocus();
    SetCitizenTalk(World::Citizen::NAME_SMITH, false);
    Io::GameEventDispatcher::SendEvent(Io::GameEvent::CITIZEN_STOPS);
    // Left in place, the tutorial's callback would call NextStep again whenever the button is
    // pressed later.
    if (Ui::Hud* hud = PlayHud(owner))
        hud->SetButtonCallback(Ui::Hud::BUTTON_CLOSE, Zelk::SmartPtr<ZelkExt::UIFunctor>(new CloseButtonCallback()));
    // The base version drops the tree and clears the arrow.
    TutorialStoreStep::OnExit(owner, machine, next);
}

} // namespace Skirmer

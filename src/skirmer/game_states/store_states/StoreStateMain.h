#pragma once
// The store's page: the category tabs and item cells of one shop front, the
// player panel (rank, strength, defense, life, kills, best combo) and, when
// an offer wall exists, a free-gems panel at the bottom. It keeps the cells
// in step with the store manager's notifications, lets the shop keeper
// greet, react and say farewell, and carries out the tutorial's focus. Its
// tree is built on entry and dropped on exit; before that the page still
// takes the touches, so nothing under the store gets them.
#include <string>

#include "skirmer/game_states/WidgetScreen.h"
#include "skirmer/game_states/store_states/StoreState.h"
#include "zelk_ext/ui/UIGrid.h"
#include "zelk_ext/uix/UIFunctor.h"

namespace ZelkExt {
class UIPanel;
}

namespace Skirmer {

namespace World {
class Citizen;
}
namespace Ui {
class StoreContent;
}

class StoreStateMain : public WidgetScreen<ZelkExt::UIGrid, StoreState> {
public:
    enum { BUTTON_FREE_GEMS = 0 };

    // The free-gems button: the click, then the offer wall.
    class ButtonCallback : public ZelkExt::UIFunctor {
    public:
        ButtonCallback(int id, StoreStateMain* page) : m_id(id), m_page(page) {}
        void operator()(ZelkExt::UIComponent*, int, int, const ZelkExt::UIPoint*) override;
        StoreStateMain* GetPage() const { return m_page; }

    private:
        int m_id;
        StoreStateMain* m_page;
    };
    // A category tab: the click, then the category.
    class CategoryChangeCallback : public ZelkExt::UIFunctor {
    public:
        CategoryChangeCallback(int category, StoreStateMain* page) : m_category(category), m_page(page) {}
        void operator()(ZelkExt::UIComponent*, int, int, const ZelkExt::UIPoint*) override;

    private:
        int m_category;
        StoreStateMain* m_page;
    };

    explicit StoreStateMain(int kind);
    ~StoreStateMain() override;

    void OnEnter(GameStateStore* store, Machine& machine, const int& previous) override;
    void Update(GameStateStore* store, Machine& machine, int dt) override;
    void OnExit(GameStateStore* store, Machine& machine, const int& next) override;
    void Render(Zelk::Surface& target) override;
    void OnResize(int width, int height) override;
    void OnItemPurchased(int type, const std::string& id) override;
    void OnItemEquipped(const std::string& previousId, const std::string& newId) override;
    void OnPurchaseResult(const std::string& id, int type, int result) override;
    void OnBuyRequested(const std::string& id) override;
    Ui::StoreCell* FocusItem(const std::string& id) override;
    ZelkExt::UIXImageButton* FocusCategory(int category) override;
    void ClearFocus() override;
    bool OnTouch(const Io::TouchEvent& event) override;

    void ChangeCategory(int category, bool initial);
    void SelectCategory(int category);
    void Build(int hudBarSize);
    void UpdatePlayerPanel();
    void UpdateKillsAndCombo();
    // With --trace, where scripts tap on this page: each tab ("store tab
    // helmet <x> <y>"), the shown button of each card in view ("store cell
    // ArmorHelmet_002 buy <x> <y>"; confirm, equip, equipped) and the
    // display's close button ("store close <x> <y>"), in that order. The
    // page writes them on the update after its cards or their states change,
    // once they are laid out.
    void TraceButtons() const;

    void SetPlacementsEnabled(bool enabled) { m_placementsEnabled = enabled; }
    bool ArePlacementsEnabled() const { return m_placementsEnabled; }
    int GetKind() const { return m_kind; }
    int GetCurrentCategory() const { return m_currentCategory; }
    bool IsRefreshPending() const { return m_refreshPending; }


private:
    void ReleaseTree();

    bool m_refreshPending;
    bool m_reloadList;
    World::Citizen* m_npc;
    int m_kind;
    Ui::StoreCell* m_focusedCell;
    ZelkExt::UIXImageButton* m_focusedTab;
    ZelkExt::UIPanel* m_freeGemsPanel;
    int m_currentCategory;
    bool m_placementsEnabled;
    bool m_tracePending;
    // The content inside the root (owned through it).
    Ui::StoreContent* m_content;
};

} // namespace Skirmer

#pragma once
// The body of the store screen: the player card on the left and, on the
// right, a row of category tabs, a horizontally scrolling strip of store
// cards and a page indicator. The store page fills it with a category's
// store list and switches the cards' states; the cards are made by a
// factory keyed by the entry's type.
#include <list>
#include <map>
#include <string>

#include "skirmer/logic/StoreData.h"
#include "skirmer/ui/store/StoreCellFactory.h"
#include "zelk_ext/ui/UIGrid.h"

namespace ZelkExt {
class UIXImageIconButton;
class UIXPageIndicator;
class UIXRadioGroup;
class UIXScrolledComponent;
} // namespace ZelkExt

namespace Skirmer {
namespace Ui {

class AvatarPanel;
class StoreCell;

class StoreContent : public ZelkExt::UIGrid {
public:
    enum Category { SWORD = 0, HELMET = 1, ARMOR = 2, BOOTS = 3, ELIXIR = 4, CASH = 5, CATEGORY_COUNT = 6 };
    enum Kind { KIND_EQUIPMENT = 0, KIND_POTIONS = 1, KIND_CURRENCY = 2 };

    explicit StoreContent(int storeKind);

    // Replaces every card; entries of a type without creator are skipped.
    void SetItems(const std::list<Zelk::SmartPtr<Logic::StoreData>>& items, bool resetScroll);
    void SetCategoryCallback(int category, const Zelk::SmartPtr<ZelkExt::UIFunctor>& callback);
    void SelectCategory(int category);
    ZelkExt::UIXImageIconButton* GetCategoryButton(int category) const;
    bool HasCategoryButton(int category) const { return GetCategoryButton(category) != nullptr; }
    // The card of a record id (the first one made under it), or null.
    StoreCell* FindCell(const std::string& id) const;
    // Every card by its record id.
    const std::map<std::string, StoreCell*>& GetCells() const { return m_cells; }
    void SetCellState(const std::string& id, int state);
    // Every card waiting for confirmation goes back to for-sale.
    void ResetSelectedCells();

    void SetPlayerName(const std::wstring& name);
    void SetPlayerStats(int kills, int maxCombo);
    void SetPlayerCounters(int attack, int defence, int health);

    ZelkExt::UIXScrolledComponent* GetScroller() const { return m_scroller; }
    int GetStoreKind() const { return m_storeKind; }

    // The picture on a category's tab.
    static const char* TabIcon(int category);

    // Most pages the indicator shows.
    static constexpr int MAX_PAGES = 15;

private:
    std::map<std::string, StoreCell*> m_cells;
    AvatarPanel* m_playerPanel;
    ZelkExt::UIXScrolledComponent* m_scroller;
    ZelkExt::UIXPageIndicator* m_indicator;
    UIGrid::UICell* m_indicatorCell;
    ZelkExt::UIXImageIconButton* m_tabs[CATEGORY_COUNT];
    ZelkExt::UIXRadioGroup* m_tabBar;
    int m_storeKind;
    StoreCellFactory m_factory;
};

} // namespace Ui
} // namespace Skirmer

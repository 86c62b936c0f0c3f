/*
 * Lays out the store screen as two columns: the player card on the left, and on the right the
 * category tabs, the scrolled strip of cards and the page dots. The constructor makes the fixed
 * parts and fills the card factory. SetItems replaces the whole strip on each call and refills
 * m_cells, the index by entry id that the cell state methods work on. Tab clicks pass through a
 * RadioCallback, which forwards only a real change of tab.
 */
#include "skirmer/ui/store/StoreContent.h"

#include <algorithm>

#include "skirmer/ui/store/AvatarPanel.h"
#include "skirmer/ui/store/StoreCell.h"
#include "skirmer/ui/store/StoreFileConstants.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UIPanel.h"
#include "zelk_ext/uix/UIXImageIconButton.h"
#include "zelk_ext/uix/UIXImageLabelButton.h"
#include "zelk_ext/uix/UIXPageIndicator.h"
#include "zelk_ext/uix/UIXRadioGroup.h"
#include "zelk_ext/uix/UIXScrolledComponent.h"

using ZelkExt::UIAlignment;
using ZelkExt::UIComponent;
using ZelkExt::UIPoint;
using ZelkExt::UISize;

namespace Skirmer {
namespace Ui {

namespace SF = StoreFileConstants;

namespace {

const char* const TAB_ICONS[StoreContent::CATEGORY_COUNT] = {
    "ui/game/store/sword.png@linear",  "ui/game/store/helmet.png@linear", "ui/game/store/armor.png@linear",
    "ui/game/store/boots.png@linear",  "ui/game/store/elixir.png@linear", "ui/game/store/cash_icon.png@linear",
};

// The tabs of each store kind, left to right; -1 ends a row.
const int TABS[3][6] = {
    { StoreContent::SWORD, StoreContent::HELMET, StoreContent::ARMOR, StoreContent::BOOTS, StoreContent::CASH, -1 },
    { StoreContent::ELIXIR, StoreContent::CASH, -1, -1, -1, -1 },
    { StoreContent::CASH, -1, -1, -1, -1, -1 },
};

// Forwards a tab's click once, when the tab newly becomes the selected one:
// the button is already marked selected when its callbacks run, and the tab
// bar hears of it only afterwards.
class RadioCallback : public ZelkExt::UIFunctor {
public:
    // Keeps a plain pointer to the tab bar, so the bar must outlive the callback.
    RadioCallback(ZelkExt::UIXRadioGroup* tabBar, const Zelk::SmartPtr<ZelkExt::UIFunctor>& wrapped)
        : m_tabBar(tabBar), m_wrapped(wrapped)
    {
    }

    void operator()(UIComponent* sender, int event, int touchId, const UIPoint* position) override
    {
        ZelkExt::UIXImageButton* button = dynamic_cast<ZelkExt::UIXImageButton*>(sender);
        // A tap on the tab that is already open finds that tab in GetSelected() and is dropped, so
        // the category is not loaded again.
        if (!m_wrapped || !button || !button->IsSelected() || button == m_tabBar->GetSelected()) return;
        (*m_wrapped)(sender, event, touchId, position);
    }

private:
    ZelkExt::UIXRadioGroup* m_tabBar;
    Zelk::SmartPtr<ZelkExt::UIFunctor> m_wrapped;
};

} // namespace

StoreContent::StoreContent(int storeKind)
    : ZelkExt::UIGrid(HORIZONTAL, 2), m_playerPanel(nullptr), m_scroller(nullptr), m_indicator(nullptr),
      m_indicatorCell(nullptr), m_tabs{}, m_tabBar(nullptr), m_storeKind(storeKind)
{
    const UIAlignment centred(ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_CENTER);
    m_playerPanel = new AvatarPanel();
    m_playerPanel->SetAlignment(centred, true);
    m_playerPanel->SetName(std::wstring());
    SetCellFixedSize(0, static_cast<int32_t>(1.1f * static_cast<float>(m_playerPanel->GetWidth())), false);
    AddToCell(0, m_playerPanel, false);

    UIGrid* column = new UIGrid(VERTICAL, 3);
    column->m_relativeMask |= RELATIVE_WIDTH | RELATIVE_HEIGHT;
    column->m_relativeWidth = 1.0f;
    column->m_relativeHeight = 1.0f;

    m_tabBar = new ZelkExt::UIXRadioGroup(0);
    m_tabBar->SetOrientation(ZelkExt::UIList::HORIZONTAL);
    m_tabBar->SetAlignment(UIAlignment(ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_START), true);
    ZelkExt::UIXImageIconButton* first = nullptr;
    // An unknown store kind has no tabs, and so a gap of 0.
    if (storeKind >= KIND_EQUIPMENT && storeKind <= KIND_CURRENCY) {
        // A row ends at its first -1 or after six entries. Categories without a tab keep a null in
        // m_tabs, which GetCategoryButton returns and the callers here check for.
        for (int i = 0; i < 6 && TABS[storeKind][i] >= 0; ++i) {
            const int category = TABS[storeKind][i];
            ZelkExt::UIXImageIconButton* tab = new ZelkExt::UIXImageIconButton(ZelkExt::UIXImageButton::MODE_PUSH);
            tab->SetImage(SF::PATH_BUTTON_CATEGORY);
            tab->SetStateImage(ZelkExt::UIXImageButton::STATE_PRESSED, SF::PATH_BUTTON_CATEGORY_PRESSED);
            tab->SetIcon(TAB_ICONS[category]);
            m_tabs[category] = tab;
            m_tabBar->AddButton(tab);
            if (!first) first = tab;
        }
    }
    m_tabBar->SetSpacing(ZelkExt::UIList::SPACING_FIXED,
                         first ? static_cast<int>(0.1f * static_cast<float>(first->GetWidth())) : 0);

    m_scroller = new ZelkExt::UIXScrolledComponent();
    m_scroller->m_relativeMask |= RELATIVE_WIDTH | RELATIVE_HEIGHT;
    m_scroller->m_relativeWidth = 1.0f;
    m_scroller->m_relativeHeight = 1.0f;
    m_scroller->m_maxHeight = static_cast<int32_t>(0.95f * static_cast<float>(m_playerPanel->GetHeight()));
    m_scroller->SetVerticalAlignment(ZelkExt::ALIGN_CENTER, true);

    m_indicator = new ZelkExt::UIXPageIndicator(ZelkExt::UIList::HORIZONTAL, SF::PATH_INDICATOR_IDLE,
                                                SF::PATH_INDICATOR_SELECTED, 3);
    m_indicator->SetScrolledComponent(m_scroller);
    m_indicator->SetAlignment(centred, true);
    m_indicator->SetFadeTime(0.2f);

    column->AddToCell(0, m_tabBar, false);
    column->AddToCell(1, m_scroller, false);
    column->AddToCell(2, m_indicator, false);
    // Taken from the filled tab bar and the finished indicator, so these calls must stay after
    // both are set up. The scroller's row gets no fixed size.
    column->SetCellFixedSize(0, m_tabBar->GetHeight(), false);
    column->SetCellFixedSize(2, m_indicator->GetHeight(), false);
    m_indicatorCell = column->GetCell(2);
    AddToCell(1, column, true);
    // The right column draws first so the player card lies on top of it.
    m_reverseRender = 1;

    RegisterStoreCells(m_factory);
}

void StoreContent::SetItems(const std::list<Zelk::SmartPtr<Logic::StoreData>>& items, bool resetScroll)
{
    ZelkExt::UIPanel* content = new ZelkExt::UIPanel(UIPoint(0, 0));
    content->m_relativeMask |= RELATIVE_HEIGHT;
    content->m_relativeHeight = 1.0f;
    // The map holds plain pointers to cards that hang in the strip, so it is emptied before the
    // old strip is deleted below.
    m_cells.clear();

    float x = 0.0f;
    StoreCell* last = nullptr;
    for (const Zelk::SmartPtr<Logic::StoreData>& item : items) {
        StoreCell* cell = MakeStoreCell(m_factory, item);
        if (!cell) continue;
        // The width comes from the Buy button's image, which exists even while the button is
        // hidden: an image 150 wide gives a card of 180. A kind's Build must therefore keep the
        // buttons made by the base.
        const int width = static_cast<int>(
            1.2f * static_cast<float>(cell->GetButton(StoreCell::BUTTON_BUY)->GetImageChild()->GetWidth()));
        cell->SetSize(UISize(width, 0));
        // The height follows the strip, while the width set above stands because its relative bit
        // is cleared.
        cell->m_relativeMask = (cell->m_relativeMask | RELATIVE_HEIGHT) & ~RELATIVE_WIDTH;
        cell->m_relativeHeight = 1.0f;
        cell->SetAlignment(UIAlignment(ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_START), true);
        const int at = static_cast<int>(x);
        cell->SetPosition(UIPoint(at, 0));
        // Leaves room for the borders that stick out on both sides. With a width of 180 and an
        // inset of 8 the next card starts 196 further on, so the two borders meet without
        // overlapping.
        x = static_cast<float>(at) +
            static_cast<float>(static_cast<int>(static_cast<float>(width) + 2.0f * cell->GetBorderInsetX()));
        // If an id occurs twice, emplace keeps the first card; the second is shown too, but
        // FindCell does not return it.
        m_cells.emplace(item->id, cell);
        content->AddChild(cell);
        last = cell;
    }

    m_scroller->SetPadding(last ? UIPoint(last->GetBorderInsetX(), 2 * last->GetBorderInsetY()) : UIPoint(0, 0));
    // Cards slide under the right half of the player card before they vanish.
    const UIPoint panel = m_playerPanel->GetScreenOrigin();
    const UIPoint scroller = m_scroller->GetScreenOrigin();
    // Relative to the scroller: a player card 200 wide at 0 and a scroller at 220 give 100 - 220 =
    // -120, so drawing may start 120 pixels left of the scroller. The origins are read only here,
    // so a later move of either counts from the next call on.
    m_scroller->m_clipLeft = panel.x + m_playerPanel->GetWidth() / 2 - scroller.x;
    m_scroller->m_clipTop = 0;
    m_scroller->m_clipRight = 0;
    m_scroller->m_clipBottom = 0;

    UIComponent* previous = m_scroller->SetContent(content, resetScroll);
    // The old strip is freed only after the scroller has taken the new one. There may be none, as
    // on the first call.
    if (previous && previous != content) delete previous;

    const int viewWidth = m_scroller->GetWidth();
    // Whole pages only: a strip of 1960 in a view of 600 gives 3. A strip narrower than the view,
    // or a view without width yet, gives 1, and MAX_PAGES is the upper limit.
    int pages = viewWidth > 0 ? content->GetWidth() / viewWidth : 1;
    pages = std::min(std::max(pages, 1), static_cast<int>(MAX_PAGES));
    m_indicator->SetPageCount(pages);
    if (m_indicatorCell) m_indicatorCell->Layout();
}

void StoreContent::SetCategoryCallback(int category, const Zelk::SmartPtr<ZelkExt::UIFunctor>& callback)
{
    ZelkExt::UIXImageIconButton* tab = GetCategoryButton(category);
    if (!tab) return;
    Zelk::SmartPtr<ZelkExt::UIFunctor> forward = new RadioCallback(m_tabBar, callback);
    // Both events share one forwarder. Its checks drop an event that did not select the tab, such
    // as a release outside that changed nothing.
    tab->SetCallback(EVENT_CLICK, forward);
    tab->SetCallback(EVENT_RELEASE_OUTSIDE, forward);
}

void StoreContent::SelectCategory(int category)
{
    if (ZelkExt::UIXImageIconButton* tab = GetCategoryButton(category)) tab->SetSelected(true);
}

const char* StoreContent::TabIcon(int category)
{
    return category >= 0 && category < CATEGORY_COUNT ? TAB_ICONS[category] : "";
}

ZelkExt::UIXImageIconButton* StoreContent::GetCategoryButton(int category) const
{
    return category >= 0 && category < CATEGORY_COUNT ? m_tabs[category] : nullptr;
}

StoreCell* StoreContent::FindCell(const std::string& id) const
{
    std::map<std::string, StoreCell*>::const_iterator it = m_cells.find(id);
    return it == m_cells.end() ? nullptr : it->second;
}

void StoreContent::SetCellState(const std::string& id, int state)
{
    if (StoreCell* cell = FindCell(id)) cell->SetState(state);
}

void StoreContent::ResetSelectedCells()
{
    // Takes cards waiting for a confirmation back to the Buy button; other states stay untouched.
    for (const auto& entry : m_cells)
        if (entry.second->GetState() == Logic::StoreData::SELECTED) entry.second->SetState(Logic::StoreData::FOR_SALE);
}

void StoreContent::SetPlayerName(const std::wstring& name) { m_playerPanel->SetName(name); }

void StoreContent::SetPlayerStats(int kills, int maxCombo)
{
    m_playerPanel->SetStat(AvatarPanel::STAT_KILLS, kills);
    m_playerPanel->SetStat(AvatarPanel::STAT_MAX_COMBO, maxCombo);
}

void StoreContent::SetPlayerCounters(int attack, int defence, int health)
{
    m_playerPanel->SetCounter(AvatarPanel::COUNTER_ATTACK, attack);
    m_playerPanel->SetCounter(AvatarPanel::COUNTER_DEFENCE, defence);
    m_playerPanel->SetCounter(AvatarPanel::COUNTER_HEALTH, health);
}

} // namespace Ui
} // namespace Skirmer

/*
 * Builds the card of an item with a stat: a level note in the bar panel, the stat widget in cell 0
 * of the lower grid and both prices in cell 1. Build creates the stat widget, hidden, and SetData
 * or SetStat fills and shows it; before Build those calls leave the stat alone. The price setters
 * write the figures, let PlacePrices arrange the shared cell, pass the amounts to StoreCell and
 * lay the card out last.
 */
#include "skirmer/ui/store/InventoryCell.h"

#include <string>

#include "skirmer/common/FontConstants.h"
#include "skirmer/ui/store/InventoryStatus.h"
#include "skirmer/ui/store/StoreFileConstants.h"
#include "zelk_ext/ui/UIGrid.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/ui/UIList.h"

using ZelkExt::UIAlignment;
using ZelkExt::UIComponent;
using ZelkExt::UIPoint;

namespace Skirmer {
namespace Ui {

namespace {

// Null for missing data as well as for data that is not an inventory item.
const Logic::StoreInventoryData* ItemData(const Zelk::SmartPtr<Logic::StoreData>& data)
{
    return data ? dynamic_cast<const Logic::StoreInventoryData*>(data.Get()) : nullptr;
}

// The stat icon of a category: sword for weapons, shield for armour, heart
// for potions; none for anything else.
const char* StatIcon(int category)
{
    // The three categories 1 to 3 share the shield. Build passes -1 when there is no data, which
    // ends in no icon.
    if (category == 0) return StoreFileConstants::PATH_ICON_SWORD;
    if (category >= 1 && category <= 3) return StoreFileConstants::PATH_ICON_SHIELD;
    if (category == 4) return StoreFileConstants::PATH_ICON_HEART;
    return nullptr;
}

} // namespace

InventoryCell::InventoryCell() : m_stat(nullptr) {}

void InventoryCell::Build()
{
    const Zelk::Color colour = GetTextColor();
    StoreCell::Build();
    const Logic::StoreInventoryData* item = ItemData(m_data);

    // Both conditions count: an item with a required level that is already unlocked gets no note.
    if (item && item->requiredLevel != 0 && item->locked) {
        ZelkExt::UILabel* level = new ZelkExt::UILabel(UIPoint(0, 0), FontConstants::STORE_FONT_DEFAULT, colour);
        level->SetText(Zelk::WideString(std::to_string(item->requiredLevel).c_str()));
        const int h = level->GetHeight();
        ZelkExt::UIImage* icon = new ZelkExt::UIImage(UIPoint(0, 0));
        icon->SetImage(StoreFileConstants::PATH_ICON_LEVEL);
        // Raises the icon by a sixteenth of the text height, rounded up: 2 for a height of 21.
        icon->SetPosition(UIPoint(0, -((h + 15) / 16)));
        ZelkExt::UIList* list = new ZelkExt::UIList();
        list->SetOrientation(ZelkExt::UIList::HORIZONTAL);
        list->SetSpacing(ZelkExt::UIList::SPACING_FIXED, 0);
        list->AddChild(icon);
        list->AddChild(level);
        list->SetAlignment(UIAlignment(ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_END), true);
        // Shifts the note by a quarter of the text height, rounded up: 6 for a height of 21.
        list->SetPosition(UIPoint(-((h + 3) / 4), 0));
        list->m_relativeMask |= UIComponent::RELATIVE_Y;
        list->m_relativeY = 0.1f;
        m_barPanel->AddChild(list);
        // Holds only until SetState, which sets the visibility again from the image index.
        m_barPanel->m_visible = 1;
    }

    m_stat = new InventoryStatus(false);
    if (const char* icon = StatIcon(m_data ? m_data->category : -1)) m_stat->SetIcon(icon);
    // Hidden until SetStat has a figure to show.
    m_stat->m_visible = 0;
    m_stat->SetValueColor(colour);
    m_stat->SetAlignment(UIAlignment(ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_CENTER), true);
    m_lowerGrid->AddToCell(0, m_stat, false);

    // Both prices go into the same cell, so PlacePrices has to arrange them whenever a price is
    // set.
    m_lowerGrid->AddToCell(1, m_softPrice, false);
    m_lowerGrid->AddToCell(1, m_hardPrice, false);
    Layout();
}

void InventoryCell::SetData(const Zelk::SmartPtr<Logic::StoreData>& data)
{
    StoreCell::SetData(data);
    const Logic::StoreInventoryData* item = ItemData(m_data);
    // Data of another kind leaves the stat as it was.
    if (item) SetStat(static_cast<int>(item->strength), item->strengthDifference);
}

void InventoryCell::SetState(int state)
{
    StoreCell::SetState(state);
    // Set after the base call, so this rule decides: the bar is hidden only for IMAGE_AVAILABLE.
    // The panel may not exist yet.
    if (m_barPanel) m_barPanel->m_visible = GetImageIndex() != IMAGE_AVAILABLE ? 1 : 0;
}

void InventoryCell::SetStat(int value, int change)
{
    if (!m_stat) return;
    m_stat->m_visible = 1;
    m_stat->SetValue(value);
    m_stat->SetDelta(change);
    Layout();
}

void InventoryCell::SetStat(int value)
{
    if (!m_stat) return;
    m_stat->m_visible = 1;
    m_stat->SetValue(value);
    // Without this, the change from an earlier call, such as "(+3)", would stay beside the new
    // figure.
    m_stat->ClearDelta();
    Layout();
}

void InventoryCell::SetSoftPrice(int coins)
{
    if (m_softPrice) m_softPrice->SetValue(coins);
    // The two flags stand for coins and gems in that order: coins alone here, gems alone in
    // SetHardPrice, both in SetPrices.
    StoreCell::PlacePrices(m_softPrice, m_hardPrice, true, false, 0.075f);
    StoreCell::SetSoftPrice(coins);
    Layout();
}

void InventoryCell::SetHardPrice(int gems)
{
    if (m_hardPrice) m_hardPrice->SetValue(gems);
    StoreCell::PlacePrices(m_softPrice, m_hardPrice, false, true, 0.075f);
    StoreCell::SetHardPrice(gems);
    Layout();
}

void InventoryCell::SetPrices(int coins, int gems)
{
    StoreCell::PlacePrices(m_softPrice, m_hardPrice, true, true, 0.075f);
    if (m_softPrice) m_softPrice->SetValue(coins);
    if (m_hardPrice) m_hardPrice->SetValue(gems);
    StoreCell::SetPrices(coins, gems);
    Layout();
}

} // namespace Ui
} // namespace Skirmer

/*
 * Builds the store's player panel and updates the values on it. The constructor creates the whole
 * widget tree once: a background, a row of three counters, a list of stat bars, the name and the
 * avatar. It keeps pointers only to the widgets whose content changes later, and the setters write
 * through those. Most places are given as fractions, so the constructor, SetName and SetStat end
 * with a Layout call to work them out again.
 */
#include "skirmer/ui/store/AvatarPanel.h"

#include <string>

#include "skirmer/common/FontConstants.h"
#include "skirmer/ui/game/Avatar.h"
#include "skirmer/ui/store/InventoryStatus.h"
#include "skirmer/ui/store/StoreCell.h"
#include "skirmer/ui/store/StoreFileConstants.h"
#include "zelk_ext/ui/UIGrid.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/ui/UIList.h"

using ZelkExt::UIAlignment;
using ZelkExt::UIComponent;
using ZelkExt::UIPoint;
using ZelkExt::UISize;

namespace Skirmer {
namespace Ui {

namespace {

const Zelk::Color TEXT_COLOUR(0, 0, 0, 255);

void PlaceRelative(UIComponent* widget, float x, float y)
{
    // The bits are added to the mask, so relative settings made earlier on the widget stay in
    // force.
    widget->m_relativeMask |= UIComponent::RELATIVE_X | UIComponent::RELATIVE_Y;
    widget->m_relativeX = x;
    widget->m_relativeY = y;
}

ZelkExt::UILabel* NewText()
{
    return new ZelkExt::UILabel(UIPoint(0, 0), FontConstants::STORE_FONT_DEFAULT, TEXT_COLOUR);
}

Zelk::WideString Wide(const std::wstring& text)
{
    Zelk::WideString wide;
    // Each wchar_t becomes one char32_t, so the text keeps its length and order.
    for (wchar_t c : text) wide.push_back(static_cast<char32_t>(c));
    return wide;
}

} // namespace

AvatarPanel::AvatarPanel() : ZelkExt::UIPanel(UIPoint(0, 0)), m_counters{}, m_stats{}, m_title(nullptr)
{
    const UIAlignment centred(ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_CENTER);
    ZelkExt::UIImage* background = new ZelkExt::UIImage(UIPoint(0, 0));
    background->SetImage(StoreFileConstants::PATH_PANEL_USER_BACKGROUND);
    AddChild(background);

    ZelkExt::UIGrid* counters = new ZelkExt::UIGrid(ZelkExt::UIGrid::HORIZONTAL, 3);
    counters->SetAlignment(UIAlignment(ZelkExt::ALIGN_START, ZelkExt::ALIGN_CENTER), true);
    PlaceRelative(counters, 0.0f, 0.55f);
    counters->m_relativeMask |= RELATIVE_WIDTH | RELATIVE_HEIGHT;
    counters->m_relativeWidth = 0.8f;
    counters->m_relativeHeight = 0.1f;
    // The order here gives SetCounter its indexes: 0 is the sword, 1 the shield and 2 the heart.
    const char* icons[COUNTER_COUNT] = { StoreFileConstants::PATH_ICON_SWORD, StoreFileConstants::PATH_ICON_SHIELD,
                                         StoreFileConstants::PATH_ICON_HEART };
    for (int i = 0; i < COUNTER_COUNT; ++i) {
        // Equal weights give the three counters equal shares of the row, whatever their values.
        counters->SetCellWeight(i, 1.0f, false);
        m_counters[i] = new InventoryStatus(false);
        m_counters[i]->SetIcon(icons[i]);
        m_counters[i]->SetValue(0);
        m_counters[i]->SetAlignment(centred, true);
        counters->AddToCell(i, m_counters[i], false);
    }

    ZelkExt::UIList* stats = new ZelkExt::UIList();
    stats->SetOrientation(ZelkExt::UIList::VERTICAL);
    stats->SetAlignment(UIAlignment(ZelkExt::ALIGN_START, ZelkExt::ALIGN_CENTER), true);
    PlaceRelative(stats, 0.0f, 0.675f);
    // Icons and captions are matched by position, and that position is also the index SetStat
    // takes: 0 for kills, 1 for the highest combo. A new stat needs an entry in both arrays.
    const char* statIcons[STAT_COUNT] = { StoreFileConstants::PATH_ICON_SKULL, StoreFileConstants::PATH_ICON_COMBO };
    const char* captions[STAT_COUNT] = { "IDS_STORE_STAT_KILLS", "IDS_STORE_STAT_MAX_COMBO" };
    for (int i = 0; i < STAT_COUNT; ++i) {
        ZelkExt::UIPanel* bar = new ZelkExt::UIPanel(UIPoint(0, 0));
        bar->SetAlignment(centred, true);
        ZelkExt::UIImage* barImage = new ZelkExt::UIImage(UIPoint(0, 0));
        barImage->SetImage(StoreFileConstants::PATH_PANEL_USER_BAR);
        bar->AddChild(barImage);
        ZelkExt::UIGrid* row = new ZelkExt::UIGrid(ZelkExt::UIGrid::HORIZONTAL, 3);
        // The row takes its size from the bar image, so the image has to be set first. The
        // relative width then narrows the row to 0.9, which leaves a margin at both ends of the
        // bar.
        row->SetSize(barImage->GetSize());
        row->m_relativeMask |= RELATIVE_WIDTH;
        row->m_relativeWidth = 0.9f;
        row->SetAlignment(centred, true);
        // The icon's cell is as wide as the bar is high, so a bar 40 high leaves a 40 by 40 square
        // for the icon.
        row->SetCellFixedSize(0, barImage->GetHeight(), false);
        ZelkExt::UIImage* icon = new ZelkExt::UIImage(UIPoint(0, 0));
        icon->SetImage(statIcons[i]);
        icon->SetAlignment(UIAlignment(ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_START), true);
        row->AddToCell(0, icon, false);
        ZelkExt::UILabel* caption = NewText();
        caption->SetText(StoreCell::Text(captions[i]));
        caption->SetAlignment(UIAlignment(ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_START), true);
        row->AddToCell(1, caption, false);
        // Only the value label is kept in a member; the caption beside it is set once and does not
        // change.
        m_stats[i] = NewText();
        m_stats[i]->SetText(Zelk::WideString("0"));
        m_stats[i]->SetAlignment(UIAlignment(ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_END), true);
        row->AddToCell(2, m_stats[i], false);
        bar->AddChild(row);
        stats->AddChild(bar);
    }

    // The title has no text until SetName is called.
    m_title = new ZelkExt::UILabel(UIPoint(0, 0), FontConstants::STORE_FONT_PLAYER_NAME, TEXT_COLOUR);
    m_title->SetAlignment(UIAlignment(ZelkExt::ALIGN_START, ZelkExt::ALIGN_CENTER), true);
    PlaceRelative(m_title, 0.0f, 0.09f);

    Avatar* avatar = new Avatar("Player");
    avatar->SetAlignment(UIAlignment(ZelkExt::ALIGN_END, ZelkExt::ALIGN_CENTER), true);
    PlaceRelative(avatar, 0.0f, -0.5f);

    // The background was added before these, so they come after it in the child order. Layout
    // waits until the whole tree is in place.
    AddChild(counters);
    AddChild(stats);
    AddChild(m_title);
    AddChild(avatar);
    Layout();
}

void AvatarPanel::SetName(const std::wstring& text)
{
    // The size is cleared first so that the old text's size is not carried over to the new text.
    // Layout follows because the centred label has to be placed again.
    m_title->SetSize(UISize(0, 0));
    m_title->SetText(Wide(text));
    Layout();
}

void AvatarPanel::SetStat(int index, int value)
{
    // An index outside the array is ignored, so no label is touched and no layout runs.
    if (index < 0 || index >= STAT_COUNT) return;
    m_stats[index]->SetSize(UISize(0, 0));
    m_stats[index]->SetText(Zelk::WideString(std::to_string(value).c_str()));
    Layout();
}

void AvatarPanel::SetCounter(int index, int value)
{
    if (index < 0 || index >= COUNTER_COUNT) return;
    // The counter shows the value itself, and the panel is not laid out again as it is in SetStat.
    m_counters[index]->SetValue(value);
}

} // namespace Ui
} // namespace Skirmer

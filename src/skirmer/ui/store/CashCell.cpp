/*
 * Fills in the card of a currency pack on top of StoreCell. Build reads the pack's amounts once
 * and gives out cells 0 and 1 of the lower grid in the order coins, gems, discount; the setters
 * then write figures into the widgets it left in place. The discount label exists only after a
 * Build that found both a discount and a free cell, so SetData writes a percentage only from then
 * on. Both SetData and SetState end by working out the ads bar again.
 */
#include "skirmer/ui/store/CashCell.h"

#include <string>

#include "skirmer/common/FontConstants.h"
#include "skirmer/ui/store/InventoryStatus.h"
#include "skirmer/ui/store/StoreFileConstants.h"
#include "zelk_ext/ui/UIGrid.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/ui/UIList.h"
#include "zelk_ext/uix/UIXImageLabelButton.h"

using ZelkExt::UIAlignment;
using ZelkExt::UIPoint;

namespace Skirmer {
namespace Ui {

namespace {

// Gives null both for missing data and for data of another kind, so callers need a single null
// test.
const Logic::CashInventoryData* CashData(const Zelk::SmartPtr<Logic::StoreData>& data)
{
    return data ? dynamic_cast<const Logic::CashInventoryData*>(data.Get()) : nullptr;
}

// Clears just the relative X and Y bits, so a relative offset no longer shifts the centred status;
// the other bits of the mask stay.
void Centre(InventoryStatus* status)
{
    status->SetHorizontalAlignment(ZelkExt::ALIGN_CENTER, true);
    status->m_relativeMask &= ~(ZelkExt::UIComponent::RELATIVE_X | ZelkExt::UIComponent::RELATIVE_Y);
}

} // namespace

CashCell::CashCell() : m_discountLabel(nullptr) {}

const char* CashCell::GetUpperBackgroundImage(int) const { return StoreFileConstants::PATH_CELL_BG_UP_OWNED; }

const char* CashCell::GetUpperBarImage(int) const { return StoreFileConstants::PATH_CELL_BAR_UP_EQUIPED; }

void CashCell::Build()
{
    // Has to run first: the code below uses the buttons, price widgets, grid and bar panel without
    // null checks.
    StoreCell::Build();
    m_buttons[BUTTON_BUY]->SetText(Text("IDS_BUTTON_GET"));

    const int soft = m_data ? static_cast<int>(m_data->softPrice) : 0;
    const int hard = m_data ? static_cast<int>(m_data->hardPrice) : 0;
    // Counts the filled cells and so is also the index of the next free one. A pack with 500 coins
    // and no gems leaves it at 1, and a discount goes into cell 1; with coins and gems it reaches
    // 2 and no discount fits.
    int shown = 0;
    if (soft == 0) {
        DiscardSoftPrice();
    } else {
        m_softPrice->SetAlignment(UIAlignment(ZelkExt::ALIGN_END, ZelkExt::ALIGN_CENTER), true);
        m_lowerGrid->AddToCell(0, m_softPrice, false);
        ++shown;
    }
    if (hard == 0) {
        DiscardHardPrice();
    } else {
        if (shown) {
            m_hardPrice->SetAlignment(UIAlignment(ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_CENTER), true);
            m_lowerGrid->AddToCell(1, m_hardPrice, false);
        } else {
            m_hardPrice->SetAlignment(UIAlignment(ZelkExt::ALIGN_END, ZelkExt::ALIGN_CENTER), true);
            m_lowerGrid->AddToCell(0, m_hardPrice, false);
        }
        ++shown;
    }

    ZelkExt::UILabel* adsLabel =
        new ZelkExt::UILabel(UIPoint(0, 0), FontConstants::STORE_FONT_DEFAULT, FontConstants::DEFAULT_FONT_COLOR);
    adsLabel->SetAlignment(UIAlignment(ZelkExt::ALIGN_END, ZelkExt::ALIGN_CENTER), true);
    adsLabel->SetText(Text("IDS_STORE_DISABLE_ADS"));
    m_barPanel->AddChild(adsLabel);
    // Hidden until ShowAdsBar finds a pack that removes ads.
    m_barPanel->m_visible = 0;

    const Logic::CashInventoryData* cash = CashData(m_data);
    // Cleared on each Build, because SetData takes a non-null pointer to mean that the label is on
    // the card.
    m_discountLabel = nullptr;
    if (cash && cash->discount != 0 && shown < 2) {
        ZelkExt::UIList* list = new ZelkExt::UIList();
        list->SetOrientation(ZelkExt::UIList::HORIZONTAL);
        list->SetAlignment(UIAlignment(shown == 0 ? ZelkExt::ALIGN_END : ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_CENTER),
                           true);
        ZelkExt::UILabel* caption =
            new ZelkExt::UILabel(UIPoint(0, 0), FontConstants::STORE_FONT_DEFAULT, GetTextColor());
        Zelk::WideString text = Text("IDS_STORE_DISCOUNT");
        text.push_back(U' ');
        caption->SetText(text);
        m_discountLabel =
            new ZelkExt::UILabel(UIPoint(0, 0), FontConstants::STORE_FONT_DEFAULT, FontConstants::YELLOW_FONT_COLOR);
        // Measured after the caption has its text: a height of 20 gives a gap of 5.
        list->SetSpacing(ZelkExt::UIList::SPACING_FIXED, caption->GetHeight() >> 2);
        list->AddChild(caption);
        list->AddChild(m_discountLabel);
        m_lowerGrid->AddToCell(shown, list, false);
    } else {
        // Also reached when coins and gems already fill both cells, even if the pack has a
        // discount.
        m_lowerBar->m_visible = 0;
    }
    Layout();
}

void CashCell::ShowAdsBar()
{
    const Logic::CashInventoryData* cash = CashData(m_data);
    if (m_barPanel) m_barPanel->m_visible = cash && cash->removesAds ? 1 : 0;
}

void CashCell::SetData(const Zelk::SmartPtr<Logic::StoreData>& data)
{
    StoreCell::SetData(data);
    const Logic::CashInventoryData* cash = CashData(m_data);
    if (cash && cash->discount != 0 && m_discountLabel) {
        // Drops the size of the previous text, so that the label is measured for the new one; a
        // discount of 25 reads "25%".
        m_discountLabel->SetSize(ZelkExt::UISize(0, 0));
        m_discountLabel->SetText(Zelk::WideString((std::to_string(cash->discount) + "%").c_str()));
    }
    ShowAdsBar();
    Layout();
}

void CashCell::SetState(int state)
{
    StoreCell::SetState(state);
    // Comes after the base call, so the pack's data has the last word on the bar's visibility.
    ShowAdsBar();
}

void CashCell::SetSoftPrice(int coins)
{
    if (m_softPrice) {
        // An amount of 500 shows as "+500". A missing widget is skipped, but the base class still
        // gets the amount.
        m_softPrice->SetPrefixedValue(coins, "+");
        Centre(m_softPrice);
    }
    StoreCell::SetSoftPrice(coins);
}

void CashCell::SetHardPrice(int gems)
{
    if (m_hardPrice) {
        m_hardPrice->SetPrefixedValue(gems, "+");
        Centre(m_hardPrice);
    }
    StoreCell::SetHardPrice(gems);
}

void CashCell::SetPrices(int coins, int gems)
{
    // Unlike the setters for a single amount, this one does not recentre the widgets itself.
    if (m_softPrice) m_softPrice->SetPrefixedValue(coins, "+");
    if (m_hardPrice) m_hardPrice->SetPrefixedValue(gems, "+");
    StoreCell::SetPrices(coins, gems);
}

} // namespace Ui
} // namespace Skirmer

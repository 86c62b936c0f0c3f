/*
 * Shows a potion as a store card and runs its countdown. Binding an entry goes through the base
 * SetData, which calls back into Build, SetState and a price setter here; only after that is the
 * time left taken from the entry. Update lowers m_remaining on each call, rewrites the time on the
 * Equipped button at intervals measured by m_accumulator, and puts the card back to FOR_SALE at
 * zero.
 */
#include "skirmer/ui/store/PotionCell.h"

#include <string>

#include "skirmer/common/FontConstants.h"
#include "skirmer/ui/store/InventoryStatus.h"
#include "skirmer/ui/store/StoreFileConstants.h"
#include "zelk_ext/ui/UIGrid.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/uix/UIXImageLabelButton.h"

using ZelkExt::UIAlignment;
using ZelkExt::UIPoint;

namespace Skirmer {
namespace Ui {

namespace {

const Logic::PotionInventoryData* PotionData(const Zelk::SmartPtr<Logic::StoreData>& data)
{
    return data ? dynamic_cast<const Logic::PotionInventoryData*>(data.Get()) : nullptr;
}

// Refresh periods of the time label: once a minute while more than a minute
// is left, then twice a second.
const float SLOW_REFRESH = 60.0f;
const float FAST_REFRESH = 0.5f;

} // namespace

PotionCell::PotionCell() : m_nameLabel(nullptr), m_accumulator(0.0f), m_remaining(0.0f) {}

const char* PotionCell::GetUpperBackgroundImage(int index) const
{
    // An available potion gets the background that the base card uses for owned entries; the bar
    // and the button still follow the real state.
    return index == IMAGE_AVAILABLE ? StoreFileConstants::PATH_CELL_BG_UP_OWNED : StoreCell::GetUpperBackgroundImage(index);
}

void PotionCell::Build()
{
    // Must run first: it makes the buttons, the lower grid and the price widgets used below.
    StoreCell::Build();
    m_buttons[BUTTON_EQUIP]->SetText(Text("IDS_BUTTON_USE"));
    m_nameLabel =
        new ZelkExt::UILabel(UIPoint(0, 0), FontConstants::STORE_FONT_DEFAULT, FontConstants::YELLOW_FONT_COLOR);
    m_nameLabel->SetAlignment(UIAlignment(ZelkExt::ALIGN_END, ZelkExt::ALIGN_CENTER), true);
    m_lowerGrid->AddToCell(0, m_nameLabel, false);
    m_lowerGrid->AddToCell(1, m_softPrice, false);
    m_lowerGrid->AddToCell(1, m_hardPrice, false);
    Layout();
}

void PotionCell::SetData(const Zelk::SmartPtr<Logic::StoreData>& data)
{
    StoreCell::SetData(data);
    m_nameLabel->SetSize(ZelkExt::UISize(0, 0));
    m_nameLabel->SetText(m_data->name);
    m_accumulator = 0.0f;
    // The base call may already have set m_remaining from the full duration, through SetState;
    // secondsLeft replaces that here. With 90 seconds left the count starts at 89.
    const Logic::PotionInventoryData* potion = PotionData(m_data);
    // The effect started before this frame, so a second is already running.
    m_remaining = potion && potion->secondsLeft > 0 ? static_cast<float>(potion->secondsLeft) - 1.0f : 0.0f;
    RefreshTimeLabel();
    Layout();
}

void PotionCell::SetState(int state)
{
    StoreCell::SetState(state);
    const Logic::PotionInventoryData* potion = PotionData(m_data);
    // Starts a countdown only when none is running, so setting IN_USE again does not restart it. A
    // duration of 30 starts at 29.
    if (state == Logic::StoreData::IN_USE && m_remaining == 0.0f && potion && potion->duration > 0) {
        m_remaining = static_cast<float>(potion->duration) - 1.0f;
        RefreshTimeLabel();
        m_accumulator = 0.0f;
    }
}

void PotionCell::Update(float dt)
{
    if (m_remaining <= 0.0f) return;
    m_remaining -= dt;
    if (m_remaining <= 0.0f) {
        SetState(Logic::StoreData::FOR_SALE);
        m_remaining = 0.0f;
        return;
    }
    if (m_state != Logic::StoreData::IN_USE) return;
    m_accumulator += dt;
    // The period is chosen anew on each call. From 89 seconds the label stays at "1M" until 60 are
    // left; then the short period applies, the 29 seconds gathered so far exceed it, and the label
    // changes at once.
    const float period = m_remaining > SLOW_REFRESH ? SLOW_REFRESH : FAST_REFRESH;
    if (m_accumulator >= period) {
        RefreshTimeLabel();
        m_accumulator = 0.0f;
    }
}

Zelk::WideString PotionCell::FormatTime(float seconds)
{
    // Fractions are cut off: 3725 seconds make 62 minutes and so "1H 2M", and 119 seconds make
    // "1M". Seconds show only below one minute.
    const int minutes = static_cast<int>(seconds * 0.016666668f);
    const int hours = minutes / 60;
    const int mm = minutes % 60;
    std::string text;
    if (hours != 0) text += std::to_string(hours) + "H ";
    if (mm != 0) text += std::to_string(mm) + "M";
    if (hours == 0 && mm == 0) text += std::to_string(static_cast<int>(seconds) % 60) + "S";
    return Zelk::WideString(text.c_str());
}

void PotionCell::RefreshTimeLabel()
{
    if (!m_buttons[BUTTON_EQUIPPED]) return;
    m_buttons[BUTTON_EQUIPPED]->SetText(FormatTime(m_remaining));
}

void PotionCell::SetSoftPrice(int coins)
{
    if (m_softPrice) m_softPrice->SetValue(coins);
    PlacePrices(m_softPrice, m_hardPrice, true, false, 0.1f);
    StoreCell::SetSoftPrice(coins);
    Layout();
}

void PotionCell::SetHardPrice(int gems)
{
    if (m_hardPrice) m_hardPrice->SetValue(gems);
    PlacePrices(m_softPrice, m_hardPrice, false, true, 0.1f);
    StoreCell::SetHardPrice(gems);
    Layout();
}

void PotionCell::SetPrices(int coins, int gems)
{
    PlacePrices(m_softPrice, m_hardPrice, true, true, 0.1f);
    if (m_softPrice) m_softPrice->SetValue(coins);
    if (m_hardPrice) m_hardPrice->SetValue(gems);
    StoreCell::SetPrices(coins, gems);
    Layout();
}

} // namespace Ui
} // namespace Skirmer

#include "skirmer/ui/store/PotionCell.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "skirmer/common/FontConstants.h"
#include "skirmer/ui/store/InventoryStatus.h"
#include "skirmer/ui/store/StoreFileConstants.h"
#include "zelk/base/TextDict.h"
#include "zelk_ext/ui/UIGrid.h"
#include "zelk_ext/ui/UIImage.h"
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

Zelk::WideString Number(unsigned int value) { return Zelk::WideString(std::to_string(value).c_str()); }

// Refresh periods of the time label: once a minute while more than a minute
// is left, then twice a second.
const float SLOW_REFRESH = 60.0f;
const float FAST_REFRESH = 0.5f;

} // namespace

PotionCell::PotionCell() : m_nameLabel(nullptr), m_summaryLabel(nullptr), m_accumulator(0.0f), m_remaining(0.0f) {}

const char* PotionCell::GetUpperBackgroundImage(int index) const
{
    return index == IMAGE_AVAILABLE ? StoreFileConstants::PATH_CELL_BG_UP_OWNED : StoreCell::GetUpperBackgroundImage(index);
}

void PotionCell::Build()
{
    StoreCell::Build();
    m_buttons[BUTTON_EQUIP]->SetText(Text("IDS_BUTTON_USE"));
    m_nameLabel =
        new ZelkExt::UILabel(UIPoint(0, 0), FontConstants::STORE_FONT_DEFAULT, FontConstants::YELLOW_FONT_COLOR);
    m_nameLabel->SetAlignment(UIAlignment(ZelkExt::ALIGN_END, ZelkExt::ALIGN_CENTER), true);
    m_lowerGrid->AddToCell(0, m_nameLabel, false);
    // What the potion does stands under its picture, clear of the bar a
    // running potion shows along the bottom of the upper half.
    m_summaryLabel =
        new ZelkExt::UILabel(UIPoint(0, 0), FontConstants::STORE_FONT_DEFAULT, FontConstants::DEFAULT_FONT_COLOR);
    m_summaryLabel->SetAlignment(UIAlignment(ZelkExt::ALIGN_END, ZelkExt::ALIGN_CENTER), true);
    const int bar = std::max(m_upperBar->GetHeight(), m_ownedMark->GetHeight());
    m_summaryLabel->SetPosition(UIPoint(0, -(bar + (bar >> 3))));
    m_mainGrid->AddToCell(0, m_summaryLabel, false);
    // The picture moves up by half a line to make room for it.
    m_picture->SetPosition(UIPoint(0, -(m_summaryLabel->GetHeight() / 2)));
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
    const Logic::PotionInventoryData* potion = PotionData(m_data);
    m_summaryLabel->SetSize(ZelkExt::UISize(0, 0));
    m_summaryLabel->SetText(potion ? Summary(*potion) : Zelk::WideString());
    // The effect started before this frame, so a second is already running.
    m_remaining = potion && potion->secondsLeft > 0 ? static_cast<float>(potion->secondsLeft) - 1.0f : 0.0f;
    RefreshTimeLabel();
    Layout();
}

void PotionCell::SetState(int state)
{
    StoreCell::SetState(state);
    const Logic::PotionInventoryData* potion = PotionData(m_data);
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
    const float period = m_remaining > SLOW_REFRESH ? SLOW_REFRESH : FAST_REFRESH;
    if (m_accumulator >= period) {
        RefreshTimeLabel();
        m_accumulator = 0.0f;
    }
}

Zelk::WideString PotionCell::FormatTime(float seconds)
{
    const int minutes = static_cast<int>(seconds * 0.016666668f);
    const int hours = minutes / 60;
    const int mm = minutes % 60;
    std::string text;
    if (hours != 0) text += std::to_string(hours) + "H ";
    if (mm != 0) text += std::to_string(mm) + "M";
    if (hours == 0 && mm == 0) text += std::to_string(static_cast<int>(seconds) % 60) + "S";
    return Zelk::WideString(text.c_str());
}

Zelk::WideString PotionCell::Summary(const Logic::PotionInventoryData& potion)
{
    std::string id = "IDS_" + std::string(potion.id) + "_SHORT";
    std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    Zelk::WideString text = Text(id.c_str());
    // The dictionary answers a missing id with the id itself.
    if (text == Zelk::WideString(id.c_str())) return Zelk::WideString();
    Zelk::WideString time;
    if (potion.duration >= 3600 && potion.duration % 3600 == 0) {
        time = Text("IDS_POTION_TIME_HOURS");
        Zelk::TextDict::Substitute(time, "HOURS", Number(potion.duration / 3600));
    } else {
        time = Text("IDS_POTION_TIME_MINUTES");
        Zelk::TextDict::Substitute(time, "MINUTES", Number((potion.duration + 59) / 60));
    }
    Zelk::TextDict::Substitute(text, "GAIN", Number(potion.gainPercent));
    Zelk::TextDict::Substitute(text, "TIME", time);
    return text;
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

/*
 * Dresses one tile for a perk: it works out whether the player owns the perk, can buy it or is
 * still below its level, then switches images, opacity and visibility to match. Build creates the
 * widgets, and SetPerk has no effect before that. The two-argument SetPerk asks PlayerPerkState
 * and hands the result to the three-argument one, which changes the widgets and lays the tile out
 * again. The widgets are reused from perk to perk, so a state has to reset whatever another may
 * have left behind.
 */
#include "skirmer/ui/PerksPanel.h"

#include "skirmer/common/FontConstants.h"
#include "skirmer/logic/Perk.h"
#include "skirmer/logic/PerkGroup.h"
#include "skirmer/ui/UiText.h"
#include "skirmer/world/objects/active_entities/Player.h"

namespace Skirmer {
namespace Ui {

using ZelkExt::ALIGN_CENTER;
using ZelkExt::ALIGN_END;
using ZelkExt::ALIGN_START;
using ZelkExt::UIAlignment;
using ZelkExt::UIPoint;

const char* const PerksPanel::FRAME_OWNED = "ui/game/menu/perk_button_equiped.@linear";
const char* const PerksPanel::FRAME_FOR_SALE = "ui/game/menu/perk_button.@linear";
const char* const PerksPanel::FRAME_LOCKED = "ui/game/menu/perk_button_disable.@linear";
const char* const PerksPanel::BAR_COINS = "ui/game/menu/perk_coins_bar.@linear";
const char* const PerksPanel::BAR_GEMS = "ui/game/menu/perk_crystal_bar.@linear";

int PerksPanel::PlayerPerkState(const Logic::Perk& perk)
{
    float value = 0.0f;
    // Ownership is tested before the level, so a held perk counts as owned even below its group's
    // minimum. The value filled in here is not used.
    if (World::Player::CurrentPerkValue(perk.GetType(), 0, value))
        return STATE_OWNED;
    const float level = World::Player::CurrentLevel();
    // Adding 0.5 before the cast rounds a positive level: 4.6 becomes 5 and meets a minimum of 5,
    // while 4.4 becomes 4 and does not. A perk without a group has the minimum 0.
    const int wholeLevel = static_cast<int>(level + 0.5f);
    const int minLevel = perk.GetGroup() ? perk.GetGroup()->GetMinLevel() : 0;
    return minLevel <= wholeLevel ? STATE_FOR_SALE : STATE_LOCKED;
}

PerksPanel::PerksPanel()
    : ZelkExt::UIPanel(UIPoint(0, 0)), m_built(false), m_background(nullptr), m_ownedIcon(nullptr),
      m_icon(nullptr), m_pricePanel(nullptr), m_priceBar(nullptr), m_priceLabel(nullptr)
{
}

void PerksPanel::Build()
{
    // A second run would add another set of widgets and lose the pointers to the first.
    if (m_built) return;
    const UIAlignment centre(ALIGN_CENTER, ALIGN_CENTER);
    ZelkExt::UIPanel* inner = new ZelkExt::UIPanel(UIPoint(0, 0));
    inner->SetAlignment(UIAlignment(ALIGN_START, ALIGN_CENTER), false);
    // The frame is drawn over the icon and the owned icon over both.
    m_icon = new ZelkExt::UIImage(UIPoint(0, 0));
    m_icon->SetAlignment(centre, false);
    m_background = new ZelkExt::UIImage(UIPoint(0, 0));
    m_background->SetImage(FRAME_OWNED);
    m_background->SetAlignment(centre, false);
    m_ownedIcon = new ZelkExt::UIImage(UIPoint(0, 0));
    m_ownedIcon->SetAlignment(centre, false);
    inner->AddChild(m_icon);
    inner->AddChild(m_background);
    inner->AddChild(m_ownedIcon);

    m_pricePanel = new ZelkExt::UIPanel(UIPoint(0, 0));
    m_pricePanel->SetAlignment(UIAlignment(ALIGN_END, ALIGN_CENTER), false);
    m_priceBar = new ZelkExt::UIImage(UIPoint(0, 0));
    // The bar gets its image before the label is placed, because the label's offset is a share of
    // the bar's size: a bar of 210 by 60 gives 8 and -1 after truncation.
    m_priceBar->SetImage(BAR_COINS);
    m_priceBar->SetAlignment(UIAlignment(ALIGN_END, ALIGN_CENTER), false);
    m_priceLabel = new ZelkExt::UILabel(UIPoint(0, 0), FontConstants::PAUSE_SMALL_FONT, FontConstants::DEFAULT_FONT_COLOR);
    m_priceLabel->SetAlignment(UIAlignment(ALIGN_END, ALIGN_CENTER), false);
    // Slightly right and up on the bar.
    m_priceLabel->SetPosition(UIPoint(static_cast<int>(static_cast<float>(m_priceBar->GetWidth()) * 0.04f),
                                      static_cast<int>(static_cast<float>(m_priceBar->GetHeight()) * -0.02f)));
    m_pricePanel->AddChild(m_priceBar);
    m_pricePanel->AddChild(m_priceLabel);

    AddChild(inner);
    AddChild(m_pricePanel);
    SetSize(ZelkExt::UISize(GetWidth(), static_cast<int>(static_cast<float>(GetHeight()) * 1.1f)));
    Layout();
    m_built = true;
}

void PerksPanel::SetPerk(const Logic::Perk* perk, bool detailed)
{
    if (perk) SetPerk(perk, detailed, PlayerPerkState(*perk));
}

void PerksPanel::SetPerk(const Logic::Perk* perk, bool detailed, int state)
{
    if (!m_built || !perk) return;
    m_background->m_visible = detailed ? 0 : 1;
    switch (state) {
    case STATE_FOR_SALE: {
        m_background->SetImage(FRAME_FOR_SALE);
        m_icon->SetAlpha(detailed ? 1.0f : 0.5f);
        m_icon->SetImage(perk->GetIcon().c_str());
        m_icon->m_visible = 1;
        m_ownedIcon->m_visible = 0;
        const int currency = perk->GetCurrencyType();
        // An unknown currency leaves the bar's image as it was, which does not show because the
        // price panel is hidden below.
        if (currency == Logic::Perk::SOFT_CURRENCY) m_priceBar->SetImage(BAR_COINS);
        else if (currency == Logic::Perk::HARD_CURRENCY) m_priceBar->SetImage(BAR_GEMS);
        // The cost is rounded, not cut: 99.6 is shown as 100.
        m_priceLabel->SetText(Decimal(static_cast<int>(perk->GetCost() + 0.5f)));
        // Without a known currency there is nothing to pay with.
        m_pricePanel->m_visible =
            currency == Logic::Perk::SOFT_CURRENCY || currency == Logic::Perk::HARD_CURRENCY ? 1 : 0;
        break;
    }
    case STATE_LOCKED:
        m_background->SetImage(FRAME_LOCKED);
        // Undoes the half opacity that a perk for sale in the grid form may have left on this
        // icon.
        m_icon->SetAlpha(1.0f);
        m_icon->SetImage(perk->GetIconDisabled().c_str());
        m_icon->m_visible = 1;
        m_ownedIcon->m_visible = 0;
        m_pricePanel->m_visible = 0;
        break;
    case STATE_OWNED:
        m_background->SetImage(FRAME_OWNED);
        // The owned picture has its own widget, so m_icon keeps its old image and opacity while
        // hidden; the other two states set both again before showing it.
        m_icon->m_visible = 0;
        m_ownedIcon->SetImage(perk->GetIcon().c_str());
        m_ownedIcon->m_visible = 1;
        m_pricePanel->m_visible = 0;
        break;
    // An unknown state keeps the previous pictures and price; just the frame's visibility has been
    // updated by now.
    default:
        break;
    }
    Layout();
}

} // namespace Ui
} // namespace Skirmer

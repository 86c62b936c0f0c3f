// The display's modes: which of its widgets show and take touches over each
// kind of screen, and the setters that re-apply the current mode.
#include "skirmer/ui/game/Hud.h"

#include "zelk_ext/ui/UIAnimatedImage.h"
#include "zelk_ext/ui/UIGrid.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UIList.h"
#include "zelk_ext/ui/UIPanel.h"

using ZelkExt::UIComponent;
using ZelkExt::UISize;

namespace Skirmer {
namespace Ui {

void Hud::SetShown(UIComponent* widget, bool shown) { widget->m_visible = shown ? 1 : 0; }

void Hud::SetShownAndEnabled(UIComponent* widget, bool on)
{
    widget->m_visible = on ? 1 : 0;
    widget->SetEnabled(on);
}

// Applies a mode's visibility and touch rules. Force is for setters that changed a flag the mode
// depends on while the mode itself stayed the same; without it the early return would skip them.
void Hud::SetMode(int mode, bool force)
{
    if (mode == m_mode && !force) return;
    if (mode == MODE_ADVENTURE || mode == MODE_VILLAGE)
        ApplyPlayMode(mode == MODE_VILLAGE);
    else if (mode >= MODE_STORE && mode <= MODE_TUTORIAL)
        ApplyMenuMode(mode == MODE_STORE);
    // Enabling a counter panel enables its plus button too; the plus
    // buttons never take touches themselves.
    for (int i = BUTTON_ENERGY_PLUS; i <= BUTTON_GEMS_PLUS; ++i) m_buttons[i]->SetEnabled(false);
    SetShownAndEnabled(m_freeGemsGroup, false);
    m_mode = mode;
}

// Shared by adventure and village. Adventure shows coins and gems without letting them take
// touches and has the potion slot; village adds energy and the plus buttons and drops the potion.
void Hud::ApplyPlayMode(bool village)
{
    SetShownAndEnabled(m_buttons[BUTTON_PAUSE], true);
    SetShownAndEnabled(m_buttons[BUTTON_CLOSE], false);
    SetShownAndEnabled(m_buttons[BUTTON_VILLAGE], m_villageAllowed);
    SetShownAndEnabled(m_buttons[BUTTON_DAILY_QUESTS], true);
    SetShown(m_villageHint, m_villageAllowed && m_villageHintOn);
    SetShown(m_dailyGroup, true);

    SetShown(m_counterPanels[COUNTER_ENERGY], village);
    for (int i = BUTTON_ENERGY_PLUS; i <= BUTTON_GEMS_PLUS; ++i) SetShown(m_buttons[i], village);
    for (int i = COUNTER_ENERGY; i <= COUNTER_GEMS; ++i) m_counterPanels[i]->SetEnabled(village);
    SetShownAndEnabled(m_freeGemsGroup, village);

    // The same panels are added again right below, so this removal must leave them alive.
    // Rebuilding the list keeps the order energy, coins, gems, with energy present only in the
    // village.
    m_countersList->RemoveAllChildren(false);
    m_countersList->SetSize(UISize(0, m_countersList->GetHeight()));
    if (village) m_countersList->AddChild(m_counterPanels[COUNTER_ENERGY]);
    m_countersList->AddChild(m_counterPanels[COUNTER_CASH]);
    m_countersList->AddChild(m_counterPanels[COUNTER_GEMS]);

    if (village) {
        m_potionGroup->RemoveAllChildren(false);
        m_potionGroup->SetSize(UISize(0, 0));
        m_statusGroup->SetSize(UISize(0, 0));
        m_statusGroup->Layout();
    } else {
        // The parent check keeps the potion from being added twice when adventure mode is applied
        // again by force.
        if (m_potion->GetParent() != m_potionGroup) m_potionGroup->AddChild(m_potion);
        SetShown(m_potion, m_potionVisible);
    }
    // Cell 0 gets the status group's right edge as its size, for example 0 + 10 + 200 = 210. This
    // therefore has to come after the status group changes above and before the final layout.
    m_topGrid->SetCellFixedSize(0, m_statusGroup->GetAbsoluteOrigin().x + m_statusGroup->GetX() +
                                       m_statusGroup->GetWidth(), true);
    m_root->Layout();
}

// Leaves the counter list and the potion as the last play mode set them, so energy still shows
// over a menu opened from the village but not over one opened from adventure.
void Hud::ApplyMenuMode(bool store)
{
    SetShownAndEnabled(m_buttons[BUTTON_PAUSE], false);
    SetShownAndEnabled(m_buttons[BUTTON_CLOSE], store);
    SetShownAndEnabled(m_buttons[BUTTON_VILLAGE], false);
    SetShownAndEnabled(m_buttons[BUTTON_DAILY_QUESTS], false);
    SetShown(m_villageHint, false);
    SetShown(m_dailyGroup, false);
    for (int i = BUTTON_ENERGY_PLUS; i <= BUTTON_GEMS_PLUS; ++i) SetShown(m_buttons[i], false);
    for (int i = COUNTER_ENERGY; i <= COUNTER_GEMS; ++i) m_counterPanels[i]->SetEnabled(false);
}

// Lasts only until the next pass of SetMode for those buttons whose visibility the modes set.
void Hud::SetButtonVisible(int index, bool visible) { SetShown(m_buttons[index], visible); }

void Hud::SetButtonEnabled(int index, bool enabled)
{
    // Subtracting 3 turns a plus button into its counter, for example BUTTON_CASH_PLUS 4 into
    // COUNTER_CASH 1. This relies on both enums listing energy, cash and gems in the same order.
    if (index >= BUTTON_ENERGY_PLUS && index <= BUTTON_GEMS_PLUS)
        m_counterPanels[index - BUTTON_ENERGY_PLUS]->SetEnabled(enabled);
    else
        m_buttons[index]->SetEnabled(enabled);
}

void Hud::SetButtonCallback(int index, const Zelk::SmartPtr<ZelkExt::UIFunctor>& callback)
{
    UIComponent* target = index >= BUTTON_ENERGY_PLUS && index <= BUTTON_GEMS_PLUS
                              ? m_counterPanels[index - BUTTON_ENERGY_PLUS]
                              : m_buttons[index];
    target->SetCallback(UIComponent::EVENT_CLICK, callback);
    target->SetCallback(UIComponent::EVENT_RELEASE_OUTSIDE, callback);
}

void Hud::SetVillageButtonVisible(bool allowed)
{
    m_villageAllowed = allowed;
    // Forced, since the mode is unchanged. In a menu mode the button stays hidden, and the flag
    // takes effect with the next play mode.
    SetMode(m_mode, true);
}

void Hud::SetVillageHint(bool hint)
{
    m_villageHintOn = hint;
    // With the village button hidden, the request is only remembered; ApplyPlayMode shows the hint
    // once the button is allowed.
    if (hint && m_buttons[BUTTON_VILLAGE]->IsVisible()) SetShown(m_villageHint, true);
}

// Stops the animation and, when showing the potion, rewinds it to the first frame.
// StartPotionAnimation therefore has to be called after this, not before.
void Hud::SetPotionButtonVisible(bool visible)
{
    m_potionVisible = visible;
    if (visible) m_potion->SetFrame(0);
    m_potion->m_playing = 0;
    SetMode(m_mode, true);
}

void Hud::StartPotionAnimation() { m_potion->m_playing = 1; }

} // namespace Ui
} // namespace Skirmer

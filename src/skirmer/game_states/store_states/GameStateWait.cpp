/*
 * Shows a text-only popup and takes the play screen's close button away while it is up. Entry
 * records whether the button was visible and exit gives that state back.
 */
#include "skirmer/game_states/store_states/GameStateWait.h"

#include "skirmer/game_states/store_states/PlayScreenHud.h"
#include "skirmer/ui/UiText.h"
#include "skirmer/ui/game/Hud.h"
#include "zelk_ext/ui/UIComponent.h"

namespace Skirmer {

Zelk::WideString GameStateWait::GetTitle() { return Ui::Text("IDS_POPUP_WAIT_TITLE"); }

Zelk::WideString GameStateWait::GetMessage() { return Ui::Text("IDS_POPUP_WAIT_TEXT"); }

void GameStateWait::OnEnter(ScreenHost* host, Machine& machine, const int& previous)
{
    GameStatePopup::OnEnter(host, machine, previous);
    m_hud = PlayScreenHud(machine);
    if (!m_hud) return;
    ZelkExt::UIComponent* close = m_hud->GetButton(Ui::Hud::BUTTON_CLOSE);
    // A missing button counts as not shown.
    m_closeShown = close && close->IsVisible();
    m_hud->SetButtonVisible(Ui::Hud::BUTTON_CLOSE, false);
    m_hud->SetButtonEnabled(Ui::Hud::BUTTON_CLOSE, false);
}

void GameStateWait::OnExit(ScreenHost* host, Machine& machine, const int& next)
{
    // The display is looked up again: the play screen may have gone.
    if (m_hud && m_hud == PlayScreenHud(machine)) {
        // Both settings follow the saved visibility, so a button that was hidden before the wait
        // comes back neither visible nor enabled.
        m_hud->SetButtonVisible(Ui::Hud::BUTTON_CLOSE, m_closeShown);
        m_hud->SetButtonEnabled(Ui::Hud::BUTTON_CLOSE, m_closeShown);
    }
    // Forgotten at each exit, so no pointer to a display is kept between waits.
    m_hud = nullptr;
    GameStatePopup::OnExit(host, machine, next);
}

} // namespace Skirmer

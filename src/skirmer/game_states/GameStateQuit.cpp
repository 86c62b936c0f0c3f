/*
 * Asks the player to confirm quitting and carries out the answer. Entering takes the display from
 * the play screen first, because building the popup reads the height of its top bar. The No button
 * leads to Close, which sends an event to pop the screen; Yes leads to Quit, which saves, raises
 * the flag behind HasQuit and then calls the application.
 */
#include "skirmer/game_states/GameStateQuit.h"

#include "platform/Platform.h"
#include "skirmer/common/FontConstants.h"
#include "skirmer/common/UiFileConstants.h"
#include "skirmer/game_states/GameStatePlay.h"
#include "skirmer/game_states/ScreenWidgets.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/io/ScreenIds.h"
#include "skirmer/ui/Popup.h"
#include "skirmer/ui/game/Hud.h"
#include "zelk/application/AbstractApp.h"
#include "zelk_ext/ui/UIGrid.h"

namespace Skirmer {

namespace {

const int HUD_MENU = 4;

} // namespace

GameStateQuit::GameStateQuit() {}

void GameStateQuit::OnEnter(ScreenHost*, Machine& machine, const int&)
{
    RegisterTouch();
    GameStatePlay* play = dynamic_cast<GameStatePlay*>(machine.GetState(SCREEN_PLAY));
    m_hud = play ? play->GetHud() : nullptr;
    if (m_hud) m_hud->SetMode(HUD_MENU, false);
    // Later entries find the root in place and skip the build, so the top bar height measured on
    // the first entry stays in use.
    if (!m_root) BuildUi();
    TraceCentre("quit open yes", m_yes);
}

void GameStateQuit::BuildUi()
{
    SetRoot(new ZelkExt::UIGrid(0, 2));
    m_root->m_relativeMask = ZelkExt::UIComponent::RELATIVE_WIDTH | ZelkExt::UIComponent::RELATIVE_HEIGHT;
    m_root->m_relativeWidth = 1.0f;
    m_root->m_relativeHeight = 1.0f;
    // The popup leaves the display's top bar free.
    m_root->SetCellFixedSize(0, m_hud ? m_hud->GetTopBarSize() : 0, false);
    LayOutRoot();

    ZelkExt::UIList* column = ScreenWidgets::List(ZelkExt::UIList::VERTICAL, 0);
    ZelkExt::UILabel* question =
        ScreenWidgets::Label(FontConstants::PAUSE_FONT, FontConstants::DEFAULT_FONT_COLOR, "IDS_POPUP_QUIT");
    ZelkExt::UIList* row = ScreenWidgets::List(ZelkExt::UIList::HORIZONTAL, 0);
    m_no = ScreenWidgets::Button("IDS_BUTTON_NO", UiFileConstants::BUTTON_RED, UiFileConstants::BUTTON_RED_PRESSED);
    ScreenWidgets::Attach(m_no, this, &GameStateQuit::Close);
    // Half a button's height parts the two buttons and also the question from the button row: a
    // button 61 high gives 30, as the division drops the remainder.
    const int gap = m_no->GetHeight() / 2;
    row->SetSpacing(ZelkExt::UIList::SPACING_FIXED, gap);
    row->AddChild(m_no);
    m_yes = ScreenWidgets::Button("IDS_BUTTON_YES", UiFileConstants::BUTTON_GREEN,
                                  UiFileConstants::BUTTON_GREEN_PRESSED);
    ScreenWidgets::Attach(m_yes, this, &GameStateQuit::Quit);
    row->AddChild(m_yes);
    column->SetSpacing(ZelkExt::UIList::SPACING_FIXED, gap);
    column->AddChild(question);
    column->AddChild(row);

    Ui::Popup* frame = new Ui::Popup(Ui::Popup::ALL_CORNERS);
    ScreenWidgets::Centre(frame);
    frame->SetContent(column, m_no->GetHeight());
    m_root->AddToCell(1, frame, true);
}

void GameStateQuit::Close() { Io::GameEventDispatcher::SendEvent(Io::GameEvent::POP_SCREEN, 1.0f); }

void GameStateQuit::Quit()
{
    // Saving is off during the tutorial; the quit is asked for in any case.
    if (Io::SaveManager* saves = Io::SaveManager::Instance()) {
        saves->SaveProgress();
        saves->SaveSettings();
        saves->SaveMissions();
    }
    // Set before the application is called, so code run by that call already sees HasQuit as true.
    // Nothing in this class sets it back.
    m_quit = true;
    if (Platform::Tracing()) Platform::Trace("quit saved");
    if (Zelk::AbstractApp::s_application) Zelk::AbstractApp::s_application->Quit();
}

} // namespace Skirmer

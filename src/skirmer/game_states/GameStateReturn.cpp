/*
 * Builds a small popup with a title, a message and two buttons, and turns the answer into game
 * events. Entering takes the display from the play screen, registers for touch and builds the
 * widgets; leaving undoes all of this. Yes sends a pop followed by the return to the village,
 * while No sends the pop alone.
 */
#include "skirmer/game_states/GameStateReturn.h"

#include "platform/Platform.h"
#include "skirmer/common/FontConstants.h"
#include "skirmer/common/UiFileConstants.h"
#include "skirmer/game_states/GameStatePlay.h"
#include "skirmer/game_states/ScreenWidgets.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/io/ScreenIds.h"
#include "skirmer/ui/Popup.h"
#include "skirmer/ui/UiText.h"
#include "skirmer/ui/game/Hud.h"
#include "zelk_ext/ui/UIPanel.h"
#include "zelk_ext/uix/UIXTextArea.h"

namespace Skirmer {

namespace {

const int HUD_MENU = 4;
const Zelk::Color TEXT_COLOR(248, 236, 198, 255);

} // namespace

void GameStateReturn::OnEnter(ScreenHost*, Machine& machine, const int&)
{
    // The cast gives null when the machine holds no play screen under that id; the display is then
    // null too, and each use of it is guarded.
    GameStatePlay* play = dynamic_cast<GameStatePlay*>(machine.GetState(SCREEN_PLAY));
    m_hud = play ? play->GetHud() : nullptr;
    m_pad = play ? play->GetPad() : nullptr;
    if (m_hud) m_hud->SetMode(HUD_MENU, false);
    RegisterTouch();
    BuildUi();
    // With --trace, where the Yes button's centre is, for scripted runs.
    TraceCentre("return open yes", m_yes);
}

void GameStateReturn::BuildUi()
{
    // Starts from an empty screen, so widgets left from an earlier build never mix with the new
    // ones.
    DropRoot();
    int width = 0, height = 0;
    ZelkExt::UIComponent::ScreenSize(width, height);
    SetRoot(new ZelkExt::UIPanel());
    m_root->m_relativeMask = ZelkExt::UIComponent::RELATIVE_WIDTH | ZelkExt::UIComponent::RELATIVE_HEIGHT;
    m_root->m_relativeWidth = 1.0f;
    m_root->m_relativeHeight = 1.0f;
    LayOutRoot();

    ZelkExt::UILabel* title =
        ScreenWidgets::Label(FontConstants::STORE_FONT_TITLE, TEXT_COLOR, "IDS_RETURN_TO_VILLAGE_TITLE");
    ZelkExt::UIXTextArea* message = new ZelkExt::UIXTextArea(FontConstants::STORE_FONT_DEFAULT, TEXT_COLOR);
    message->SetTextAlignment(2);
    message->SetText(Ui::Text("IDS_RETURN_TO_VILLAGE_MESSAGE"));
    // The text area takes half the screen's width, so 640 on a screen 1280 wide.
    message->SetSize(ZelkExt::UISize(width / 2, 0));
    ScreenWidgets::Centre(message);

    m_yes = ScreenWidgets::Button("IDS_RETURN_TO_VILLAGE_BUTTON_YES", UiFileConstants::BUTTON_GREEN,
                                  UiFileConstants::BUTTON_GREEN_PRESSED);
    ScreenWidgets::Attach(m_yes, this, &GameStateReturn::OnYes);
    m_no = ScreenWidgets::Button("IDS_RETURN_TO_VILLAGE_BUTTON_NO", UiFileConstants::BUTTON_RED,
                                 UiFileConstants::BUTTON_RED_PRESSED);
    ScreenWidgets::Attach(m_no, this, &GameStateReturn::OnNo);

    // Spacing follows the widgets' own sizes: buttons 64 high stand 16 apart, and a title 40 high
    // puts 20 between the column's lines.
    ZelkExt::UIList* row = ScreenWidgets::List(ZelkExt::UIList::HORIZONTAL, m_yes->GetHeight() / 4);
    row->AddChild(m_no);
    row->AddChild(m_yes);
    ZelkExt::UIList* column = ScreenWidgets::List(ZelkExt::UIList::VERTICAL, title->GetHeight() / 2);
    column->AddChild(title);
    column->AddChild(message);
    column->AddChild(row);

    Ui::Popup* frame = new Ui::Popup(Ui::Popup::ALL_CORNERS);
    ScreenWidgets::Centre(frame);
    frame->SetContent(column, title->GetHeight());
    m_root->AddChild(frame);
    // The layout pass above ran on an empty root; this one takes in the finished popup.
    m_root->Layout();
}

void GameStateReturn::OnYes()
{
    // The hint is cleared before the pop is sent, because OnExit sets the display pointer to null.
    if (m_hud) m_hud->SetVillageHint(false);
    Io::GameEventDispatcher::SendEvent(Io::GameEvent::POP_SCREEN);
    Io::GameEventDispatcher::SendEvent(Io::GameEvent::RETURN_TO_VILLAGE);
}

void GameStateReturn::OnNo() { Io::GameEventDispatcher::SendEvent(Io::GameEvent::POP_SCREEN); }

void GameStateReturn::OnExit(ScreenHost*, Machine&, const int&)
{
    UnregisterTouch();
    DropRoot();
    // The buttons belonged to the dropped tree, so their pointers must not outlive it.
    m_yes = nullptr;
    m_no = nullptr;
    m_hud = nullptr;
    m_pad = nullptr;
}

} // namespace Skirmer

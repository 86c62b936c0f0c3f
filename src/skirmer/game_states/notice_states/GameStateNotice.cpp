/*
 * Builds and tears down the widget tree shared by the one-button notices. OnEnter takes the HUD,
 * builds the tree and then lets the derived notice record its showing; the button and the back key
 * both end in Close, which sends the pop event. OnExit drops the tree along with the pointers into
 * it.
 */
#include "skirmer/game_states/notice_states/GameStateNotice.h"

#include "skirmer/common/FontConstants.h"
#include "skirmer/common/UiFileConstants.h"
#include "skirmer/game_states/notice_states/NoticeSupport.h"
#include "skirmer/ui/Popup.h"
#include "skirmer/ui/UiText.h"
#include "skirmer/ui/game/Hud.h"
#include "zelk_ext/ui/UIGrid.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/ui/UIList.h"
#include "zelk_ext/uix/UIXTextArea.h"

namespace Skirmer {

namespace {

const char* const HEADER_ICON = "ui/game/menu/victory_icon.png@linear";
const char* const ORNAMENT = "ui/game/menu/ornament_01.png@linear";
const char* const HEADER_FONT = "fonts/font_big.xml@linear";
const char* const YAY_TEXT = "IDS_BUTTON_YAY";
const float MESSAGE_WIDTH = 0.35f;

using ZelkExt::ALIGN_CENTER;
using ZelkExt::ALIGN_END;

const ZelkExt::UIAlignment CENTRED(ALIGN_CENTER, ALIGN_CENTER);

// Orientation 1 sets the children side by side, as with portrait and text; 0 stacks them.
ZelkExt::UIList* CentredList(int orientation, int gap)
{
    ZelkExt::UIList* list = new ZelkExt::UIList();
    list->SetOrientation(orientation);
    list->SetSpacing(0, gap);
    list->SetAlignment(CENTRED, false);
    return list;
}

} // namespace

// The three strings are kept as pointers, not copied, so a derived notice must pass literals or
// other storage that lasts as long as the screen.
GameStateNotice::GameStateNotice(const char* portrait, const char* headerId, const char* textId)
    : m_portrait(portrait), m_headerId(headerId), m_textId(textId), m_button(nullptr), m_message(nullptr)
{
}

void GameStateNotice::OnEnter(ScreenHost*, Machine& machine, const int&)
{
    // Comes before BuildUi, which reads the height of the top bar from m_hud.
    m_hud = Notices::TakeHud(machine);
    RegisterTouch();
    BuildUi();
    OnShown();
}

void GameStateNotice::BuildUi()
{
    DropRoot();
    SetRoot(new ZelkExt::UIGrid(0, 2));
    m_root->m_relativeMask = ZelkExt::UIComponent::RELATIVE_WIDTH | ZelkExt::UIComponent::RELATIVE_HEIGHT;
    m_root->m_relativeWidth = m_root->m_relativeHeight = 1.0f;
    // Turns the full-size request into real dimensions; the message width below is computed from
    // the root's width.
    m_root->ApplyRelativeLayout(nullptr);
    // The popup is centred in the area below the HUD's top bar.
    m_root->SetCellFixedSize(0, m_hud ? m_hud->GetTopBarSize() : 0, true);
    m_root->ApplyRelativeLayout(nullptr);

    m_button = Notices::MakeButton(YAY_TEXT, UiFileConstants::BUTTON_GREEN, UiFileConstants::BUTTON_GREEN_PRESSED,
                                   new Notices::MemberCallback<GameStateNotice>(this, &GameStateNotice::OnYayButton));
    m_button->SetAlignment(ZelkExt::UIAlignment(ALIGN_END, ALIGN_CENTER), false);
    // The button's height is the unit for the spacing: a height of 60 gives gaps of 20 and 3 and a
    // popup margin argument of 60.
    const int b = m_button->GetHeight();

    ZelkExt::UIList* header = CentredList(1, b / 3);
    header->AddChild(Notices::MakeImage(HEADER_ICON, ALIGN_CENTER, ALIGN_CENTER));
    header->AddChild(Notices::MakeLabel(HEADER_FONT, FontConstants::YELLOW_FONT_COLOR, Ui::Text(m_headerId),
                                        ALIGN_CENTER, ALIGN_CENTER));

    m_message = new ZelkExt::UIXTextArea(FontConstants::PAUSE_SMALL_FONT, FontConstants::DEFAULT_FONT_COLOR);
    // The message area is a square: a root 1000 wide gives 350 by 350, whatever the root's height.
    const int side = static_cast<int>(MESSAGE_WIDTH * static_cast<float>(m_root->GetWidth()));
    m_message->SetSize(ZelkExt::UISize(side, side));
    m_message->SetText(Ui::Text(m_textId));
    m_message->SetAlignment(CENTRED, false);
    m_message->SetTextAlignment(ALIGN_CENTER);

    ZelkExt::UIList* text = CentredList(0, b / 20);
    text->AddChild(header);
    text->AddChild(Notices::MakeImage(ORNAMENT, ALIGN_CENTER, ALIGN_CENTER));
    text->AddChild(m_message);

    ZelkExt::UIList* body = CentredList(1, b / 3);
    body->AddChild(Notices::MakeImage(m_portrait, ALIGN_CENTER, ALIGN_CENTER));
    body->AddChild(text);

    ZelkExt::UIList* content = CentredList(0, b / 3);
    content->AddChild(body);
    content->AddChild(m_button);

    Ui::Popup* popup = new Ui::Popup(Ui::Popup::ALL_CORNERS);
    popup->SetAlignment(CENTRED, false);
    popup->SetContent(content, b);
    // Cell 0 stays empty as a spacer of the top bar's height, so the popup goes into cell 1.
    m_root->AddToCell(1, popup, true);
}

void GameStateNotice::OnExit(ScreenHost*, Machine&, const int&)
{
    UnregisterTouch();
    DropRoot();
    // Both pointed into the tree just dropped, so the getters must give null until the next entry.
    m_button = nullptr;
    m_message = nullptr;
    m_hud = nullptr;
}

void GameStateNotice::OnBackKey() { Close(); }

// Just sends the event, since a click arrives here from inside the button's own callback; the tree
// is left to OnExit.
void GameStateNotice::Close() { Notices::SendPop(0.0f); }

void GameStateNotice::OnYayButton() { Close(); }

} // namespace Skirmer

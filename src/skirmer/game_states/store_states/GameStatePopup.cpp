/*
 * Builds a modal popup out of nested centred panels, sizes it, feeds it touches and takes it down.
 * OnEnter registers for touches and calls BuildWidgets, which asks the derived screen for its
 * texts and buttons and ends in OnResize; later text or picture changes run OnResize again,
 * because the sizes follow the contents. The widget members point into the tree under m_root and
 * mean nothing once DeleteTree has run. Closing is deferred: RequestClose sets a flag, and the
 * next Update turns it into a pop.
 */
#include "skirmer/game_states/store_states/GameStatePopup.h"

#include <algorithm>

#include "skirmer/common/FontConstants.h"
#include "skirmer/game_states/store_states/StoreScreenSupport.h"
#include "skirmer/io/TouchEvent.h"
#include "skirmer/sfx/SoundManager.h"
#include "skirmer/ui/Popup.h"
#include "skirmer/ui/UiText.h"
#include "zelk/base/TextDict.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/graphics/text/TextFormat.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/ui/UIList.h"
#include "zelk_ext/ui/UIPanel.h"
#include "zelk_ext/uix/UIXImageLabelButton.h"
#include "zelk_ext/uix/UIXTextArea.h"

namespace Skirmer {

namespace {

// With --trace, "popup <screen> button <x> <y>" for each button of the row.
void TraceButtons(int screen, const ZelkExt::UIComponent* widget)
{
    // The button test comes first and returns, so a button that is itself a container is traced
    // once and its inner parts are not searched.
    if (dynamic_cast<const ZelkExt::UIXImageLabelButton*>(widget)) {
        StoreScreen::TraceCentre("popup " + std::to_string(screen) + " button", widget);
        return;
    }
    if (const ZelkExt::UIContainer* box = dynamic_cast<const ZelkExt::UIContainer*>(widget))
        for (const ZelkExt::UIComponent* child : box->GetChildren()) TraceButtons(screen, child);
}

const int PUSH_BUTTON = 0;
const int IMAGE_PRESSED = 2;

// The text colour of the popups, copied once at start-up.
const Zelk::Color s_textColor(248, 236, 198, 255);

const ZelkExt::UIAlignment CENTRED(ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_CENTER);

ZelkExt::UIPanel* CentredPanel()
{
    ZelkExt::UIPanel* panel = new ZelkExt::UIPanel();
    panel->SetAlignment(CENTRED, false);
    return panel;
}

// Gives 0 x 0 when no screen size is known; OnResize then falls back on the title's width for the
// message.
void ScreenSize(int& width, int& height)
{
    int32_t w = 0, h = 0;
    if (ZelkExt::UIComponent::ScreenSize(w, h)) {
        width = w;
        height = h;
    } else {
        width = height = 0;
    }
}

} // namespace

const Zelk::Color GameStatePopup::SHADE_COLOR(10, 10, 10, 150);

int SubstituteNumber(Zelk::WideString& text, const std::string& name, int value)
{
    return Zelk::TextDict::Substitute(text, Zelk::NarrowString(name), Ui::Decimal(value));
}

GameStatePopup::GameStatePopup()
    : m_frame(nullptr), m_contentList(nullptr),
      m_titlePanel(nullptr), m_imagePanel(nullptr), m_messagePanel(nullptr), m_buttonPanel(nullptr),
      m_titleLabel(nullptr), m_messageArea(nullptr), m_image(nullptr), m_closeRequested(false)
{
}

GameStatePopup::~GameStatePopup()
{
    DeleteTree();
}

// Clears the widget pointers together with the root, because the setters read null as "no tree" or
// "no picture yet".
void GameStatePopup::DeleteTree()
{
    DropRoot();
    m_frame = nullptr;
    m_contentList = nullptr;
    m_titlePanel = m_imagePanel = m_messagePanel = m_buttonPanel = nullptr;
    m_titleLabel = nullptr;
    m_messageArea = nullptr;
    m_image = nullptr;
}

void GameStatePopup::OnEnter(ScreenHost*, Machine& machine, const int&)
{
    // A popup pushed twice without a pop in between still holds one place
    // in the dispatcher's list.
    UnregisterTouch();
    RegisterTouch();
    BuildWidgets();
    // A request made after the last Update of an earlier showing would otherwise close the new
    // popup on its first update.
    m_closeRequested = false;
    TraceButtons(machine.GetCurrentId(), m_buttonPanel);
}

void GameStatePopup::Update(ScreenHost*, Machine& machine, int dt)
{
    // The machine counts in milliseconds, the widgets in seconds: a dt of 16 becomes 0.016.
    if (m_root) m_root->Update(static_cast<float>(dt) * 0.001f);
    if (!m_closeRequested) return;
    machine.RequestPop(machine.GetCurrentId());
    m_closeRequested = false;
}

void GameStatePopup::Render(Zelk::Surface& target)
{
    target.FillRect(0, 0, static_cast<float>(target.GetWidth()), static_cast<float>(target.GetHeight()), SHADE_COLOR);
    if (m_root) m_root->Render(&target);
}

void GameStatePopup::OnBackKey() { RequestClose(); }

void GameStatePopup::RequestClose() { m_closeRequested = true; }

// Down, up and move return true even when they hit no widget or no tree exists, which is what
// makes the popup modal.
bool GameStatePopup::OnEvent(const Io::TouchEvent& event)
{
    if (event.type != Io::TouchEvent::DOWN && event.type != Io::TouchEvent::UP && event.type != Io::TouchEvent::MOVE)
        return false;
    if (!m_root) return true;
    const ZelkExt::UIPoint at(event.x, event.y);
    switch (event.type) {
    case Io::TouchEvent::DOWN: m_root->OnTouchDown(&at, event.pointer); break;
    case Io::TouchEvent::UP: m_root->OnTouchUp(&at, event.pointer); break;
    default: m_root->OnTouchMove(&at, event.pointer); break;
    }
    return true;
}

void GameStatePopup::BuildWidgets()
{
    DeleteTree();
    SetRoot(new ZelkExt::UIPanel());

    m_frame = new Ui::Popup(Ui::Popup::ALL_CORNERS);
    m_frame->SetAlignment(CENTRED, false);

    m_titleLabel = new ZelkExt::UILabel(ZelkExt::UIPoint(0, 0), FontConstants::STORE_FONT_TITLE, s_textColor);
    m_titleLabel->SetAlignment(CENTRED, false);
    m_titleLabel->SetText(GetTitle());
    // The title's height is the unit for the space between the rows and is also handed to the
    // frame with its content, so both grow with the title font.
    const int gap = m_titleLabel->GetHeight();

    m_contentList = new ZelkExt::UIList();
    m_contentList->SetOrientation(ZelkExt::UIList::VERTICAL);
    m_contentList->SetSpacing(ZelkExt::UIList::SPACING_FIXED, gap);
    m_contentList->SetAlignment(CENTRED, false);

    int width = 0, height = 0;
    ScreenSize(width, height);
    m_messageArea = new ZelkExt::UIXTextArea(FontConstants::STORE_FONT_DEFAULT, s_textColor);
    m_messageArea->SetAlignment(CENTRED, false);
    // A first size only; OnResize sets it again once the title's width can be taken into account.
    m_messageArea->SetSize(ZelkExt::UISize(width / 2, 0));
    m_messageArea->SetTextAlignment(Zelk::Text::Format::ALIGN_CENTER);
    m_messageArea->SetText(GetMessage());

    m_image = nullptr;
    m_imagePanel = nullptr;

    m_titlePanel = CentredPanel();
    m_titlePanel->AddChild(m_titleLabel);
    m_messagePanel = CentredPanel();
    m_messagePanel->AddChild(m_messageArea);
    m_buttonPanel = CentredPanel();
    // The panel is not attached to the root yet, so BuildButtons may add children but cannot count
    // on their final positions.
    BuildButtons(m_buttonPanel);

    m_contentList->AddChild(m_titlePanel);
    m_contentList->AddChild(m_messagePanel);
    m_contentList->AddChild(m_buttonPanel);

    m_frame->SetContent(m_contentList, gap);
    m_root->AddChild(m_frame);
    OnResize(width, height);
}

// Works from the inside out: the message gets its width, then its panel, the list and the frame
// are laid out around it, and the root takes the screen size last.
void GameStatePopup::OnResize(int width, int height)
{
    if (!m_root) return;
    // The message is at least as wide as the title: on a screen 800 wide with a title of 500,
    // max(400, 500) gives 500.
    m_messageArea->SetSize(ZelkExt::UISize(std::max(width / 2, static_cast<int>(m_titleLabel->GetWidth())), 0));
    m_messageArea->Layout();
    // Reset to zero before Layout, here and for the list, so that no size from an earlier text is
    // carried over.
    m_messagePanel->SetSize(ZelkExt::UISize(0, 0));
    m_messagePanel->Layout();
    m_contentList->SetSize(ZelkExt::UISize(0, 0));
    m_contentList->Layout();
    m_frame->ApplyRelativeLayout(nullptr);
    m_frame->Layout();
    m_root->SetSize(ZelkExt::UISize(width, height));
    // The second pass starts from the sizes and positions the first one produced.
    for (int pass = 0; pass < 2; ++pass) {
        m_root->ApplyRelativeLayout(nullptr);
        m_root->Layout();
    }
}

void GameStatePopup::SetTitleText(const Zelk::WideString& text)
{
    // The label exists only while the root does, so this test also covers the use of m_root below.
    if (!m_titleLabel) return;
    m_titleLabel->SetText(text);
    OnResize(m_root->GetWidth(), m_root->GetHeight());
}

void GameStatePopup::SetMessageText(const Zelk::WideString& text)
{
    if (!m_messageArea) return;
    m_messageArea->SetText(text);
    OnResize(m_root->GetWidth(), m_root->GetHeight());
}

void GameStatePopup::SetImage(const std::string& name)
{
    if (!m_root) return;
    // A second call only swaps the picture, so there is never more than one picture row.
    if (m_image) {
        m_image->SetImage(name.c_str());
    } else {
        m_image = new ZelkExt::UIImage(ZelkExt::UIPoint(0, 0));
        m_image->SetAlignment(CENTRED, false);
        m_image->SetImage(name.c_str());
        m_imagePanel = CentredPanel();
        m_imagePanel->AddChild(m_image);
        // The picture row belongs in the middle, so the list is emptied and refilled in order. The
        // panels are added again at once, so they must survive the removal.
        m_contentList->RemoveAllChildren(false);
        m_contentList->AddChild(m_titlePanel);
        m_contentList->AddChild(m_imagePanel);
        m_contentList->AddChild(m_messagePanel);
        m_contentList->AddChild(m_buttonPanel);
    }
    OnResize(m_root->GetWidth(), m_root->GetHeight());
}

ZelkExt::UIXImageLabelButton* GameStatePopup::MakeButton(const Zelk::NarrowString& captionId, const char* image,
                                                        const char* pressedImage, const ZelkExt::UIAlignment& alignment,
                                                        const Zelk::SmartPtr<ZelkExt::UIFunctor>& callback)
{
    ZelkExt::UIXImageLabelButton* button =
        new ZelkExt::UIXImageLabelButton(FontConstants::BUTTON_LABEL_FONT, PUSH_BUTTON, Zelk::Color(255, 255, 255, 255));
    button->SetImage(image);
    button->SetStateImage(IMAGE_PRESSED, pressedImage);
    button->SetText(Ui::Text(captionId));
    button->SetAlignment(alignment, false);
    // Both events share one callback, so a press that slides off the button before lifting still
    // acts.
    button->SetCallback(ZelkExt::UIComponent::EVENT_CLICK, callback);
    button->SetCallback(ZelkExt::UIComponent::EVENT_RELEASE_OUTSIDE, callback);
    return button;
}

void GameStatePopup::PlayClick()
{
    if (Sfx::SoundManager* sound = Sfx::SoundManager::Instance()) sound->Play("SFX_COMMON_CLICK", false, true);
}

} // namespace Skirmer

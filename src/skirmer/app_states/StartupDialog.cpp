/*
 * Builds and runs the message screen shared by the start-up states. The constructor makes the
 * corners, the text and an empty button row; AddButton fills the row, and Finish attaches it to
 * the root and lays everything out. Finish must therefore come after the last AddButton and before
 * the first Render or Touch. Resize repeats the layout for a new size without rebuilding widgets.
 * Drawing and touches go to the root panel, which passes them down to the buttons and their
 * callbacks.
 */
#include "skirmer/app_states/StartupDialog.h"

#include "skirmer/common/FontConstants.h"
#include "skirmer/sfx/SoundManager.h"
#include "zelk/base/TextDict.h"
#include "zelk/graphics/Color.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UIList.h"
#include "zelk_ext/uix/UIXImageLabelButton.h"
#include "zelk_ext/uix/UIXTextArea.h"

namespace Skirmer {

const char* const StartupDialog::CORNER = "ui/game/store/corner.png@linear";
const char* const StartupDialog::TEXT_FONT = "fonts/font_big.xml@linear";
const char* const StartupDialog::BUTTON_FONT = "fonts/rgba/font_outline.xml@linear";
const char* const StartupDialog::CLICK_SOUND = "SFX_COMMON_CLICK";

namespace {

// Both are fractions of the display: at 800 by 480 the text is 600 wide and the row sits 120 below
// the centre.
const float TEXT_WIDTH = 0.75f;
const float BUTTONS_BELOW_CENTRE = 0.25f;

// Flip flags and (vertical, horizontal) alignment of the four corners.
struct Corner {
    uint16_t flip;
    int vertical;
    int horizontal;
};
// One picture serves all four corners. Flip 0 uses it as drawn, at the vertical end and horizontal
// start; the others mirror it.
const Corner CORNERS[] = {
    {1, ZelkExt::ALIGN_START, ZelkExt::ALIGN_START},
    {0, ZelkExt::ALIGN_END, ZelkExt::ALIGN_START},
    {2, ZelkExt::ALIGN_END, ZelkExt::ALIGN_END},
    {3, ZelkExt::ALIGN_START, ZelkExt::ALIGN_END},
};

struct ButtonImages {
    const char* normal;
    const char* pressed;
};
// Indexed by ButtonColor, so the rows must keep the enum's order, green then red.
const ButtonImages BUTTON_IMAGES[] = {
    {"ui/buttons/button_green_long.png@linear", "ui/buttons/button_green_long_push.png@linear"},
    {"ui/buttons/button_red_long.png@linear", "ui/buttons/button_red_long_push.png@linear"},
};

// A panel that keeps the display's size: a row of buttons wider than a
// small display overhangs both edges evenly instead of widening the screen
// and pushing the centred text and the right-hand corners off it.
class ScreenPanel : public ZelkExt::UIPanel {
public:
    ScreenPanel(int width, int height) : UIPanel(ZelkExt::UIPoint(0, 0), ZelkExt::UISize(width, height)) {}
    // Positions the children but never changes the panel's own size. A centred row 500 wide on a
    // display 400 wide overhangs each edge by 50.
    void Layout() override
    {
        const ZelkExt::UIPoint origin = GetScreenOrigin();
        for (ZelkExt::UIComponent* child : GetChildren()) {
            if (!child) continue;
            child->SetAbsoluteOrigin(origin);
            child->SetAlignmentOffset(GetAlignmentOffset(child));
        }
        // Calls the container's layout directly, past UIPanel, after the offsets are set so that
        // it works from current positions.
        UIContainer::Layout();
    }
};

Zelk::WideString Text(const char* id)
{
    // Without a dictionary the id itself is shown, so the screen still has readable text.
    return Zelk::g_textDict ? Zelk::g_textDict->Get(id) : Zelk::WideString(id);
}

} // namespace

StartupDialog::StartupDialog(int width, int height, const char* textId)
    : m_root(new ScreenPanel(width, height)), m_buttons(nullptr)
{
    for (const Corner& corner : CORNERS) {
        ZelkExt::UIImage* image = new ZelkExt::UIImage(ZelkExt::UIPoint(0, 0));
        image->SetImage(CORNER);
        image->m_flip = corner.flip;
        image->SetAlignment(ZelkExt::UIAlignment(corner.vertical, corner.horizontal), false);
        m_root->AddChild(image);
    }

    ZelkExt::UIXTextArea* text = new ZelkExt::UIXTextArea(TEXT_FONT, FontConstants::DEFAULT_FONT_COLOR);
    text->SetAlignment(ZelkExt::UIAlignment(ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_CENTER), false);
    // Only the width follows the screen; the position comes from the centre alignment.
    text->m_relativeMask = ZelkExt::UIComponent::RELATIVE_WIDTH;
    text->m_relativeWidth = TEXT_WIDTH;
    text->SetTextAlignment(ZelkExt::ALIGN_CENTER);
    text->SetText(Text(textId));
    m_root->AddChild(text);

    // Not yet a child of the root: Finish adds it, and from then on the root owns it.
    m_buttons = new ZelkExt::UIList();
    m_buttons->SetOrientation(ZelkExt::UIList::HORIZONTAL);
    m_buttons->SetAlignment(ZelkExt::UIAlignment(ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_CENTER), false);
    m_buttons->m_relativeMask = ZelkExt::UIComponent::RELATIVE_X | ZelkExt::UIComponent::RELATIVE_Y;
    // Zero adds no sideways shift to the centre alignment, so only the vertical offset moves the
    // row.
    m_buttons->m_relativeX = 0.0f;
    m_buttons->m_relativeY = BUTTONS_BELOW_CENTRE;
}

// The returned button belongs to the row, so the caller must not delete it. Spacing is set again
// on each call, so the height of the last button added decides every gap.
ZelkExt::UIXImageLabelButton* StartupDialog::AddButton(ButtonColor color, const char* captionId,
                                                       const Zelk::SmartPtr<ZelkExt::UIFunctor>& action)
{
    const ButtonImages& images = BUTTON_IMAGES[color];
    ZelkExt::UIXImageLabelButton* button =
        new ZelkExt::UIXImageLabelButton(BUTTON_FONT, ZelkExt::UIXImageButton::MODE_PUSH, Zelk::Color(255, 255, 255));
    button->SetStateImage(ZelkExt::UIXImageButton::STATE_NORMAL, images.normal);
    button->SetStateImage(ZelkExt::UIXImageButton::STATE_PRESSED, images.pressed);
    button->SetText(Text(captionId));
    button->SetCallback(ZelkExt::UIComponent::EVENT_CLICK, action);
    // The gap between buttons is one button height.
    m_buttons->SetSpacing(ZelkExt::UIList::SPACING_FIXED, button->GetHeight());
    m_buttons->AddChild(button);
    return button;
}

void StartupDialog::Finish()
{
    // The parent test keeps a repeated Finish from adding the row twice.
    if (!m_buttons->GetParent()) m_root->AddChild(m_buttons);
    // Relative widths and offsets are worked out before Layout, which aligns the widgets by their
    // resulting sizes.
    m_root->ApplyRelativeLayout(nullptr);
    m_root->Layout();
}

void StartupDialog::Resize(int width, int height)
{
    // The new size must be set first, because the relative values and alignments are computed from
    // it and ScreenPanel does not adjust itself.
    m_root->SetSize(ZelkExt::UISize(width, height));
    m_root->ApplyRelativeLayout(nullptr);
    m_root->Layout();
}

void StartupDialog::Render(Zelk::Surface& target)
{
    if (m_root->IsVisible()) m_root->Render(&target);
}

bool StartupDialog::Touch(int type, int x, int y, int pointer)
{
    ZelkExt::UIPoint at(x, y);
    // The widgets' own answers are not used: a down, up or move counts as handled even where it
    // hits no button, so the dialog claims touches over the whole screen.
    switch (type) {
    case 0:
        m_root->OnTouchDown(&at, pointer);
        return true;
    case 1:
        m_root->OnTouchUp(&at, pointer);
        return true;
    case 2:
        m_root->OnTouchMove(&at, pointer);
        return true;
    default:
        return false;
    }
}

// Static, so button callbacks can use it without holding the dialog.
void StartupDialog::PlayClick()
{
    if (Sfx::SoundManager* sound = Sfx::SoundManager::Instance()) sound->Play(CLICK_SOUND, false, true);
}

} // namespace Skirmer

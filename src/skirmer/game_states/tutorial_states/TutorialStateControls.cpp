/*
 * Builds a darkened screen with two instruction halves, a divider, two thumbs and a tap mark, then
 * hands the images to two animators that Update drives with the frame time in seconds. The widget
 * tree owns the images and the animators only borrow them, while the step owns the animators and
 * the random generator they share. The first touch queues the next step and takes the touch
 * handler off at once, but the tree stays until OnExit or the destructor releases it. Release uses
 * the root as the sign that there is anything to free.
 */
#include "skirmer/game_states/tutorial_states/TutorialStateControls.h"

#include "skirmer/common/FontConstants.h"
#include "skirmer/common/UiFileConstants.h"
#include "skirmer/ui/Popup.h"
#include "zelk/base/TextDict.h"
#include "zelk_ext/ui/UIFrame.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UIPanel.h"
#include "zelk_ext/uix/UIXTextArea.h"

namespace Skirmer {

using ZelkExt::UIAlignment;
using ZelkExt::UIComponent;
using ZelkExt::UIPoint;

namespace {

// Black at 215 of 255, about 84 percent opaque, so the game still shows faintly through.
const Zelk::Color DIM_COLOR(0, 0, 0, 215);
const int TEXT_CENTRED = 2;
// The factor 510 in RightFingerAnimator::Update is 255 divided by this value, so the two must
// change together.
const float TAP_FLASH_SECONDS = 0.5f;

Zelk::WideString Text(const char* id)
{
    // Without a dictionary the id itself becomes the text.
    return Zelk::g_textDict ? Zelk::g_textDict->Get(id) : Zelk::WideString(id);
}

ZelkExt::UIImage* Image(const char* name, int vertical, int horizontal)
{
    ZelkExt::UIImage* image = new ZelkExt::UIImage(UIPoint(0, 0));
    image->SetImage(name);
    image->SetAlignment(UIAlignment(vertical, horizontal), true);
    return image;
}

// A quarter of the screen at the top, left or right, with its instruction.
ZelkExt::UIPanel* Half(int horizontal, const char* textId)
{
    ZelkExt::UIPanel* half = new ZelkExt::UIPanel(UIPoint(0, 0));
    half->m_relativeMask = UIComponent::RELATIVE_WIDTH | UIComponent::RELATIVE_HEIGHT;
    half->m_relativeWidth = 0.5f;
    half->m_relativeHeight = 0.5f;
    half->SetAlignment(UIAlignment(ZelkExt::ALIGN_START, horizontal), true);
    half->ApplyRelativeLayout(nullptr);
    ZelkExt::UIXTextArea* text = new ZelkExt::UIXTextArea(FontConstants::PAUSE_SMALL_FONT, FontConstants::DEFAULT_FONT_COLOR);
    text->SetText(Text(textId));
    text->SetTextAlignment(TEXT_CENTRED);
    text->SetAlignment(UIAlignment(ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_CENTER), true);
    text->m_relativeMask = UIComponent::RELATIVE_WIDTH;
    // Half of the half: on a screen 960 wide the panel takes 480 and the text 240.
    text->m_relativeWidth = 0.5f;
    half->AddChild(text);
    return half;
}

TutorialStateControls::Point PositionOf(const ZelkExt::UIImage* image)
{
    return TutorialStateControls::Point(static_cast<float>(image->GetX()), static_cast<float>(image->GetY()));
}

void MoveTo(ZelkExt::UIImage* image, const TutorialStateControls::Point& p)
{
    image->SetPosition(UIPoint(static_cast<int>(p.x), static_cast<int>(p.y)));
}

// The remainder is 0 to 3, matching the four entries of m_points.
int RandomIndex(Zelk::RNG& random) { return static_cast<int>(random.GetInt() % 4u); }

float Random(Zelk::RNG& random) { return static_cast<float>(random.GetDouble()); }

} // namespace

TutorialStateControls::LeftFingerAnimator::LeftFingerAnimator(ZelkExt::UIImage* image, Zelk::RNG& random)
    : ImageAnimator(image), m_current(0), m_random(&random)
{
    const Point p = PositionOf(image);
    // An image 80 wide at (0, 0) gives r = 20 and the points (-20, 0), (-20, 40), (0, 20) and
    // (-40, 20).
    const float r = static_cast<float>(image->GetWidth()) * 0.25f;
    // The compass points of a circle of radius r around (x - r, y + r).
    m_points[0] = Point(p.x - r, p.y);
    m_points[1] = Point(p.x - r, p.y + 2 * r);
    m_points[2] = Point(p.x, p.y + r);
    m_points[3] = Point(p.x - 2 * r, p.y + r);
    m_current = RandomIndex(random);
    // The draw may repeat the current index; the thumb then stays in place for the length of that
    // glide.
    const int target = RandomIndex(random);
    m_glide.Start(m_points[m_current], m_points[target], 0.3f + 0.5f * Random(random));
    // From here on m_current names the point being headed for, so the next glide can start where
    // this one ends.
    m_current = target;
}

void TutorialStateControls::LeftFingerAnimator::Update(float dt)
{
    // An update that finds the glide idle only starts the next one and spends none of its dt on
    // it. A draw of 0.5 gives a glide of 0.7 s.
    if (m_glide.IsIdle()) {
        const int target = RandomIndex(*m_random);
        m_glide.Start(m_points[m_current], m_points[target], Random(*m_random) + 0.2f);
        m_current = target;
    } else {
        m_glide.Update(dt);
    }
    MoveTo(m_image, m_glide.m_value);
}

TutorialStateControls::RightFingerAnimator::RightFingerAnimator(ZelkExt::UIImage* image, ZelkExt::UIImage* tapMark,
                                                               Zelk::RNG& random)
    : ImageAnimator(image), m_leg(1), m_wait(0.0f), m_tap(0.0f), m_tapMark(tapMark), m_random(&random)
{
    const Point p = PositionOf(image);
    const float r = static_cast<float>(image->GetWidth()) * 0.25f;
    // The tap lands on the image's own starting position, and the thumb rests a quarter of its
    // width right of and below it: 80 wide at (0, 0) rests at (20, 20).
    m_rest = Point(p.x + r, p.y + r);
    m_tapPoint = p;
    m_toTap.Start(m_rest, m_tapPoint, 0.4f + 0.2f * Random(random));
    m_tapMark->m_visible = false;
}

void TutorialStateControls::RightFingerAnimator::Update(float dt)
{
    // The pause holds back a dart that is already started. The update that uses up the wait
    // returns as well, so movement begins with the next one.
    if (m_wait > 0.0f) {
        m_wait -= dt;
        return;
    }
    // The current leg must advance exactly once per update; this flag records that the branch
    // ending the flash has already done it.
    bool running = false;
    bool advanced = false;
    if (m_tap > 0.0f) {
        // While the mark fades, m_tap lies between 0 and 0.5, so 510 * m_tap fits a byte: 0.25 s
        // left gives 127, an alpha of about 0.5.
        m_tap -= dt;
        if (m_tap < 0.0f) {
            m_tapMark->m_visible = false;
            running = m_leg == 1 ? m_toTap.Update(dt) : m_back.Update(dt);
            advanced = true;
        } else {
            // The flash fades from opaque to nothing over its half second.
            // The image widget draws its picture with its own alpha, so the
            // fade goes there rather than into the shared picture.
            m_tapMark->SetAlpha(static_cast<float>(static_cast<uint8_t>(510.0f * m_tap)) / 255.0f);
        }
    }
    if (!advanced) running = m_leg == 1 ? m_toTap.Update(dt) : m_back.Update(dt);
    if (!running) {
        // The end of the dart shows the mark and starts the slide back together, so the flash
        // fades while the thumb withdraws.
        if (m_leg == 1) {
            m_back.Start(m_tapPoint, m_rest, 0.5f + 0.3f * Random(*m_random));
            m_leg = 0;
            m_tapMark->m_visible = true;
            m_tapMark->SetAlpha(1.0f);
            m_tap = TAP_FLASH_SECONDS;
        } else {
            m_toTap.Start(m_rest, m_tapPoint, 0.08f + 0.12f * Random(*m_random));
            m_leg = 1;
            // With draws of 0.5 the thumb waits 1.4 s and then darts in 0.14 s.
            m_wait = 0.3f + 2.2f * Random(*m_random);
        }
    }
    // m_leg may just have changed, so this reads the leg that is current now, not the one advanced
    // above.
    MoveTo(m_image, m_leg == 1 ? m_toTap.m_value : m_back.m_value);
}

TutorialStateControls::TutorialStateControls()
    : m_leftFinger(nullptr), m_rightFinger(nullptr), m_tapMark(nullptr), m_leftAnimator(nullptr), m_rightAnimator(nullptr)
{
}

// Covers a step destroyed while its tree still stands; after OnExit there is no root and Release
// does nothing.
TutorialStateControls::~TutorialStateControls() { Release(); }

void TutorialStateControls::OnEnter(ScreenHost* owner, Machine& machine, const int& previous)
{
    TutorialState::OnEnter(owner, machine, previous);
    CreateUi();
}

void TutorialStateControls::Update(ScreenHost* owner, Machine& machine, int dtMs)
{
    TutorialState::Update(owner, machine, dtMs);
    const float dt = static_cast<float>(dtMs) * 0.001f;
    // Both animators are null before CreateUi and after Release.
    if (m_leftAnimator) m_leftAnimator->Update(dt);
    if (m_rightAnimator) m_rightAnimator->Update(dt);
}

void TutorialStateControls::OnExit(ScreenHost*, Machine&, const int&)
{
    // OnTouch has already done this when a touch ended the step; a second removal has no effect.
    RemoveTouchHandler();
    Release();
}

bool TutorialStateControls::OnTouch(const Io::TouchEvent&)
{
    if (!m_root) return false;
    NextStep();
    // NextStep only queues the change, so this step stays current until the machine's next update.
    // Removing the handler now keeps a second touch in that gap from queueing another step.
    RemoveTouchHandler();
    return true;
}

void TutorialStateControls::CreateUi()
{
    AddTouchHandler();
    BuildRoot();
    ZelkExt::UIFrame* dimmer = new ZelkExt::UIFrame(UIPoint(0, 0), DIM_COLOR);
    dimmer->m_relativeMask = UIComponent::RELATIVE_WIDTH | UIComponent::RELATIVE_HEIGHT;
    dimmer->m_relativeWidth = 1.0f;
    dimmer->m_relativeHeight = 1.0f;
    ZelkExt::UIPanel* left = Half(ZelkExt::ALIGN_START, "IDS_TUTORIAL_LEFT_PAD_INSTRUCTION");
    ZelkExt::UIPanel* right = Half(ZelkExt::ALIGN_END, "IDS_TUTORIAL_RIGHT_PAD_INSTRUCTION");
    ZelkExt::UIImage* divider = Image(UiFileConstants::BORDER_MIDDLE, ZelkExt::ALIGN_START, ZelkExt::ALIGN_CENTER);
    m_leftFinger = Image(UiFileConstants::IMAGE_TUTORIAL_FINGER, ZelkExt::ALIGN_END, ZelkExt::ALIGN_START);
    m_rightFinger = Image(UiFileConstants::IMAGE_TUTORIAL_FINGER, ZelkExt::ALIGN_END, ZelkExt::ALIGN_END);
    // Both thumbs use one picture, mirrored here for the right hand.
    m_rightFinger->m_flip = ZelkExt::UIImage::FLIP_HORIZONTAL;
    m_tapMark = Image(UiFileConstants::IMAGE_TUTORIAL_FINGER_TAP, ZelkExt::ALIGN_END, ZelkExt::ALIGN_END);
    // Three quarters of the mark's size less the thumb's: a mark 60 wide and a thumb 120 wide give
    // 45 - 120 = -75. Both pictures must be set by now because their sizes are read.
    m_tapMark->SetPosition(UIPoint((m_tapMark->GetWidth() * 3) / 4 - m_rightFinger->GetWidth(),
                                   (m_tapMark->GetHeight() * 3) / 4 - m_rightFinger->GetHeight()));
    // The casts give the braced list a single element type, without which the loop could not
    // deduce it. The dimmer goes in first to lie under the rest, and the mark before the right
    // thumb so that the thumb covers it.
    for (UIComponent* widget : {static_cast<UIComponent*>(dimmer), static_cast<UIComponent*>(left),
                                static_cast<UIComponent*>(right), static_cast<UIComponent*>(divider),
                                static_cast<UIComponent*>(m_leftFinger), static_cast<UIComponent*>(m_tapMark),
                                static_cast<UIComponent*>(m_rightFinger)})
        m_root->AddChild(widget);
    m_root->AddChild(CreateTextPopup("IDS_TUTORIAL_TAP_TO_CONTINUE"));
    // The animators read the images' positions and widths in their constructors, so they are
    // created once the images are set up.
    m_leftAnimator = new LeftFingerAnimator(m_leftFinger, m_random);
    m_rightAnimator = new RightFingerAnimator(m_rightFinger, m_tapMark, m_random);
}

void TutorialStateControls::Release()
{
    // The animators are created after the root and deleted along with it, so without a root there
    // is nothing to free.
    if (!m_root) return;
    DropRoot();
    // The images went with the tree and these pointers would dangle. The animators still hold
    // them, but their destructors do not touch them.
    m_leftFinger = m_rightFinger = m_tapMark = nullptr;
    delete m_leftAnimator;
    delete m_rightAnimator;
    m_leftAnimator = nullptr;
    m_rightAnimator = nullptr;
}

} // namespace Skirmer

/*
 * Puts a movement stick and a hit button over an area of the screen and reports them to one
 * observer each. The images are built once; changing the mode puts them back in place and attaches
 * other control objects to them. Touch records go through the widget tree first, then both
 * observers receive a vector and a pressed state. The vector isn't stored but read from how far a
 * knob sits from its resting place, so code that moves a knob or a base also changes the reported
 * input.
 */
#include "skirmer/ui/game/VirtualPad.h"

#include "skirmer/common/ImageConstants.h"
#include "skirmer/io/TouchEvent.h"
#include "skirmer/ui/game/VirtualPadControls.h"
#include "zelk/base/AssetDict.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UIPanel.h"

using ZelkExt::UIComponent;
using ZelkExt::UIImage;
using ZelkExt::UIPanel;
using ZelkExt::UIPoint;
using ZelkExt::UISize;

namespace Skirmer {
namespace Ui {

namespace {

// The events each control listens to on its image.
// The drag exit and enter (7, 5) too: the move that carries the finger
// across the base's edge is a drag like any other.
const int DRAG_EVENTS[] = { 0, 10, 1, 11, 12, 13, 6, 8, 5, 7 };
const int HIT_EVENTS[] = { 0, 10, 1, 11, 13, 12, 6, 8, 5, 7 };

int Truncate(float value) { return static_cast<int>(value); }

} // namespace

VirtualPad::VirtualPad(int mode, const Area& area, bool mirrored)
    : Io::TouchEventHandler(true), m_area(area), m_root(nullptr), m_knobs{ nullptr, nullptr },
      m_bases{ nullptr, nullptr }, m_anchorX{ 0, 0 }, m_anchorY{ 0, 0 }, m_observers{ nullptr, nullptr },
      m_mode(3), m_mirrored(mirrored), m_radius(0), m_visible(true)
{
    // Build must come first, since SetMode works on its images. SetMode also returns early for the
    // current mode, so the starting m_mode of 3 has to differ from the requested mode for the
    // controls to be attached.
    Build();
    SetMode(mode);
}

VirtualPad::~VirtualPad() = default;

int VirtualPad::Margin() const { return Truncate(0.01f * static_cast<float>(m_area.width)); }

void VirtualPad::Build()
{
    const float w = static_cast<float>(m_area.width);
    const float h = static_cast<float>(m_area.height);
    m_root.reset(new UIPanel(UIPoint(m_area.x, m_area.y), UISize(m_area.width, m_area.height)));

    // A strip of no height, 4% of the area's height above its bottom edge, on which the images are
    // centred vertically. Its relative width lets it follow the panel when the screen is resized.
    UIPanel* strip = new UIPanel(UIPoint(0, -Truncate(0.04f * h)), UISize(m_area.width, 0));
    strip->m_relativeMask = UIComponent::RELATIVE_WIDTH;
    strip->m_relativeWidth = 1.0f;
    strip->SetAlignment(ZelkExt::UIAlignment(ZelkExt::ALIGN_END, ZelkExt::ALIGN_CENTER), true);

    // For the hit button the pair has another meaning than for the stick: the knob is the button
    // at rest, and the base is the pressed picture, hidden at first.
    m_knobs[PAD_HIT] = new UIImage(UIPoint(0, 0));
    m_knobs[PAD_HIT]->SetImage(ImageConstants::GAME_VPAD_HIT_PAD_BG);
    m_bases[PAD_HIT] = new UIImage(UIPoint(0, 0));
    m_bases[PAD_HIT]->SetImage(ImageConstants::GAME_VPAD_HIT_PAD_BTN);
    m_bases[PAD_HIT]->m_visible = 0;

    // The stick's radius comes from its images: the knob may travel to the
    // base's rim, less a small margin.
    Zelk::SmartPtr<Zelk::Surface> knob = Zelk::AssetDict::Get<Zelk::Surface>(ImageConstants::GAME_VPAD_MOVE_PAD_BTN);
    Zelk::SmartPtr<Zelk::Surface> base = Zelk::AssetDict::Get<Zelk::Surface>(ImageConstants::GAME_VPAD_MOVE_PAD_BG);
    int knobWidth = knob ? knob->m_width : 0;
    int baseWidth = base ? base->m_width : 0;
    // With a base 200 wide, a knob 80 wide and an area 1000 wide this is 60 - 10 = 50. If both
    // images are missing the result is 0 or less, which GetVector answers with a zero vector.
    m_radius = (baseWidth - knobWidth) / 2 - Truncate(0.01f * w);

    m_knobs[PAD_MOVE] = new UIImage(UIPoint(0, 0));
    m_knobs[PAD_MOVE]->SetImage(knob);
    m_bases[PAD_MOVE] = new UIImage(UIPoint(0, 0));
    m_bases[PAD_MOVE]->SetImage(base);
    PlaceImages();

    strip->AddChild(m_knobs[PAD_HIT]);
    strip->AddChild(m_bases[PAD_HIT]);
    strip->AddChild(m_bases[PAD_MOVE]);
    strip->AddChild(m_knobs[PAD_MOVE]);
    m_root->AddChild(strip);

    // Records how far each knob rests from its base, before a touch can move it. GetVector
    // subtracts this offset and the code that places knobs adds it, so a resting knob reads as
    // zero.
    for (int i = 0; i < 2; ++i) {
        m_anchorX[i] = m_knobs[i]->GetX() - m_bases[i]->GetX();
        m_anchorY[i] = m_knobs[i]->GetY() - m_bases[i]->GetY();
    }
}

void VirtualPad::PlaceImages()
{
    const int inset = Truncate(0.1f * static_cast<float>(m_area.width));
    // The radius plus the margin is half the difference between the base's and the knob's widths,
    // which puts their centres together. With the widths 200 and 80 in an area 1000 wide, d is 60:
    // the knob's left edge is at 100, the base's at 40, and both centres are at 140.
    const int d = m_radius + Margin();
    const int buttonSide = m_mirrored ? ZelkExt::ALIGN_START : ZelkExt::ALIGN_END;
    const int stickSide = m_mirrored ? ZelkExt::ALIGN_END : ZelkExt::ALIGN_START;
    const int buttonX = m_mirrored ? inset : -inset;
    const int knobX = m_mirrored ? -inset : inset;
    const int baseX = m_mirrored ? knobX + d : knobX - d;

    for (UIImage* image : { m_knobs[PAD_HIT], m_bases[PAD_HIT] }) {
        image->SetAlignment(ZelkExt::UIAlignment(ZelkExt::ALIGN_CENTER, buttonSide), true);
        image->SetPosition(UIPoint(buttonX, 0));
    }
    m_knobs[PAD_MOVE]->SetAlignment(ZelkExt::UIAlignment(ZelkExt::ALIGN_CENTER, stickSide), true);
    m_knobs[PAD_MOVE]->SetPosition(UIPoint(knobX, 0));
    m_bases[PAD_MOVE]->SetAlignment(ZelkExt::UIAlignment(ZelkExt::ALIGN_CENTER, stickSide), true);
    m_bases[PAD_MOVE]->SetPosition(UIPoint(baseX, 0));
}

// Puts the images back at rest before attaching new controls, so a knob left off centre doesn't
// carry over. An unknown mode returns after that step, keeping the old controls and the old
// m_mode.
void VirtualPad::SetMode(int mode)
{
    if (mode == m_mode) return;
    PlaceImages();
    if (m_root) m_root->Layout();

    Zelk::SmartPtr<ZelkExt::UIFunctor> drag;
    Zelk::SmartPtr<ZelkExt::UIFunctor> hit;
    const float radius = static_cast<float>(m_radius);
    switch (mode) {
    case MODE_EASY:
        drag = new UIEasyDragControl(m_knobs[PAD_MOVE], radius);
        hit = new UIHitControl(m_bases[PAD_HIT]);
        break;
    case MODE_FREE:
        // The control receives the address of m_area, not a copy, so the area must stay valid for
        // as long as the control uses it.
        drag = new UIFreeDragControl(m_knobs[PAD_MOVE], radius, &m_area, m_mirrored);
        hit = new UIHitControl(m_bases[PAD_HIT]);
        break;
    case MODE_INVISIBLE:
        drag = new UIInvisibleDragControl(m_knobs[PAD_MOVE], radius, &m_area, m_mirrored);
        hit = new UIInvisibleHitControl(m_bases[PAD_HIT], m_mirrored, &m_area);
        break;
    default:
        return;
    }
    for (int event : DRAG_EVENTS) {
        // The stick's callbacks sit on the base, and the knob's are emptied; one reference-counted
        // control object serves all the listed events.
        m_bases[PAD_MOVE]->SetCallback(event, drag);
        m_knobs[PAD_MOVE]->SetCallback(event, Zelk::SmartPtr<ZelkExt::UIFunctor>());
    }
    for (int event : HIT_EVENTS) m_knobs[PAD_HIT]->SetCallback(event, hit);

    // Visibility of base, knob, pressed button and button per mode.
    const bool easy = mode == MODE_EASY;
    // Only easy mode starts with the stick showing. Free mode hides it but keeps the button, and
    // invisible mode hides both.
    m_bases[PAD_MOVE]->m_visible = easy;
    m_knobs[PAD_MOVE]->m_visible = easy;
    m_bases[PAD_HIT]->m_visible = 0;
    m_knobs[PAD_HIT]->m_visible = mode != MODE_INVISIBLE;
    m_mode = mode;
}

// Example: a base at 70 with an anchor of 60 and a knob at 155 gives 25 pixels, or 0.5 with a
// radius of 50. Nothing limits the length here, and the early return avoids a division by zero.
VirtualPad::Vec2 VirtualPad::GetVector(int index) const
{
    if (m_radius <= 0) return Vec2(0.0f, 0.0f);
    const float r = static_cast<float>(m_radius);
    return Vec2(static_cast<float>(m_knobs[index]->GetX() - m_bases[index]->GetX() - m_anchorX[index]) / r,
                static_cast<float>(m_knobs[index]->GetY() - m_bases[index]->GetY() - m_anchorY[index]) / r);
}

bool VirtualPad::IsPressed(int index) const
{
    const uint32_t held = UIComponent::TOUCH_DOWN | UIComponent::TOUCH_OVER;
    for (int t = 0; t < UIComponent::MAX_TOUCHES; ++t) {
        // Both bits have to be set on the same touch, so a finger that is down but no longer over
        // the image doesn't count as pressing.
        if ((m_knobs[index]->GetTouchState(t) & held) == held) return true;
    }
    return false;
}

// Only a new touch is tested against the area and visibility. Up and move records always reach the
// widgets, so a touch that began inside can end outside without leaving a control held.
bool VirtualPad::OnEvent(const Io::TouchEvent& event)
{
    UIPoint point(event.x, event.y);
    switch (event.type) {
    case Io::TouchEvent::UP:
        m_root->OnTouchUp(&point, event.pointer);
        break;
    case Io::TouchEvent::MOVE:
        m_root->OnTouchMove(&point, event.pointer);
        break;
    case Io::TouchEvent::DOWN:
        if (!m_visible || event.x < m_area.x || event.x > m_area.x + m_area.width || event.y < m_area.y ||
            event.y > m_area.y + m_area.height)
            return false;
        m_root->OnTouchDown(&point, event.pointer);
        break;
    default:
        return false;
    }
    if (!m_visible) return true;
    for (int i = 0; i < 2; ++i) {
        // Both observers are told after each accepted record, even when their own control didn't
        // change, so they must cope with repeated values.
        if (m_observers[i]) m_observers[i]->OnPadMoved(i, GetVector(i), IsPressed(i));
    }
    return true;
}

// Returns the visibility before the call in both cases. The knobs go back to rest first, so an
// observer being told of the hiding gets a zero vector rather than the last drag.
bool VirtualPad::SetVisible(bool visible)
{
    if (visible == m_visible) return visible;
    for (int i = 0; i < 2; ++i) {
        m_knobs[i]->SetPosition(UIPoint(m_bases[i]->GetX() + m_anchorX[i], m_bases[i]->GetY() + m_anchorY[i]));
        if (!m_observers[i]) continue;
        if (visible)
            m_observers[i]->OnPadShown(i, Vec2(0.0f, 0.0f), false);
        else
            m_observers[i]->OnPadHidden(i, GetVector(i), IsPressed(i));
    }
    m_visible = visible;
    return !visible;
}

// Hands a control over in order: the old observer is told it is hidden, then deleted if asked,
// then the new one is shown with the current state, so a held stick carries on. The pad's
// destructor deletes no observers; whoever attached one still owns it unless a later call passes
// deleteOld.
void VirtualPad::SetObserver(int index, Observer* observer, bool deleteOld)
{
    const Vec2 vector = m_visible ? GetVector(index) : Vec2(0.0f, 0.0f);
    const bool pressed = m_visible && IsPressed(index);
    Observer* old = m_observers[index];
    if (old) {
        old->OnPadHidden(index, vector, pressed);
        // Re-attaching the same observer must never free it.
        if (deleteOld && old != observer) delete old;
    }
    if (observer) observer->OnPadShown(index, vector, pressed);
    m_observers[index] = observer;
}

// The reverse of GetVector: 0.5 with a radius of 50 moves the knob 25 pixels from rest. The
// observer gets the vector as passed in, not one read back from the truncated pixels.
void VirtualPad::OnControlMoved(int index, const Vec2& vector)
{
    const float r = static_cast<float>(m_radius);
    m_knobs[index]->SetPosition(UIPoint(m_bases[index]->GetX() + m_anchorX[index] + Truncate(r * vector.x),
                                        m_bases[index]->GetY() + m_anchorY[index] + Truncate(r * vector.y)));
    if (m_visible && m_observers[index]) m_observers[index]->OnPadMoved(index, vector, IsPressed(index));
}

// Returns the previous image so a caller can put it back later. The stick's radius is not worked
// out again, so a knob of another width keeps the old travel.
Zelk::SmartPtr<Zelk::Surface> VirtualPad::SetKnobImage(int index, const Zelk::SmartPtr<Zelk::Surface>& image)
{
    Zelk::SmartPtr<Zelk::Surface> old = m_knobs[index]->GetImage();
    m_knobs[index]->SetImage(image);
    return old;
}

Zelk::SmartPtr<Zelk::Surface> VirtualPad::SetBaseImage(int index, const Zelk::SmartPtr<Zelk::Surface>& image)
{
    Zelk::SmartPtr<Zelk::Surface> old = m_bases[index]->GetImage();
    m_bases[index]->SetImage(image);
    return old;
}

void VirtualPad::OnResize(int width, int height)
{
    // Keeps the area's height and holds it to the bottom of the screen: a height of 720 with an
    // area 400 high puts its top at 320. The stick's radius stays as Build computed it.
    m_area.y = height - m_area.height;
    m_area.width = width;
    m_root->SetSize(UISize(width, m_area.height));
    m_root->SetPosition(UIPoint(m_area.x, m_area.y));
    m_root->Layout();
}

void VirtualPad::Render(Zelk::Surface* target)
{
    if (m_root && m_visible) m_root->Render(target);
}

} // namespace Ui
} // namespace Skirmer

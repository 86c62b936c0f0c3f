/*
 * Turns the touch events of the pad's widgets into image positions and visibility flags, from
 * which the pad works out its vector and pressed state. Each control starts idle, keeps the id of
 * the touch that begins a press and ignores other ids until that press ends. The drag controls
 * share one path: operator() decides whether a press may start, Press records the knob's rest
 * position and the drag origin, and Track hands later events to Drag or Release. Press and Release
 * are virtual, so the subclasses change those steps and keep the same tracking.
 */
#include "skirmer/ui/game/VirtualPadControls.h"

#include <cmath>

#include "zelk_ext/ui/UIImage.h"

using ZelkExt::UIComponent;
using ZelkExt::UIImage;
using ZelkExt::UIPoint;

namespace Skirmer {
namespace Ui {

namespace {

// Rounds a half size up: 50 gives 25 and 51 gives 26. CentreOf and CentreOn have to round alike,
// or an odd-sized knob centred on a point would report a centre beside it.
int HalfUp(int size) { return static_cast<int>(std::ceil(0.5f * static_cast<float>(size))); }

// The widget's centre on screen.
UIPoint CentreOf(const UIComponent& widget)
{
    UIPoint origin = widget.GetScreenOrigin();
    return UIPoint(origin.x + HalfUp(widget.GetWidth()), origin.y + HalfUp(widget.GetHeight()));
}

// Moves the widget so that its centre lies on point.
void CentreOn(UIComponent& widget, const UIPoint& point)
{
    // The position is relative to the origin and the alignment offset, so both come off along with
    // half the size. For a point at x 200, origin 100, offset 10 and width 51 the new x is 200 -
    // 100 - 10 - 26 = 64.
    UIPoint origin = widget.GetAbsoluteOrigin();
    UIPoint offset = widget.GetAlignmentOffset();
    widget.SetPosition(UIPoint(point.x - origin.x - offset.x - HalfUp(widget.GetWidth()),
                               point.y - origin.y - offset.y - HalfUp(widget.GetHeight())));
}

bool IsRelease(int event)
{
    return event == UIComponent::EVENT_CLICK || event == UIComponent::EVENT_UP_OUTSIDE ||
           event == UIComponent::EVENT_RELEASE_OUTSIDE || event == UIComponent::EVENT_UP_INSIDE;
}

} // namespace

UIHitControl::UIHitControl(UIImage* pressedImage) : m_touchId(0), m_active(false), m_pressed(pressedImage) {}

void UIHitControl::operator()(UIComponent* sender, int event, int touchId, const UIPoint*)
{
    if (!m_active) {
        if (event == UIComponent::EVENT_DOWN_INSIDE || event == UIComponent::EVENT_DRAG_INSIDE) {
            m_touchId = touchId;
            m_active = true;
            m_pressed->m_visible = 1;
            sender->m_visible = 0;
        }
        return;
    }
    // Sliding off the button releases it as an up does.
    if (touchId == m_touchId && (IsRelease(event) || event == UIComponent::EVENT_DRAG_EXIT ||
                                 event == UIComponent::EVENT_DRAG_OUTSIDE)) {
        m_active = false;
        m_pressed->m_visible = 0;
        sender->m_visible = 1;
    }
}

// The area is kept by pointer and read at each attempt to press, so it must outlive the control,
// and a change to it counts from the next attempt.
UIInvisibleHitControl::UIInvisibleHitControl(UIImage* pressedImage, bool mirrored, const VirtualPad::Area* area)
    : UIHitControl(pressedImage), m_mirrored(mirrored), m_area(area)
{
}

bool UIInvisibleHitControl::InButtonHalf(int x) const
{
    // With x 0 and width 101 the half is 50: unmirrored the button takes 51 to 100, mirrored 1 to
    // 50. The column at the area's own x belongs to neither side.
    int half = m_area->width / 2;
    if (m_mirrored) return m_area->x < x && x <= m_area->x + half;
    return m_area->x + half < x && x < m_area->x + m_area->width;
}

void UIInvisibleHitControl::operator()(UIComponent* sender, int event, int touchId, const UIPoint* position)
{
    if (!m_active) {
        bool pressing = event == UIComponent::EVENT_DOWN_INSIDE || event == UIComponent::EVENT_DOWN_OUTSIDE ||
                        event == UIComponent::EVENT_DRAG_INSIDE || event == UIComponent::EVENT_DRAG_OUTSIDE ||
                        event == UIComponent::EVENT_DRAG_ENTER || event == UIComponent::EVENT_DRAG_EXIT;
        // A press needs a position for the half test and for centring, so an event without one
        // leaves the control idle.
        if (!pressing || !position || !InButtonHalf(position->x)) return;
        m_touchId = touchId;
        m_active = true;
        // Both images go under the finger and see the touch inside them, so
        // the button reads as pressed while the finger stays there.
        CentreOn(*m_pressed, *position);
        sender->SetPosition(m_pressed->GetPosition());
        // The touch is passed on only after both images have moved, so that it is tested against
        // their new places. Should either call lead back here, m_active is already set and no
        // second press starts.
        m_pressed->OnTouchMove(position, touchId);
        sender->OnTouchMove(position, touchId);
        m_pressed->m_visible = 0;
        sender->m_visible = 0;
        return;
    }
    // Crossing an image's edge does not end this press, unlike in UIHitControl; only the captured
    // touch going up does.
    if (touchId == m_touchId && IsRelease(event)) {
        m_active = false;
        m_pressed->m_visible = 0;
        sender->m_visible = 0;
    }
}

// The absolute value keeps the reach in Drag from going negative, which would send the knob away
// from the finger.
UIDragControl::UIDragControl(UIImage* knob, float radius)
    : m_restX(0), m_restY(0), m_originX(0), m_originY(0), m_active(false), m_radius(std::fabs(radius)),
      m_touchId(0), m_knob(knob)
{
}

void UIDragControl::Press(const UIPoint& position, UIComponent*, int touchId)
{
    // The origin is the finger's point, not the knob's centre, so the knob keeps its distance from
    // the finger and does not jump when the press begins.
    m_originX = position.x;
    m_originY = position.y;
    m_restX = m_knob->GetX();
    m_restY = m_knob->GetY();
    m_touchId = touchId;
    m_active = true;
}

void UIDragControl::Drag(const UIPoint& position)
{
    float dx = static_cast<float>(position.x - m_originX);
    float dy = static_cast<float>(position.y - m_originY);
    float length = std::sqrt(dx * dx + dy * dy);
    // A finger back on the origin has no direction, and the division below would be by zero.
    if (length == 0.0f) {
        m_knob->SetPosition(UIPoint(m_restX, m_restY));
        return;
    }
    // Scales the finger's offset down to the radius and keeps its direction. With radius 50 and an
    // offset of (60, 80) the length is 100, the reach 50 and the knob moves by (30, 40); fractions
    // are cut toward zero.
    float reach = length <= m_radius ? length : m_radius;
    m_knob->SetPosition(UIPoint(m_restX + static_cast<int>(reach * dx / length),
                                m_restY + static_cast<int>(reach * dy / length)));
}

void UIDragControl::Release(UIComponent*)
{
    m_knob->SetPosition(UIPoint(m_restX, m_restY));
    m_active = false;
}

bool UIDragControl::Track(UIComponent* sender, int event, int touchId, const UIPoint* position)
{
    if (touchId != m_touchId) return false;
    // Crossing the base's edge moves the knob as well: a finger flicked off
    // the base in one move and held there would otherwise leave the stick at
    // rest until it moved again.
    if (event == UIComponent::EVENT_DRAG_INSIDE || event == UIComponent::EVENT_DRAG_OUTSIDE ||
        event == UIComponent::EVENT_DRAG_ENTER || event == UIComponent::EVENT_DRAG_EXIT) {
        if (position) Drag(*position);
        return true;
    }
    if (IsRelease(event)) {
        Release(sender);
        return true;
    }
    return false;
}

void UIDragControl::operator()(UIComponent* sender, int event, int touchId, const UIPoint* position)
{
    if (m_active) {
        Track(sender, event, touchId, position);
    } else if (position && (event == UIComponent::EVENT_DOWN_INSIDE || event == UIComponent::EVENT_DRAG_INSIDE)) {
        Press(*position, sender, touchId);
    }
}

UIEasyDragControl::UIEasyDragControl(UIImage* knob, float radius) : UIDragControl(knob, radius) {}

void UIEasyDragControl::Press(const UIPoint&, UIComponent*, int touchId)
{
    m_restX = m_knob->GetX();
    m_restY = m_knob->GetY();
    // Must be read while the knob is at rest, since Drag measures from this point. With the centre
    // at x 100 and a finger at 120, the first drag already pulls 20 to the right.
    UIPoint centre = CentreOf(*m_knob);
    m_originX = centre.x;
    m_originY = centre.y;
    m_touchId = touchId;
    m_active = true;
}

void UIEasyDragControl::operator()(UIComponent* sender, int event, int touchId, const UIPoint* position)
{
    if (m_active) {
        Track(sender, event, touchId, position);
        return;
    }
    if (!position) return;
    if (event == UIComponent::EVENT_DOWN_INSIDE) {
        Press(*position, sender, touchId);
        Drag(*position);
    } else if (event == UIComponent::EVENT_DRAG_INSIDE) {
        // A finger sliding on only captures the stick here; the knob first moves at that touch's
        // next move event.
        Press(*position, sender, touchId);
    }
}

UIFreeDragControl::UIFreeDragControl(UIImage* knob, float radius, const VirtualPad::Area* area, bool mirrored)
    : UIEasyDragControl(knob, radius), m_area(area), m_mirrored(mirrored)
{
}

bool UIFreeDragControl::InStickHalf(int x) const
{
    int half = m_area->width / 2;
    if (m_mirrored) return m_area->x + half < x && x < m_area->x + m_area->width;
    return m_area->x < x && x <= m_area->x + half;
}

void UIFreeDragControl::operator()(UIComponent* sender, int event, int touchId, const UIPoint* position)
{
    if (!m_active && (event == UIComponent::EVENT_DOWN_INSIDE || event == UIComponent::EVENT_DOWN_OUTSIDE ||
                      event == UIComponent::EVENT_DRAG_OUTSIDE)) {
        if (position && InStickHalf(position->x)) Press(*position, sender, touchId);
        return;
    }
    UIEasyDragControl::operator()(sender, event, touchId, position);
}

void UIFreeDragControl::Press(const UIPoint& position, UIComponent* sender, int touchId)
{
    m_touchId = touchId;
    m_active = true;
    // The knob moves first, because its rest position and centre are read from the new place. Read
    // earlier, they would make Release send the knob back to where the last press left it.
    CentreOn(*m_knob, position);
    m_restX = m_knob->GetX();
    m_restY = m_knob->GetY();
    UIPoint centre = CentreOf(*m_knob);
    m_originX = centre.x;
    m_originY = centre.y;
    CentreOn(*sender, position);
    m_knob->m_visible = 1;
    sender->m_visible = 1;
}

void UIFreeDragControl::Release(UIComponent* sender)
{
    // The base class puts the knob back at the rest point of this press before both images are
    // hidden.
    UIDragControl::Release(sender);
    m_knob->m_visible = 0;
    sender->m_visible = 0;
}

UIInvisibleDragControl::UIInvisibleDragControl(UIImage* knob, float radius, const VirtualPad::Area* area,
                                               bool mirrored)
    : UIFreeDragControl(knob, radius, area, mirrored)
{
}

void UIInvisibleDragControl::Press(const UIPoint& position, UIComponent* sender, int touchId)
{
    // The inherited Press shows both images, so they can only be hidden after it. Dragging does
    // not depend on the flags and still moves the hidden knob.
    UIFreeDragControl::Press(position, sender, touchId);
    m_knob->m_visible = 0;
    sender->m_visible = 0;
}

} // namespace Ui
} // namespace Skirmer

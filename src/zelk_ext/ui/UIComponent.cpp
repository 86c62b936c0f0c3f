/*
 * Keeps a widget's geometry, flags and per-touch state, and turns raw touches into events. Each
 * touch operation hit-tests the point, updates that touch's state word and then fires one event
 * through FireEvent, so a callback already sees the new state. Size changes go up to the parent
 * through NotifyParent, and the parent's own changes come down through OnParentChanged. A
 * per-thread release record links OnTouchUp with SetEnabled, so that a widget switched on during a
 * release ignores it.
 */
#include "zelk_ext/ui/UIComponent.h"

#include "zelk/application/AbstractApp.h"
#include "zelk/graphics/doruvori/DoruvoriDisplay.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk_ext/ui/UIContainer.h"

namespace ZelkExt {

namespace {

// Indexed by event id, so the order must follow the Event enum.
const char* const EVENT_NAMES[UIComponent::EVENT_COUNT] = {
    "down-inside", "click",        "enter",        "move-inside", "exit",
    "drag-enter",  "drag-inside",  "drag-exit",    "drag-outside", "move-outside",
    "down-outside", "up-outside",  "up-inside",    "release-outside",
};

bool ValidTouch(int touchId) { return touchId >= 0 && touchId < UIComponent::MAX_TOUCHES; }
bool ValidEvent(int event) { return event >= 0 && event < UIComponent::EVENT_COUNT; }

// The release being handed through a tree on this thread: how deep the
// handing is (0: none) and whose touch it is.
struct Release {
    int depth = 0;
    int touchId = -1;
};
// Written by ReleaseScope and read by SetEnabled, which has no touch id of its own to go by.
thread_local Release t_release;

} // namespace

UIComponent::ReleaseScope::ReleaseScope(int touchId)
{
    // Only the outermost scope records the touch; a container handing the release to a child goes
    // to depth 2 and keeps the same id.
    if (t_release.depth++ == 0) t_release.touchId = touchId;
}

UIComponent::ReleaseScope::~ReleaseScope()
{
    if (--t_release.depth == 0) t_release.touchId = -1;
}

bool UIComponent::ScreenSize(int32_t& width, int32_t& height)
{
    Zelk::AbstractApp* app = Zelk::AbstractApp::s_application;
    Zelk::Display* display = app ? app->GetDisplay() : nullptr;
    // On failure width and height are left as the caller had them.
    if (!display || !display->m_surface) return false;
    width = display->m_surface->GetWidth();
    height = display->m_surface->GetHeight();
    return true;
}

UIComponent::UIComponent() { Init(UIPoint(), UISize()); }

UIComponent::UIComponent(const UIPoint& position) { Init(position, UISize()); }

UIComponent::UIComponent(const UIPoint& position, const UISize& size) { Init(position, size); }

void UIComponent::Init(const UIPoint& position, const UISize& size)
{
    m_width = size.width;
    m_height = size.height;
    m_vAlign = ALIGN_START;
    m_hAlign = ALIGN_START;
    m_visible = 1;
    m_enabled = 1;
    m_alpha = 1.0f;
    m_x = position.x;
    m_y = position.y;
    m_absX = m_absY = 0;
    m_alignOffsetX = m_alignOffsetY = 0;
    m_relativeMask = 0;
    m_relativeX = m_relativeY = m_relativeWidth = m_relativeHeight = 0.0f;
    m_minWidth = m_minHeight = m_maxWidth = m_maxHeight = 0;
    for (uint32_t& state : m_touchState) state = 0;
    m_parent = nullptr;
}

UIComponent::~UIComponent()
{
    for (int event = EVENT_COUNT - 1; event >= 0; --event) m_callbacks[event] = nullptr;
}

void UIComponent::Update(float) {}

void UIComponent::SetAlpha(float alpha)
{
    if (alpha < 0.0f) alpha = 0.0f;
    if (alpha > 1.0f) alpha = 1.0f;
    m_alpha = alpha;
}

// Clearing the word removes TOUCH_DOWN, so when the release reaches this widget OnTouchUp returns
// without firing. Enabling a widget that is already on changes nothing, which keeps a genuine
// press alive.
void UIComponent::SetEnabled(bool enabled)
{
    // A widget that was off when the touch went down did not take the press,
    // and whatever its word still holds is from an older gesture.
    if (enabled && !m_enabled && t_release.depth > 0 && ValidTouch(t_release.touchId))
        m_touchState[t_release.touchId] = 0;
    m_enabled = enabled ? 1 : 0;
}

bool UIComponent::IsShown() const
{
    for (const UIComponent* widget = this; widget; widget = widget->m_parent)
        if (!widget->m_visible) return false;
    return true;
}

void UIComponent::SetSize(const UISize& size)
{
    m_width = size.width;
    m_height = size.height;
    // Sent after both fields are stored, so the parent reads the new size.
    NotifyParent(CHANGE_SIZE);
}

void UIComponent::SetHorizontalAlignment(int value, bool keepPosition)
{
    m_hAlign = value;
    // With x at 0 the alignment offset alone places the widget inside its parent; ALIGN_NONE keeps
    // x, as no alignment replaces it.
    if (value != ALIGN_NONE && !keepPosition) m_x = 0;
}

void UIComponent::SetVerticalAlignment(int value, bool keepPosition)
{
    m_vAlign = value;
    if (value != ALIGN_NONE && !keepPosition) m_y = 0;
}

// Unlike SetSize, this reports nothing to the parent.
void UIComponent::SetPosition(const UIPoint& position)
{
    m_x = position.x;
    m_y = position.y;
}

void UIComponent::SetCallback(int event, const Zelk::SmartPtr<UIFunctor>& callback)
{
    if (ValidEvent(event)) m_callbacks[event] = callback;
}

// Compares where the touch was (TOUCH_OVER) with where it is now. Staying on one side gives a move
// or drag event; crossing the edge flips the bit and gives an enter or exit event. The position
// must not be null, since it is dereferenced unchecked.
void UIComponent::OnTouchMove(const UIPoint* position, int touchId)
{
    if (!m_enabled || !ValidTouch(touchId)) return;
    uint32_t& state = m_touchState[touchId];
    bool inside = HitTest(*position);
    bool over = (state & TOUCH_OVER) != 0;
    bool down = (state & TOUCH_DOWN) != 0;
    int event;
    if (inside && over) {
        event = down ? EVENT_DRAG_INSIDE : EVENT_MOVE_INSIDE;
    } else if (!inside && !over) {
        event = down ? EVENT_DRAG_OUTSIDE : EVENT_MOVE_OUTSIDE;
    } else if (inside) {
        state |= TOUCH_OVER;
        event = down ? EVENT_DRAG_ENTER : EVENT_ENTER;
    } else {
        state &= ~static_cast<uint32_t>(TOUCH_OVER);
        event = down ? EVENT_DRAG_EXIT : EVENT_EXIT;
    }
    FireEvent(event, touchId, position);
}

void UIComponent::OnTouchDown(const UIPoint* position, int touchId)
{
    if (!m_enabled || !ValidTouch(touchId)) return;
    uint32_t& state = m_touchState[touchId];
    if (HitTest(*position)) {
        // A press inside sets the word to 7, or to 15 when the widget or an ancestor is hidden.
        // The hidden bit is cleared explicitly because an earlier gesture may have left it set.
        state |= TOUCH_OVER | TOUCH_DOWN | TOUCH_BEGAN_INSIDE;
        if (IsShown()) state &= ~static_cast<uint32_t>(TOUCH_BEGAN_HIDDEN);
        else state |= TOUCH_BEGAN_HIDDEN;
        FireEvent(EVENT_DOWN_INSIDE, touchId, position);
    } else {
        const uint32_t began = TOUCH_OVER | TOUCH_BEGAN_INSIDE | TOUCH_BEGAN_HIDDEN;
        // Only TOUCH_DOWN survives: a leftover word of 7 becomes 2, so an old inside press cannot
        // turn this touch into a click.
        state = (state | TOUCH_DOWN) & ~began;
        FireEvent(EVENT_DOWN_OUTSIDE, touchId, position);
    }
}

void UIComponent::OnTouchUp(const UIPoint* position, int touchId)
{
    // Lives until the function returns, so a SetEnabled call made from the callbacks below finds
    // the release in progress.
    ReleaseScope release(touchId);
    if (!m_enabled || !ValidTouch(touchId)) return;
    uint32_t& state = m_touchState[touchId];
    // No press is on record: the widget missed it, or SetEnabled wiped it during this release.
    if (!(state & TOUCH_DOWN)) return;
    // Pressed while not shown, and shown now: what the player pressed was
    // not this widget.
    const bool shownSince = (state & TOUCH_BEGAN_HIDDEN) && IsShown();
    // A word of 15 on a widget that is now shown counts as begun outside, so lifting inside fires
    // EVENT_UP_INSIDE rather than EVENT_CLICK.
    bool beganInside = (state & TOUCH_BEGAN_INSIDE) && !shownSince;
    if (HitTest(*position)) {
        // Overwrites the whole word before firing, so a second release without a new press does
        // nothing.
        state = TOUCH_OVER;
        FireEvent(beganInside ? EVENT_CLICK : EVENT_UP_INSIDE, touchId, position);
    } else {
        state = 0;
        FireEvent(beganInside ? EVENT_RELEASE_OUTSIDE : EVENT_UP_OUTSIDE, touchId, position);
    }
}

void UIComponent::Layout() {}

int32_t UIComponent::Scale(int32_t extent, float fraction)
{
    // Adding a half before truncating rounds to the nearest pixel: 101 at 0.5 gives 50.5, then 51.
    return static_cast<int32_t>(static_cast<float>(extent) * fraction + 0.5f);
}

void UIComponent::ApplyRelativeLayout(UIComponent* parent)
{
    // Without any relative bit the widget keeps the size and position it was given.
    if (parent == this || m_relativeMask == 0) return;
    int32_t refWidth = 0, refHeight = 0;
    if (parent) {
        refWidth = parent->m_width;
        refHeight = parent->m_height;
    } else if (!ScreenSize(refWidth, refHeight)) {
        return;  // no display yet: nothing to measure against
    }
    if (m_relativeMask & RELATIVE_WIDTH) {
        int32_t width = Scale(refWidth, m_relativeWidth);
        if (m_maxWidth > 0 && width > m_maxWidth) width = m_maxWidth;
        // The minimum is applied last and so wins over a smaller maximum: 500 with a maximum of
        // 300 and a minimum of 400 becomes 300, then 400.
        if (m_minWidth > 0 && width < m_minWidth) width = m_minWidth;
        // Stored directly rather than through SetSize, so no CHANGE_SIZE goes back to the parent.
        m_width = width;
    }
    if (m_relativeMask & RELATIVE_HEIGHT) {
        int32_t height = Scale(refHeight, m_relativeHeight);
        if (m_maxHeight > 0 && height > m_maxHeight) height = m_maxHeight;
        if (m_minHeight > 0 && height < m_minHeight) height = m_minHeight;
        m_height = height;
    }
    if (m_relativeMask & RELATIVE_X) m_x = Scale(refWidth, m_relativeX);
    if (m_relativeMask & RELATIVE_Y) m_y = Scale(refHeight, m_relativeY);
}

void UIComponent::FireEvent(int event, int touchId, const UIPoint* position)
{
    // Checked here as well as in the touch methods, because FireEvent is public and can be called
    // directly.
    if (!m_enabled || !ValidEvent(event)) return;
    // A callback may replace itself in its slot: hold it for the call.
    Zelk::SmartPtr<UIFunctor> callback = m_callbacks[event];
    if (callback) (*callback)(this, event, touchId, position);
}

void UIComponent::NotifyParent(int change)
{
    if (m_parent) m_parent->OnChildChanged(change, this);
}

// With a null parent a size change measures against the screen, while a position change does
// nothing.
void UIComponent::OnParentChanged(int change, UIContainer* parent)
{
    if (change == CHANGE_SIZE) {
        ApplyRelativeLayout(parent);
    } else if (change == CHANGE_POSITION && parent) {
        SetAbsoluteOrigin(parent->GetScreenOrigin());
    }
}

float UIComponent::GetAbsoluteAlpha()
{
    // Recurses up to the root: 0.5 inside a parent of 0.5 under an opaque root gives 0.25.
    return m_parent ? m_alpha * m_parent->GetAbsoluteAlpha() : m_alpha;
}

void UIComponent::SetAlignment(const UIAlignment& alignment, bool keepPosition)
{
    SetHorizontalAlignment(alignment.horizontal, keepPosition);
    SetVerticalAlignment(alignment.vertical, keepPosition);
}

// Records the link and origin only; it does not enter the widget in the parent's list of children.
void UIComponent::SetParent(UIContainer* parent)
{
    m_parent = parent;
    SetAbsoluteOrigin(parent ? parent->GetScreenOrigin() : UIPoint());
}

UIPoint UIComponent::GetScreenOrigin() const
{
    return UIPoint(m_absX + m_x + m_alignOffsetX, m_absY + m_y + m_alignOffsetY);
}

bool UIComponent::HitTest(const UIPoint& point) const
{
    // Wide sums: a widget near the integer limit must not overflow.
    int64_t left = static_cast<int64_t>(m_absX) + m_x + m_alignOffsetX;
    int64_t top = static_cast<int64_t>(m_absY) + m_y + m_alignOffsetY;
    // All four edges count as inside: a left of 10 and a width of 20 accept x from 10 to 30, so
    // two widgets that touch both accept a point on the shared edge.
    return point.x >= left && point.y >= top && point.x <= left + m_width && point.y <= top + m_height;
}

uint32_t UIComponent::GetTouchState(int touchId) const { return ValidTouch(touchId) ? m_touchState[touchId] : 0; }

const Zelk::SmartPtr<UIFunctor>& UIComponent::GetCallback(int event) const
{
    // Static, so the reference returned for an invalid id stays valid after the call.
    static const Zelk::SmartPtr<UIFunctor> none;
    return ValidEvent(event) ? m_callbacks[event] : none;
}

const char* UIComponent::EventName(int event) { return ValidEvent(event) ? EVENT_NAMES[event] : "unknown"; }

} // namespace ZelkExt

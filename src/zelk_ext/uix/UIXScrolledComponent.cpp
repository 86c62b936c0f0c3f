/*
 * Scrolls a content widget by drag and inertia through a chain of offsets. FireEvent() turns
 * touches into m_target and, on release, into m_inertia; Update() lets the inertia push m_target
 * on, then moves m_smoothed halfway to it, copies that to m_offset and places the content there.
 * Targets pass through ClampOffset(), which depends on the content's size, position and alignment
 * as well as the padding. The content is also held in m_children, so SetContent() and
 * RemoveAllChildren() keep the list and m_content in step.
 */
#include "zelk_ext/uix/UIXScrolledComponent.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "zelk/graphics/surface/Surface.h"

namespace ZelkExt {

const float UIXScrolledComponent::SAMPLE_PERIOD = 0.025f;

namespace {

// Below this the inertia counts as stopped and the content as arrived.
const UIXVector REST_THRESHOLD(0.1f, 0.1f);
// A drag starts once the target is this fraction of the screen away from
// where the drag began.
const float DRAG_THRESHOLD = 0.005f;
// Where a cancelled touch goes up: outside every widget.
const UIPoint FAR_AWAY(std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max());

// Guards the index into m_downInView, which has MAX_TOUCHES entries.
bool ValidTouch(int touchId) { return touchId >= 0 && touchId < UIComponent::MAX_TOUCHES; }

int32_t Saturate(int64_t value)
{
    return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(value, std::numeric_limits<int32_t>::min()),
                                                  std::numeric_limits<int32_t>::max()));
}

// Truncated toward zero, saturating (NaN gives 0).
int32_t Truncate(float value)
{
    if (std::isnan(value)) return 0;
    // As a float this literal is 2147483648, the first value too large for int32_t, so whatever
    // reaches the cast fits.
    if (value >= 2147483647.0f) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// Clamps value into [low, high], or 0 when the range is empty (the content
// fits the view on that axis).
float ClampAxis(float value, float low, float high)
{
    if (low > high) return 0.0f;
    return std::min(std::max(value, low), high);
}

// A clip rectangle from its edges, kept on the surface.
Zelk::Rect OnSurface(int64_t left, int64_t top, int64_t right, int64_t bottom, const Zelk::Surface& surface)
{
    int64_t x0 = std::max<int64_t>(left, 0), y0 = std::max<int64_t>(top, 0);
    // Measured from the edge already moved onto the surface: left -20 and right 100 on a surface
    // 80 wide give x 0 and width 80. Edges that cross give 0, not a negative size.
    int64_t width = std::max<int64_t>(std::min<int64_t>(right, surface.GetWidth()) - x0, 0);
    int64_t height = std::max<int64_t>(std::min<int64_t>(bottom, surface.GetHeight()) - y0, 0);
    return Zelk::Rect{Saturate(x0), Saturate(y0), Saturate(width), Saturate(height)};
}

} // namespace

// The touch -1 means no drag and a negative timer means no sampling. With m_smoothingStarted at 0
// the first smoothing step takes the target as it is instead of averaging with a position never
// set.
UIXScrolledComponent::UIXScrolledComponent()
    : m_clipLeft(0), m_clipTop(0), m_clipRight(0), m_clipBottom(0), m_dragTouch(-1), m_sampleTimer(-1.0f),
      m_dragDuration(0.0f), m_content(nullptr), m_downInView(), m_smoothingStarted(0)
{
}

template <class Call>
void UIXScrolledComponent::WithInnerSize(Call call)
{
    // The children read the view's size through its fields, so these are swapped during the call:
    // a width of 300 with padding 10 reads as 280. Afterwards the saved size is written back, so a
    // resize made inside the call is lost.
    const int32_t width = m_width, height = m_height;
    m_width = Saturate(static_cast<int64_t>(width) - 2 * static_cast<int64_t>(m_padding.x));
    m_height = Saturate(static_cast<int64_t>(height) - 2 * static_cast<int64_t>(m_padding.y));
    call();
    m_width = width;
    m_height = height;
}

UIComponent* UIXScrolledComponent::SetContent(UIComponent* content, bool reset)
{
    if (content == m_content) return nullptr;
    UIComponent* previous = m_content;
    m_content = content;
    if (reset) {
        m_dragTouch = -1;
        m_inertia = UIXVector();
        m_offset = UIXVector();
        m_touchDown = UIXVector();
    }
    // Comes before the clamping below, which needs the content's final size.
    if (content) WithInnerSize([&] { content->ApplyRelativeLayout(this); });

    // The previous content goes back to the caller. Widgets added with
    // AddChild stay the view's: they keep their updates and touches and die
    // with it.
    m_children.erase(std::remove(m_children.begin(), m_children.end(), previous), m_children.end());
    if (content) m_children.insert(m_children.begin(), content);

    ClampOffset(m_offset);
    // With all offsets equal the exchange itself starts no movement; without reset, an inertia
    // still running carries on with the new content.
    m_target = m_offset;
    m_smoothed = m_offset;
    m_smoothingStarted = 1;
    Layout();
    return previous;
}

UIPoint UIXScrolledComponent::ContentAlignment() const
{
    if (!m_content) return UIPoint();
    return UIPoint(AlignmentOffset(m_content->GetHorizontalAlignment(), m_width, m_content->GetWidth()),
                   AlignmentOffset(m_content->GetVerticalAlignment(), m_height, m_content->GetHeight()));
}

void UIXScrolledComponent::ClampOffset(UIXVector& offset) const
{
    if (!m_content) return;
    // Computed afresh, so a new content is clamped by its own alignment.
    const UIPoint align = ContentAlignment();
    const int64_t cx = m_content->GetX(), cy = m_content->GetY();
    // The lowest offset brings the content's far edge to the padding. With position and alignment
    // 0, content 1000 wide, view 300 and padding 10 it is -(1000 + 20 - 300) = -720: the content
    // then starts at -710 and ends at 290. Content 200 wide gives 80, above the upper limit 0, so
    // ClampAxis() returns 0.
    float lowX = -static_cast<float>(align.x + cx + m_content->GetWidth() + 2 * static_cast<int64_t>(m_padding.x) -
                                     m_width);
    float lowY = -static_cast<float>(align.y + cy + m_content->GetHeight() + 2 * static_cast<int64_t>(m_padding.y) -
                                     m_height);
    offset.x = ClampAxis(offset.x, lowX, static_cast<float>(cx - align.x));
    offset.y = ClampAxis(offset.y, lowY, static_cast<float>(cy - align.y));
}

void UIXScrolledComponent::PlaceContent()
{
    if (!m_content) return;
    m_contentAlign = ContentAlignment();
    m_content->SetAbsoluteOrigin(GetScreenOrigin());
    // The float offset keeps its fraction in m_offset; just the placement is cut to whole pixels,
    // -10.9 becoming -10.
    m_content->SetAlignmentOffset(
        UIPoint(Saturate(static_cast<int64_t>(m_padding.x) + m_contentAlign.x + Truncate(m_offset.x)),
                Saturate(static_cast<int64_t>(m_padding.y) + m_contentAlign.y + Truncate(m_offset.y))));
}

void UIXScrolledComponent::MoveContent()
{
    if (!m_content) return;
    PlaceContent();
    NotifyChildren(CHANGE_POSITION);
}

void UIXScrolledComponent::Layout()
{
    if (!m_content) return;
    PlaceContent();
    m_content->Layout();
}

void UIXScrolledComponent::Render(Zelk::Surface* target)
{
    if (!target || !m_content || !m_content->m_visible) return;
    const Zelk::Rect saved = target->m_clipRect;
    const UIPoint at = GetScreenOrigin();
    // The margins shift the edges separately: a view at x 100, 300 wide, with m_clipLeft -5 and
    // m_clipRight 5 is clipped from 95 to 405.
    target->m_clipRect = OnSurface(static_cast<int64_t>(at.x) + m_clipLeft, static_cast<int64_t>(at.y) + m_clipTop,
                                   static_cast<int64_t>(at.x) + m_width + m_clipRight,
                                   static_cast<int64_t>(at.y) + m_height + m_clipBottom, *target);
    m_content->Render(target);
    // The caller's clip rectangle is put back after drawing, trimmed to the surface.
    target->m_clipRect = OnSurface(saved.x, saved.y, static_cast<int64_t>(saved.x) + saved.width,
                                   static_cast<int64_t>(saved.y) + saved.height, *target);
}

void UIXScrolledComponent::OnTouchDown(const UIPoint* position, int touchId)
{
    if (!ValidTouch(touchId)) return;
    if (HitTest(*position)) {
        UIContainer::OnTouchDown(position, touchId);
        // Remembered so that OnTouchMove() can tell a touch that leaves the view from one that
        // began outside it.
        m_downInView[touchId] = 1;
    } else {
        // Calls the base component directly, passing over the container's handling, which would
        // involve the children.
        UIComponent::OnTouchDown(position, touchId);
    }
}

bool UIXScrolledComponent::IsDragging() const
{
    int32_t screenWidth = 0, screenHeight = 0;
    ScreenSize(screenWidth, screenHeight);
    // On a screen 1000 wide the target has to move more than 5 pixels. The target is clamped, so
    // pulling against the end of the range does not count as dragging.
    return std::fabs(m_dragStart.x - m_target.x) > DRAG_THRESHOLD * static_cast<float>(screenWidth) ||
           std::fabs(m_dragStart.y - m_target.y) > DRAG_THRESHOLD * static_cast<float>(screenHeight);
}

void UIXScrolledComponent::OnTouchMove(const UIPoint* position, int touchId)
{
    if (!ValidTouch(touchId)) return;
    const bool inside = HitTest(*position);
    // IsDragging() judges the target as it stood before this move is passed on.
    if (IsDragging() || (m_downInView[touchId] && !inside)) {
        m_downInView[touchId] = 0;
        // The view itself still gets the move, so its own drag goes on while the children lose the
        // touch.
        UIComponent::OnTouchMove(position, touchId);
        // The children see the touch go up far away: no click.
        for (std::size_t i = 0; i < m_children.size(); ++i)
            if (m_children[i]) m_children[i]->OnTouchUp(&FAR_AWAY, touchId);
    } else if (inside) {
        UIContainer::OnTouchMove(position, touchId);
    } else {
        UIComponent::OnTouchMove(position, touchId);
    }
}

void UIXScrolledComponent::SmoothTowardTarget()
{
    if (m_smoothingStarted) {
        // Half the distance per call, whatever the frame time: from 0 toward -80 the steps are
        // -40, -60, -70.
        m_smoothed.x = (m_smoothed.x + m_target.x) * 0.5f;
        m_smoothed.y = (m_smoothed.y + m_target.y) * 0.5f;
    } else {
        m_smoothed = m_target;
        m_smoothingStarted = 1;
    }
}

void UIXScrolledComponent::FireEvent(int event, int touchId, const UIPoint* position)
{
    UIComponent::FireEvent(event, touchId, position);
    if (!m_content || !position) return;
    const UIXVector point(static_cast<float>(position->x), static_cast<float>(position->y));
    if (event == EVENT_DOWN_INSIDE) {
        // A new touch stops any glide where the content is now.
        m_dragTouch = touchId;
        m_touchDown = point;
        // Has to come before m_target is overwritten, as this step still goes toward the old
        // target.
        SmoothTowardTarget();
        m_sampleTimer = SAMPLE_PERIOD;
        m_target = m_offset;
        m_dragDuration = 0.0f;
        m_dragStart = m_offset;
        m_sampledVelocity = UIXVector();
        m_inertia = UIXVector();
        m_sampleStart = m_touchDown;
        m_lastTouch = m_touchDown;
        return;
    }
    // The latest touch to go down owns the drag; moves and releases of other fingers are ignored.
    if (touchId != m_dragTouch) return;
    // The content moves as far as the finger: started at -100, with the finger going from 300 to
    // 260, the target is -100 - 40 = -140.
    const UIXVector dragged(m_dragStart.x - (m_touchDown.x - point.x), m_dragStart.y - (m_touchDown.y - point.y));
    if (event == EVENT_DRAG_INSIDE || event == EVENT_DRAG_OUTSIDE) {
        m_target = dragged;
        ClampOffset(m_target);
        m_lastTouch = point;
    } else if (event == EVENT_CLICK || event == EVENT_RELEASE_OUTSIDE) {
        m_dragTouch = -1;
        m_target = dragged;
        m_sampleTimer = -1.0f;
        ClampOffset(m_target);
        // A flick shorter than one sample period: its whole distance over
        // its whole time.
        if (m_dragDuration > 0.0f && m_dragDuration < SAMPLE_PERIOD) {
            m_sampledVelocity.x = (m_lastTouch.x - m_sampleStart.x) / m_dragDuration;
            m_sampledVelocity.y = (m_lastTouch.y - m_sampleStart.y) / m_dragDuration;
        }
        // A longer drag uses the last sample taken in Update().
        m_inertia = m_sampledVelocity;
    }
}

void UIXScrolledComponent::Update(float dt)
{
    UIContainer::Update(dt);

    if (m_dragTouch != -1) {
        m_dragDuration += dt;
        if (m_sampleTimer >= 0.0f) {
            m_sampleTimer -= dt;
            if (m_sampleTimer < 0.0f) {
                // The distance of the last period, per second.
                m_sampledVelocity.x = (m_lastTouch.x - m_sampleStart.x) / SAMPLE_PERIOD;
                m_sampledVelocity.y = (m_lastTouch.y - m_sampleStart.y) / SAMPLE_PERIOD;
                m_sampleTimer = SAMPLE_PERIOD;
                // The next sample measures from here, so a finger held still for a period brings
                // the velocity to 0 and its release starts no glide.
                m_sampleStart = m_lastTouch;
            }
        }
    }

    if (std::fabs(m_inertia.x) > REST_THRESHOLD.x || std::fabs(m_inertia.y) > REST_THRESHOLD.y) {
        // Slows by the fraction dt each frame; a frame of a second or more
        // stops it rather than turning it round.
        const float keep = std::max(1.0f - dt, 0.0f);
        m_inertia.x *= keep;
        m_inertia.y *= keep;
        // At 600 pixels per second and a dt of 0.02 the inertia drops to 588 and the target moves
        // 11.76 pixels. At the end of the range the clamp holds the target while the inertia goes
        // on fading.
        m_target.x += m_inertia.x * dt;
        m_target.y += m_inertia.y * dt;
        ClampOffset(m_target);
    }

    // One axis beyond the threshold is enough to move both.
    if (std::fabs(m_target.x - m_offset.x) > REST_THRESHOLD.x || std::fabs(m_target.y - m_offset.y) > REST_THRESHOLD.y)
        MoveTowardTarget();
}

void UIXScrolledComponent::MoveTowardTarget()
{
    SmoothTowardTarget();
    m_offset = m_smoothed;
    MoveContent();
}

void UIXScrolledComponent::ScrollTo(const UIXVector& offset, bool clampOnly)
{
    m_target = offset;
    ClampOffset(m_target);
    // Update() then closes the distance frame by frame; an inertia still running keeps shifting
    // the target.
    if (clampOnly) return;
    m_smoothed = m_target;
    m_offset = m_target;
    m_smoothingStarted = 1;
    MoveContent();
    m_sampledVelocity = UIXVector();
    m_inertia = UIXVector();
}

void UIXScrolledComponent::SetPadding(const UIPoint& padding)
{
    if (padding == m_padding) return;
    m_padding = padding;
    Layout();
}

void UIXScrolledComponent::ApplyRelativeLayout(UIComponent* parent)
{
    // The view's own layout comes first, because the inner size is taken from its result.
    UIComponent::ApplyRelativeLayout(parent);
    WithInnerSize([&] {
        for (std::size_t i = 0; i < m_children.size(); ++i)
            if (m_children[i]) m_children[i]->ApplyRelativeLayout(this);
    });
}

void UIXScrolledComponent::NotifyChildren(int change)
{
    // Only a size change makes the reduced size matter; other changes go on with the view's full
    // size.
    if (change == CHANGE_SIZE) WithInnerSize([&] { UIContainer::NotifyChildren(change); });
    else UIContainer::NotifyChildren(change);
}

// The offsets are kept, so a later SetContent() without reset starts from them, clamped to the new
// content.
void UIXScrolledComponent::RemoveAllChildren(bool destroy)
{
    // The content is one of the children: once they are gone (deleted or
    // handed back) the view must not draw or touch it any more.
    m_content = nullptr;
    UIContainer::RemoveAllChildren(destroy);
}

} // namespace ZelkExt

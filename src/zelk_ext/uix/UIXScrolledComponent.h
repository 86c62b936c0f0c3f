#pragma once
// A fixed-size view onto one larger widget, its content. A finger drags the
// content; on release it glides on with the finger's last speed and slows
// down; it never leaves its scroll range, and what lies outside the view
// (moved by the clip margins) is clipped. A touch that turns into a drag is
// taken away from the content's widgets, so a drag never ends in a click.
//
// The content is drawn at the view's top-left + padding + its own alignment
// inside the view + the scroll offset (offsets are negative while scrolled
// towards the content's end). The current offset closes half the distance
// to the target offset every frame and stops within 0.1 pixel of it.
#include <cstdint>

#include "zelk_ext/ui/UIContainer.h"

namespace ZelkExt {

// A pair of floats: offsets, points and velocities of the scroller, in
// pixels (per second), positive to the right and down.
struct UIXVector {
    float x = 0.0f;
    float y = 0.0f;
    UIXVector() = default;
    UIXVector(float px, float py) : x(px), y(py) {}
};

class UIXScrolledComponent : public UIContainer {
public:
    // No content; every offset, velocity, padding and margin 0.
    UIXScrolledComponent();

    void Reserved() override {}
    // The content alone, clipped to the view moved by the clip margins.
    void Render(Zelk::Surface* target) override;
    // Updates the children, samples the drag velocity, lets the inertia move
    // the target and the content follow it.
    void Update(float dt) override;
    // A drag, or a touch that went down in the view and left it, is cancelled
    // for every child; otherwise the children see the move only inside.
    void OnTouchMove(const UIPoint* position, int touchId) override;
    // The children see only touches that go down inside the view.
    void OnTouchDown(const UIPoint* position, int touchId) override;
    void Layout() override;
    // The children measure against the view less its padding.
    void ApplyRelativeLayout(UIComponent* parent) override;
    // Drives the drag from the view's own down, drag and release events.
    void FireEvent(int event, int touchId, const UIPoint* position) override;
    // A size change reaches the children with the view less its padding.
    void NotifyChildren(int change) override;
    // The content goes with the other children: the view forgets it.
    void RemoveAllChildren(bool destroy) override;

    // Shows content (the view owns it from now on) and returns the previous
    // content, which the caller owns again; the same widget again returns
    // null and changes nothing. reset starts at offset 0 and stops any drag
    // and glide; else the offset stays, clamped to the new range.
    UIComponent* SetContent(UIComponent* content, bool reset);
    // The target becomes offset (clamped with a content); clampOnly lets the
    // content glide there, else it jumps and any glide stops.
    void ScrollTo(const UIXVector& offset, bool clampOnly);
    void SetPadding(const UIPoint& padding);
    // Where the content is shown, smoothed; the page indicator follows it.
    const UIXVector& GetScrollOffset() const { return m_smoothed; }
    // Clamps offset into the scroll range in place; nothing without a content.
    void ClampOffset(UIXVector& offset) const;
    // One smoothing step toward the target, however close it is.
    void MoveTowardTarget();

    UIComponent* GetContent() const { return m_content; }
    const UIPoint& GetPadding() const { return m_padding; }
    const UIXVector& GetCurrentOffset() const { return m_offset; }
    const UIXVector& GetTargetOffset() const { return m_target; }
    const UIXVector& GetInertia() const { return m_inertia; }
    const UIXVector& GetSampledVelocity() const { return m_sampledVelocity; }
    int32_t GetDraggingTouch() const { return m_dragTouch; }

    // How far each edge of the clip rectangle moves from the view's edge,
    // positive to the right or down; owners write them.
    int32_t m_clipLeft;
    int32_t m_clipTop;
    int32_t m_clipRight;
    int32_t m_clipBottom;

    // Velocity samples are taken this often, in seconds.
    static const float SAMPLE_PERIOD;

private:
    // The content's own alignment inside the view.
    UIPoint ContentAlignment() const;
    // Puts the content at the current offset (absolute origin and alignment
    // offset; no notification).
    void PlaceContent();
    // Places the content and lets its children follow.
    void MoveContent();
    // The smoothed offset halves its distance to the target.
    void SmoothTowardTarget();
    // Whether the present drag has carried the target beyond the threshold.
    bool IsDragging() const;
    // Runs call with the view's size reduced by twice the padding.
    template <class Call>
    void WithInnerSize(Call call);

    UIXVector m_offset;
    UIXVector m_dragStart;
    UIXVector m_touchDown;
    UIXVector m_target;
    UIPoint m_contentAlign;
    int32_t m_dragTouch;
    UIXVector m_sampleStart;
    UIXVector m_lastTouch;
    float m_sampleTimer;
    float m_dragDuration;
    UIXVector m_sampledVelocity;
    UIXVector m_inertia;
    UIPoint m_padding;
    UIComponent* m_content;
    uint8_t m_downInView[MAX_TOUCHES];
    UIXVector m_smoothed;
    uint8_t m_smoothingStarted;
};

} // namespace ZelkExt

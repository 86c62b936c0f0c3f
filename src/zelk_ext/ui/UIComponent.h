#pragma once
// The root class of every widget. A widget has a size, a position relative to
// its parent, alignment values its parent's layout applies, an alpha that
// multiplies down the tree, visible and enabled flags, an optional layout
// relative to its parent's size, a touch state per touch id and one callback
// per event. Widgets are not reference counted: a container owns its
// children and deletes them; a root belongs to whoever made it.
//
// The owner of a tree calls Update, Render and the three touch operations on
// its root every frame; containers pass them on, so every widget sees every
// touch and decides by its own hit test what it fires.
//
// One release acts only on widgets the player pressed: a callback that runs
// while a release is handed through a tree may show or switch on other
// widgets under the finger (a Buy that turns into Confirm), and those take
// no part in that release. A widget that was hidden (itself or an
// ancestor) when the touch went down and is shown when it goes up counts
// the touch as begun outside; a widget switched on while the release is
// handed out forgets that touch, so a press it missed while it was off
// never reaches it.
#include <cstdint>

#include "zelk/base/RefCounter.h"
#include "zelk_ext/ui/UITypes.h"
#include "zelk_ext/uix/UIFunctor.h"

namespace Zelk {
class Surface;
}

namespace ZelkExt {

class UIContainer;

class UIComponent {
public:
    // Event ids; each is also the index of its callback slot.
    enum Event {
        EVENT_DOWN_INSIDE = 0,      // a touch goes down inside
        EVENT_CLICK = 1,            // down inside, up inside
        EVENT_ENTER = 2,            // not down: outside to inside
        EVENT_MOVE_INSIDE = 3,      // not down: moves and stays inside
        EVENT_EXIT = 4,             // not down: inside to outside
        EVENT_DRAG_ENTER = 5,       // down: outside to inside
        EVENT_DRAG_INSIDE = 6,      // down: moves and stays inside
        EVENT_DRAG_EXIT = 7,        // down: inside to outside
        EVENT_DRAG_OUTSIDE = 8,     // down: moves and stays outside
        EVENT_MOVE_OUTSIDE = 9,     // not down: moves and stays outside
        EVENT_DOWN_OUTSIDE = 10,    // a touch goes down outside
        EVENT_UP_OUTSIDE = 11,      // down outside, up outside
        EVENT_UP_INSIDE = 12,       // down outside, up inside
        EVENT_RELEASE_OUTSIDE = 13, // down inside, up outside
        EVENT_COUNT = 14,
    };

    // Bits of a touch-state word.
    enum TouchBits {
        TOUCH_OVER = 1,          // the touch's last known point lay inside
        TOUCH_DOWN = 2,          // the touch is down
        TOUCH_BEGAN_INSIDE = 4,  // the touch went down inside
        TOUCH_BEGAN_HIDDEN = 8,  // the touch went down while the widget was not shown
    };

    // Codes passed between parents and children.
    enum Change {
        CHANGE_SIZE = 0,
        CHANGE_POSITION = 1,
    };

    // Bits of the relative-layout mask.
    enum RelativeBits {
        RELATIVE_WIDTH = 1,
        RELATIVE_HEIGHT = 2,
        RELATIVE_X = 4,
        RELATIVE_Y = 8,
    };

    static const int MAX_TOUCHES = 10;

    UIComponent();
    explicit UIComponent(const UIPoint& position);
    UIComponent(const UIPoint& position, const UISize& size);
    UIComponent(const UIComponent&) = delete;
    UIComponent& operator=(const UIComponent&) = delete;

    // Releases the callbacks, the last event's first; touches neither the
    // parent nor any child.
    virtual ~UIComponent();
    // Unused by the kit; every concrete widget gives it an empty body.
    virtual void Reserved() = 0;
    // Draws the widget at its screen rectangle.
    virtual void Render(Zelk::Surface* target) = 0;
    virtual void Update(float dt);
    // Clamped to [0, 1].
    virtual void SetAlpha(float alpha);
    // Switching a widget on while a release is handed through a tree clears
    // that touch's state word: the release does not act on it.
    virtual void SetEnabled(bool enabled);
    // Stores the size and reports it to the parent.
    virtual void SetSize(const UISize& size);
    // A value other than 0 without keepPosition also zeroes x (or y).
    virtual void SetHorizontalAlignment(int value, bool keepPosition);
    virtual void SetVerticalAlignment(int value, bool keepPosition);
    virtual void SetPosition(const UIPoint& position);
    // Null clears the slot; an event id outside 0-13 is ignored.
    virtual void SetCallback(int event, const Zelk::SmartPtr<UIFunctor>& callback);
    // Touch ids outside 0-9 are ignored: they have no state word.
    virtual void OnTouchMove(const UIPoint* position, int touchId);
    virtual void OnTouchDown(const UIPoint* position, int touchId);
    virtual void OnTouchUp(const UIPoint* position, int touchId);
    virtual void Layout();
    // Sizes and places the widget by its relative-layout fields against the
    // parent's size, or the screen's with a null parent.
    virtual void ApplyRelativeLayout(UIComponent* parent);
    // Calls the event's callback when the widget is enabled.
    virtual void FireEvent(int event, int touchId, const UIPoint* position);
    virtual void NotifyParent(int change);
    // Size change: relative layout against parent; position change: the
    // absolute origin follows the parent.
    virtual void OnParentChanged(int change, UIContainer* parent);
    // Own alpha times every ancestor's.
    virtual float GetAbsoluteAlpha();

    void SetAlignment(const UIAlignment& alignment, bool keepPosition);
    // Stores the parent and takes its top-left corner as absolute origin;
    // null makes the origin (0, 0).
    void SetParent(UIContainer* parent);

    // Written by a parent's layout; no notification.
    void SetAbsoluteOrigin(const UIPoint& origin) { m_absX = origin.x; m_absY = origin.y; }
    void SetAlignmentOffset(const UIPoint& offset) { m_alignOffsetX = offset.x; m_alignOffsetY = offset.y; }

    // Where the widget's children have their origin: absolute origin +
    // position + alignment offset, the top-left of the screen rectangle.
    UIPoint GetScreenOrigin() const;
    bool HitTest(const UIPoint& point) const;

    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    UISize GetSize() const { return UISize(m_width, m_height); }
    int32_t GetX() const { return m_x; }
    int32_t GetY() const { return m_y; }
    UIPoint GetPosition() const { return UIPoint(m_x, m_y); }
    UIPoint GetAbsoluteOrigin() const { return UIPoint(m_absX, m_absY); }
    UIPoint GetAlignmentOffset() const { return UIPoint(m_alignOffsetX, m_alignOffsetY); }
    int32_t GetHorizontalAlignment() const { return m_hAlign; }
    int32_t GetVerticalAlignment() const { return m_vAlign; }
    float GetAlpha() const { return m_alpha; }
    bool IsEnabled() const { return m_enabled != 0; }
    bool IsVisible() const { return m_visible != 0; }
    // Visible, and every ancestor visible too.
    bool IsShown() const;
    UIContainer* GetParent() const { return m_parent; }
    // 0 for an id outside 0-9.
    uint32_t GetTouchState(int touchId) const;
    const Zelk::SmartPtr<UIFunctor>& GetCallback(int event) const;

    // The size of the application display's surface; false before a display
    // exists.
    static bool ScreenSize(int32_t& width, int32_t& height);
    // "down-inside", "click", ...; "unknown" outside 0-13.
    static const char* EventName(int event);

protected:
    // Marks the handing of one touch's release through a tree, for as long
    // as it lives; nested marks (a container and its children) are one.
    class ReleaseScope {
    public:
        explicit ReleaseScope(int touchId);
        ~ReleaseScope();
        ReleaseScope(const ReleaseScope&) = delete;
        ReleaseScope& operator=(const ReleaseScope&) = delete;
    };

    // Own size without notification, for layouts that grow a container.
    void StoreSize(int32_t width, int32_t height) { m_width = width; m_height = height; }

    int32_t m_width;
    int32_t m_height;
    int32_t m_vAlign;
    int32_t m_hAlign;

public:
    // Owners show and hide a widget by writing this flag.
    uint8_t m_visible;

protected:
    uint8_t m_enabled;
    float m_alpha;
    int32_t m_x;
    int32_t m_y;
    int32_t m_absX;
    int32_t m_absY;
    int32_t m_alignOffsetX;
    int32_t m_alignOffsetY;

public:
    // Relative layout, written by owners: RelativeBits, fractions of the
    // reference size, and limits (0 or less: none).
    uint32_t m_relativeMask;
    float m_relativeX;
    float m_relativeY;
    float m_relativeWidth;
    float m_relativeHeight;
    int32_t m_minWidth;
    int32_t m_minHeight;
    int32_t m_maxWidth;
    int32_t m_maxHeight;

protected:
    uint32_t m_touchState[MAX_TOUCHES];
    Zelk::SmartPtr<UIFunctor> m_callbacks[EVENT_COUNT];
    UIContainer* m_parent;

private:
    void Init(const UIPoint& position, const UISize& size);
    // A fraction of a reference extent, rounded to whole pixels.
    static int32_t Scale(int32_t extent, float fraction);
};

} // namespace ZelkExt

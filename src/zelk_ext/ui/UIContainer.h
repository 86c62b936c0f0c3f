#pragma once
// A widget that owns an ordered list of children and passes every widget
// call on to them: rendering, update, touches, enabling, relative layout and
// change notifications. It arranges nothing itself; panels, lists and grids
// derive from it and lay their children out.
#include <vector>

#include "zelk_ext/ui/UIComponent.h"

namespace ZelkExt {

class UIContainer : public UIComponent {
public:
    UIContainer();
    explicit UIContainer(const UIPoint& position);
    UIContainer(const UIPoint& position, const UISize& size);
    // Deletes every child, in list order.
    ~UIContainer() override;

    void Reserved() override {}
    // Nothing while hidden; else each visible child, in list order or
    // reversed while m_reverseRender is set.
    void Render(Zelk::Surface* target) override;
    // Every child, visible or not.
    void Update(float dt) override;
    void SetEnabled(bool enabled) override;
    void SetSize(const UISize& size) override;
    void SetPosition(const UIPoint& position) override;
    // The container's own events first, then every child: a touch is never
    // consumed, and each child's enabled flag decides whether it reacts.
    void OnTouchMove(const UIPoint* position, int touchId) override;
    void OnTouchDown(const UIPoint* position, int touchId) override;
    void OnTouchUp(const UIPoint* position, int touchId) override;
    void Layout() override;
    void ApplyRelativeLayout(UIComponent* parent) override;
    void OnParentChanged(int change, UIContainer* parent) override;

    // Takes ownership of child, applies its relative layout and lays the
    // container out. A widget belongs to one container at a time.
    virtual void AddChild(UIComponent* child);
    // destroy: deletes the children; else hands them back to the caller with
    // no parent. Lays out either way.
    virtual void RemoveAllChildren(bool destroy);
    virtual void NotifyChildren(int change);
    // Passes the change on to this container's parent.
    virtual void OnChildChanged(int change, UIComponent* child);

    const std::vector<UIComponent*>& GetChildren() const { return m_children; }
    std::vector<UIComponent*>& GetChildren() { return m_children; }

    // The offset an alignment value gives a child of childExtent inside
    // parentExtent: end aligns to the far edge, centre halves the difference
    // (single precision, truncated), anything else gives 0.
    static int32_t AlignmentOffset(int alignment, int32_t parentExtent, int32_t childExtent);

protected:
    std::vector<UIComponent*> m_children;
    // Render the children from the last to the first.
    int32_t m_reverseRender;
};

} // namespace ZelkExt

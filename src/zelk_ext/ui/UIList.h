#pragma once
// A container that stacks its children one below the other (vertical) or
// side by side (horizontal), with a fixed gap or a gap spread so that the
// children fill the list's extent, and aligns each across the stacking
// direction. A child's own position acts as a leading margin in its place.
// A child with both its enabled and visible flags clear takes no space.
#include "zelk_ext/ui/UIContainer.h"

namespace ZelkExt {

class UIList : public UIContainer {
public:
    enum Orientation { VERTICAL = 0, HORIZONTAL = 1 };
    enum Spacing { SPACING_FIXED = 0, SPACING_SPREAD = 1 };

    UIList();

    void Reserved() override {}
    // Grows to hold the counted children (never shrinks) and places them.
    void Layout() override;
    // In fixed spacing the new child is placed after the others at once.
    void AddChild(UIComponent* child) override;

    void SetOrientation(int orientation);
    // The gap counts only in fixed spacing; spreading computes its own.
    void SetSpacing(int mode, int gap);

    int32_t GetOrientation() const { return m_orientation; }
    int32_t GetSpacingMode() const { return m_spacingMode; }
    int32_t GetGap() const { return m_gap; }

protected:
    bool IsHorizontal() const { return m_orientation == HORIZONTAL; }
    static bool Counts(const UIComponent* child) { return child->IsEnabled() || child->IsVisible(); }
    // The child's position plus its extent along, and across, the stack.
    int32_t MainExtent(const UIComponent* child) const;
    int32_t CrossExtent(const UIComponent* child) const;
    int32_t MainSize() const { return IsHorizontal() ? m_width : m_height; }
    int32_t CrossSize() const { return IsHorizontal() ? m_height : m_width; }
    void StoreMainCross(int32_t main, int32_t cross);
    // The child's offset across the stack against a cross size.
    int32_t CrossOffset(const UIComponent* child, int32_t crossSize) const;
    void PlaceChild(UIComponent* child, int32_t mainOffset, int32_t crossOffset);

    int32_t m_orientation;
    int32_t m_spacingMode;
    int32_t m_gap;
};

} // namespace ZelkExt

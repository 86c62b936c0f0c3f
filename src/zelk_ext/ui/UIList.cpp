/*
 * Stacks children along a main axis and aligns each across it; the small helpers swap x with y and
 * width with height, so the layout code is written once for both orientations. Layout measures the
 * counted children, stores the grown size, then walks the children again to place them at a
 * running offset. AddChild places just the new child in fixed spacing and otherwise runs the full
 * Layout, as do the orientation and spacing setters.
 */
#include "zelk_ext/ui/UIList.h"

#include <algorithm>

namespace ZelkExt {

UIList::UIList() : m_orientation(VERTICAL), m_spacingMode(SPACING_FIXED), m_gap(0) {}

int32_t UIList::MainExtent(const UIComponent* child) const
{
    return IsHorizontal() ? child->GetX() + child->GetWidth() : child->GetY() + child->GetHeight();
}

int32_t UIList::CrossExtent(const UIComponent* child) const
{
    return IsHorizontal() ? child->GetY() + child->GetHeight() : child->GetX() + child->GetWidth();
}

void UIList::StoreMainCross(int32_t main, int32_t cross)
{
    if (IsHorizontal()) StoreSize(main, cross);
    else StoreSize(cross, main);
}

int32_t UIList::CrossOffset(const UIComponent* child, int32_t crossSize) const
{
    return IsHorizontal() ? AlignmentOffset(child->GetVerticalAlignment(), crossSize, child->GetHeight())
                          : AlignmentOffset(child->GetHorizontalAlignment(), crossSize, child->GetWidth());
}

void UIList::PlaceChild(UIComponent* child, int32_t mainOffset, int32_t crossOffset)
{
    child->SetAlignmentOffset(IsHorizontal() ? UIPoint(mainOffset, crossOffset) : UIPoint(crossOffset, mainOffset));
}

void UIList::Layout()
{
    // An empty list keeps its present size and gap, and the base layout is skipped too.
    if (m_children.empty()) return;

    int32_t sum = 0, cross = 0, counted = 0;
    for (UIComponent* child : m_children) {
        if (!child || !Counts(child)) continue;
        sum += MainExtent(child);
        cross = std::max(cross, CrossExtent(child));
        ++counted;
    }
    int32_t main;
    if (m_spacingMode != SPACING_SPREAD) {
        main = std::max(MainSize(), sum + m_gap * (counted - 1));
    } else {
        // The gap of an earlier pass is dropped first, so a lone child leaves it at 0. The
        // division is in whole pixels: an extent of 100 with three counted children summing to 49
        // gives 51 / 2 = 25, and the odd pixel stays free at the end.
        m_gap = 0;
        main = std::max(MainSize(), sum);
        if (counted > 1) m_gap = (main - sum) / (counted - 1);
    }
    cross = std::max(CrossSize(), cross);
    StoreMainCross(main, cross);

    UIPoint origin = GetScreenOrigin();
    int32_t offset = 0;
    for (UIComponent* child : m_children) {
        if (!child) continue;
        child->SetAbsoluteOrigin(origin);
        PlaceChild(child, offset, CrossOffset(child, cross));
        // A child that takes no space is still placed, but the next one starts at the same offset.
        if (Counts(child)) offset += MainExtent(child) + m_gap;
    }
    UIContainer::Layout();
}

void UIList::AddChild(UIComponent* child)
{
    child->SetParent(this);
    child->ApplyRelativeLayout(this);
    // Spreading changes the gap between the earlier children as well, so placing the new one alone
    // is not enough.
    if (m_spacingMode != SPACING_FIXED) {
        m_children.push_back(child);
        Layout();
        return;
    }

    // Fixed spacing: the new child goes after all the others, counted or not.
    int32_t offset = 0;
    for (UIComponent* other : m_children)
        if (other) offset += MainExtent(other) + m_gap;
    PlaceChild(child, offset, CrossOffset(child, CrossSize()));
    m_children.push_back(child);

    int32_t sum = 0, cross = 0;
    for (UIComponent* other : m_children) {
        if (!other || !Counts(other)) continue;
        sum += MainExtent(other);
        cross = std::max(cross, CrossExtent(other));
    }
    int32_t content = sum + m_gap * (static_cast<int32_t>(m_children.size()) - 1);
    StoreMainCross(std::max(MainSize(), content), std::max(CrossSize(), cross));
    UIContainer::Layout();
}

void UIList::SetOrientation(int orientation)
{
    m_orientation = orientation;
    Layout();
}

void UIList::SetSpacing(int mode, int gap)
{
    m_spacingMode = mode;
    m_gap = mode == SPACING_FIXED ? gap : 0;
    Layout();
}

} // namespace ZelkExt

/*
 * Measures how far the children reach from the panel's corner, grows to that extent, then gives
 * each child its screen origin and alignment offset before the base layout runs.
 */
#include "zelk_ext/ui/UIPanel.h"

#include <algorithm>

namespace ZelkExt {

UIPanel::UIPanel() {}

UIPanel::UIPanel(const UIPoint& position) : UIContainer(position) {}

UIPanel::UIPanel(const UIPoint& position, const UISize& size) : UIContainer(position, size) {}

void UIPanel::Layout()
{
    int32_t width = m_width, height = m_height;
    for (UIComponent* child : m_children) {
        if (!child) continue;
        width = std::max(width, child->GetX() + child->GetWidth());
        height = std::max(height, child->GetY() + child->GetHeight());
    }
    // Must come before the placing loop, because GetAlignmentOffset aligns against the panel's own
    // size: with a child reaching 120 in a panel 100 wide, the children align within 120.
    StoreSize(width, height);

    UIPoint origin = GetScreenOrigin();
    for (UIComponent* child : m_children) {
        if (!child) continue;
        child->SetAbsoluteOrigin(origin);
        child->SetAlignmentOffset(GetAlignmentOffset(child));
    }
    UIContainer::Layout();
}

UIPoint UIPanel::GetAlignmentOffset(const UIComponent* child) const
{
    return UIPoint(AlignmentOffset(child->GetHorizontalAlignment(), m_width, child->GetWidth()),
                   AlignmentOffset(child->GetVerticalAlignment(), m_height, child->GetHeight()));
}

} // namespace ZelkExt

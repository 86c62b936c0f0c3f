#pragma once
// A container that grows to enclose its children and places each one by
// its alignment values inside its own size.
#include "zelk_ext/ui/UIContainer.h"

namespace ZelkExt {

class UIPanel : public UIContainer {
public:
    UIPanel();
    explicit UIPanel(const UIPoint& position);
    UIPanel(const UIPoint& position, const UISize& size);

    void Reserved() override {}
    // Grows to the children's bounding box (never shrinks), then gives each
    // child its origin and alignment offset and lays it out.
    void Layout() override;

    // The offset the panel's alignment rule gives child at the panel's
    // present size; changes nothing.
    UIPoint GetAlignmentOffset(const UIComponent* child) const;
    using UIComponent::GetAlignmentOffset;
};

} // namespace ZelkExt

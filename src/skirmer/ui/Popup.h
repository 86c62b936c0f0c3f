#pragma once
// The framed box of the menu screens: a dark translucent background sized to
// its content plus a margin, with corner pieces that stick out of the box's
// corners. It handles no touches; its owner does.
#include "zelk/graphics/Color.h"
#include "zelk_ext/ui/UIPanel.h"

namespace Skirmer {
namespace Ui {

class Popup : public ZelkExt::UIPanel {
public:
    // Corner bits: which corners get a piece.
    enum Border { TOP_LEFT = 1, TOP_RIGHT = 2, BOTTOM_RIGHT = 4, BOTTOM_LEFT = 8, ALL_CORNERS = 15 };

    explicit Popup(int borderFlags);

    void Reserved() override {}

    // Makes content the box's content (its last child, owned) with margin
    // pixels of background added to its width and height. Setting the
    // current content again changes nothing (not even the margin) and gives
    // null; otherwise the previous content comes back undeleted, owned by
    // the caller, or null.
    ZelkExt::UIComponent* SetContent(ZelkExt::UIComponent* content, int margin);
    // Draws the background, then the content, then the corner pieces, so
    // that the corners lie over whatever the content runs into them.
    void Render(Zelk::Surface* target) override;
    // Sizes the two inner panels to the content plus the margin, then lays
    // the box out as a panel.
    void Layout() override;

    ZelkExt::UIComponent* GetContent() const { return m_content; }
    int GetMargin() const { return m_margin; }

    static const Zelk::Color BACKGROUND_COLOR;

    // How far a corner or joint piece sticks out: 14% of its own extent,
    // truncated.
    static int Overhang(int extent) { return static_cast<int>(0.14 * extent); }

protected:
    ZelkExt::UIComponent* m_content;
    ZelkExt::UIPanel* m_borderPanel;
    ZelkExt::UIPanel* m_backgroundPanel;
    int m_margin;
    int m_borderFlags;
};

} // namespace Ui
} // namespace Skirmer

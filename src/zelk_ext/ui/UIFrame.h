#pragma once
// A leaf widget that paints a rectangle in a fill colour and, with a valid
// border style, a border of eight images over it: four corners drawn once
// and four edges tiled along the sides. The frame's alpha is not applied;
// the fill colour's and the images' own alpha decide the blending.
#include <cstdint>

#include "zelk/base/NarrowString.h"
#include "zelk/graphics/Color.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk_ext/ui/UIComponent.h"

namespace ZelkExt {

class UIFrame : public UIComponent {
public:
    // The border images and the insets added to the fill's sides (a positive
    // left or top inset and a negative right or bottom one move that side
    // inward). Empty by default. Members are released in reverse order.
    struct Style {
        Zelk::SmartPtr<Zelk::Surface> topEdge;
        Zelk::SmartPtr<Zelk::Surface> bottomEdge;
        Zelk::SmartPtr<Zelk::Surface> leftEdge;
        Zelk::SmartPtr<Zelk::Surface> rightEdge;
        Zelk::SmartPtr<Zelk::Surface> topLeft;
        Zelk::SmartPtr<Zelk::Surface> bottomLeft;
        Zelk::SmartPtr<Zelk::Surface> topRight;
        Zelk::SmartPtr<Zelk::Surface> bottomRight;
        int32_t leftInset = 0;
        int32_t topInset = 0;
        int32_t rightInset = 0;
        int32_t bottomInset = 0;

        // Each pair (top or bottom edge, left or right edge, top corners,
        // bottom corners) holds at least one image.
        bool IsValid() const;
    };

    // A style by image asset names (in the order of Style) and insets.
    struct StyleDesc {
        Zelk::NarrowString topEdge;
        Zelk::NarrowString bottomEdge;
        Zelk::NarrowString leftEdge;
        Zelk::NarrowString rightEdge;
        Zelk::NarrowString topLeft;
        Zelk::NarrowString bottomLeft;
        Zelk::NarrowString topRight;
        Zelk::NarrowString bottomRight;
        int32_t leftInset = 0;
        int32_t topInset = 0;
        int32_t rightInset = 0;
        int32_t bottomInset = 0;
    };

    // Mirror values of DrawImage.
    enum Mirror { MIRROR_NONE = 0, MIRROR_LEFT_RIGHT = 1, MIRROR_TOP_BOTTOM = 2 };

    UIFrame(const UIPoint& position, Zelk::Color color);
    UIFrame(const UIPoint& position, const UISize& size, Zelk::Color color);
    ~UIFrame() override;

    void Reserved() override {}
    // The fill (inset when the style is valid), then the border.
    void Render(Zelk::Surface* target) override;

    void SetColor(const Zelk::Color& color) { m_color = color; }
    const Zelk::Color& GetColor() const { return m_color; }
    // A style without a top edge (or a null description) empties the style.
    // Description images load through the asset dictionary; one that does
    // not load stays empty. Size and parent are left alone.
    void SetStyle(const Style& style);
    void SetStyle(const StyleDesc* desc);
    const Style& GetStyle() const { return m_style; }

    // Corners, then edges, placed from the frame's outer rectangle. Empty
    // images of a style that is valid but incomplete are skipped, and count
    // 0 pixels where other images are placed by their size.
    void RenderBorder(Zelk::Surface* target);
    // The whole image at (x, y); mirror: MIRROR_NONE, MIRROR_LEFT_RIGHT, any
    // other value top to bottom.
    void DrawImage(Zelk::Surface* target, Zelk::Surface* image, int32_t x, int32_t y, int32_t mirror);
    // Tiles image from (x, y) over length: whole images while more than one
    // image remains, then the remainder cut (never stretched). mirror draws
    // each piece top to bottom (horizontal) or left to right (vertical).
    void DrawHorizontal(Zelk::Surface* target, Zelk::Surface* image, int32_t x, int32_t y, int32_t length,
                        bool mirror);
    void DrawVertical(Zelk::Surface* target, Zelk::Surface* image, int32_t x, int32_t y, int32_t length, bool mirror);

private:
    // One piece of an image: its top-left part of width x height.
    static void DrawPiece(Zelk::Surface* target, Zelk::Surface* image, int32_t x, int32_t y, int32_t width,
                          int32_t height, uint8_t flip);

    Zelk::Color m_color;
    Style m_style;
};

} // namespace ZelkExt

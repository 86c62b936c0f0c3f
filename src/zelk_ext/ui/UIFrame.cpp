/*
 * Paints a filled rectangle and, when the style is complete enough, a border around it. SetStyle
 * stores the images, Render picks plain or inset fill by Style::IsValid, and RenderBorder works
 * out where each corner and edge goes. DrawImage, DrawHorizontal and DrawVertical turn those
 * places into pieces, and DrawPiece does the actual blit. Positions are worked out in whole screen
 * pixels from GetScreenOrigin and become floats only at the drawing calls.
 */
#include "zelk_ext/ui/UIFrame.h"

#include "zelk/base/AssetDict.h"
#include "zelk/graphics/triangle/TriangleEngine.h"

namespace ZelkExt {

namespace {

int32_t WidthOf(const Zelk::SmartPtr<Zelk::Surface>& image) { return image ? image->GetWidth() : 0; }
int32_t HeightOf(const Zelk::SmartPtr<Zelk::Surface>& image) { return image ? image->GetHeight() : 0; }

float F(int32_t value) { return static_cast<float>(value); }

} // namespace

bool UIFrame::Style::IsValid() const
{
    // Four images can be enough: a top edge, a left edge, one top corner and one bottom corner
    // already pass.
    return (topEdge || bottomEdge) && (leftEdge || rightEdge) && (topLeft || topRight) && (bottomLeft || bottomRight);
}

UIFrame::UIFrame(const UIPoint& position, Zelk::Color color) : UIComponent(position), m_color(color) {}

UIFrame::UIFrame(const UIPoint& position, const UISize& size, Zelk::Color color)
    : UIComponent(position, size), m_color(color)
{
}

// Assigning an empty style drops the references to the border images here, before the members
// themselves are destroyed.
UIFrame::~UIFrame() { m_style = Style(); }

void UIFrame::SetStyle(const Style& style)
{
    // Only the top edge is asked for here; drawing copes with the rest.
    m_style = style.topEdge ? style : Style();
}

void UIFrame::SetStyle(const StyleDesc* desc)
{
    if (!desc) {
        m_style = Style();
        return;
    }
    // "@" with no flags after it: the image exactly as stored.
    auto load = [](const Zelk::NarrowString& name) { return Zelk::AssetDict::Get<Zelk::Surface>(name + "@"); };
    Style style;
    style.topEdge = load(desc->topEdge);
    style.bottomEdge = load(desc->bottomEdge);
    style.leftEdge = load(desc->leftEdge);
    style.rightEdge = load(desc->rightEdge);
    style.topLeft = load(desc->topLeft);
    style.bottomLeft = load(desc->bottomLeft);
    style.topRight = load(desc->topRight);
    style.bottomRight = load(desc->bottomRight);
    style.leftInset = desc->leftInset;
    style.topInset = desc->topInset;
    style.rightInset = desc->rightInset;
    style.bottomInset = desc->bottomInset;
    // Going through the other overload applies its top edge rule here too: if the top edge did not
    // load, the other seven images and the insets are discarded with it.
    SetStyle(style);
}

void UIFrame::Render(Zelk::Surface* target)
{
    if (!target) return;
    const UIPoint at = GetScreenOrigin();
    // A stored style can still fail this test, for example one with nothing but a top edge. The
    // fill then covers the full rectangle and the insets are ignored.
    if (!m_style.IsValid()) {
        target->FillRect(F(at.x), F(at.y), F(at.x + m_width), F(at.y + m_height), m_color);
        return;
    }
    // The insets are added on all four sides, so the right and bottom ones are normally negative.
    // At x 50 with width 200, a left inset of 4 and a right inset of -4 fill from 54 to 246. The
    // border is drawn afterwards and so lies on top of the fill.
    target->FillRect(F(at.x + m_style.leftInset), F(at.y + m_style.topInset), F(at.x + m_width + m_style.rightInset),
                     F(at.y + m_height + m_style.bottomInset), m_color);
    RenderBorder(target);
}

void UIFrame::RenderBorder(Zelk::Surface* target)
{
    // Does not ask IsValid; each image is tested on its own, so a direct call draws whatever the
    // style holds. The target must not be null, since only Render checks it.
    const Style& s = m_style;
    const UIPoint at = GetScreenOrigin();
    const int32_t x = at.x, y = at.y, w = m_width, h = m_height;
    // One corner image serves both sides when the right one is the left one.
    const bool sharedTop = s.topRight && s.topRight == s.topLeft;
    const bool sharedBottom = s.bottomRight && s.bottomRight == s.bottomLeft;

    if (s.topLeft) DrawImage(target, s.topLeft.Get(), x, y, MIRROR_NONE);
    // Bottom and right images are placed back from the far side by their own size, so corners of
    // different sizes still end flush with the frame.
    if (s.bottomLeft) DrawImage(target, s.bottomLeft.Get(), x, y + h - HeightOf(s.bottomLeft), MIRROR_NONE);
    if (s.topRight)
        DrawImage(target, s.topRight.Get(), x + w - WidthOf(s.topRight), y,
                  sharedTop ? MIRROR_LEFT_RIGHT : MIRROR_NONE);
    if (s.bottomRight)
        DrawImage(target, s.bottomRight.Get(), x + w - WidthOf(s.bottomRight), y + h - HeightOf(s.bottomRight),
                  sharedBottom ? MIRROR_LEFT_RIGHT : MIRROR_NONE);

    // The edge fills what the two corners leave: width 200 with corners 16 wide gives a length of
    // 168 starting at x + 16. Corners wider than the frame make the length zero or negative, and
    // DrawHorizontal then draws nothing.
    if (s.topEdge)
        DrawHorizontal(target, s.topEdge.Get(), x + WidthOf(s.topLeft), y,
                       w - WidthOf(s.topLeft) - WidthOf(s.topRight), false);
    if (s.bottomEdge)
        DrawHorizontal(target, s.bottomEdge.Get(), x + WidthOf(s.bottomLeft), y + h - HeightOf(s.bottomEdge),
                       w - WidthOf(s.bottomLeft) - WidthOf(s.bottomRight), false);
    if (s.leftEdge)
        DrawVertical(target, s.leftEdge.Get(), x, y + HeightOf(s.topLeft),
                     h - HeightOf(s.topLeft) - HeightOf(s.bottomLeft), false);
    // The right edge sits one pixel further right than the right corners.
    if (s.rightEdge)
        DrawVertical(target, s.rightEdge.Get(), x + w + 1 - WidthOf(s.rightEdge), y + HeightOf(s.topRight),
                     h - HeightOf(s.topRight) - HeightOf(s.bottomRight), false);
}

void UIFrame::DrawImage(Zelk::Surface* target, Zelk::Surface* image, int32_t x, int32_t y, int32_t mirror)
{
    if (!image) return;
    const uint8_t flip = mirror == MIRROR_NONE        ? Zelk::TriangleEngine::FLIP_NONE
                         : mirror == MIRROR_LEFT_RIGHT ? Zelk::TriangleEngine::FLIP_HORIZONTAL
                                                       : Zelk::TriangleEngine::FLIP_VERTICAL;
    DrawPiece(target, image, x, y, image->GetWidth(), image->GetHeight(), flip);
}

void UIFrame::DrawHorizontal(Zelk::Surface* target, Zelk::Surface* image, int32_t x, int32_t y, int32_t length,
                             bool mirror)
{
    // An image without width would never use up the length.
    if (!image || image->GetWidth() < 1) return;
    const int32_t width = image->GetWidth(), height = image->GetHeight();
    // The flip runs across the tiling direction, so the order of the pieces and the cut at the end
    // stay the same.
    const uint8_t flip = mirror ? Zelk::TriangleEngine::FLIP_VERTICAL : Zelk::TriangleEngine::FLIP_NONE;
    int32_t remaining = length;
    // Length 100 with a 32-pixel image draws three whole pieces and leaves 4 for the last one. The
    // test is strict, so at length 64 the loop draws one piece and the final call draws the
    // second, still whole.
    while (remaining > width) {
        DrawPiece(target, image, x, y, width, height, flip);
        x += width;
        remaining -= width;
    }
    if (remaining > 0) DrawPiece(target, image, x, y, remaining, height, flip);
}

void UIFrame::DrawVertical(Zelk::Surface* target, Zelk::Surface* image, int32_t x, int32_t y, int32_t length,
                           bool mirror)
{
    // A height of 0 would leave remaining unchanged on each pass, and the loop below would not
    // end.
    if (!image || image->GetHeight() < 1) return;
    const int32_t width = image->GetWidth(), height = image->GetHeight();
    const uint8_t flip = mirror ? Zelk::TriangleEngine::FLIP_HORIZONTAL : Zelk::TriangleEngine::FLIP_NONE;
    int32_t remaining = length;
    // Same scheme as DrawHorizontal, along y: length 50 with an image 20 high gives pieces of 20,
    // 20 and 10.
    while (remaining > height) {
        DrawPiece(target, image, x, y, width, height, flip);
        y += height;
        remaining -= height;
    }
    if (remaining > 0) DrawPiece(target, image, x, y, width, remaining, flip);
}

void UIFrame::DrawPiece(Zelk::Surface* target, Zelk::Surface* image, int32_t x, int32_t y, int32_t width,
                        int32_t height, uint8_t flip)
{
    // The source starts at the image's top-left corner, so a shortened piece loses its right or
    // bottom part and keeps its scale.
    const Zelk::Rect source = { 0, 0, width, height };
    // The plain surface blit takes no flip argument, so mirrored pieces go through the triangle
    // engine, unrotated and at scale 1.
    if (flip == Zelk::TriangleEngine::FLIP_NONE) {
        target->Blit(F(x), F(y), image, &source);
        return;
    }
    Zelk::TriangleEngine::Blit(target, image, F(x), F(y), 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, flip, source);
}

} // namespace ZelkExt

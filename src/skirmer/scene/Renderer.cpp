/*
 * Line, circle, rectangle and unrotated image calls go to the target surface itself, while the
 * rotated and matrix forms go to the triangle engine. Both routes take the view origin from the
 * helpers here, which read the shared camera anew, so a camera change between two calls moves only
 * what is drawn later. The view only translates: radii, sizes and scales pass through unchanged,
 * and nothing is culled here.
 */
#include "skirmer/scene/Renderer.h"

#include "zelk/graphics/surface/Surface.h"
#include "zelk/graphics/text/ScreenText.h"
#include "zelk/graphics/triangle/TriangleEngine.h"

namespace Skirmer {
namespace Scene {

Camera Renderer::s_camera;

namespace {

typedef Renderer::Vec2 Vec2;

// With a view minimum of (100, 50), the world point (130, 70) lands at (30, 20) on the target.
Vec2 Origin()
{
    return Renderer::s_camera.m_worldView.m_min;
}

// The view origin truncated toward zero, for the integer forms.
Zelk::IntPoint PixelOrigin()
{
    // Both 10.7 and 10.2 give 10, and -10.7 gives -10, so an integer form can sit up to a pixel
    // away from a float form drawn at the same world position.
    Vec2 m = Origin();
    return Zelk::IntPoint{static_cast<int32_t>(m.x), static_cast<int32_t>(m.y)};
}

// In the image's own pixels. The image is dereferenced to measure it, so the callers below must
// not pass null.
Zelk::Rect WholeImage(const Zelk::Surface& image)
{
    return Zelk::Rect{0, 0, image.GetWidth(), image.GetHeight()};
}

} // namespace

void Renderer::DrawLine(Zelk::Surface& target, const Vec2& from, const Vec2& to, const Zelk::Color& color)
{
    Vec2 a = from - Origin(), b = to - Origin();
    target.DrawLine(a.x, a.y, b.x, b.y, color);
}

void Renderer::DrawOrientedRect(Zelk::Surface& target, const Vec2& c, const Vec2& a, const Vec2& b,
                                const Zelk::Color& color)
{
    // The corners run round the perimeter, so neighbours in the array share an edge and the modulo
    // closes the loop. For c (0, 0), a (2, 0), b (0, 1) they are (-2, -1), (-2, 1), (2, 1), (2,
    // -1). They stay in world coordinates because DrawLine subtracts the origin; doing it here too
    // would shift the box twice.
    const Vec2 corners[4] = {c - a - b, c - a + b, c + a + b, c + a - b};
    for (int i = 0; i < 4; ++i) DrawLine(target, corners[i], corners[(i + 1) % 4], color);
}

void Renderer::DrawCircle(Zelk::Surface& target, const Vec2& center, float radius, const Zelk::Color& color)
{
    Vec2 p = center - Origin();
    target.DrawCircle(p.x, p.y, radius, color);
}

void Renderer::FillCircle(Zelk::Surface& target, const Vec2& center, float radius, const Zelk::Color& color)
{
    Vec2 p = center - Origin();
    target.FillCircle(p.x, p.y, radius, color);
}

void Renderer::DrawRect(Zelk::Surface& target, const Zelk::Rect& rect, const Zelk::Color& color)
{
    // A 10 x 4 rectangle at (20, 8) under a view origin of (10.7, 3.2) is outlined from (10.5,
    // 5.5) to (20.5, 9.5). The far edges fall in the pixel column and row just past the area that
    // FillRect covers for the same rectangle.
    Zelk::IntPoint m = PixelOrigin();
    float x = static_cast<float>(rect.x - m.x), y = static_cast<float>(rect.y - m.y);
    target.DrawRect(x + 0.5f, y + 0.5f, x + rect.width + 0.5f, y + rect.height + 0.5f, color);
}

void Renderer::DrawRect(Zelk::Surface& target, const Vec2& p1, const Vec2& p2, const Zelk::Color& color)
{
    // Fractions of the view origin survive here, so the outline can fall between pixels.
    Vec2 a = p1 - Origin(), b = p2 - Origin();
    target.DrawRect(a.x, a.y, b.x, b.y, color);
}

void Renderer::FillRect(Zelk::Surface& target, const Zelk::Rect& rect, const Zelk::Color& color)
{
    // No half-pixel offset: a fill is bounded by pixel edges, not centres. The 10 x 4 rectangle of
    // the outline example fills 10 to 20 by 5 to 9.
    Zelk::IntPoint m = PixelOrigin();
    float x = static_cast<float>(rect.x - m.x), y = static_cast<float>(rect.y - m.y);
    target.FillRect(x, y, x + rect.width, y + rect.height, color);
}

void Renderer::FillRect(Zelk::Surface& target, const Vec2& p1, const Vec2& p2, const Zelk::Color& color)
{
    Vec2 a = p1 - Origin(), b = p2 - Origin();
    target.FillRect(a.x, a.y, b.x, b.y, color);
}

void Renderer::DrawText(Zelk::Surface& target, const Zelk::ScreenText& text, const Vec2& position)
{
    if (!text.GetGlyphs()) return;
    // The difference is truncated, not the origin as in the integer rectangles: text at x 20 under
    // a view x of 10.7 starts at 9, an integer rectangle at 10.
    Vec2 p = position - Origin();
    text.DrawGlyphs(target, static_cast<int>(p.x), static_cast<int>(p.y), text.GetGlyphs());
}

void Renderer::DrawImage(Zelk::Surface& target, Zelk::Surface* image, float x, float y)
{
    Vec2 m = Origin();
    target.Blit(x - m.x, y - m.y, image, nullptr);
}

void Renderer::DrawImageRect(Zelk::Surface& target, Zelk::Surface* image, float x, float y,
                             const Zelk::Rect& source)
{
    Vec2 m = Origin();
    target.Blit(x - m.x, y - m.y, image, &source);
}

void Renderer::DrawImageRotated(Zelk::Surface& target, Zelk::Surface* image, const Vec2& position, float angle,
                                const Vec2& scale, const Vec2& pivot)
{
    Vec2 p = position - Origin();
    Zelk::TriangleEngine::Blit(&target, image, p.x, p.y, angle, scale.x, scale.y, pivot.x, pivot.y,
                               Zelk::TriangleEngine::FLIP_NONE, WholeImage(*image));
}

void Renderer::DrawImageRotated(Zelk::Surface& target, Zelk::Surface* image, const Vec2& position, float angle,
                                float scale, const Vec2& pivot)
{
    // The position goes on in world coordinates, since the other overload subtracts the origin.
    DrawImageRotated(target, image, position, angle, Vec2(scale, scale), pivot);
}

void Renderer::DrawAnimImage(Zelk::Surface& target, Zelk::Surface* image, const Vec2& position,
                             const float matrix[4], const Vec2& pivot)
{
    // Only the position depends on the view; matrix and pivot are relative to the image and go
    // through as given.
    Vec2 p = position - Origin();
    Zelk::TriangleEngine::BlitMatrix(&target, image, p.x, p.y, matrix, pivot.x, pivot.y,
                                     Zelk::TriangleEngine::FLIP_NONE, WholeImage(*image));
}

void Renderer::DrawAnimImageColored(Zelk::Surface& target, Zelk::Surface* image, const Vec2& position,
                                    const float matrix[4], const Vec2& pivot, const Zelk::Color& color)
{
    Vec2 p = position - Origin();
    Zelk::TriangleEngine::BlitColored(&target, image, p.x, p.y, matrix, pivot.x, pivot.y,
                                      Zelk::TriangleEngine::FLIP_NONE, WholeImage(*image), color);
}

void Renderer::DrawAnimImageWhite(Zelk::Surface& target, Zelk::Surface* image, const Vec2& position,
                                  const float matrix[4], const Vec2& pivot)
{
    DrawAnimImageTinted(target, image, position, matrix, pivot, Zelk::Color(255, 255, 255, 255));
}

void Renderer::DrawAnimImageTinted(Zelk::Surface& target, Zelk::Surface* image, const Vec2& position,
                                   const float matrix[4], const Vec2& pivot, const Zelk::Color& color)
{
    Vec2 p = position - Origin();
    Zelk::TriangleEngine::BlitAdditive(&target, image, p.x, p.y, matrix, pivot.x, pivot.y,
                                       Zelk::TriangleEngine::FLIP_NONE, WholeImage(*image), color);
}

} // namespace Scene
} // namespace Skirmer

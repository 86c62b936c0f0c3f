#pragma once
// Drawing in world coordinates: every function subtracts the view origin of
// the global camera (the minimum of its world view box, read at the call) and
// draws onto the target surface with the engine's operations.
//
// The integer-rectangle forms truncate the view origin toward zero first, so
// integer rectangles stay on the pixel grid; their outline form adds 0.5 to
// every corner to hit pixel centres.
#include "pellux/math/Vector2.h"
#include "skirmer/scene/Camera.h"
#include "zelk/graphics/Color.h"
#include "zelk/graphics/Rect.h"

namespace Zelk {
class Surface;
class ScreenText;
}

namespace Skirmer {
namespace Scene {

class Renderer {
public:
    typedef Pellux::Math::Vector2<float> Vec2;

    // The camera every drawing function, the culling and the effects read.
    // Whoever moves the current camera copies it here afterwards.
    static Camera s_camera;

    static void DrawLine(Zelk::Surface& target, const Vec2& from, const Vec2& to, const Zelk::Color& color);
    // The box centred on c spanned by the half-axis vectors a and b.
    static void DrawOrientedRect(Zelk::Surface& target, const Vec2& c, const Vec2& a, const Vec2& b,
                                 const Zelk::Color& color);
    static void DrawCircle(Zelk::Surface& target, const Vec2& center, float radius, const Zelk::Color& color);
    static void FillCircle(Zelk::Surface& target, const Vec2& center, float radius, const Zelk::Color& color);
    static void DrawRect(Zelk::Surface& target, const Zelk::Rect& rect, const Zelk::Color& color);
    static void DrawRect(Zelk::Surface& target, const Vec2& p1, const Vec2& p2, const Zelk::Color& color);
    static void FillRect(Zelk::Surface& target, const Zelk::Rect& rect, const Zelk::Color& color);
    static void FillRect(Zelk::Surface& target, const Vec2& p1, const Vec2& p2, const Zelk::Color& color);
    // A text without laid-out glyphs draws nothing.
    static void DrawText(Zelk::Surface& target, const Zelk::ScreenText& text, const Vec2& position);

    // Image functions expect an image; callers skip objects without one.
    // The image's clip rectangle, unscaled, with its top-left at (x, y).
    static void DrawImage(Zelk::Surface& target, Zelk::Surface* image, float x, float y);
    static void DrawImageRect(Zelk::Surface& target, Zelk::Surface* image, float x, float y,
                              const Zelk::Rect& source);
    // The whole image rotated (radians) and scaled about the pivot, the pivot
    // placed at the position.
    static void DrawImageRotated(Zelk::Surface& target, Zelk::Surface* image, const Vec2& position, float angle,
                                 const Vec2& scale, const Vec2& pivot);
    static void DrawImageRotated(Zelk::Surface& target, Zelk::Surface* image, const Vec2& position, float angle,
                                 float scale, const Vec2& pivot);
    // The whole image through a 2x2 matrix about the pivot: plain, colour
    // multiplied, additive white and additive tinted.
    static void DrawAnimImage(Zelk::Surface& target, Zelk::Surface* image, const Vec2& position,
                              const float matrix[4], const Vec2& pivot);
    static void DrawAnimImageColored(Zelk::Surface& target, Zelk::Surface* image, const Vec2& position,
                                     const float matrix[4], const Vec2& pivot, const Zelk::Color& color);
    static void DrawAnimImageWhite(Zelk::Surface& target, Zelk::Surface* image, const Vec2& position,
                                   const float matrix[4], const Vec2& pivot);
    static void DrawAnimImageTinted(Zelk::Surface& target, Zelk::Surface* image, const Vec2& position,
                                    const float matrix[4], const Vec2& pivot, const Zelk::Color& color);
};

} // namespace Scene
} // namespace Skirmer

#pragma once
// Transformed drawing: a rectangle of a source surface mapped through a 2x2
// matrix about a pivot and placed at a position on a target surface. A plain
// source becomes one quad; a pieced source (an atlas asset stored in parts)
// becomes one triangle fan per visible piece that includes the seam vertices
// of neighbouring pieces, so no cracks open between pieces when the picture
// is rotated or scaled.
//
// The matrix {m0, m1, m2, m3} maps (x, y) to (m0 x + m1 y, m2 x + m3 y); the
// pivot is in image coordinates and lands on (x, y) of the target. Nothing is
// drawn without a batcher, a target or source pixel data.
#include <cstdint>

#include "zelk/graphics/Color.h"
#include "zelk/graphics/Rect.h"

namespace Zelk {

class Surface;

class TriangleEngine {
public:
    enum Flip : uint8_t {
        FLIP_NONE = 0,
        FLIP_VERTICAL = 1,   // top to bottom
        FLIP_HORIZONTAL = 2, // left to right
        FLIP_BOTH = 3,
    };

    // White, normal blending.
    static void BlitMatrix(Surface* target, Surface* source, float x, float y, const float matrix[4],
                           float pivotX, float pivotY, uint8_t flip, const Rect& sourceRect);
    // Vertex colour (red, green, blue of color; the source's alpha), normal blending.
    static void BlitColored(Surface* target, Surface* source, float x, float y, const float matrix[4],
                            float pivotX, float pivotY, uint8_t flip, const Rect& sourceRect,
                            const Color& color);
    // The same with additive blending.
    static void BlitAdditive(Surface* target, Surface* source, float x, float y, const float matrix[4],
                             float pivotX, float pivotY, uint8_t flip, const Rect& sourceRect,
                             const Color& color);

    // Rotation by angle (radians) after scaling by (scaleX, scaleY).
    static void Blit(Surface* target, Surface* source, float x, float y, float angle, float scaleX,
                     float scaleY, float pivotX, float pivotY, uint8_t flip, const Rect& sourceRect);
    static void BlitRotatedColored(Surface* target, Surface* source, float x, float y, float angle,
                                   float scaleX, float scaleY, float pivotX, float pivotY, uint8_t flip,
                                   const Rect& sourceRect, const Color& color);
    static void BlitRotatedAdditive(Surface* target, Surface* source, float x, float y, float angle,
                                    float scaleX, float scaleY, float pivotX, float pivotY, uint8_t flip,
                                    const Rect& sourceRect);

    // m0 = sx cos a, m1 = -sy sin a, m2 = sx sin a, m3 = sy cos a.
    static void MakeMatrix(float matrix[4], float angle, float scaleX, float scaleY);

private:
    static void Draw(Surface* target, Surface* source, float x, float y, const float matrix[4],
                     float pivotX, float pivotY, uint8_t flip, const Rect& sourceRect, const Color& color,
                     int blendMode);
};

} // namespace Zelk

/*
 * Covers the screen with a colour around a spot built from one quarter image mirrored into four
 * quadrants. Positions are target coordinates; no camera is involved.
 */
#include "skirmer/scene/SpotVeil.h"

#include "zelk/graphics/surface/Surface.h"
#include "zelk/graphics/triangle/TriangleEngine.h"

namespace Skirmer {
namespace Scene {

void SpotVeil::Draw(Zelk::Surface& target, Zelk::Surface* spot, const Vec2& centre, const Vec2& screen,
                    const Zelk::Color& color)
{
    // Without an image both sizes stay 0: the upper and lower fills meet at the centre's height
    // and cover the whole screen.
    float w = 0.0f, h = 0.0f;
    if (spot) {
        w = static_cast<float>(spot->m_width);
        h = static_cast<float>(spot->m_height);
        const Zelk::Rect source{0, 0, spot->m_width, spot->m_height};
        // The unflipped image is the upper left quarter, its lower right corner at the centre; the
        // spot measures 2w by 2h.
        Zelk::TriangleEngine::Blit(&target, spot, centre.x - w, centre.y - h, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f,
                                   Zelk::TriangleEngine::FLIP_NONE, source);
        Zelk::TriangleEngine::Blit(&target, spot, centre.x, centre.y - h, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f,
                                   Zelk::TriangleEngine::FLIP_HORIZONTAL, source);
        Zelk::TriangleEngine::Blit(&target, spot, centre.x - w, centre.y, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f,
                                   Zelk::TriangleEngine::FLIP_VERTICAL, source);
        Zelk::TriangleEngine::Blit(&target, spot, centre.x, centre.y, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f,
                                   Zelk::TriangleEngine::FLIP_BOTH, source);
    }
    // Above and below the spot across the whole width, then left and right
    // of it in the band between.
    target.FillRect(0.0f, 0.0f, screen.x, centre.y - h, color);
    target.FillRect(0.0f, centre.y + h, screen.x, screen.y, color);
    // The bands stop at the spot's height so that a translucent colour is not laid twice over the
    // corners. With centre (400, 300) and w = h = 100, this one covers (0, 200) to (300, 400).
    target.FillRect(0.0f, centre.y - h, centre.x - w, centre.y + h, color);
    target.FillRect(centre.x + w, centre.y - h, screen.x, centre.y + h, color);
}

} // namespace Scene
} // namespace Skirmer

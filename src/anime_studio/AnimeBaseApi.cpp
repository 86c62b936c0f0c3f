/*
 * Draws straight onto a surface and keeps no state between calls. The four image draws pass
 * position, matrix and pivot through unchanged, take the whole image unflipped, and differ only in
 * the blit they choose and the colour they give it. Rectangles and lines use the target's own
 * primitives, and lookups by name go to the atlas manager. A lookup that found nothing gives a
 * null image, which the image draws skip.
 */
#include "anime_studio/AnimeBaseApi.h"

#include "anime_studio/AtlasMgr.h"
#include "zelk/graphics/Rect.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/graphics/triangle/TriangleEngine.h"

namespace AnimeStudio {

namespace {

// The whole image.
Zelk::Rect WholeOf(Zelk::Surface* image)
{
    return Zelk::Rect{0, 0, image->GetWidth(), image->GetHeight()};
}

// The additive blit wants a colour in both variants; white at full alpha is the factor that leaves
// the image as it is.
const Zelk::Color OPAQUE_WHITE(255, 255, 255, 255);

} // namespace

void AnimeBaseApi::DrawImage(Zelk::Surface* target, Zelk::Surface* image, const AnimeBridge::Vec2& position,
                             const float matrix[4], const AnimeBridge::Vec2& pivot)
{
    // Must come before the blit's arguments are built, since WholeOf reads the image's size.
    if (!image) return;
    Zelk::TriangleEngine::BlitMatrix(target, image, position.x, position.y, matrix, pivot.x, pivot.y,
                                     Zelk::TriangleEngine::FLIP_NONE, WholeOf(image));
}

void AnimeBaseApi::DrawImageColored(Zelk::Surface* target, Zelk::Surface* image, const AnimeBridge::Vec2& position,
                                    const float matrix[4], const AnimeBridge::Vec2& pivot, const Zelk::Color& color)
{
    if (!image) return;
    Zelk::TriangleEngine::BlitColored(target, image, position.x, position.y, matrix, pivot.x, pivot.y,
                                      Zelk::TriangleEngine::FLIP_NONE, WholeOf(image), color);
}

void AnimeBaseApi::DrawImageAdditive(Zelk::Surface* target, Zelk::Surface* image, const AnimeBridge::Vec2& position,
                                     const float matrix[4], const AnimeBridge::Vec2& pivot)
{
    if (!image) return;
    Zelk::TriangleEngine::BlitAdditive(target, image, position.x, position.y, matrix, pivot.x, pivot.y,
                                       Zelk::TriangleEngine::FLIP_NONE, WholeOf(image), OPAQUE_WHITE);
}

void AnimeBaseApi::DrawImageAdditiveColored(Zelk::Surface* target, Zelk::Surface* image,
                                            const AnimeBridge::Vec2& position, const float matrix[4],
                                            const AnimeBridge::Vec2& pivot, const Zelk::Color& color)
{
    if (!image) return;
    Zelk::TriangleEngine::BlitAdditive(target, image, position.x, position.y, matrix, pivot.x, pivot.y,
                                       Zelk::TriangleEngine::FLIP_NONE, WholeOf(image), color);
}

void AnimeBaseApi::DrawRect(Zelk::Surface* target, int32_t left, int32_t top, int32_t width, int32_t height,
                            const Zelk::Color& color)
{
    if (!target) return;
    // The far corner is summed in integers first, as the rectangle arrives.
    const int32_t right = static_cast<int32_t>(static_cast<uint32_t>(left) + static_cast<uint32_t>(width));
    // Unsigned sums wrap on overflow, where signed ones would be undefined. Negative sizes still
    // work: top 10 and height -4 give 6.
    const int32_t bottom = static_cast<int32_t>(static_cast<uint32_t>(top) + static_cast<uint32_t>(height));
    // Left 10 and width 20 give sides at 10.5 and 30.5, so the outline touches pixels 10 to 30,
    // which is 21 columns.
    target->DrawRect(static_cast<float>(left) + 0.5f, static_cast<float>(top) + 0.5f,
                     static_cast<float>(right) + 0.5f, static_cast<float>(bottom) + 0.5f, color);
}

void AnimeBaseApi::DrawLine(Zelk::Surface* target, const AnimeBridge::Vec2& from, const AnimeBridge::Vec2& to,
                            const Zelk::Color& color)
{
    if (!target) return;
    // Unlike the rectangle, the ends get no half-pixel shift; a caller that wants pixel centres
    // adds it.
    target->DrawLine(from.x, from.y, to.x, to.y, color);
}

Zelk::SmartPtr<Zelk::Surface> AnimeBaseApi::GetImage(const Zelk::NarrowString& name)
{
    return AtlasMgr::GetInstance()->GetImage(name);
}

} // namespace AnimeStudio

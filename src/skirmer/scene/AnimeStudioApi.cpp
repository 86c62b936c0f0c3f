/*
 * Forwards the animation runtime's drawing calls to the scene renderer, keeping no state of its
 * own. The runtime passes pointers while the renderer takes the target by reference, so each
 * drawing call tests its surfaces first and does nothing when one is null. Position, matrix, pivot
 * and colour go through unchanged.
 */
#include "skirmer/scene/AnimeStudioApi.h"

#include "anime_studio/AtlasMgr.h"
#include "skirmer/scene/Renderer.h"

namespace Skirmer {

using Scene::Renderer;

void AnimeStudioApi::DrawImage(Zelk::Surface* target, Zelk::Surface* image, const Vec2& position,
                               const float matrix[4], const Vec2& pivot)
{
    if (target && image) Renderer::DrawAnimImage(*target, image, position, matrix, pivot);
}

void AnimeStudioApi::DrawImageColored(Zelk::Surface* target, Zelk::Surface* image, const Vec2& position,
                                      const float matrix[4], const Vec2& pivot, const Zelk::Color& color)
{
    if (target && image) Renderer::DrawAnimImageColored(*target, image, position, matrix, pivot, color);
}

void AnimeStudioApi::DrawImageAdditive(Zelk::Surface* target, Zelk::Surface* image, const Vec2& position,
                                       const float matrix[4], const Vec2& pivot)
{
    // The plain additive call maps to the renderer's white variant and the coloured one below to
    // its tinted variant.
    if (target && image) Renderer::DrawAnimImageWhite(*target, image, position, matrix, pivot);
}

void AnimeStudioApi::DrawImageAdditiveColored(Zelk::Surface* target, Zelk::Surface* image, const Vec2& position,
                                              const float matrix[4], const Vec2& pivot, const Zelk::Color& color)
{
    if (target && image) Renderer::DrawAnimImageTinted(*target, image, position, matrix, pivot, color);
}

void AnimeStudioApi::DrawRect(Zelk::Surface* target, int32_t left, int32_t top, int32_t width, int32_t height,
                              const Zelk::Color& color)
{
    // The last two numbers are a size, not the right and bottom edges.
    if (target) Renderer::DrawRect(*target, Zelk::Rect{ left, top, width, height }, color);
}

void AnimeStudioApi::DrawLine(Zelk::Surface* target, const Vec2& from, const Vec2& to, const Zelk::Color& color)
{
    if (target) Renderer::DrawLine(*target, from, to, color);
}

Zelk::SmartPtr<Zelk::Surface> AnimeStudioApi::GetImage(const Zelk::NarrowString& name)
{
    // Asks the runtime's own AtlasMgr, not the AtlasManager that AtlasImage uses for sprites.
    return AnimeStudio::AtlasMgr::GetInstance()->GetImage(name);
}

} // namespace Skirmer

#pragma once
// The game's drawing bridge for skeletal animations: every operation draws
// through the scene renderer, so animations are drawn in world coordinates
// (the global camera's view origin subtracted) like everything else in the
// scene. Images come from the animation runtime's atlas cache.
#include "anime_studio/AnimeBridge.h"

namespace Skirmer {

class AnimeStudioApi : public AnimeStudio::AnimeBridge::AbstractApi {
public:
    typedef AnimeStudio::AnimeBridge::Vec2 Vec2;

    void DrawImage(Zelk::Surface* target, Zelk::Surface* image, const Vec2& position, const float matrix[4],
                   const Vec2& pivot) override;
    void DrawImageColored(Zelk::Surface* target, Zelk::Surface* image, const Vec2& position, const float matrix[4],
                          const Vec2& pivot, const Zelk::Color& color) override;
    void DrawImageAdditive(Zelk::Surface* target, Zelk::Surface* image, const Vec2& position,
                           const float matrix[4], const Vec2& pivot) override;
    void DrawImageAdditiveColored(Zelk::Surface* target, Zelk::Surface* image, const Vec2& position,
                                  const float matrix[4], const Vec2& pivot, const Zelk::Color& color) override;
    void DrawRect(Zelk::Surface* target, int32_t left, int32_t top, int32_t width, int32_t height,
                  const Zelk::Color& color) override;
    void DrawLine(Zelk::Surface* target, const Vec2& from, const Vec2& to, const Zelk::Color& color) override;
    Zelk::SmartPtr<Zelk::Surface> GetImage(const Zelk::NarrowString& name) override;
};

} // namespace Skirmer

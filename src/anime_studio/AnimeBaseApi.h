#pragma once
// The default drawing bridge: the engine's matrix blits and surface lines for
// drawing, the atlas manager for images. Positions are pixels of the target;
// no camera or screen offset is added.
#include "anime_studio/AnimeBridge.h"

namespace AnimeStudio {

class AnimeBaseApi : public AnimeBridge::AbstractApi {
public:

    void DrawImage(Zelk::Surface* target, Zelk::Surface* image, const AnimeBridge::Vec2& position,
                   const float matrix[4], const AnimeBridge::Vec2& pivot) override;
    void DrawImageColored(Zelk::Surface* target, Zelk::Surface* image, const AnimeBridge::Vec2& position,
                          const float matrix[4], const AnimeBridge::Vec2& pivot, const Zelk::Color& color) override;
    void DrawImageAdditive(Zelk::Surface* target, Zelk::Surface* image, const AnimeBridge::Vec2& position,
                           const float matrix[4], const AnimeBridge::Vec2& pivot) override;
    void DrawImageAdditiveColored(Zelk::Surface* target, Zelk::Surface* image, const AnimeBridge::Vec2& position,
                                  const float matrix[4], const AnimeBridge::Vec2& pivot,
                                  const Zelk::Color& color) override;
    // The outline between (left + 0.5, top + 0.5) and (left + width + 0.5,
    // top + height + 0.5), so one-pixel lines fall on pixel centres.
    void DrawRect(Zelk::Surface* target, int32_t left, int32_t top, int32_t width, int32_t height,
                  const Zelk::Color& color) override;
    void DrawLine(Zelk::Surface* target, const AnimeBridge::Vec2& from, const AnimeBridge::Vec2& to,
                  const Zelk::Color& color) override;
    Zelk::SmartPtr<Zelk::Surface> GetImage(const Zelk::NarrowString& name) override;
};

} // namespace AnimeStudio

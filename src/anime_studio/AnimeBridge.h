#pragma once
// The pluggable drawing bridge. The animation runtime neither draws nor finds
// images itself: every image draw, debug line and rectangle and every image
// lookup by name goes through the installed api. The default api (drawing with
// the engine's matrix blits, images from the atlas manager) is installed from
// program start; the game installs its own and may switch back for a while.
//
// The bridge also carries the global scale that the file reader applies to
// every position it loads, so it must be set before animations are loaded.
#include <cstdint>

#include "pellux/math/Vector2.h"
#include "zelk/base/NarrowString.h"
#include "zelk/base/RefCounter.h"
#include "zelk/graphics/Color.h"

namespace Zelk {
class Surface;
}

namespace AnimeStudio {

class AnimeBridge {
public:
    typedef Pellux::Math::Vector2<float> Vec2;

    // The four image operations share one contract: the image point p, in
    // pixels from the image's top-left corner with y down, lands on
    // position + M (p - pivot), with M = {a, b, c, d} mapping (x, y) to
    // (a x + b y, c x + d y). The coloured variants multiply the image by the
    // colour; the additive ones add the image, weighted by its alpha.
    class AbstractApi {
    public:
        virtual ~AbstractApi() {}
        virtual void DrawImage(Zelk::Surface* target, Zelk::Surface* image, const Vec2& position,
                               const float matrix[4], const Vec2& pivot) = 0;
        virtual void DrawImageColored(Zelk::Surface* target, Zelk::Surface* image, const Vec2& position,
                                      const float matrix[4], const Vec2& pivot, const Zelk::Color& color) = 0;
        virtual void DrawImageAdditive(Zelk::Surface* target, Zelk::Surface* image, const Vec2& position,
                                       const float matrix[4], const Vec2& pivot) = 0;
        virtual void DrawImageAdditiveColored(Zelk::Surface* target, Zelk::Surface* image, const Vec2& position,
                                              const float matrix[4], const Vec2& pivot,
                                              const Zelk::Color& color) = 0;
        virtual void DrawRect(Zelk::Surface* target, int32_t left, int32_t top, int32_t width, int32_t height,
                              const Zelk::Color& color) = 0;
        virtual void DrawLine(Zelk::Surface* target, const Vec2& from, const Vec2& to,
                              const Zelk::Color& color) = 0;
        // Null when there is no image of that name.
        virtual Zelk::SmartPtr<Zelk::Surface> GetImage(const Zelk::NarrowString& name) = 0;
    };

    AnimeBridge() = delete;

    // Installs api and returns the one installed before, or null when that
    // was the default. The caller keeps ownership of what it gets back.
    static AbstractApi* SetApi(AbstractApi* api);
    // Installs the default api; returns the one installed before, or null
    // when that was the default.
    static AbstractApi* ResetApi();
    // Shut-down: destroys an installed custom api and installs the default
    // again, so later calls stay safe. Does nothing while the default is in.
    static void ReleaseApi();
    // The installed api (never null).
    static AbstractApi* GetApi();

    static void DrawImage(Zelk::Surface* target, Zelk::Surface* image, const Vec2& position, const float matrix[4],
                          const Vec2& pivot);
    static void DrawImageColored(Zelk::Surface* target, Zelk::Surface* image, const Vec2& position,
                                 const float matrix[4], const Vec2& pivot, const Zelk::Color& color);
    static void DrawImageAdditive(Zelk::Surface* target, Zelk::Surface* image, const Vec2& position,
                                  const float matrix[4], const Vec2& pivot);
    static void DrawImageAdditiveColored(Zelk::Surface* target, Zelk::Surface* image, const Vec2& position,
                                         const float matrix[4], const Vec2& pivot, const Zelk::Color& color);
    static void DrawRect(Zelk::Surface* target, int32_t left, int32_t top, int32_t width, int32_t height,
                         const Zelk::Color& color);
    static void DrawLine(Zelk::Surface* target, const Vec2& from, const Vec2& to, const Zelk::Color& color);
    static Zelk::SmartPtr<Zelk::Surface> GetImage(const Zelk::NarrowString& name);

    // Multiplies every position read from animation files, per axis;
    // (1, 1) at program start. Animations loaded earlier keep the old scale.
    static Vec2 s_globalScale;
};

} // namespace AnimeStudio

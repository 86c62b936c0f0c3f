#pragma once
// A translucent veil over the screen with a lit spot: the spot image holds
// the spot's top-left quarter and is drawn four times, mirrored, around the
// centre; four filled rectangles cover the rest of the screen. Fog and night
// share it.
#include "pellux/math/Vector2.h"
#include "zelk/graphics/Color.h"

namespace Zelk {
class Surface;
}

namespace Skirmer {
namespace Scene {

class SpotVeil {
public:
    typedef Pellux::Math::Vector2<float> Vec2;

    // centre: the spot's middle on the screen; screen: the screen's size.
    // Without a spot image the whole screen is filled.
    static void Draw(Zelk::Surface& target, Zelk::Surface* spot, const Vec2& centre, const Vec2& screen,
                     const Zelk::Color& color);
};

} // namespace Scene
} // namespace Skirmer

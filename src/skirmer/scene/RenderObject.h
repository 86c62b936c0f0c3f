#pragma once
// Everything the world shows: sprites, tiles and their shadows, animated and
// skeletal objects, texts and effects. The render queue orders them by layer,
// then unsorted before depth-sorted, then depth key, then batch key.
#include <cstdint>

#include "pellux/math/Vector2.h"
#include "pellux/scene/AABB2.h"
#include "pellux/scene/RenderObject.h"

namespace Zelk {
class Surface;
}

namespace Skirmer {
namespace Scene {

class RenderObject : public Pellux::Scene::RenderObject<Pellux::Scene::AABB2, Zelk::Surface> {
public:
    typedef Pellux::Math::Vector2<float> Vec2;

    enum Flags : uint32_t {
        CULLED = 0x1,  // outside the camera view (set by the culling pass)
        IN_VIEW = 0x2, // was found inside the view; not cleared on leaving it
        HIDDEN = 0x10, // switched off by its owner
    };

    RenderObject(const Vec2& position, uint32_t layer, uint32_t batchKey, bool depthSorted);
    RenderObject(uint32_t layer, uint32_t batchKey, bool depthSorted);

    void Draw(Zelk::Surface& target) override = 0;
    // The depth key inside the layer for depth-sorted objects; it must not
    // change while the queue renders.
    virtual float GetDepth() = 0;

    uint32_t m_flags = 0;
    uint32_t m_batchKey; // identity of the texture drawn from; 0 without an atlas image
    uint32_t m_layer;    // lower layers are drawn first
    bool m_depthSorted;
    Vec2 m_position;
};

} // namespace Scene
} // namespace Skirmer

/*
 * Sets the fields the render queue sorts by. The constructor without a position passes the origin
 * to the other one, and the flags start out clear, so a new object is not hidden.
 */
#include "skirmer/scene/RenderObject.h"

#include "pellux/NumberTraits.h"

namespace Skirmer {
namespace Scene {

RenderObject::RenderObject(const Vec2& position, uint32_t layer, uint32_t batchKey, bool depthSorted)
    : m_batchKey(batchKey), m_layer(layer), m_depthSorted(depthSorted), m_position(position)
{
}

RenderObject::RenderObject(uint32_t layer, uint32_t batchKey, bool depthSorted)
    : RenderObject(Vec2(Pellux::NumberTraits<float>::ZERO, Pellux::NumberTraits<float>::ZERO), layer, batchKey,
                   depthSorted)
{
}

} // namespace Scene
} // namespace Skirmer

/*
 * Builds effects at the origin with a generator of their own, and derives the world box from the
 * local box on request.
 */
#include "skirmer/scene/Effect.h"

namespace Skirmer {
namespace Scene {

Effect::Effect(uint32_t layer) : RenderObject(Vec2(0, 0), layer, 0, false), m_random(new Zelk::RNG()) {}

Effect::~Effect() {}

void Effect::UpdateBoundingArea()
{
    m_worldBox = m_localBox;
    m_worldBox.Translate(m_position);
}

} // namespace Scene
} // namespace Skirmer

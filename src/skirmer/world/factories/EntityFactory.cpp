/*
 * Finds the creator for an element's type, works out its placement and lets the creator build it;
 * the end-of-load call is passed on to the creators still registered.
 */
#include "skirmer/world/factories/EntityFactory.h"

#include "skirmer/world/WorldFactory.h"

namespace Skirmer {
namespace World {

Transform PlaceElement(const Zelk::XmlIterator& element, const Pellux::Math::Vector2<float>& offset)
{
    Transform placed;
    Zelk::XmlIterator transform = element.Child("transform");
    // The sector offset is added even without a "transform" child, so such an element lands on the
    // sector's origin.
    if (transform.IsValid()) placed = WorldFactory::ReadTransform(transform);
    placed.m_position = placed.m_position + offset;
    return placed;
}

void EntityFactory::CreateFromXml(const Zelk::XmlIterator& element, WorldMap* world,
                                  const Pellux::Math::Vector2<float>& offset, int layer)
{
    Creator* creator = m_registry.Find(element);
    if (!creator) return;
    // The creator's result is dropped, so a refused element does not stop the load.
    creator->Create(element, world, PlaceElement(element, offset), layer);
}

void EntityFactory::FinishLoading(WorldMap* world)
{
    m_registry.ForEach([world](Creator* creator) { creator->OnLoadFinished(world); });
}

} // namespace World
} // namespace Skirmer

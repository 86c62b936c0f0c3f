/*
 * Looks up the creator for an element's type and calls it with the sector offset added; elements
 * of unregistered types are skipped.
 */
#include "skirmer/world/factories/ObjectFactory.h"

namespace Skirmer {
namespace World {

void ObjectFactory::CreateFromXml(const Zelk::XmlIterator& element, WorldMap* world,
                                  const Pellux::Math::Vector2<float>& offset, int layer)
{
    Creator* creator = m_registry.Find(element);
    if (!creator) return;
    creator->Create(element, world, PlaceElement(element, offset), layer);
}

} // namespace World
} // namespace Skirmer

#pragma once
// Turns the "object" elements of a level (ground sprites, decals, animated
// water, tile sets, lights) into render objects held by the world map, through
// creators registered per "type" like the entity factory's.
#include "pellux/patterns/Singleton.h"
#include "skirmer/world/factories/CreatorRegistry.h"

namespace Skirmer {
namespace Scene {
class RenderObject;
}

namespace World {

class WorldMap;

class ObjectFactory : public Pellux::Patterns::Singleton<ObjectFactory, Pellux::Patterns::LazyCreation> {
public:
    class Creator {
    public:
        virtual ~Creator() {}
        // Builds the render objects of one element, hands them to the world
        // and returns the main one (null when it made none).
        virtual Scene::RenderObject* Create(const Zelk::XmlIterator& element, WorldMap* world,
                                            const Transform& transform, int layer) = 0;
    };

    ObjectFactory() { s_pInstance = this; }

    void RegisterCreator(const char* key, Creator* creator) { m_registry.Register(key, creator); }
    bool UnregisterCreator(const char* key) { return m_registry.Unregister(key); }
    void UnregisterAll() { m_registry.Clear(); }

    void CreateFromXml(const Zelk::XmlIterator& element, WorldMap* world, const Pellux::Math::Vector2<float>& offset,
                       int layer);

private:
    CreatorRegistry<Creator> m_registry;
};

} // namespace World
} // namespace Skirmer

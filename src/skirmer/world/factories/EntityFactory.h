#pragma once
// Turns the "entity" elements of a level into world objects: a creator is
// registered for each kind ("type") the load should build; elements of other
// types are skipped. The level loading screen fills the table just before a
// load and empties it just after, so one level file can load as the tutorial,
// without monsters or as usual.
#include "pellux/patterns/Singleton.h"
#include "skirmer/world/factories/CreatorRegistry.h"

namespace Skirmer {
namespace World {

class WorldMap;

class EntityFactory : public Pellux::Patterns::Singleton<EntityFactory, Pellux::Patterns::LazyCreation> {
public:
    class Creator {
    public:
        virtual ~Creator() {}
        // Builds the objects of one element and hands them to the world;
        // true when the element was accepted.
        virtual bool Create(const Zelk::XmlIterator& element, WorldMap* world, const Transform& transform,
                            int layer) = 0;
        // Once after every file of a level has been read.
        virtual void OnLoadFinished(WorldMap* /*world*/) {}
    };

    EntityFactory() { s_pInstance = this; }

    void RegisterCreator(const char* key, Creator* creator) { m_registry.Register(key, creator); }
    // Destroys the creator; false when the key is absent.
    bool UnregisterCreator(const char* key) { return m_registry.Unregister(key); }
    void UnregisterAll() { m_registry.Clear(); }

    // Builds one element placed with the offset (its sector's origin).
    void CreateFromXml(const Zelk::XmlIterator& element, WorldMap* world, const Pellux::Math::Vector2<float>& offset,
                       int layer);
    // Tells every creator, in key order, that the level is read.
    void FinishLoading(WorldMap* world);

private:
    CreatorRegistry<Creator> m_registry;
};

// Accepts any element and builds nothing: level exits, and monsters in loads
// that must have none.
class NullCreator : public EntityFactory::Creator {
public:
    bool Create(const Zelk::XmlIterator&, WorldMap*, const Transform&, int) override { return true; }
};

} // namespace World
} // namespace Skirmer

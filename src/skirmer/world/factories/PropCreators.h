#pragma once
// The creators of a level's townsfolk and props: citizens, the statue,
// pots, crows and critters. The classes they build come with their own
// work; each creator hands what it read to the makers of PropKinds.h, which
// build the real entity. A present "id" field replaces the creator's kind;
// an unknown kind builds nothing and answers false. Counts from level data
// are capped and a count of 0 or less builds nothing (and succeeds).
#include <string>

#include "pellux/scene/AABB2.h"
#include "pellux/scene/Sphere2.h"
#include "skirmer/world/factories/EntityFactory.h"

namespace Skirmer {
namespace World {

class ActiveEntity;

// "Citizen": the townsperson the "id" names, added under that name.
class CitizenCreator : public EntityFactory::Creator {
public:
    struct Spec {
        int kind;                     // 0 captain ... 5 old hag
        bool walking;                 // the old hag walks, the others stand
        Pellux::Math::Vector2<float> centre;
        float radius;
        const char* const* files;     // four animation files
        const char* atlas;
    };

    bool Create(const Zelk::XmlIterator& element, WorldMap* world, const Transform& transform, int layer) override;
};

// "InteractiveEntity" ("Statue"): the statue at the circle's centre with a
// reach of 1.5 times its radius, added under its kind name.
class InteractiveCreator : public EntityFactory::Creator {
public:
    explicit InteractiveCreator(const std::string& kind = "Statue") : m_kind(kind) {}
    bool Create(const Zelk::XmlIterator& element, WorldMap* world, const Transform& transform, int layer) override;

private:
    std::string m_kind;
};

// "DestructibleEntity" ("Pot"): one of four pot pictures, with more loot for
// a player who owns the Canny perk (read from the world's player).
class DestructibleCreator : public EntityFactory::Creator {
public:
    struct Spec {
        Pellux::Math::Vector2<float> centre;
        float radius;
        const char* animation;
        const char* breakSound;
        int lootCountMin, lootCountMax, lootValueMin, lootValueMax;
    };

    explicit DestructibleCreator(const std::string& kind = "Pot") : m_kind(kind) {}
    bool Create(const Zelk::XmlIterator& element, WorldMap* world, const Transform& transform, int layer) override;

private:
    std::string m_kind;
};

// "EvanescentEntity" ("Crow"): "count" crows over the box, each given the
// box's centre and the box around the origin.
class EvanescentCreator : public EntityFactory::Creator {
public:
    explicit EvanescentCreator(const std::string& kind = "Crow") : m_kind(kind) {}
    bool Create(const Zelk::XmlIterator& element, WorldMap* world, const Transform& transform, int layer) override;

private:
    std::string m_kind;
};

// "Bug" ("Fly"): "count" critters in the box: flies, fireflies, ants and
// spiders, or snakes for "Lizard" and "Snake".
class BugCreator : public EntityFactory::Creator {
public:
    enum Motion { FLY = 0, FIREFLY, ANT, SPIDER };
    struct Spec {
        Pellux::Scene::AABB2 area;
        int motion;
        const char* image;   // picture or animation file
        int layer;
        const char* splat;   // null for none
    };

    explicit BugCreator(const std::string& kind = "Fly") : m_kind(kind) {}
    bool Create(const Zelk::XmlIterator& element, WorldMap* world, const Transform& transform, int layer) override;

private:
    std::string m_kind;
};

// Adds the entity under the name; one the world refuses (a taken name) is
// deleted. False then.
bool AddNamedOrDelete(WorldMap* world, const std::string& name, ActiveEntity* entity);

// Registers the five prop creators with the entity factory.
void RegisterPropCreators();

} // namespace World
} // namespace Skirmer

#pragma once
// The creators of a level's fixed machinery: obstacles, water, player and
// enemy spawners, sensors with their handlers, citizen sensors, sound
// triggers, waypoints and marked regions. Each reads the element's shape and
// its "data" fields, builds its object and hands it to the world map.
#include <string>

#include "pellux/scene/BoundingArea2.h"
#include "skirmer/world/factories/EntityFactory.h"

namespace Zelk {
class RNG;
}

namespace Skirmer {
namespace World {

class Sensor;

// Reading an element's "data" fields: a present field replaces the default
// with its text, also when empty; a number that does not parse whole keeps
// the default.
namespace DataField {
bool Has(const Zelk::XmlIterator& element, const char* name);
std::string Text(const Zelk::XmlIterator& element, const char* name, const std::string& fallback);
int Int(const Zelk::XmlIterator& element, const char* name, int fallback);
// Only finite values parse.
bool Float(const Zelk::XmlIterator& element, const char* name, float& value);
} // namespace DataField

// The creators' own generator, seeded from the clock at start; spawner
// counts and monster positions draw from it.
Zelk::RNG& CreatorRandom();
// The level layout's draws, 0 to RAND_MAX: the sector generator restarts
// them at the start of every load (from the level seed when one is fixed),
// and the creators' small picks (pot and bug looks, chest order) follow on.
int LayoutRand();
// Restarts the creators' generator from a fresh seed: the clock's, or with a
// fixed level seed its own next draw, so that a load repeats itself.
void ReseedCreatorRandom();

// The element's shape moved to the transform's position; the caller owns it.
Pellux::Scene::BoundingArea2* PlacedShape(const Zelk::XmlIterator& element, const Transform& transform);

// Attaches the handler the "handler" field names ("NextLevelHandler" when
// absent) to the sensor, which owns it; answers the name read, known or not.
std::string AttachSensorHandler(const Zelk::XmlIterator& element, Sensor* sensor);

// The largest spawner or swarm count level data may ask for.
const int MAX_LEVEL_COUNT = 1000;

class ObstacleCreator : public EntityFactory::Creator {
public:
    bool Create(const Zelk::XmlIterator& element, WorldMap* world, const Transform& transform, int layer) override;
};

class WaterCreator : public EntityFactory::Creator {
public:
    bool Create(const Zelk::XmlIterator& element, WorldMap* world, const Transform& transform, int layer) override;
};

class PlayerSpawnerCreator : public EntityFactory::Creator {
public:
    bool Create(const Zelk::XmlIterator& element, WorldMap* world, const Transform& transform, int layer) override;
};

class EnemySpawnerCreator : public EntityFactory::Creator {
public:
    bool Create(const Zelk::XmlIterator& element, WorldMap* world, const Transform& transform, int layer) override;
};

class SensorCreator : public EntityFactory::Creator {
public:
    bool Create(const Zelk::XmlIterator& element, WorldMap* world, const Transform& transform, int layer) override;
};

class CitizenSensorCreator : public EntityFactory::Creator {
public:
    bool Create(const Zelk::XmlIterator& element, WorldMap* world, const Transform& transform, int layer) override;
};

class SoundTriggerCreator : public EntityFactory::Creator {
public:
    bool Create(const Zelk::XmlIterator& element, WorldMap* world, const Transform& transform, int layer) override;
};

class WaypointCreator : public EntityFactory::Creator {
public:
    bool Create(const Zelk::XmlIterator& element, WorldMap* world, const Transform& transform, int layer) override;
};

class BridgeWaypointCreator : public EntityFactory::Creator {
public:
    bool Create(const Zelk::XmlIterator& element, WorldMap* world, const Transform& transform, int layer) override;
};

class SnakeGridWaypointCreator : public EntityFactory::Creator {
public:
    bool Create(const Zelk::XmlIterator& element, WorldMap* world, const Transform& transform, int layer) override;
};

class MarkedRegionCreator : public EntityFactory::Creator {
public:
    bool Create(const Zelk::XmlIterator& element, WorldMap* world, const Transform& transform, int layer) override;
};

// The tutorial's sensors also tell the tutorial (Services::LevelLinks()) which one
// is the level exit.
class TutorialSensorCreator : public SensorCreator {
public:
    bool Create(const Zelk::XmlIterator& element, WorldMap* world, const Transform& transform, int layer) override;
};

// Registers the world-object creators with the entity factory under their
// type keys; the tutorial form uses the tutorial's sensor creator.
void RegisterWorldObjectCreators(bool tutorial);

} // namespace World
} // namespace Skirmer

/*
 * Reads typed fields from level elements and builds the obstacles, water, spawners, sensors, sound
 * triggers and waypoints they describe. The DataField functions turn missing or malformed text
 * into fallbacks, and PlacedShape moves an element's shape to its position. Each Create builds its
 * object, finishes its settings and then gives it to the world, with AddStatic or AddUpdateObject.
 * Shape ownership varies: some objects are given the pointer, others only read the shape, which is
 * then freed here. One random stream, reached through CreatorRandom, is shared by its callers and
 * can be reseeded between uses.
 */
#include "skirmer/world/factories/WorldObjectCreators.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "pellux/scene/AABB2.h"
#include "skirmer/common/Services.h"
#include "skirmer/world/LevelLinks.h"
#include "skirmer/world/WorldFactory.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/Sensor.h"
#include "skirmer/world/objects/active_entities/BoidsHumanoid.h"
#include "skirmer/world/objects/handlers/SensorHandlers.h"
#include "skirmer/world/objects/spawners/EnemySpawner.h"
#include "skirmer/world/objects/spawners/PlayerSpawner.h"
#include "skirmer/world/objects/static_entities/CitizenSensor.h"
#include "skirmer/world/objects/static_entities/Obstacle.h"
#include "skirmer/world/objects/static_entities/SoundTrigger.h"
#include "skirmer/world/objects/static_entities/Water.h"
#include "skirmer/world/objects/static_entities/Waypoints.h"
#include "zelk/base/RNG.h"

namespace Skirmer {
namespace World {

typedef Pellux::Math::Vector2<float> Vec2;

namespace DataField {

// Tells a field that is present but unreadable from one that is missing, a difference that Int and
// Float do not report.
bool Has(const Zelk::XmlIterator& element, const char* name)
{
    return element.Child("data").Child(name).IsValid();
}

std::string Text(const Zelk::XmlIterator& element, const char* name, const std::string& fallback)
{
    Zelk::XmlIterator field = element.Child("data").Child(name);
    // The fallback is for a missing field only. A field that is present without text gives "", so
    // an empty "handler", for example, does not select the default handler.
    if (!field.IsValid()) return fallback;
    const char* text = field.GetText();
    return text ? text : "";
}

int Int(const Zelk::XmlIterator& element, const char* name, int fallback)
{
    std::string text = Text(element, name, "");
    if (text.empty()) return fallback;
    // strtol sets errno on overflow but does not clear it on success, so an older error would
    // otherwise make a good number look bad.
    errno = 0;
    char* end = nullptr;
    // As the C library's "%i" reads it: "0x10" is 16 and "010" is 8.
    long value = std::strtol(text.c_str(), &end, 0);
    // Text left after the number rejects the whole field: "12px" gives the fallback, not 12. The
    // int limits matter where long is wider than int, as for 3000000000.
    if (errno != 0 || *end != '\0' || value < INT_MIN || value > INT_MAX) return fallback;
    return static_cast<int>(value);
}

// Writes value only on success, so callers can keep a default in it and ignore the answer.
bool Float(const Zelk::XmlIterator& element, const char* name, float& value)
{
    std::string text = Text(element, name, "");
    if (text.empty()) return false;
    char* end = nullptr;
    float parsed = std::strtof(text.c_str(), &end);
    // Overflowing text such as "1e999" parses to infinity, and "nan" and "inf" are accepted by
    // strtof as well; the finite test refuses all three.
    if (*end != '\0' || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

} // namespace DataField

Zelk::RNG& CreatorRandom()
{
    // Built on the first call and kept for the whole run, so each draw or reseed affects the draws
    // of later callers.
    static Zelk::RNG rng;
    return rng;
}

void ReseedCreatorRandom()
{
    unsigned fixed = 0;
    // When GetSeed answers true, the new seed is drawn from the stream itself, so the same
    // starting state and the same calls give the same results. Otherwise it comes from a newly
    // built generator. The number stored in fixed is not used.
    const uint32_t seed = WorldFactory::GetSeed(fixed) ? CreatorRandom().GetInt() : Zelk::RNG().GetInt();
    CreatorRandom().Seed(seed);
}

Pellux::Scene::BoundingArea2* PlacedShape(const Zelk::XmlIterator& element, const Transform& transform)
{
    // The caller owns the returned shape and must delete it or pass it on. Only the position is
    // applied; the transform's pivot plays no part.
    Pellux::Scene::BoundingArea2* shape = WorldFactory::ReadShape(element);
    shape->Translate(transform.m_position);
    return shape;
}

namespace {
Vec2 ShapeCentre(const Pellux::Scene::BoundingArea2& shape)
{
    // This is the middle of the bounding box, not the centre of mass: a triangle with corners (0,
    // 0), (6, 0) and (0, 3) gives (3, 1.5).
    Pellux::Scene::AABB2 box(shape);
    return (box.m_min + box.m_max) * 0.5f;
}

// A count from level data: below 0 gives 0, above the cap gives the cap.
int LevelCount(int count)
{
    return count < 0 ? 0 : (count > MAX_LEVEL_COUNT ? MAX_LEVEL_COUNT : count);
}

// A delay from level data: never negative.
float LevelDelay(float seconds)
{
    return seconds < 0 ? 0 : seconds;
}
} // namespace

std::string AttachSensorHandler(const Zelk::XmlIterator& element, Sensor* sensor)
{
    // The name is returned even when it matches no handler and nothing is attached. A missing
    // field counts as "NextLevelHandler", which TutorialSensorCreator relies on to find the level
    // exit.
    std::string name = DataField::Text(element, "handler", "NextLevelHandler");
    Sensor::Observer* handler = nullptr;
    if (name == "NextLevelHandler")
        handler = new NextLevelHandler(DataField::Text(element, "level", ""));
    else if (name == "BossFightHandler")
        handler = new BossFightHandler();
    else if (name == "SoundHandler")
        handler = new SoundHandler(DataField::Text(element, "soundId", ""));
    // The sensor takes over the handler. Without a sensor the handler is deleted here, and for an
    // unknown name the delete acts on null, which does nothing.
    if (handler && sensor)
        sensor->AdoptObserver(handler);
    else
        delete handler;
    return name;
}

bool ObstacleCreator::Create(const Zelk::XmlIterator& element, WorldMap* world, const Transform& transform, int)
{
    // The shape is read without moving it, since the position is passed beside it. It is freed
    // when this method returns, so the obstacle must not keep a reference to it.
    std::unique_ptr<Pellux::Scene::BoundingArea2> shape(WorldFactory::ReadShape(element));
    world->AddStatic(new Obstacle(transform.m_position, *shape));
    return true;
}

bool WaterCreator::Create(const Zelk::XmlIterator& element, WorldMap* world, const Transform& transform, int)
{
    std::unique_ptr<Pellux::Scene::BoundingArea2> shape(WorldFactory::ReadShape(element));
    world->AddStatic(new Water(transform.m_position, *shape));
    return true;
}

bool PlayerSpawnerCreator::Create(const Zelk::XmlIterator& element, WorldMap* world, const Transform& transform,
                                  int)
{
    // The spawner is given the raw shape pointer and nothing here frees it, unlike the obstacle's
    // shape.
    world->AddUpdateObject(new PlayerSpawner(PlacedShape(element, transform)));
    return true;
}

bool EnemySpawnerCreator::Create(const Zelk::XmlIterator& element, WorldMap* world, const Transform& transform,
                                 int)
{
    EnemySpawner* spawner =
        new EnemySpawner(PlacedShape(element, transform), DataField::Text(element, "spawnId", ""));
    float delay = 0, low = 0, high = 0;
    // A fixed delay wins over a range. Even an unreadable "delay" stops the range from being
    // tried, because the test is for presence.
    if (DataField::Has(element, "delay")) {
        // A delay that is not a number leaves the spawner's own (none).
        if (DataField::Float(element, "delay", delay)) spawner->SetDelay(LevelDelay(delay));
    } else if (DataField::Float(element, "delay-min", low) && DataField::Float(element, "delay-max", high)) {
        // The range is set only when both ends can be read, and each end is raised to 0 on its
        // own: -2 and 5 become 0 and 5.
        spawner->SetDelayRange(LevelDelay(low), LevelDelay(high));
    }
    // The fixed count also wins over the range. An unreadable one gives 1, and -3 becomes 0.
    if (DataField::Has(element, "count")) {
        spawner->SetCount(LevelCount(DataField::Int(element, "count", 1)));
    } else if (DataField::Has(element, "count-min") && DataField::Has(element, "count-max")) {
        int low = DataField::Int(element, "count-min", 0), high = DataField::Int(element, "count-max", 0);
        // Drawn only for a count range, so spawners with a fixed count leave the shared stream
        // where it was. With 2 and 6, a draw of 0.5 gives 4, and 0.9 gives 5.6, cut to 5. The
        // subtraction is done in double because two distant ints could overflow.
        double d = CreatorRandom().GetDouble();
        spawner->SetCount(LevelCount(static_cast<int>(low + d * (static_cast<double>(high) - low))));
    }
    world->AddUpdateObject(spawner);
    return true;
}

namespace {
Sensor* BuildSensor(const Zelk::XmlIterator& element, const Transform& transform, std::string& handler)
{
    // The sensor comes back with its handler attached but not yet in the world. The caller must
    // add it, and can use the handler name before doing so.
    Sensor* sensor = new Sensor(PlacedShape(element, transform));
    sensor->m_pollInterval = 0.1f;
    sensor->RandomizePhase();
    handler = AttachSensorHandler(element, sensor);
    return sensor;
}
} // namespace

bool SensorCreator::Create(const Zelk::XmlIterator& element, WorldMap* world, const Transform& transform, int)
{
    std::string handler;
    world->AddUpdateObject(BuildSensor(element, transform, handler));
    return true;
}

bool TutorialSensorCreator::Create(const Zelk::XmlIterator& element, WorldMap* world, const Transform& transform,
                                   int)
{
    std::string handler;
    Sensor* sensor = BuildSensor(element, transform, handler);
    // Only a sensor that leads to the next level is recorded as the exit, including one whose
    // element names no handler. LevelLinks and the world then hold the same sensor.
    if (handler == "NextLevelHandler") Services::LevelLinks().SetLevelExitSensor(sensor);
    world->AddUpdateObject(sensor);
    return true;
}

bool CitizenSensorCreator::Create(const Zelk::XmlIterator& element, WorldMap* world, const Transform& transform,
                                  int)
{
    world->AddUpdateObject(new CitizenSensor(PlacedShape(element, transform), DataField::Text(element, "id", "")));
    return true;
}

bool SoundTriggerCreator::Create(const Zelk::XmlIterator& element, WorldMap* world, const Transform& transform, int)
{
    std::unique_ptr<Pellux::Scene::BoundingArea2> shape(WorldFactory::ReadShape(element));
    world->AddStatic(new SoundTrigger(transform.m_position, *shape, DataField::Text(element, "soundId", "")));
    return true;
}

bool WaypointCreator::Create(const Zelk::XmlIterator& element, WorldMap* world, const Transform& transform, int)
{
    // The waypoint needs just the centre point, so the shape is temporary and freed on return.
    std::unique_ptr<Pellux::Scene::BoundingArea2> shape(PlacedShape(element, transform));
    world->AddStatic(
        new Waypoint(ShapeCentre(*shape), DataField::Text(element, "id", ""), DataField::Int(element, "index", 0)));
    return true;
}

bool BridgeWaypointCreator::Create(const Zelk::XmlIterator& element, WorldMap* world, const Transform& transform,
                                   int)
{
    // A raw pointer here, because the waypoint receives the shape as well as its centre. Wrapping
    // it as in WaypointCreator would free an object the waypoint was given.
    Pellux::Scene::BoundingArea2* shape = PlacedShape(element, transform);
    std::string dir = DataField::Text(element, "dir", "");
    world->AddStatic(new BridgeWaypoint(ShapeCentre(*shape), shape, BridgeWaypoint::ParseDirection(dir.c_str())));
    return true;
}

bool SnakeGridWaypointCreator::Create(const Zelk::XmlIterator& element, WorldMap* world, const Transform& transform,
                                      int)
{
    // The grid cell comes from the level fields and not from the position; a missing or malformed
    // coordinate counts as 0.
    std::unique_ptr<Pellux::Scene::BoundingArea2> shape(PlacedShape(element, transform));
    world->AddStatic(new SnakeGridWaypoint(ShapeCentre(*shape), DataField::Int(element, "gridX", 0),
                                           DataField::Int(element, "gridY", 0)));
    return true;
}

bool MarkedRegionCreator::Create(const Zelk::XmlIterator& element, WorldMap* world, const Transform& transform, int)
{
    // As with the bridge waypoint, the region is handed the shape itself, so it is not freed here.
    Pellux::Scene::BoundingArea2* shape = PlacedShape(element, transform);
    world->AddStatic(new MarkedRegion(ShapeCentre(*shape), shape, DataField::Text(element, "id", "")));
    return true;
}

void RegisterWorldObjectCreators(bool tutorial)
{
    // The two player spawner keys get separate creator objects, so no pointer is registered twice.
    EntityFactory* factory = EntityFactory::Instance();
    factory->RegisterCreator("Obstacle", new ObstacleCreator());
    factory->RegisterCreator("Water", new WaterCreator());
    factory->RegisterCreator("Spawner", new PlayerSpawnerCreator());
    factory->RegisterCreator("PlayerSpawner", new PlayerSpawnerCreator());
    factory->RegisterCreator("EnemySpawner", new EnemySpawnerCreator());
    // Both modes use the key "Sensor", and the flag decides which class answers it. Only the
    // tutorial one reports the level exit to LevelLinks.
    if (tutorial)
        factory->RegisterCreator("Sensor", new TutorialSensorCreator());
    else
        factory->RegisterCreator("Sensor", new SensorCreator());
    factory->RegisterCreator("CitizenSensor", new CitizenSensorCreator());
    factory->RegisterCreator("SoundTrigger", new SoundTriggerCreator());
    factory->RegisterCreator("Waypoint", new WaypointCreator());
    factory->RegisterCreator("BridgeWaypoint", new BridgeWaypointCreator());
    factory->RegisterCreator("SnakeGridWaypoint", new SnakeGridWaypointCreator());
    factory->RegisterCreator("MarkedRegion", new MarkedRegionCreator());
}

} // namespace World
} // namespace Skirmer

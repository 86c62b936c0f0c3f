// The world-object creators fed single level elements: defaults, data
// fields, ranges and bad numbers, handler names, the tutorial's exit sensor,
// and where shapes end up.
#include <gtest/gtest.h>

#include <set>

#include "../LevelTestSupport.h"
#include "ObjectsTestSupport.h"
#include "pellux/scene/AABB2.h"
#include "skirmer/common/EntityConstants.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/world/factories/WorldObjectCreators.h"
#include "skirmer/world/objects/Sensor.h"
#include "skirmer/world/objects/spawners/EnemySpawner.h"
#include "skirmer/world/objects/static_entities/CitizenSensor.h"
#include "skirmer/world/objects/static_entities/SoundTrigger.h"
#include "skirmer/world/objects/static_entities/Waypoints.h"
#include "skirmer/world/objects/static_entities/Water.h"
#include "zelk/base/RNG.h"
#include "zelk/vfs/Vfs.h"

namespace {

using namespace ObjectsTest;
using namespace Skirmer::World;
using LevelTest::Doc;

// An entity element at (300, 400) with a 40 x 20 box and the data fields.
std::string Element(const std::string& type, const std::string& data = "")
{
    // The data element is left out altogether when no fields are given, so the default rows test a
    // missing block and not an empty one. The 40 x 20 box is centred on the position and so spans
    // (280, 390)-(320, 410), the corners the tests below compare with.
    return "<entity type=\"" + type +
           "\"><transform><position x=\"300\" y=\"400\"/></transform>"
           "<bv><shape type=\"aabb\"><size w=\"40\" h=\"20\"/></shape></bv>" +
           (data.empty() ? "" : "<data>" + data + "</data>") + "</entity>";
}

// Feeds one XML element at a time through the entity factory into the fixture's world. The
// creators sit in the factory singleton, which outlives a test, so each test registers them afresh
// and clears them at the end.
class Creators : public ObjectsFixture {
protected:
    void SetUp() override
    {
        ObjectsFixture::SetUp();
        Skirmer::ApplicationSettings::SetGameScale(1.0f);
        RegisterWorldObjectCreators(false);
    }
    void TearDown() override
    {
        // Done before the base fixture goes down, so that no creator registered here is left in
        // the shared factory for the next test.
        EntityFactory::Instance()->UnregisterAll();
        ObjectsFixture::TearDown();
    }
    void Create(const std::string& xml)
    {
        // The document lives only for this call. What a test reads from an object afterwards must
        // have been taken out of the element while it was being created.
        Doc doc(xml);
        EntityFactory::Instance()->CreateFromXml(doc.root, World(), Vec2(0, 0), 4);
    }
    template <class T>
    std::vector<T*> Updates() const
    {
        // Keeps the order of the world's update list. The tests lean on this: back() is taken as
        // the object just created, and [0] or front() as the first one.
        std::vector<T*> found;
        for (UpdateObject* o : m_world->m_world->GetUpdateObjects())
            if (T* t = dynamic_cast<T*>(o)) found.push_back(t);
        return found;
    }
};

// All rows go into the same world, so the spawners pile up in row order; the checks after the loop
// pick rows 0 and 1 by index.
TEST_F(Creators, EnemySpawnerFieldsTable)
{
    struct Case {
        const char* data;
        int count;
        float timer;
        bool enabled;
    };
    // A spawner is enabled exactly when its count is above zero. Counts follow C prefixes: 0x3 is
    // 3 and 010 is octal, so 8. A delay field that is present wins over the range even when it is
    // no number: "soon" with a range of 3 to 3 gives 0, while the range alone gives 3.
    const Case cases[] = {
        {"", 1, 0, true},                                              // defaults
        {"<spawnId>Bear</spawnId><count>4</count><delay>2.5</delay>", 4, 2.5f, true},
        {"<count>0</count>", 0, 0, false},                             // disabled at once
        {"<count>-3</count>", 0, 0, false},                            // negative: nothing spawns
        {"<count>99999</count>", MAX_LEVEL_COUNT, 0, true},            // capped
        {"<count>many</count>", 1, 0, true},                           // not a number: default
        {"<count>0x3</count>", 3, 0, true},                            // read as "%i" reads it
        {"<count>010</count>", 8, 0, true},
        {"<delay-min>3</delay-min>", 1, 0, true},                      // one of the pair: nothing
        {"<delay>-2</delay>", 1, 0, true},                             // never negative
        {"<delay>soon</delay><delay-min>3</delay-min><delay-max>3</delay-max>", 1, 0, true},
        {"<delay-min>3</delay-min><delay-max>3</delay-max>", 1, 3, true},
        {"<count-min>7</count-min>", 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        Create(Element("EnemySpawner", c.data));
        EnemySpawner* spawner = Updates<EnemySpawner>().back();
        EXPECT_EQ(spawner->GetCount(), c.count);
        EXPECT_FLOAT_EQ(spawner->GetTimer(), c.timer);
        EXPECT_EQ(spawner->IsEnabled(), c.enabled);
    }
    // Row 1 is the one that names a spawnId; this has to stay the second row of the table.
    EXPECT_EQ(Updates<EnemySpawner>()[1]->GetKind(), "Bear");
    // The spawn area is the element's shape placed at its position.
    Pellux::Scene::AABB2 area(*Updates<EnemySpawner>()[0]->GetShape());
    // Half the box is 20 x 10, so the corners are 300 - 20, 400 - 10 and 300 + 20, 400 + 10.
    EXPECT_EQ(area.m_min, Vec2(280, 390));
    EXPECT_EQ(area.m_max, Vec2(320, 410));
}

// The count is drawn as a fraction and cut to an integer: 2.9 gives 2 and 3.9 gives 3, so the
// upper bound 4 is not expected to appear.
TEST_F(Creators, EnemySpawnerCountRangeTruncatesTheDraw)
{
    std::set<int> seen;
    // With 2 and 3 about equally likely, 60 draws leave practically no chance that one of them is
    // missing from the set.
    for (int i = 0; i < 60; ++i) {
        Create(Element("EnemySpawner", "<count-min>2</count-min><count-max>4</count-max>"));
        seen.insert(Updates<EnemySpawner>().back()->GetCount());
    }
    // Comparing the whole set checks both sides at once: each expected value was drawn and no
    // other was.
    EXPECT_EQ(seen, (std::set<int>{2, 3}));
    Create(Element("EnemySpawner", "<delay-min>1</delay-min><delay-max>2</delay-max>"));
    float timer = Updates<EnemySpawner>().back()->GetTimer();
    // The delay keeps its fraction, so here both bounds of the range are allowed.
    EXPECT_GE(timer, 1.0f);
    EXPECT_LE(timer, 2.0f);
}

// First checks the name that attaching a handler reports, then what a created sensor does when
// something is dispatched to it. The name alone proves little, since an unknown one such as
// "Teleport" is reported back unchanged.
TEST_F(Creators, SensorsGetTheirHandlers)
{
    struct Case {
        const char* data;
        const char* handlerName;
    };
    const Case cases[] = {
        {"", "NextLevelHandler"},
        {"<handler>NextLevelHandler</handler><level>game/worlds/world_01/level2.xml</level>", "NextLevelHandler"},
        {"<handler>BossFightHandler</handler>", "BossFightHandler"},
        {"<handler>SoundHandler</handler><soundId>SFX_CAVE</soundId>", "SoundHandler"},
        {"<handler>Teleport</handler>", "Teleport"},
    };
    for (const Case& c : cases) {
        Doc doc(Element("Sensor", c.data));
        Sensor sensor(new Pellux::Scene::AABB2(WorldTest::Box(0, 0, 1, 1)));
        EXPECT_EQ(AttachSensorHandler(doc.root, &sensor), c.handlerName) << c.data;
    }

    // A sensor without a handler field leaves for the map screen when the
    // player comes in; it polls every 0.1 s.
    Create(Element("Sensor"));
    Sensor* sensor = Updates<Sensor>().back();
    EXPECT_FLOAT_EQ(sensor->m_pollInterval, 0.1f);
    // The first poll may come sooner than a full interval, so the timer has only an upper bound
    // here.
    EXPECT_LE(sensor->GetTimer(), 0.1f);
    // Hands the player's shape straight to the handler, so neither the timer nor an overlap with
    // the sensor's area plays a part.
    sensor->Dispatch({m_player->GetCollisionObject()});
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0].type, Skirmer::Io::GameEvent::PUSH_SCREEN);
    // An unknown handler builds a sensor that reacts to nothing.
    Create(Element("Sensor", "<handler>Teleport</handler>"));
    Updates<Sensor>().back()->Dispatch({m_player->GetCollisionObject()});
    // The one event is still that of the default sensor above; the second dispatch added none.
    EXPECT_EQ(Events().size(), 1u);
}

TEST_F(Creators, TutorialSensorBecomesTheLevelExitOnlyForTheNextLevelHandler)
{
    const std::vector<Sensor*>& exits = m_level.exits;
    // SetUp has already registered the creators with false; this second call has to take their
    // place for the exit list to be filled.
    RegisterWorldObjectCreators(true);
    Create(Element("Sensor"));
    Create(Element("Sensor", "<handler>SoundHandler</handler>"));
    ASSERT_EQ(exits.size(), 1u);
    // The first sensor has no handler field, so falling back to NextLevelHandler is enough to make
    // it the exit.
    EXPECT_EQ(exits[0], Updates<Sensor>().front());
}

// Creates everything first and then looks it up by list. Within a list, entries are expected in
// creation order, which is why [0] and [1] match the first and second element of a type.
TEST_F(Creators, StaticObjectsTable)
{
    Skirmer::Logic::LevelEntities* lists = Skirmer::Logic::LevelEntities::Instance();
    Create(Element("Waypoint", "<id>OldHag</id><index>2</index>"));
    Create(Element("Waypoint", "<index>x</index>"));
    Create(Element("BridgeWaypoint", "<dir>RIGHT</dir>"));
    Create(Element("BridgeWaypoint", "<dir>right</dir>"));
    Create(Element("SnakeGridWaypoint", "<gridX>3</gridX><gridY>5</gridY>"));
    Create(Element("MarkedRegion", "<id>BounceArea</id>"));
    Create(Element("CitizenSensor", "<id>Smith</id>"));

    auto& paths = lists->GetEntities(Skirmer::EntityConstants::WAYPOINT_ID);
    ASSERT_EQ(paths.size(), 2u);
    auto* path = static_cast<Waypoint*>(paths[0]);
    EXPECT_EQ(path->GetPathId(), "OldHag");
    EXPECT_EQ(path->GetIndex(), 2);
    EXPECT_EQ(path->m_position, Vec2(300, 400)); // the centre of the placed box
    // An index that is no number falls back to 0.
    EXPECT_EQ(static_cast<Waypoint*>(paths[1])->GetIndex(), 0);
    auto& bridges = lists->GetEntities(Skirmer::EntityConstants::BRIDGE_WAYPOINT_ID);
    ASSERT_EQ(bridges.size(), 2u);
    EXPECT_EQ(static_cast<BridgeWaypoint*>(bridges[0])->GetDirection(), BridgeWaypoint::RIGHT);
    // Lower-case "right" is not recognised and ends as LEFT, the default direction.
    EXPECT_EQ(static_cast<BridgeWaypoint*>(bridges[1])->GetDirection(), BridgeWaypoint::LEFT);
    // The point lies 2 units inside the far corner (320, 410), so an area left around the origin
    // would fail; the region below is probed near the opposite corner.
    EXPECT_TRUE(static_cast<BridgeWaypoint*>(bridges[0])->GetArea()->Contains(Vec2(318, 408)));
    auto& cells = lists->GetEntities(Skirmer::EntityConstants::SNAKE_WAYPOINT_ID);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(static_cast<SnakeGridWaypoint*>(cells[0])->GetGridX(), 3);
    EXPECT_EQ(static_cast<SnakeGridWaypoint*>(cells[0])->GetGridY(), 5);
    auto& regions = lists->GetEntities("BounceArea");
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_TRUE(static_cast<MarkedRegion*>(regions[0])->GetArea()->Contains(Vec2(282, 392)));
    // This one is looked up among the world's update objects, as it is polled there and not
    // through the level lists.
    ASSERT_EQ(Updates<CitizenSensor>().size(), 1u);
    EXPECT_EQ(Updates<CitizenSensor>()[0]->GetCitizenName(), "Smith");
}

TEST_F(Creators, ObstaclesWaterAndTriggersStandAtTheTransformPosition)
{
    struct Case {
        const char* type;
        const char* data;
        bool blocking;
    };
    const Case cases[] = {{"Obstacle", "", true}, {"Water", "", false}, {"SoundTrigger", "<soundId>SFX_SEA</soundId>", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Create(Element(c.type, c.data));
        // The shape is found where the element stands, and nowhere else.
        Pellux::Scene::AABB2 probe(WorldTest::Box(298, 398, 302, 402));
        // The probe is a 4 x 4 box around (300, 400). Exactly one hit also shows that nothing
        // remains from the previous row.
        auto& hits = World()->QueryStatic(&probe);
        ASSERT_EQ(hits.m_results.size(), 1u);
        Skirmer::Scene::CollisionObject* shape = hits.m_results[0];
        Pellux::Scene::AABB2 area(*shape->GetBoundingArea());
        EXPECT_EQ(area.m_min, Vec2(280, 390));
        EXPECT_EQ(area.m_max, Vec2(320, 410));
        EXPECT_EQ(shape->IsBlocking(), c.blocking);
        if (std::string(c.type) == "SoundTrigger") {
            // The cast is valid for this row alone, hence the check of the type name before it.
            EXPECT_EQ(static_cast<SoundTrigger*>(shape->m_owner)->GetSoundId(), "SFX_SEA");
        }
        // Empties the world between rows; otherwise the next probe would find this row's shape as
        // well as its own.
        World()->Clear();
        World()->Reset();
    }
}

// Both element names must yield the same spawner class. The player is placed somewhere in the 40 x
// 20 box and not at a fixed point, so the check is for containment.
TEST_F(Creators, PlayerSpawnersUnderBothKeysPlaceTheFirstPlayer)
{
    Create(Element("PlayerSpawner"));
    Create(Element("Spawner"));
    auto spawners = Updates<PlayerSpawner>();
    ASSERT_EQ(spawners.size(), 2u);
    EXPECT_EQ(spawners[1]->GetIndex(), 2u);
    EXPECT_TRUE(WorldTest::Box(280, 390, 320, 410).Contains(m_player->m_position));
}

} // namespace

// The prop creators and the classes they build: the levels of the built
// archive load their townsfolk, statue, pots, chest and critters as the
// real kinds, each critter kind gets its own motion and squash rule, and
// the hero's blow breaks a pot it reaches.
#include <gtest/gtest.h>

#include "../LevelTestSupport.h"
#include "TownsfolkTestSupport.h"
#include "pellux/scene/OBB2.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/TouchEvent.h"
#include "skirmer/scene/Renderer.h"
#include "skirmer/logic/EntityParamsDb.h"
#include "skirmer/world/factories/CreatorRegistry.h"
#include "skirmer/world/factories/CreatureCreators.h"
#include "skirmer/world/factories/EntityFactory.h"
#include "skirmer/world/factories/PropCreators.h"
#include "skirmer/world/objects/PropKinds.h"
#include "skirmer/world/objects/active_entities/Bug.h"
#include "skirmer/world/objects/active_entities/EvanescentEntity.h"
#include "skirmer/world/objects/active_entities/PlayerStates.h"
#include "skirmer/world/objects/active_entities/Snake.h"
#include "skirmer/world/objects/active_entities/StandingCitizen.h"
#include "skirmer/world/objects/active_entities/WalkingCitizen.h"
#include "skirmer/world/objects/static_entities/Chest.h"
#include "skirmer/world/objects/static_entities/CitizenSensor.h"
#include "skirmer/world/objects/static_entities/DestructibleEntity.h"
#include "skirmer/world/objects/static_entities/Statue.h"

namespace {

using namespace TownsfolkTest;
using namespace Skirmer::World;

// Counts by dynamic_cast, so entities of classes derived from Kind are included. Each comparison
// adds 0 or 1.
template <class Kind>
int CountOf(WorldMap* world)
{
    int count = 0;
    for (ActiveEntity* entity : world->GetEntities()) count += dynamic_cast<Kind*>(entity) != nullptr;
    return count;
}

// Fixture for entities built from level data, either a whole level file through World()->Load or a
// single element through Create. The creators it registers belong to a shared factory, so they are
// taken out again after each test.
class PropKinds : public TownsfolkFixture {
protected:
    void SetUp() override
    {
        TownsfolkFixture::SetUp();
        RegisterPropCreators();
        RegisterCreatureCreators(false);
    }
    void TearDown() override
    {
        // The factory is a singleton that outlives the fixture; creators left in it would still be
        // there when the next test registers its own.
        EntityFactory::Instance()->UnregisterAll();
        TownsfolkFixture::TearDown();
        // The world map asks the creature script for the level's kinds.
        Skirmer::Logic::EntityParamsDb::DeleteInstance();
    }
    // Builds one entity element at (300, 400) with a 100 by 60 box, runs the creator on it
    // directly and returns just what it made. The type and data strings are pasted in as markup,
    // so they must be well formed.
    std::vector<ActiveEntity*> Create(EntityFactory::Creator& creator, const std::string& type, const std::string& data)
    {
        LevelTest::Doc doc("<entity type=\"" + type +
                           "\"><transform><position x=\"300\" y=\"400\"/></transform>"
                           "<bv><shape type=\"aabb\"><size w=\"100\" h=\"60\"/></shape></bv><data>" +
                           data + "</data></entity>");
        // The new entities are told apart by position: whatever stands past the old size was added
        // by this call. This relies on the world appending at the end.
        const size_t before = World()->GetEntities().size();
        EXPECT_TRUE(creator.Create(doc.root, World(), PlaceElement(doc.root, Vec2(0, 0)), 4));
        std::vector<ActiveEntity*> made(World()->GetEntities().begin(), World()->GetEntities().end());
        made.erase(made.begin(), made.begin() + static_cast<long>(before));
        return made;
    }
};

TEST_F(PropKinds, TheVillageHoldsItsTownsfolkAndTheStatue)
{
    World()->Load("game/worlds/world_01/level_town.xml");
    const struct {
        const char* name;
        Citizen::Kind kind;
    } townsfolk[] = {{"Captain", Citizen::KIND_CAPTAIN}, {"Herbalist", Citizen::KIND_HERBALIST},
                     {"Smith", Citizen::KIND_SMITH},     {"Troll", Citizen::KIND_TROLL},
                     {"Trainer", Citizen::KIND_TRAINER}, {"OldHag", Citizen::KIND_OLDHAG}};
    for (const auto& one : townsfolk) {
        SCOPED_TRACE(one.name);
        // A missing entity and one of the wrong class both give null here, so the next check
        // covers both.
        Citizen* citizen = dynamic_cast<Citizen*>(World()->GetEntityByName(one.name));
        ASSERT_NE(citizen, nullptr);
        EXPECT_EQ(citizen->GetCitizenKind(), one.kind);
        // The old hag walks her waypoints; the others stand.
        EXPECT_EQ(dynamic_cast<WalkingCitizen*>(citizen) != nullptr, one.kind == Citizen::KIND_OLDHAG);
    }
    Statue* statue = dynamic_cast<Statue*>(World()->GetEntityByName(Statue::NAME));
    ASSERT_NE(statue, nullptr);
    EXPECT_NE(statue->GetRenderObject(), nullptr);
    EXPECT_NE(statue->GetGlow(), nullptr);

    // A sensor's tap visits the citizen it names; other entities ignore it.
    const auto tap = [](const std::string& name) {
        // The sensor is placed relative to the corner of the camera's view, so the touch at (10,
        // 10) meets it wherever loading the level has left the camera.
        const Vec2 corner = Skirmer::Scene::Renderer::s_camera.m_worldView.m_min;
        CitizenSensor sensor(new Pellux::Scene::AABB2(Vec2(corner.x + 10, corner.y + 10), Vec2(10, 10)), name);
        sensor.OnEvent(Skirmer::Io::TouchEvent{Skirmer::Io::TouchEvent::DOWN, 10, 10, 0});
    };
    tap("Smith");
    tap(Statue::NAME);
    // Two taps were sent but only the smith's counts; the statue's name belongs to no citizen.
    ASSERT_EQ(m_events->Count(Skirmer::Io::GameEvent::CITIZEN_VISITED), 1);
    EXPECT_EQ(m_events->events.back().text, "Smith");
}

// The level's critters are split over two classes: the eleven insects and spiders are Bug, while
// the lizard and the snake are both Snake and stay out of the Bug count.
TEST_F(PropKinds, TheFirstAdventureHoldsItsPotsOneChestAndItsCritters)
{
    World()->Load("game/worlds/world_01/level1.xml");
    EXPECT_EQ(CountOf<DestructibleEntity>(World()), 2);
    EXPECT_EQ(CountOf<Chest>(World()), 1);
    // Three flies, three fireflies, three ants and two spiders; a lizard
    // and a snake.
    EXPECT_EQ(CountOf<Bug>(World()), 11);
    int squashable = 0;
    for (ActiveEntity* entity : World()->GetEntities())
        if (const Bug* bug = dynamic_cast<const Bug*>(entity)) squashable += bug->IsSquashable() ? 1 : 0;
    // The three ants and two spiders can be squashed; the six fliers cannot.
    EXPECT_EQ(squashable, 5);
    EXPECT_EQ(CountOf<Snake>(World()), 2);
}

// Calls the creators directly, without a level file, to check what each id turns into and where it
// may move.
TEST_F(PropKinds, CrittersGetTheirKindsMotionAndSquashRule)
{
    BugCreator bugs;
    const struct {
        const char* id;
        bool squashable;
    } cases[] = {{"Fly", false}, {"Firefly", false}, {"Ant", true}, {"Spider", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const std::vector<ActiveEntity*> made = Create(bugs, "Bug", std::string("<id>") + c.id + "</id><count>2</count>");
        ASSERT_EQ(made.size(), 2u);
        for (ActiveEntity* entity : made) {
            Bug* bug = dynamic_cast<Bug*>(entity);
            ASSERT_NE(bug, nullptr);
            EXPECT_EQ(bug->IsSquashable(), c.squashable);
            // The roaming area is the element's box around its position: 300 plus or minus 50
            // across and 400 plus or minus 30 along y.
            EXPECT_EQ(bug->GetArea().m_min, Vec2(250, 370));
            EXPECT_EQ(bug->GetArea().m_max, Vec2(350, 430));
        }
    }
    // With no count given, a single critter is made.
    const std::vector<ActiveEntity*> snakes = Create(bugs, "Bug", "<id>Snake</id>");
    ASSERT_EQ(snakes.size(), 1u);
    ASSERT_NE(dynamic_cast<Snake*>(snakes[0]), nullptr);

    EvanescentCreator crows;
    // No id is needed here: each entity made is a Crow, and all three start exactly at the
    // element's position and not spread over its box.
    const std::vector<ActiveEntity*> flock = Create(crows, "EvanescentEntity", "<count>3</count>");
    ASSERT_EQ(flock.size(), 3u);
    for (ActiveEntity* entity : flock) {
        ASSERT_NE(dynamic_cast<Crow*>(entity), nullptr);
        EXPECT_EQ(entity->m_position, Vec2(300, 400));
    }
}

TEST_F(PropKinds, TheHerosBlowBreaksAPotItReachesAndNoOther)
{
    DestructibleCreator pots;
    DestructibleEntity* pot = nullptr;
    // Keeps the first destructible among the entities made and passes over the rest.
    for (ActiveEntity* entity : Create(pots, "DestructibleEntity", ""))
        if (!pot) pot = dynamic_cast<DestructibleEntity*>(entity);
    ASSERT_NE(pot, nullptr);
    // The hero's blow: one beside the pot (its circle has radius
    // 25) misses; one on it breaks it.
    Skirmer::World::RewardEntity::Strike(pot, Pellux::Scene::OBB2(Vec2(380, 400), Vec2(20, 20), Vec2(1, 0), Vec2(0, 1)));
    // The blow's centre is 80 from the pot's, more than the pot's 25 and the blow's 20 together,
    // so they cannot meet. At x 320 the distance is only 20 and they overlap.
    EXPECT_FALSE(pot->IsBroken());
    Skirmer::World::RewardEntity::Strike(pot, Pellux::Scene::OBB2(Vec2(320, 400), Vec2(20, 20), Vec2(1, 0), Vec2(0, 1)));
    EXPECT_TRUE(pot->IsBroken());
    // One event after two blows shows that the miss announced nothing.
    EXPECT_EQ(m_events->Count(Skirmer::Io::GameEvent::REWARD_HIT), 1);
}

} // namespace

// Sound triggers (contact, staying, leaving, re-entering), citizen sensors
// (taps at the edge, misses, unknown names, pauses) and the listing of
// waypoints and regions.
#include <gtest/gtest.h>

#include "ObjectsTestSupport.h"
#include "pellux/scene/AABB2.h"
#include "skirmer/common/AnimConstants.h"
#include "skirmer/common/AtlasConstants.h"
#include "skirmer/common/EntityConstants.h"
#include "skirmer/io/TouchEvent.h"
#include "skirmer/scene/Renderer.h"
#include "skirmer/world/objects/active_entities/StandingCitizen.h"
#include "skirmer/world/objects/static_entities/CitizenSensor.h"
#include "skirmer/world/objects/static_entities/SoundTrigger.h"
#include "skirmer/world/objects/static_entities/Waypoints.h"

namespace {

using namespace ObjectsTest;
using namespace Skirmer::World;
using Skirmer::Logic::LevelEntities;

class Triggers : public ObjectsFixture {
protected:
    // A trigger over (100, 100)-(140, 140), owned by the world.
    SoundTrigger* Trigger(const char* sound)
    {
        auto* trigger = new SoundTrigger(Vec2(120, 120), WorldTest::Box(-20, -20, 20, 20), sound);
        World()->AddStatic(trigger);
        return trigger;
    }
    void Touch(SoundTrigger* trigger, Skirmer::Scene::CollisionObject* mover)
    {
        SoundTrigger::OnContact(mover, trigger->GetCollisionObject());
    }
};

TEST_F(Triggers, SoundPlaysWhileThePlayerStaysAndStopsAfterLeaving)
{
    SoundTrigger* trigger = Trigger("SFX_WIND");
    EXPECT_FALSE(trigger->GetCollisionObject()->IsBlocking());
    WorldTest::Mover stranger("stranger", Vec2(120, 120));
    Touch(trigger, stranger.GetCollisionObject());
    EXPECT_FALSE(trigger->IsPlaying());

    m_player->MoveTo(Vec2(120, 120));
    Touch(trigger, m_player->GetCollisionObject());
    EXPECT_TRUE(trigger->IsPlaying());
    for (int i = 0; i < 5; ++i) World()->Update(0.1f); // standing still inside
    EXPECT_TRUE(trigger->IsPlaying());
    m_player->MoveTo(Vec2(125, 120)); // walking inside: the overlap test keeps it on
    for (int i = 0; i < 3; ++i) World()->Update(0.1f);
    EXPECT_TRUE(trigger->IsPlaying());

    m_player->MoveTo(Vec2(400, 400));
    World()->Update(0.1f); // the mark clears
    World()->Update(0.1f); // no overlap: stop
    EXPECT_FALSE(trigger->IsPlaying());
    m_player->MoveTo(Vec2(120, 120));
    Touch(trigger, m_player->GetCollisionObject());
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"play SFX_WIND", "stop", "play SFX_WIND"}));
}

TEST_F(Triggers, SilentTriggerNeverPlaysAndADeletedTriggerLeavesItsValidatorHarmless)
{
    SoundTrigger* silent = Trigger("");
    m_player->MoveTo(Vec2(120, 120));
    Touch(silent, m_player->GetCollisionObject());
    EXPECT_FALSE(silent->IsPlaying());
    EXPECT_TRUE(Sounds().empty());

    // A trigger deleted while playing stops its sound; its validator, still in
    // the world's list, then goes away without touching it.
    auto* loose = new SoundTrigger(Vec2(120, 120), WorldTest::Box(-20, -20, 20, 20), "SFX_FIRE");
    Touch(loose, m_player->GetCollisionObject());
    size_t updates = World()->GetUpdateObjects().size();
    delete loose;
    World()->Update(0.1f);
    World()->Update(0.1f);
    EXPECT_EQ(World()->GetUpdateObjects().size(), updates - 1);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"play SFX_FIRE", "stop"}));
}

class CitizenSensors : public ObjectsFixture {
protected:
    void SetUp() override
    {
        ObjectsFixture::SetUp();
        m_camera = Skirmer::Scene::Renderer::s_camera;
        // The view's top-left corner at (1000, 2000).
        Skirmer::Scene::Renderer::s_camera.m_worldView = WorldTest::Box(1000, 2000, 2024, 2600);
    }
    void TearDown() override
    {
        Skirmer::Scene::Renderer::s_camera = m_camera;
        ObjectsFixture::TearDown();
    }
    void Tap(int type, int x, int y)
    {
        m_touches->Push(Skirmer::Io::TouchEvent{type, x, y, 0});
        m_touches->Flush();
    }

    Skirmer::Scene::Camera m_camera;
};

TEST_F(CitizenSensors, TapsInsideTheScreenBoxVisitTheNamedCitizen)
{
    // The smith, and under another sensor's name an entity that is no
    // citizen.
    auto* smith = new StandingCitizen(Citizen::KIND_SMITH, Vec2(0, 0), 10,
                                      Skirmer::AnimConstants::GAME_CHARACTER_CITIZEN_SMITH_FILES,
                                      Skirmer::AtlasConstants::GAME_CHARACTER_CITIZEN_PATH);
    ASSERT_TRUE(World()->AddNamedEntity("Smith", smith));
    ASSERT_TRUE(World()->AddNamedEntity("Stone", new WorldTest::Mover("stone", Vec2(0, 0))));
    // The visits the citizens announced.
    const auto visited = [] {
        std::vector<std::string> names;
        for (const Skirmer::Io::GameEvent& e : Events())
            if (e.type == Skirmer::Io::GameEvent::CITIZEN_VISITED) names.push_back(e.text);
        return names;
    };
    // World box (1100, 2100)-(1150, 2180) is screen (100, 100)-(150, 180).
    World()->AddUpdateObject(new CitizenSensor(new Pellux::Scene::AABB2(WorldTest::Box(1100, 2100, 1150, 2180)), "Smith"));
    World()->AddUpdateObject(new CitizenSensor(new Pellux::Scene::AABB2(WorldTest::Box(1300, 2100, 1350, 2180)), "Nobody"));
    World()->AddUpdateObject(new CitizenSensor(new Pellux::Scene::AABB2(WorldTest::Box(1500, 2100, 1550, 2180)), "Stone"));

    struct Case {
        int type, x, y;
        size_t visits;
    };
    const Case cases[] = {
        {0, 125, 140, 1}, // inside
        {0, 100, 100, 2}, // on the corner: edges count
        {0, 150, 180, 3},
        {0, 151, 140, 3}, // just outside
        {2, 125, 140, 3}, // moves and releases do nothing
        {1, 125, 140, 3},
        {0, 325, 140, 3}, // a sensor whose name nobody carries
        {0, 525, 140, 3}, // a sensor whose name no citizen carries
    };
    for (const Case& c : cases) {
        Tap(c.type, c.x, c.y);
        EXPECT_EQ(visited().size(), c.visits) << c.type << " " << c.x << "," << c.y;
    }
    for (const std::string& name : visited()) EXPECT_EQ(name, Citizen::GetKindName(smith->GetCitizenKind()));

    // While the world is paused taps do not reach the sensors; a repeated
    // pause or resume neither unlists nor lists a sensor twice.
    World()->PauseAll();
    Tap(0, 125, 140);
    EXPECT_EQ(visited().size(), 3u);
    World()->ResumeAll();
    for (UpdateObject* o : World()->GetUpdateObjects()) o->OnResume();
    Tap(0, 125, 140);
    EXPECT_EQ(visited().size(), 4u);
}

class Waypoints : public ObjectsFixture {};

TEST_F(Waypoints, EachKindListsItselfWhileItLives)
{
    LevelEntities* lists = LevelEntities::Instance();
    {
        Waypoint path(Vec2(1, 2), "OldHag", 3);
        BridgeWaypoint bridge(Vec2(5, 5), new Pellux::Scene::AABB2(WorldTest::Box(0, 0, 10, 10)), BridgeWaypoint::UP);
        SnakeGridWaypoint cell(Vec2(7, 7), 2, 4);
        MarkedRegion region(Vec2(9, 9), new Pellux::Scene::AABB2(WorldTest::Box(0, 0, 20, 20)), "BounceArea");
        EXPECT_EQ(lists->GetEntities(Skirmer::EntityConstants::WAYPOINT_ID), std::vector<Entity*>{&path});
        EXPECT_EQ(lists->GetEntities(Skirmer::EntityConstants::BRIDGE_WAYPOINT_ID), std::vector<Entity*>{&bridge});
        EXPECT_EQ(lists->GetEntities(Skirmer::EntityConstants::SNAKE_WAYPOINT_ID), std::vector<Entity*>{&cell});
        EXPECT_EQ(lists->GetEntities("BounceArea"), std::vector<Entity*>{&region});
        int direction = -1;
        EXPECT_TRUE(BridgeWaypoint::BridgeAt(Vec2(10, 10), direction)); // edges belong to the bridge
        EXPECT_EQ(direction, BridgeWaypoint::UP);
        EXPECT_FALSE(BridgeWaypoint::BridgeAt(Vec2(11, 5), direction));
    }
    EXPECT_TRUE(lists->GetEntities(Skirmer::EntityConstants::WAYPOINT_ID).empty());
    EXPECT_TRUE(lists->GetEntities("BounceArea").empty());
    int direction = -1;
    EXPECT_FALSE(BridgeWaypoint::BridgeAt(Vec2(5, 5), direction));
}

TEST_F(Waypoints, BridgeDirectionsAreExactUpperCaseWords)
{
    const std::pair<const char*, int> cases[] = {{"LEFT", 0}, {"RIGHT", 1}, {"UP", 2},    {"DOWN", 3},
                                                 {"down", 0}, {"Up", 0},    {"", 0},      {nullptr, 0},
                                                 {"UPPER", 0}};
    for (const auto& c : cases) EXPECT_EQ(BridgeWaypoint::ParseDirection(c.first), c.second) << (c.first ? c.first : "null");
}

} // namespace

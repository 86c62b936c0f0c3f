// Interactive entities and the statue: reached and left announcements with
// the leave area grown for every shape kind, the switch, the glow.
#include <gtest/gtest.h>

#include "TownsfolkTestSupport.h"
#include "pellux/scene/OBB2.h"
#include "pellux/scene/Sphere2.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/world/objects/static_entities/Statue.h"

namespace {

using namespace TownsfolkTest;
using Skirmer::Io::GameEvent;
using Skirmer::World::InteractiveEntity;
using Skirmer::World::Statue;

// The smallest concrete interactive entity: it hands the given trigger to the base together with a
// fixed circle of radius 5. Its name "Well" is what the tests expect back as event text.
class Well : public InteractiveEntity {
public:
    Well(const Vec2& at, const Pellux::Scene::BoundingArea2& trigger)
        : InteractiveEntity(at, trigger, Pellux::Scene::Sphere2(5), "Well", nullptr, nullptr)
    {
    }
    void Interact() override { ++uses; }
    int uses = 0;
};

typedef TownsfolkFixture Interactive;

// Runs one full visit for each trigger shape: touch, repeated touch, a step just outside, then a
// real departure. Each stage checks both the events sent and the armed state.
TEST_F(Interactive, ReachedAndLeftForEveryShapeKind)
{
    Pellux::Scene::OBB2 turned;
    turned.SetFrom(WorldTest::Box(-20, -20, 20, 20));
    // The rotation keeps this box from being just another axis-aligned one, so the leave area must
    // be grown along turned axes.
    turned.Rotate(0.5f);
    const Pellux::Scene::BoundingArea2* shapes[] = {new Pellux::Scene::AABB2(WorldTest::Box(-20, -20, 20, 20)),
                                                    new Pellux::Scene::Sphere2(20), &turned};
    TestPlayer* player = AddPlayer(Vec2(100, 300));
    for (const Pellux::Scene::BoundingArea2* shape : shapes) {
        // The counts below are per shape, so events from the previous round must go first.
        m_events->events.clear();
        Well* well = new Well(Vec2(300, 300), *shape);
        World()->AddEntity(well);
        player->Place(Vec2(300, 300));
        well->GetCollisionObject()->Touch(player->m_body);
        EXPECT_FALSE(well->IsArmed());
        EXPECT_TRUE(well->GetCollisionObject()->IsBlocking());
        // The first touch disarmed the well, so this one must add no second ENTITY_ACTIVATED.
        well->GetCollisionObject()->Touch(player->m_body);
        // In the ring around the trigger nothing changes: the leave area
        // is larger than the trigger for every shape kind.
        player->Place(Vec2(300, 300) + Vec2(21.5f, 0));
        // At 21.5 from the centre the player is past the 20 reach of the plain box and the circle,
        // yet several updates must not count him as gone.
        for (int i = 0; i < 5; ++i) well->Update(0.1f);
        EXPECT_EQ(m_events->Count(GameEvent::ENTITY_ACTIVATED), 1) << shape->GetKind();
        EXPECT_EQ(m_events->Count(GameEvent::ENTITY_USED), 0) << shape->GetKind();

        player->Place(Vec2(100, 300));
        well->Update(0.1f);
        // The second update checks that one departure is announced once, not on each frame spent
        // away.
        well->Update(0.1f);
        EXPECT_EQ(m_events->Count(GameEvent::ENTITY_USED), 1);
        EXPECT_EQ(m_events->events.back().text, "Well");
        EXPECT_TRUE(well->IsArmed());
        World()->RemoveEntity(well, true);
    }
    // The first two shapes come from new; the third is the local box and must not be deleted.
    delete shapes[0];
    delete shapes[1];
}

// Disabling while the player is inside drops the pending departure: neither his leaving nor a new
// touch sends anything until the well is enabled again.
TEST_F(Interactive, DisablingSendsNothing)
{
    TestPlayer* player = AddPlayer(Vec2(300, 300));
    Well* well = new Well(Vec2(300, 300), Pellux::Scene::Sphere2(20));
    World()->AddEntity(well);
    well->GetCollisionObject()->Touch(player->m_body);
    well->SetInteractionEnabled(false);
    player->Place(Vec2(100, 100));
    well->Update(0.1f);
    well->GetCollisionObject()->Touch(player->m_body);
    EXPECT_EQ(m_events->Count(GameEvent::ENTITY_USED), 0);
    EXPECT_EQ(m_events->Count(GameEvent::ENTITY_ACTIVATED), 1);
    // Enabling arms the well again without an event, so the total stays at the single activation
    // from the first touch.
    well->SetInteractionEnabled(true);
    EXPECT_TRUE(well->IsArmed());
    EXPECT_EQ(m_events->events.size(), 1u);
}

// The anchor and the glow share a point 40 further along y than the statue, and the glow starts
// hidden. The second half checks that a statue can be visited repeatedly.
TEST_F(Interactive, StatueAnchorAndGlow)
{
    Statue* statue = new Statue(Vec2(500, 300), Pellux::Scene::Sphere2(60), Pellux::Scene::Sphere2(40));
    World()->AddEntity(statue);
    EXPECT_EQ(statue->GetAnchor(), Vec2(500, 340));
    ASSERT_TRUE(statue->GetGlow());
    EXPECT_EQ(statue->GetGlow()->m_position, Vec2(500, 340));
    EXPECT_TRUE(statue->GetGlow()->GetRenderObject()->m_flags & Skirmer::Scene::RenderObject::HIDDEN);
    statue->GetGlow()->GetObserver()->OnMarkerTouched(Vec2(0, 0)); // does nothing
    EXPECT_TRUE(m_events->events.empty());

    TestPlayer* player = AddPlayer(Vec2(500, 300));
    for (int round = 0; round < 2; ++round) {
        // The previous round ended with the player far away, so he is put back before each touch.
        player->Place(Vec2(500, 300));
        statue->GetCollisionObject()->Touch(player->m_body);
        player->Place(Vec2(100, 100));
        statue->Update(0.1f);
    }
    // Two visits give two events each. This must stop the test on failure, because the loop below
    // indexes four entries.
    ASSERT_EQ(m_events->events.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        // Even entries are arrivals and odd ones departures, so the order is checked as well as
        // the number.
        EXPECT_EQ(m_events->events[i].type, i % 2 ? GameEvent::ENTITY_USED : GameEvent::ENTITY_ACTIVATED);
        EXPECT_EQ(m_events->events[i].text, "Statue");
    }
}

} // namespace

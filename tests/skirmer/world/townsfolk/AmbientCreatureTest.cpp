// Crows and bugs: startled once and gone when the flight ends or out of
// view; bugs' legs held inside their area, squashing by the player only.
#include <gtest/gtest.h>

#include "TownsfolkTestSupport.h"
#include "pellux/scene/Sphere2.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/scene/SkeletonAnim.h"
#include "skirmer/world/objects/active_entities/Bug.h"
#include "skirmer/world/objects/active_entities/EvanescentEntity.h"

namespace {

using namespace TownsfolkTest;
using Skirmer::Io::GameEvent;
using Skirmer::Scene::RenderObject;
using Skirmer::World::Bug;
using Skirmer::World::Crow;

// Steps crows and bugs by hand at 30 updates a second and reads back their state, sounds and
// events. Contacts are mostly injected by calling Touch on a collision object, so distance plays
// no part in them, and being out of view is simulated by setting a render flag. Both random
// generators are seeded before any creature exists, which makes flights, caws and bug paths repeat
// from run to run.
const float DT = 1.0f / 30;

class Ambient : public TownsfolkFixture {
protected:
    void SetUp() override
    {
        TownsfolkFixture::SetUp();
        // The generators are static and shared by all creatures. Without a fresh seed the outcome
        // would depend on which tests ran before.
        Skirmer::World::EvanescentEntity::SeedRandom(5);
        Bug::SeedRandom(5);
    }
    Crow* AddCrow(const Vec2& at)
    {
        Crow* crow = new Crow(at, Pellux::Scene::Sphere2(40), "game/effects/props_atlas.xml@linear");
        World()->AddEntity(crow);
        return crow;
    }
    // Updates this one entity and not the world, and stops early once it is disabled. The small
    // margin guards against rounding: three steps of 1/30 may sum to just under 0.1, and without
    // it a run of 0.1 s could take a fourth step.
    static void Run(Skirmer::World::ActiveEntity* e, float seconds)
    {
        for (float t = 0; t < seconds - 1e-4f && e->IsEnabled(); t += DT) e->Update(DT);
    }
    // Changes the one bit and leaves the other render flags as they are.
    static void SetCulled(Skirmer::World::ActiveEntity* e, bool culled)
    {
        uint32_t& f = e->GetRenderObject()->m_flags;
        f = culled ? (f | RenderObject::CULLED) : (f & ~static_cast<uint32_t>(RenderObject::CULLED));
    }
};

TEST_F(Ambient, CrowIsStartledOnceByAnyCharacter)
{
    Crow* crow = AddCrow(Vec2(200, 200));
    std::unique_ptr<Skirmer::World::BoidsHumanoid> monster(CreatureTest::Creature(Vec2(600, 600)));
    // Without an owner the monster's shape would be ignored like the stone below, and the test
    // would say nothing about characters.
    monster->GetCollisionObject()->m_owner = monster.get();
    Skirmer::Scene::CollisionObject stone{Pellux::Scene::Sphere2(5)}; // no owner: ignored
    crow->GetCollisionObject()->Touch(&stone);
    EXPECT_FALSE(crow->IsDisturbed());

    crow->GetCollisionObject()->Touch(monster->GetCollisionObject());
    EXPECT_TRUE(crow->IsDisturbed());
    crow->GetCollisionObject()->Touch(monster->GetCollisionObject());
    // Two touches, one sound: the second finds the crow already disturbed.
    EXPECT_EQ(std::count(Sounds().begin(), Sounds().end(), "ID_SFX_CROW_FLY_OFF"), 1);
    // Ten seconds is only a ceiling, as the run ends with the flight.
    Run(crow, 10);
    EXPECT_FALSE(crow->IsEnabled()); // gone when the flight ended

    // The player startles crows too.
    TestPlayer* player = AddPlayer(Vec2(400, 400));
    Crow* second = AddCrow(Vec2(400, 420));
    // Here the contact comes from real movement. The player stands 20 units from a crow whose
    // circle is 40 wide in radius, so a step of one unit is enough.
    player->Walk(Vec2(0, 30), DT);
    EXPECT_TRUE(second->IsDisturbed());
}

TEST_F(Ambient, CrowsOutOfView)
{
    // A startled crow that leaves the view goes after 2 s at the latest.
    Crow* flying = AddCrow(Vec2(200, 200));
    flying->Disturb();
    Run(flying, 0.1f);
    SetCulled(flying, true);
    Run(flying, 2.1f);
    EXPECT_FALSE(flying->IsEnabled());

    // A sitting crow stays, frozen, and resumes when seen.
    Crow* sitting = AddCrow(Vec2(300, 300));
    SetCulled(sitting, true);
    // Longer than the 2 s after which a startled crow would be gone, so staying enabled is a real
    // difference.
    Run(sitting, 3);
    const float frozen = sitting->GetAnimation()->GetProgress();
    Run(sitting, 1);
    EXPECT_TRUE(sitting->IsEnabled());
    EXPECT_EQ(sitting->GetAnimation()->GetProgress(), frozen);
    SetCulled(sitting, false);
    Run(sitting, 0.1f);
    EXPECT_NE(sitting->GetAnimation()->GetProgress(), frozen);

    // It caws every 8 to 11 s while it can be seen.
    Sounds().clear();
    // The window holds exactly one caw whatever is drawn: the first comes by 11 s at the latest,
    // and a second could not follow before about 16 s.
    Run(sitting, 11.1f);
    EXPECT_EQ(std::count(Sounds().begin(), Sounds().end(), "ID_SFX_CROW_IDLE"), 1);
}

TEST_F(Ambient, BugLegsStayInsideTheArea)
{
    struct Case {
        const char* name;
        const Bug::MoveParams* motion;
    } cases[] = {{"fly", &Bug::S_FLY_BEHAVIOR},
                 {"firefly", &Bug::S_FIREFLY_BEHAVIOR},
                 {"ant", &Bug::S_ANT_BEHAVIOR},
                 {"spider", &Bug::S_SPIDER_BEHAVIOR}};
    const Pellux::Scene::AABB2 area = WorldTest::Box(100, 100, 160, 130);
    for (const Case& c : cases) {
        Bug bug(area, *c.motion, nullptr, 5, nullptr);
        bool moved = false, reachedEdge = false;
        const Vec2 start = bug.m_position;
        // 3000 steps are 100 s of movement, enough for many legs in a 60 x 30 area.
        for (int i = 0; i < 3000; ++i) {
            bug.Update(DT);
            const Vec2& p = bug.m_position;
            ASSERT_TRUE(p.x >= 99.999f && p.x <= 160.001f && p.y >= 99.999f && p.y <= 130.001f)
                << c.name << " at " << p.x << ", " << p.y;
            moved |= p != start;
            reachedEdge |= p.x <= 100.001f || p.x >= 159.999f || p.y <= 100.001f || p.y >= 129.999f;
        }
        EXPECT_TRUE(moved) << c.name;
        // Only the fly is required to reach an edge; for the others staying inside and moving at
        // all is enough.
        if (c.motion == &Bug::S_FLY_BEHAVIOR) {
            EXPECT_TRUE(reachedEdge);
        }
    }
    // A fly's legs last 0.05 to 0.1 s with no pause.
    Bug fly(area, Bug::S_FLY_BEHAVIOR, nullptr, 5, nullptr);
    // Each step of 0.2 s outlasts the longest leg, so every update has to begin a new one, and
    // what remains of it can be at most 0.1 s.
    for (int i = 0; i < 50; ++i) {
        fly.Update(0.2f);
        EXPECT_LE(fly.GetMoveTimeLeft(), 0.1f);
        EXPECT_EQ(fly.GetPauseTimeLeft(), 0);
    }
}

TEST_F(Ambient, OnlyThePlayerSquashesAndASplatNeverMoves)
{
    // A hero whose gear heals him 4 for each bug squashed.
    TestPlayer* player = AddPlayer(Vec2(900, 900));
    player->AddPerk(new Skirmer::Logic::Perk(Skirmer::Logic::Perk::GEAR_BRYLLS, {4}));
    // The maximum leaves room above 50, so the heal of 4 shows in full as 54.
    player->SetStat(Skirmer::World::Humanoid::CA_LIFE_MAX, 100);
    player->SetStat(Skirmer::World::Humanoid::CA_LIFE, 50);
    const Pellux::Scene::AABB2 area = WorldTest::Box(300, 300, 340, 340);
    // Differs from the ant below only in having no splat image, and that alone makes it
    // unsquashable and leaves it without a collision shape.
    Bug* plain = new Bug(area, Bug::S_ANT_BEHAVIOR, "flies_atlas/ant.png@linear", 5, nullptr);
    World()->AddEntity(plain);
    EXPECT_FALSE(plain->IsSquashable());
    EXPECT_EQ(plain->GetCollisionObject(), nullptr);

    Bug* ant = new Bug(area, Bug::S_ANT_BEHAVIOR, "flies_atlas/ant.png@linear", 5, "flies_atlas/splat.png@linear");
    World()->AddEntity(ant);
    ASSERT_TRUE(ant->IsSquashable());
    std::unique_ptr<Skirmer::World::BoidsHumanoid> monster(CreatureTest::Creature(Vec2(600, 600)));
    monster->GetCollisionObject()->m_owner = monster.get();
    ant->GetCollisionObject()->Touch(monster->GetCollisionObject());
    EXPECT_FALSE(ant->IsSquashed());

    ant->GetCollisionObject()->Touch(player->m_body);
    ASSERT_TRUE(ant->IsSquashed());
    EXPECT_EQ(m_events->Count(GameEvent::BUG_SPLASHED), 1);
    EXPECT_FLOAT_EQ(player->GetStat(Skirmer::World::Humanoid::CA_LIFE), 54) << "GearBrylls heals the hero";
    EXPECT_EQ(m_events->Count(Skirmer::World::Player::EVENT_HEALED), 1);
    ASSERT_EQ(Sounds().size(), 1u);
    // The variant is drawn at random, so only the start of the name is compared.
    EXPECT_EQ(Sounds()[0].rfind("SFX_COMMON_SPLAT_", 0), 0u);
    const Vec2 at = ant->m_position;
    for (int i = 0; i < 100; ++i) ant->Update(DT);
    EXPECT_EQ(ant->m_position, at);
    ant->GetCollisionObject()->Touch(player->m_body);
    EXPECT_EQ(m_events->Count(GameEvent::BUG_SPLASHED), 1);

    EXPECT_STREQ(Bug::SplatSound(0), "SFX_COMMON_SPLAT_1");
    EXPECT_STREQ(Bug::SplatSound(0.5), "SFX_COMMON_SPLAT_2");
    // The top of the range, 1.0, must still fall on the third sound and not one past it.
    EXPECT_STREQ(Bug::SplatSound(1.0), "SFX_COMMON_SPLAT_3");
}

} // namespace

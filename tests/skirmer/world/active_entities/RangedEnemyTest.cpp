// Ranged monsters: the line of fire, aiming and shooting, the pool of five
// projectiles that is reused in turn, and a flying knife that monsters
// cannot walk through.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "EnemyTestSupport.h"
#include "skirmer/scene/CollisionObject.h"
#include "skirmer/world/objects/active_entities/CommonEnemyState.h"
#include "skirmer/world/objects/active_entities/MonsterKinds.h"
#include "skirmer/world/objects/active_entities/Projectile.h"
#include "skirmer/world/objects/active_entities/RangedEnemy.h"

namespace {

using namespace EnemyTest;
using namespace Skirmer::World;

const Vec2 HOME(200, 160);

class RangedEnemyTest : public EnemyFixture {};

TEST_F(RangedEnemyTest, LineOfFireBounds)
{
    std::unique_ptr<CommonEnemy> rat(new Rat(HOME, 0));
    struct Case {
        Vec2 offset;
        bool want;
    } cases[] = {
        {Vec2(149.9f, 0), false}, {Vec2(150, 0), true},  {Vec2(0, -400), true}, {Vec2(400.1f, 0), false},
        {Vec2(300, 20), true},    {Vec2(-20, 300), true}, {Vec2(300, 20.5f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << "," << c.offset.y);
        EXPECT_EQ(Aim::LineOfFire(rat.get(), c.offset), c.want);
    }
    // A wall between them blocks the shot.
    std::unique_ptr<Skirmer::Scene::CollisionObject> wall(
        new Skirmer::Scene::CollisionObject(WorldTest::Box(HOME.x + 100, HOME.y - 30, HOME.x + 120, HOME.y + 30)));
    World()->AddToCollision(wall.get(), false);
    EXPECT_FALSE(Aim::LineOfFire(rat.get(), Vec2(300, 0)));
    World()->RemoveFromCollision(wall.get(), false);
}

TEST_F(RangedEnemyTest, ThePoolOfFiveIsReusedInTurn)
{
    std::unique_ptr<RangedEnemy> rat(new Rat(HOME, 0));
    int inWorld = 0;
    for (ActiveEntity* entity : World()->GetEntities())
        for (int i = 0; i < RangedEnemy::POOL_SIZE; ++i) inWorld += entity == rat->GetProjectile(i);
    EXPECT_EQ(inWorld, 5) << "the world map owns the projectiles";
    rat->PlayAnimation("attack2", false);
    struct Case {
        int facing;
        Vec2 velocity;
    } throws[] = {{Humanoid::FACING_LEFT, Vec2(-400, 0)}, {Humanoid::FACING_DOWN, Vec2(0, 400)},
                  {Humanoid::FACING_UP, Vec2(0, -400)},   {Humanoid::FACING_RIGHT, Vec2(400, 0)},
                  {Humanoid::FACING_LEFT, Vec2(-400, 0)}, {Humanoid::FACING_DOWN, Vec2(0, 400)}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        rat->SetDirection(throws[i].facing);
        EXPECT_EQ(rat->GetNextProjectile(), i % 5);
        ASSERT_TRUE(rat->Shoot(5));
        Projectile* p = rat->GetProjectile(i % 5);
        EXPECT_TRUE(p->IsActive());
        EXPECT_NEAR(p->GetVelocity().x, throws[i].velocity.x, 1e-3f);
        EXPECT_NEAR(p->GetVelocity().y, throws[i].velocity.y, 1e-3f);
    }
    EXPECT_EQ(rat->GetNextProjectile(), 1);
}

// Notices the hero, aims, shoots once per shot animation, and returns to
// aiming; up close it seeks and fights in melee.
TEST_F(RangedEnemyTest, AimsShootsAndClosesInWhenTheHeroComesNear)
{
    HeroAt(Vec2(HOME.x + 300, HOME.y));
    std::unique_ptr<RangedEnemy> earwig(new Earwig(HOME, 0));
    Arm(earwig.get());
    ASSERT_TRUE(RunUntil(earwig.get(), CommonEnemy::STATE_ANGRY));
    ASSERT_TRUE(RunUntil(earwig.get(), CommonEnemy::STATE_AIM));
    ASSERT_TRUE(RunUntil(earwig.get(), CommonEnemy::STATE_SHOOT, 3));
    EXPECT_EQ(Recorded().sounds.back(), "SFX_EARWIG_RANGED");
    ASSERT_TRUE(RunUntil(earwig.get(), CommonEnemy::STATE_AIM));
    EXPECT_EQ(earwig->GetNextProjectile(), 1) << "one shot per shoot state";
    EXPECT_TRUE(earwig->GetProjectile(0)->IsActive());
    EXPECT_GT(earwig->GetProjectile(0)->GetVelocity().x, 0);

    HeroAt(Vec2(HOME.x + 100, HOME.y));
    ASSERT_TRUE(RunUntil(earwig.get(), CommonEnemy::STATE_SEEK, 40));
}

} // namespace

namespace {

// A bear that goes for the hero straight across a knife hanging in the air
// (launched without speed, so it stays where it is while it flies): the
// flying knife is solid, so the bear is held by it or turned round it as by
// any body and never walks over the spot where it hangs. Stopped, the knife
// holds nobody.
TEST_F(RangedEnemyTest, AFlyingKnifeHoldsAMonsterThatWalksIntoIt)
{
    const Vec2 knifeAt(HOME.x + 90, HOME.y);
    HeroAt(Vec2(HOME.x + 200, HOME.y));
    m_hero->SetStat(Humanoid::CA_LIFE, 100000);
    // The thrower stands aside and never moves; only its knife is used.
    std::unique_ptr<RangedEnemy> thrower(new Earwig(Vec2(HOME.x, HOME.y + 400), 0));
    Projectile* knife = thrower->GetProjectile(0);
    knife->Launch(knifeAt, Vec2(0, 0), 5);
    Skirmer::Scene::CollisionObject* blade = knife->GetCollisionObject();
    ASSERT_TRUE(blade->IsBlocking());
    EXPECT_EQ(blade->m_owner, knife);
    EXPECT_EQ(blade->m_callback, &Projectile::OnContact);
    Pellux::Scene::CircleValue circle;
    ASSERT_TRUE(Pellux::Scene::EnclosingCircle(*blade->GetBoundingArea(), circle));

    CommonEnemy* bear = new Bear(HOME, 0);
    Arm(bear);
    bear->SetStat(Humanoid::CA_WALK_SPEED, 60);
    bear->SetStat(Humanoid::CA_CHASE_SPEED, 120);
    World()->AddEntity(bear);
    float closest = 1e9f, furthest = HOME.x;
    for (int frame = 0; frame < 240; ++frame) {
        Skirmer::Scene::Renderer::s_camera.SetPosition(m_hero->m_position);
        World()->Update(1.0f / 30);
        closest = std::min(closest, (bear->m_position - knifeAt).Length());
        furthest = std::max(furthest, bear->m_position.x);
    }
    EXPECT_GT(furthest, knifeAt.x) << "the bear went for the hero";
    EXPECT_GT(closest, circle.m_radius) << "the bear walked over the flying knife";

    // Touched by the hero's body, the knife stops and is no longer solid.
    Skirmer::Scene::CollisionObject body(WorldTest::Box(-5, -5, 5, 5));
    body.m_owner = m_hero;
    Projectile::OnContact(&body, blade);
    EXPECT_NE(knife->GetState(), Projectile::FLYING);
    EXPECT_FALSE(blade->IsBlocking());
    EXPECT_EQ(blade->m_owner, nullptr);
    EXPECT_EQ(blade->m_callback, nullptr);
}

} // namespace

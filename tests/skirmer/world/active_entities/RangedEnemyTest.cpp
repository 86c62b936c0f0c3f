// Ranged monsters: the line of fire, aiming and shooting, and the pool of
// five projectiles that is reused in turn.
#include <gtest/gtest.h>

#include <memory>

#include "EnemyTestSupport.h"
#include "skirmer/world/objects/active_entities/CommonEnemyState.h"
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

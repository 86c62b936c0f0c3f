// Projectiles drawn with the sample character: facing by launch velocity,
// hits inside the player's body box, stops at walls, vanishing without a
// hit animation, and contacts that only count from the player.
#include <gtest/gtest.h>

#include "CreatureTestSupport.h"
#include "pellux/scene/OBB2.h"
#include "skirmer/scene/CollisionObject.h"
#include "skirmer/scene/RenderObject.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "skirmer/world/objects/active_entities/Projectile.h"
#include "skirmer/world/objects/static_entities/Obstacle.h"

namespace {

using namespace CreatureTest;
using Skirmer::World::Projectile;

std::vector<float> g_damage;

// The player as the projectiles meet him: a 40 x 40 body box around his
// position, and every hit recorded instead of taken.
class Target : public Skirmer::World::Player {
public:
    explicit Target(const Vec2& at) : Player(at) {}
    bool GetBodyArea(Pellux::Scene::OBB2& box) override
    {
        box = Pellux::Scene::OBB2(m_position, Vec2(20, 20), Vec2(1, 0), Vec2(0, 1));
        return true;
    }
    void ReceiveDamage(const Vec2&, float damage, Skirmer::World::Humanoid*) override { g_damage.push_back(damage); }
};

class Projectiles : public CreatureFixture {
protected:
    void SetUp() override
    {
        CreatureFixture::SetUp();
        g_damage.clear();
        // The player's body: a 40 x 40 box around (500, 500).
        m_player = new Target(Vec2(500, 500));
        World()->AddEntity(m_player);
        m_shot = new Projectile(SAMPLE, SAMPLE_ATLAS, 5);
        World()->AddEntity(m_shot);
    }
    bool Hidden() const { return (m_shot->GetRenderObject()->m_flags & Skirmer::Scene::RenderObject::HIDDEN) != 0; }

    Skirmer::World::Player* m_player;
    Projectile* m_shot;
};

TEST_F(Projectiles, StartsHiddenAndInactiveWithoutAHitAnimation)
{
    EXPECT_FALSE(m_shot->IsActive());
    EXPECT_TRUE(Hidden());
    EXPECT_TRUE(m_shot->IsKindOf("Projectile"));
    EXPECT_FALSE(m_shot->HasHitAnimation()); // the sample has no "hit"
    m_shot->Update(0.1f);
    EXPECT_EQ(m_shot->m_position, Vec2(0, 0));
}

TEST_F(Projectiles, FacesByLaunchVelocity)
{
    struct Case {
        Vec2 velocity;
        int facing;
    };
    const Case cases[] = {
        {Vec2(400, 10), 3},   {Vec2(-400, 10), 2}, {Vec2(10, 400), 1}, {Vec2(10, -400), 0},
        {Vec2(300, 300), 1},  // exact diagonal counts as vertical
        {Vec2(-300, -300), 0},
        {Vec2(0, 0), 0},      // zero keeps the previous facing
    };
    for (const Case& c : cases) {
        m_shot->Launch(Vec2(100, 100), c.velocity, 1);
        EXPECT_EQ(m_shot->GetFacing(), c.facing) << c.velocity.x << "," << c.velocity.y;
    }
    m_shot->Launch(Vec2(100, 100), Vec2(400, 0), 1);
    m_shot->Launch(Vec2(100, 100), Vec2(0, 0), 1);
    EXPECT_EQ(m_shot->GetFacing(), 3);

    auto* single = new Projectile(SAMPLE[0], SAMPLE_ATLAS, 5);
    World()->AddEntity(single);
    for (const Case& c : cases) {
        single->Launch(Vec2(100, 100), c.velocity, 1);
        EXPECT_EQ(single->GetFacing(), 0);
    }
}

TEST_F(Projectiles, HitsInsideTheBodyBoxWithoutMovingAndVanishes)
{
    m_shot->Launch(Vec2(510, 505), Vec2(400, 0), 7.5f);
    EXPECT_TRUE(m_shot->IsActive());
    EXPECT_FALSE(Hidden());
    m_shot->Update(1.0f / 60);
    EXPECT_EQ(g_damage, std::vector<float>{7.5f});
    EXPECT_EQ(m_shot->m_position, Vec2(510, 505));
    EXPECT_FALSE(m_shot->IsActive());
    EXPECT_TRUE(Hidden());
    EXPECT_EQ(m_shot->GetCollisionObject()->m_owner, nullptr);
    // Inactive: no more hits.
    m_shot->Update(1.0f / 60);
    EXPECT_EQ(g_damage.size(), 1u);
}

TEST_F(Projectiles, FliesStraightUntilAWallStopsIt)
{
    // A wall from x 300 to 320.
    World()->AddStatic(new Skirmer::World::Obstacle(Vec2(310, 100), WorldTest::Box(-10, -100, 10, 100)));
    m_shot->Launch(Vec2(100, 100), Vec2(400, 0), 3);
    m_shot->Update(0.1f);
    EXPECT_NEAR(m_shot->m_position.x, 140, 1e-3);
    EXPECT_EQ(m_shot->m_position.y, 100);
    int frames = 0;
    while (m_shot->IsActive() && frames < 200) {
        m_shot->Update(1.0f / 60);
        ++frames;
    }
    EXPECT_FALSE(m_shot->IsActive());
    EXPECT_LT(m_shot->m_position.x, 300);
    EXPECT_GT(m_shot->m_position.x, 250);
    EXPECT_TRUE(g_damage.empty());
    // Launched again, it flies again.
    m_shot->Launch(Vec2(100, 400), Vec2(0, 400), 3);
    m_shot->Update(1.0f / 60);
    EXPECT_TRUE(m_shot->IsActive());
}

TEST_F(Projectiles, OnlyThePlayersContactCounts)
{
    WorldTest::Mover monster("monster", Vec2(100, 100));
    m_shot->Launch(Vec2(100, 100), Vec2(0, 0), 2);
    Projectile::OnContact(monster.GetCollisionObject(), m_shot->GetCollisionObject());
    EXPECT_TRUE(m_shot->IsActive());
    // With zero velocity and nothing near it hangs in place.
    for (int i = 0; i < 5; ++i) m_shot->Update(0.1f);
    EXPECT_EQ(m_shot->m_position, Vec2(100, 100));
    EXPECT_TRUE(m_shot->IsActive());

    Skirmer::Scene::CollisionObject playerBody(WorldTest::Box(-5, -5, 5, 5));
    playerBody.m_owner = m_player;
    Projectile::OnContact(&playerBody, m_shot->GetCollisionObject());
    EXPECT_EQ(g_damage, std::vector<float>{2.0f});
    EXPECT_FALSE(m_shot->IsActive());
}

} // namespace

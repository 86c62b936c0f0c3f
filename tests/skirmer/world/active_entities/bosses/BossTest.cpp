// What every boss shares: the highest tier, the "Boss" statistics counter,
// no poison, the fight the game starts for the boss-fight sensor, and the
// strike, loot and flies helpers of the fight states.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "BossTestSupport.h"
#include "skirmer/world/objects/active_entities/bosses/Boss.h"

namespace {

using namespace BossTest;
using Skirmer::World::Boss;

// The smallest concrete boss. Its fight hooks do nothing except count the starts, so what the
// tests observe comes from the shared Boss code.
class SampleBoss : public Boss {
public:
    SampleBoss(const Vec2& at, bool isBoss)
        : Boss(at, CreatureTest::SAMPLE, CreatureTest::SAMPLE_ATLAS, 40, "SampleBoss", isBoss)
    {
        SetStat(CA_LIFE, 100);
        SetStat(CA_KNOCKBACK, 300);
        PlayAnimation("idle", true);
    }
    void StartFight() override { ++m_started; }
    void EndFight() override {}
    void Move(const Vec2&) override {}
    void Attack() override {}

    int m_started = 0;
};

class BossBaseTest : public BossFixture {};

TEST_F(BossBaseTest, BossesAreOfTheHighestTierAndCountedOnlyWithTheBossFlag)
{
    CreatureTest::RegisterEnemyStats("Boss");
    {
        SampleBoss boss(Vec2(200, 200), true);
        EXPECT_EQ(boss.GetTier(), 2);
        EXPECT_EQ(boss.GetStatsId(), "Boss");
        EXPECT_EQ(CreatureTest::Counted("Boss"), 1);
    }
    // An empty id sums the enemies the level counts.
    const int counted = CreatureTest::Counted("");
    // The count is taken after the first boss has left its scope, so the comparison isolates what
    // building this part adds: nothing.
    SampleBoss part(Vec2(200, 200), false);
    EXPECT_EQ(part.GetTier(), 2);
    EXPECT_TRUE(part.GetStatsId().empty());
    EXPECT_EQ(CreatureTest::Counted(""), counted) << "a part is not counted";
}

TEST_F(BossBaseTest, ABossIsNeverPoisoned)
{
    SampleBoss boss(Vec2(200, 200), true);
    boss.ApplyPoison(5, 0.1f);
    EXPECT_FALSE(boss.IsPoisoned());
    // Thirty updates of 1/30 s make one second, and the life must still be exactly 100 after it.
    for (int i = 0; i < 30; ++i) boss.Update(1.0f / 30);
    EXPECT_FLOAT_EQ(boss.GetStat(Humanoid::CA_LIFE), 100);
}

TEST_F(BossBaseTest, StartingTheFightOfAnEntityStartsOnlyBosses)
{
    SampleBoss boss(Vec2(200, 200), true);
    Boss::StartFightOf(&boss);
    // Neither the hero, who is no boss, nor a null pointer may start a fight or fail, so the
    // counter stays at 1.
    Boss::StartFightOf(m_hero);
    Boss::StartFightOf(nullptr);
    EXPECT_EQ(boss.m_started, 1);
}

TEST_F(BossBaseTest, AStrikePushesThePlayerAwayAndOnTheCentreDoesNotPush)
{
    struct Case {
        const char* what;
        Vec2 hero;
        Vec2 wantPush; // direction of the knock-back, zero for none
    } cases[] = {
        {"below the boss", Vec2(200, 240), Vec2(0, 1)},
        {"right of the boss", Vec2(240, 200), Vec2(1, 0)},
        {"on the centre", Vec2(200, 200), Vec2(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SampleBoss boss(Vec2(200, 200), true);
        HeroAt(c.hero);
        m_hero->Update(0);
        Pellux::Scene::OBB2 body;
        ASSERT_TRUE(m_hero->GetBodyArea(body));
        Blows().clear();
        // The strike area is the hero's own body, so it hits in every case and only the direction
        // varies. A hero at (200, 240) is (0, 40) from the boss, which gives the direction (0, 1)
        // and a push of (0, 300). On the centre there is no direction to push in, yet the damage
        // of 10 still lands.
        EXPECT_TRUE(boss.StrikePlayer(body, 300, 10));
        ASSERT_EQ(Blows().size(), 1u);
        EXPECT_FLOAT_EQ(Blows()[0].damage, 10);
        EXPECT_NEAR(Blows()[0].push.x, 300 * c.wantPush.x, 1e-3);
        EXPECT_NEAR(Blows()[0].push.y, 300 * c.wantPush.y, 1e-3);
    }
}

TEST_F(BossBaseTest, AStrikeMissesAFarPlayer)
{
    SampleBoss boss(Vec2(200, 200), true);
    HeroAt(Vec2(800, 800));
    Pellux::Scene::OBB2 box(Vec2(200, 200), Vec2(30, 30), Vec2(1, 0), Vec2(0, 1));
    EXPECT_FALSE(boss.StrikePlayer(box, 300, 10));
    EXPECT_TRUE(Blows().empty());
}

TEST_F(BossBaseTest, LootLeavesLastFirstOneItemPerAllowedStep)
{
    SampleBoss boss(Vec2(200, 200), true);
    boss.GetDrops() = {{"Coin", 1, 0, {}}, {"Gem", 1, 0, {}}, {"Xp", 1, 0, {}}};
    float timer = 0;
    // The timer is already at 0, so an item leaves at once and a new wait of 3 to 5 is drawn. The
    // next step of 33 outlasts that wait. The result tells whether loot is left, so the third call
    // answers false although it releases the coin.
    EXPECT_TRUE(boss.ReleaseLoot(timer, 33, Vec2(0, 0)));
    EXPECT_GE(timer, 3.0f);
    EXPECT_LE(timer, 5.0f);
    EXPECT_TRUE(boss.ReleaseLoot(timer, 33, Vec2(0, 0)));
    EXPECT_FALSE(boss.ReleaseLoot(timer, 33, Vec2(0, 0)));
    EXPECT_EQ(Drops(), (std::vector<std::string>{"Xp", "Gem", "Coin"}));
    timer = 50;
    boss.GetDrops() = {{"Coin", 1, 0, {}}};
    // Here the wait is not over: 50 - 33 leaves 17, the coin stays in the list and the answer is
    // true.
    EXPECT_TRUE(boss.ReleaseLoot(timer, 33, Vec2(0, 0)));
    EXPECT_FLOAT_EQ(timer, 17);
}

TEST_F(BossBaseTest, FliesLeaveTheCentralHalfOfTheBody)
{
    SampleBoss boss(Vec2(200, 200), true);
    Pellux::Scene::OBB2 body(Vec2(100, 50), Vec2(40, 20), Vec2(1, 0), Vec2(0, 1));
    boss.ReleaseFlies(body);
    ASSERT_EQ(Flies().size(), 1u);
    EXPECT_GE(Flies()[0], 4);
    EXPECT_LE(Flies()[0], 6);
    // Half of the body's half size (40, 20) is (20, 10), around the same centre.
    EXPECT_FLOAT_EQ(FlyBox().GetHalfSize().x, 20);
    EXPECT_FLOAT_EQ(FlyBox().GetHalfSize().y, 10);
    EXPECT_FLOAT_EQ(FlyBox().GetCenter().x, 100);
}

} // namespace

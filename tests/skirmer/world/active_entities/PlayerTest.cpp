// The hero's body and states: steering, the attack chain and its timing
// windows, hits with invulnerability, reflection and block, combos, water,
// the revive, the end of a level and its pickups.
#include "PlayerTestSupport.h"

#include <algorithm>
#include <random>

#include "skirmer/common/Services.h"
#include "skirmer/logic/CharacterDatabase.h"
#include "skirmer/logic/LevelEntities.h"
#include "skirmer/logic/Perk.h"
#include "skirmer/world/LevelLinks.h"
#include "skirmer/world/objects/active_entities/CommonEnemy.h"
#include "skirmer/world/objects/active_entities/StandardPickup.h"
#include "skirmer/world/objects/active_entities/bosses/Ball.h"
#include "skirmer/world/objects/active_entities/bosses/FishKing.h"
#include "skirmer/world/objects/active_entities/bosses/Ram.h"
#include "skirmer/world/objects/active_entities/bosses/SnakeBoss.h"
#include "skirmer/world/objects/handlers/SensorHandlers.h"

namespace {

using namespace PlayerTest;
using Skirmer::World::Humanoid;
using Skirmer::World::PlayerAttack;
typedef Skirmer::Logic::Perk LogicPerk;

Humanoid::PerkPtr MakePerk(int type, float p0, float p1 = 0)
{
    return Humanoid::PerkPtr(new LogicPerk(type, std::vector<float>{p0, p1}));
}

// Something the hero can hit or push: records the knock-backs it receives.
class Target : public Skirmer::World::BoidsHumanoid {
public:
    explicit Target(const Vec2& at)
        : BoidsHumanoid(at, CreatureTest::SAMPLE, CreatureTest::SAMPLE_ATLAS, 0, 10, "Rat", nullptr)
    {
        SetStat(CA_LIFE, 50);
        SetStat(CA_LIFE_MAX, 50);
        SetStat(CA_DAMAGE_MULTIPLIER, 1);
        SetStat(CA_ARMOR_MULTIPLIER, 1);
        GetCollisionObject()->m_owner = this;
    }
    // A body box over the feet, as the monsters' own boxes are.
    bool GetBodyArea(Pellux::Scene::OBB2& area) override
    {
        area = Pellux::Scene::OBB2(m_position + Vec2(0, -12), Vec2(10, 12), Vec2(1, 0), Vec2(0, 1));
        return true;
    }
    void ReceiveDamage(const Vec2& impulse, float damage, Humanoid* attacker) override
    {
        pushes.push_back(impulse);
        Humanoid::ReceiveDamage(impulse, damage, attacker);
    }
    std::vector<Vec2> pushes;
};

// A common monster of the sample character: records the stunning pushes
// it receives and answers the kind's questions with the sample's names.
class Monster : public Skirmer::World::CommonEnemy {
public:
    explicit Monster(const Vec2& at)
        : CommonEnemy(at, CreatureTest::SAMPLE, CreatureTest::SAMPLE_ATLAS, 0, 10, "Rat", nullptr)
    {
    }
    void OnHit(const Vec2& knockback) override
    {
        pushes.push_back(knockback);
        CommonEnemy::OnHit(knockback);
    }
    const char* GetIdleAnimation() override { return "idle"; }
    const char* GetHitAnimation() override { return "idle"; }
    const char* GetMoveAnimation() override { return "idle"; }
    const char* GetAttackAnimation() override { return "idle"; }
    const char* GetDieAnimation() override { return "idle"; }
    const char* GetAngryAnimation() override { return "idle"; }
    const char* GetAttackSound() override { return ""; }
    const char* GetHitSound() override { return ""; }
    const char* GetDieSound() override { return ""; }
    const char* GetAngrySound() override { return ""; }
    float GetAttackRange() override { return 120; }
    std::vector<Vec2> pushes;
};

class Hero : public PlayerFixture {
protected:
    // Steps through the running attack, pressing attack once when its
    // progress reaches pressAt (never above 1); then one more frame carries
    // out what its end requested. Returns the state the hero is in then.
    int EndAttack(float pressAt)
    {
        auto* attack = static_cast<PlayerAttack*>(m_hero->GetState(m_hero->GetCurrentStateId()));
        const uint64_t end = attack->GetLastEndTime();
        bool pressed = false;
        for (int i = 0; i < 200 && attack->GetLastEndTime() == end; ++i) {
            if (!pressed && m_hero->GetCurrentAnimation()->GetProgress() >= pressAt) {
                m_hero->Attack();
                pressed = true;
            }
            Step(0.02f);
        }
        Step(0.02f);
        return m_hero->GetCurrentStateId();
    }
    void StartAttack()
    {
        Step();
        m_hero->Attack();
        Step(0.02f);
    }
    // One attack from the place, facing the way given, run to its end; what
    // the hero strikes is not updated meanwhile.
    void AttackFrom(const Vec2& at, int facing)
    {
        m_hero->SetPosition(at);
        m_hero->SetDirection(facing);
        StartAttack();
        for (int i = 0; i < 40 && m_hero->GetCurrentStateId() == Player::STATE_ATTACK; ++i) Step(0.02f);
    }
};

TEST_F(Hero, AnyStickMovesAtFullSpeedAndZeroRequestsNothing)
{
    Step();
    ASSERT_EQ(m_hero->GetCurrentStateId(), Player::STATE_IDLE);
    m_hero->Move(Vec2(0, 0));
    Step();
    EXPECT_EQ(m_hero->GetCurrentStateId(), Player::STATE_IDLE);
    const float speed = m_hero->GetWalkingSpeed();
    for (Vec2 stick : {Vec2(0.2f, 0), Vec2(0, -1), Vec2(3, 4), Vec2(-1e-3f, 1e-3f)}) {
        m_hero->Move(stick);
        EXPECT_NEAR(m_hero->GetVelocity().Length(), speed, speed * 1e-5f) << stick.x << "," << stick.y;
    }
    Step(0.02f);
    EXPECT_EQ(m_hero->GetCurrentStateId(), Player::STATE_MOVE);
    EXPECT_TRUE(Playing("move"));
    // Letting go: the move state finds the body at rest and goes idle.
    m_hero->Move(Vec2(0, 0));
    Step(0.02f);
    Step(0.02f);
    EXPECT_EQ(m_hero->GetCurrentStateId(), Player::STATE_IDLE);
}

TEST_F(Hero, WellTimedPressesChainTwoAttacksIntoTheStrongOne)
{
    StartAttack();
    ASSERT_EQ(m_hero->GetCurrentStateId(), Player::STATE_ATTACK);
    EXPECT_TRUE(Playing("attack2"));
    EXPECT_EQ(EndAttack(0.85f), Player::STATE_ATTACK);
    EXPECT_TRUE(Playing("attack"));
    EXPECT_EQ(EndAttack(0.85f), Player::STATE_STRONG_ATTACK);
    EXPECT_TRUE(Playing("attack3"));
    EXPECT_FALSE(m_hero->AreControlsEnabled());
    // "attack3" lasts longer than the chain window, so the next well-timed
    // press starts a new chain.
    EXPECT_EQ(EndAttack(0.9f), Player::STATE_ATTACK);
    EXPECT_TRUE(m_hero->AreControlsEnabled());
    EXPECT_TRUE(Playing("attack2"));
}

TEST_F(Hero, EarlyOrMissingPressEndsInIdle)
{
    StartAttack();
    // Pressed at half the attack: at least 150 ms before it ends.
    EXPECT_EQ(EndAttack(0.5f), Player::STATE_IDLE);
    auto* attack = static_cast<PlayerAttack*>(m_hero->GetState(Player::STATE_ATTACK));
    EXPECT_EQ(attack->GetChainCount(), 1);

    // Two attacks more than 300 ms apart: the count restarts, no strong one.
    Now() += 400;
    m_hero->Attack();
    Step(0.02f);
    EXPECT_EQ(EndAttack(2.0f), Player::STATE_IDLE);
    EXPECT_EQ(attack->GetChainCount(), 1);
    EXPECT_EQ(m_hero->ChooseAttackState(), Player::STATE_ATTACK);
}

// A level's exit ends the hero's swing where it is, through the services'
// own answer: the hero stands idle at once instead of finishing the blow.
TEST_F(Hero, ReachingALevelExitEndsTheAttackUnderWay)
{
    // The exit leads nowhere here.
    struct StayingLevel : Skirmer::World::LevelLinks {
        void Leave(const std::string&) override {}
    } staying;
    Skirmer::Services::Scope<Skirmer::World::LevelLinks> level(staying);
    const std::vector<Skirmer::Scene::CollisionObject*> found = {m_hero->GetCollisionObject()};
    Skirmer::World::NextLevelHandler exit("");
    StartAttack();
    ASSERT_EQ(m_hero->GetCurrentStateId(), Player::STATE_ATTACK);
    EXPECT_LT(m_hero->GetCurrentAnimation()->GetProgress(), 0.5f);
    Now() += 200;
    EXPECT_TRUE(exit.OnSensorEvent(Skirmer::World::SensorEvent{&found, nullptr}));
    Step(0.02f);
    EXPECT_EQ(m_hero->GetCurrentStateId(), Player::STATE_IDLE);
}

TEST_F(Hero, StrongAttackDealsHalfAgainAndItsLungeStops)
{
    Target* rat = new Target(Vec2(400, 160));
    World()->AddEntity(rat);
    const float plain = m_hero->TakeHit(rat);
    m_hero->GetMachine().RequestChange(Player::STATE_STRONG_ATTACK);
    Step(0.02f);
    ASSERT_EQ(m_hero->GetCurrentStateId(), Player::STATE_STRONG_ATTACK);
    EXPECT_FLOAT_EQ(m_hero->TakeHit(rat), plain * 1.5f);
    m_hero->AddPerk(MakePerk(LogicPerk::GROUND_SLAM, 20));
    EXPECT_FLOAT_EQ(m_hero->TakeHit(rat), plain * 1.5f * 1.2f);

    EXPECT_GT(m_hero->GetLungeVelocity().Length(), 0);
    // A press now is only remembered: controls are off.
    m_hero->Attack();
    EXPECT_EQ(m_hero->GetLastAttackPress(), Now());
    while (m_hero->GetCurrentAnimation()->GetProgress() <= 0.6f) Step(0.02f);
    Step(0.02f);
    EXPECT_EQ(m_hero->GetLungeVelocity().Length(), 0);
}

TEST_F(Hero, HitsWithinHalfASecondAndBlockedOrReflectedHits)
{
    struct Case {
        const char* name;
        int perk; // a perk with a sure chance, or -1
        float heroLife, ratLife;
        int state;
    } cases[] = {
        {"plain hit", -1, 90, 50, Player::STATE_HIT},
        {"blocked", LogicPerk::BLOCK, 100, 50, Player::STATE_IDLE},
        {"reflected", LogicPerk::DIVINE_ARMOR, 100, 40, Player::STATE_IDLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Target* rat = new Target(Vec2(300, 160));
        World()->AddEntity(rat);
        if (c.perk >= 0) m_hero->AddPerk(MakePerk(c.perk, 100));
        Step();
        m_hero->RegisterComboHit();
        Events().clear();
        m_hero->ReceiveDamage(Vec2(-50, 0), 10, rat);
        EXPECT_EQ(Events().front(), std::make_pair(int(Player::EVENT_COMBO_END), 1.0f)) << "the combo ends";
        EXPECT_FLOAT_EQ(m_hero->GetInvulnerabilityTime(), 0.5f);
        m_hero->ReceiveDamage(Vec2(-50, 0), 10, rat); // within the half second: nothing
        Step(0.02f);
        EXPECT_FLOAT_EQ(m_hero->GetStat(Humanoid::CA_LIFE), c.heroLife);
        EXPECT_FLOAT_EQ(rat->GetStat(Humanoid::CA_LIFE), c.ratLife);
        EXPECT_EQ(m_hero->GetCurrentStateId(), c.state);
    }
}

TEST_F(Hero, KnockBackSlidesToRestAndDefeatLiesDown)
{
    Step();
    m_hero->ReceiveDamage(Vec2(400, 0), 10, nullptr);
    Step(0.02f);
    ASSERT_EQ(m_hero->GetCurrentStateId(), Player::STATE_HIT);
    EXPECT_FALSE(m_hero->CanBeHit());
    EXPECT_EQ(Events().back(), std::make_pair(int(Player::EVENT_HIT), 10.0f));
    EXPECT_GT(m_hero->GetVelocity().x, 0);
    for (int i = 0; i < 200 && m_hero->GetCurrentStateId() == Player::STATE_HIT; ++i) Step(0.02f);
    EXPECT_EQ(m_hero->GetCurrentStateId(), Player::STATE_IDLE);
    EXPECT_TRUE(m_hero->IsHittable());

    Now() += 1000;
    Step(0.6f);
    m_hero->ReceiveDamage(Vec2(0, 0), 500, nullptr);
    for (int i = 0; i < 200 && m_hero->GetCurrentStateId() != Player::STATE_HIT_SHOCK; ++i) Step(0.02f);
    EXPECT_EQ(m_hero->GetCurrentStateId(), Player::STATE_HIT_SHOCK);
    EXPECT_TRUE(Playing("die"));
    EXPECT_FALSE(m_hero->AreControlsEnabled());
}

TEST_F(Hero, CombosCountAndEndWithTheirEvents)
{
    m_hero->RegisterComboHit();
    m_hero->RegisterComboHit();
    EXPECT_FLOAT_EQ(m_hero->GetComboTime(), 2.0f);
    Step(1.0f);
    EXPECT_EQ(m_hero->GetComboCount(), 2);
    Step(1.05f);
    EXPECT_EQ(m_hero->GetComboCount(), 0);
    const std::vector<std::pair<int, float>> want = {{29, 1.0f}, {29, 2.0f}, {30, 2.0f}};
    EXPECT_EQ(Events(), want);
    m_hero->EndCombo();
    EXPECT_EQ(Events().size(), 3u) << "no event for an empty combo";

    m_hero->AddPerk(MakePerk(LogicPerk::COMBO_MASTER, 50));
    m_hero->RegisterComboHit();
    EXPECT_FLOAT_EQ(m_hero->GetComboTime(), 3.0f);
}

TEST_F(Hero, WaterSlowsAndChangesTheStepUntilLeft)
{
    const float ground = m_hero->GetWalkingSpeed();
    m_hero->SetTerrain(Player::TERRAIN_WATER);
    EXPECT_FLOAT_EQ(m_hero->GetWalkingSpeed(), ground * 0.5f);
    EXPECT_EQ(m_hero->GetMoveSound(), "SFX_PLAYER_MOVE_WATER");
    Step(0.1f);
    EXPECT_EQ(m_hero->GetMoveSound(), "SFX_PLAYER_MOVE_WATER");
    Step(0.15f);
    EXPECT_FLOAT_EQ(m_hero->GetWalkingSpeed(), ground);
    EXPECT_EQ(m_hero->GetMoveSound(), "SFX_PLAYER_MOVE_GRASS");

    m_hero->AddPerk(MakePerk(LogicPerk::SWIMMER, 0));
    m_hero->SetTerrain(Player::TERRAIN_WATER);
    EXPECT_FLOAT_EQ(m_hero->GetWalkingSpeed(), ground);
}

TEST_F(Hero, RevivePushesBackNearMonstersOnly)
{
    Monster* near = new Monster(Vec2(540, 160)); // 300 away
    Monster* far = new Monster(Vec2(240, 660));  // 500 away
    World()->AddEntity(near);
    World()->AddEntity(far);
    // The level's books list both among the common monsters.
    const auto& monsters = Skirmer::Logic::LevelEntities::Instance()->GetCommonMonsters();
    ASSERT_EQ(std::count(monsters.begin(), monsters.end(), near), 1);
    ASSERT_EQ(std::count(monsters.begin(), monsters.end(), far), 1);
    m_hero->SetStat(Humanoid::CA_LIFE, 0);
    m_hero->Revive();
    EXPECT_FLOAT_EQ(m_hero->GetStat(Humanoid::CA_LIFE), 100);
    ASSERT_EQ(near->pushes.size(), 1u);
    EXPECT_FLOAT_EQ(near->pushes[0].x, 300); // 3 x the knock-back, away from the hero
    EXPECT_FLOAT_EQ(near->pushes[0].y, 0);
    EXPECT_TRUE(far->pushes.empty());
    Step(0.02f);
    EXPECT_EQ(m_hero->GetCurrentStateId(), Player::STATE_REVIVE);
    EXPECT_TRUE(Playing("revive"));
}

TEST_F(Hero, EndLevelCollectsNearPickupsAndResumesIfInterrupted)
{
    // Two coins lying on the ground, one within the hero's gathering reach.
    using Skirmer::World::StandardPickup;
    const Vec2 nearAt(240 + 250, 160), farAt(240 + 350, 160);
    StandardPickup* near = new StandardPickup(nearAt, "Coin", 5, 0, false);
    StandardPickup* far = new StandardPickup(farAt, "Coin", 5, 0, false);
    near->Drop(nearAt);
    far->Drop(farAt);
    World()->AddEntity(near);
    World()->AddEntity(far);
    ASSERT_TRUE(near->IsDropped() && far->IsDropped());
    // The world runs until the coins have landed and armed (only an armed
    // pickup answers the gathering); then they are laid back where they were
    // dropped, one in the hero's reach and one beyond.
    for (float t = 0; t < Skirmer::World::Pickup::ARMING_DELAY + 0.1f; t += 0.05f) World()->Update(0.05f);
    ASSERT_TRUE(near->IsArmed() && far->IsArmed());
    near->SetPosition(nearAt);
    far->SetPosition(farAt);
    World()->Update(0.0f);
    const auto coins = [&](float dt) {
        near->Update(dt);
        far->Update(dt);
    };

    m_hero->EndLevel();
    Step(0.02f);
    ASSERT_EQ(m_hero->GetCurrentStateId(), Player::STATE_END_LEVEL);
    EXPECT_TRUE(Playing("victory"));
    m_hero->OnResume();
    Step(0.02f);
    // The gathered coin is collected once its collection delay has run.
    for (float t = 0; t < Skirmer::World::Pickup::COLLECT_DELAY + 0.1f; t += 0.05f) {
        Step(0.05f);
        coins(0.05f);
    }
    EXPECT_TRUE(near->IsCollected());
    EXPECT_FALSE(far->IsCollected());
    EXPECT_TRUE(Playing("victory")) << "resuming during the victory requests nothing";

    // Interrupted (a level-up went first): resuming enters it again.
    m_hero->GetMachine().RequestChange(Player::STATE_IDLE);
    Step(0.02f);
    m_hero->OnResume();
    Step(0.02f);
    EXPECT_EQ(m_hero->GetCurrentStateId(), Player::STATE_END_LEVEL);

    Events().clear();
    for (int i = 0; i < 200 && m_hero->GetCurrentStateId() == Player::STATE_END_LEVEL; ++i) Step(0.05f);
    EXPECT_EQ(m_hero->GetCurrentStateId(), Player::STATE_IDLE);
    EXPECT_EQ(Events(), (std::vector<std::pair<int, float>>{{7, 5.0f}}));
    m_hero->OnResume();
    Step(0.02f);
    EXPECT_EQ(m_hero->GetCurrentStateId(), Player::STATE_IDLE) << "a finished sequence is not repeated";
}

TEST_F(Hero, StrikeHitsWhatTheSweepOverlapsAndCountsTheCombo)
{
    // The warrior faces down at first; the rat stands just below it.
    m_hero->SetDirection(Humanoid::FACING_DOWN);
    Target* rat = new Target(Vec2(240, 180));
    Target* away = new Target(Vec2(240, 80));
    World()->AddEntity(rat);
    World()->AddEntity(away);
    StartAttack();
    bool swept = false;
    for (int i = 0; i < 40 && m_hero->GetCurrentStateId() == Player::STATE_ATTACK; ++i) {
        Pellux::Scene::OBB2 sweep;
        if (m_hero->GetHitArea(sweep)) {
            swept = true;
            EXPECT_GT(sweep.m_center.y, 160) << "in front of a hero facing down";
        }
        Step(0.02f);
    }
    EXPECT_TRUE(swept);
    EXPECT_LT(rat->GetStat(Humanoid::CA_LIFE), 50);
    EXPECT_FLOAT_EQ(away->GetStat(Humanoid::CA_LIFE), 50);
    EXPECT_GE(m_hero->GetComboCount(), 1);
    ASSERT_FALSE(rat->pushes.empty());
    EXPECT_GT(rat->pushes[0].y, 0) << "knocked away from the hero";
}

// A fighting boss of the built archive, hittable, standing at a place.
Humanoid* FightingBoss(Skirmer::World::WorldMap* world, int kind, const Vec2& at)
{
    Humanoid* boss = nullptr;
    if (kind == 0) {
        Skirmer::World::Ball* ball = new Skirmer::World::Ball(at);
        ball->GetMachine().RequestChange(Skirmer::World::Ball::STATE_IDLE);
        boss = ball;
    } else {
        Skirmer::World::Ram* ram = new Skirmer::World::Ram(at, kind - 1);
        ram->GetMachine().RequestChange(Skirmer::World::Ram::STATE_IDLE);
        boss = ram;
    }
    boss->SetStat(Humanoid::CA_LIFE, 500);
    boss->SetStat(Humanoid::CA_LIFE_MAX, 500);
    boss->SetStat(Humanoid::CA_ARMOR_MULTIPLIER, 1);
    world->AddEntity(boss);
    boss->Update(0.001f);
    return boss;
}

TEST_F(Hero, BlowsReachABigBossBodyFromEverySideItCanBeApproached)
{
    // A boss's collision circle (90 for the Ball and the ram) keeps the hero
    // (10) at least 100 from its centre: its body must reach out to where
    // his sweep lands, below it too, where the arenas' paths bring him in.
    // The ram's body is the one its armour names.
    ASSERT_TRUE(Skirmer::Logic::CharacterDatabase::Instance()->LoadArmors("Ram", "data/characters/ram_armors.xml"));
    const Vec2 bossAt(500, 500);
    const struct {
        const char* side;
        Vec2 offset;
        int facing;
    } sides[] = {
        {"below", Vec2(0, 102), Humanoid::FACING_UP},
        {"above", Vec2(0, -102), Humanoid::FACING_DOWN},
        {"left", Vec2(-102, 0), Humanoid::FACING_RIGHT},
        {"right", Vec2(102, 0), Humanoid::FACING_LEFT},
        {"below left", Vec2(-70, 74), Humanoid::FACING_UP},
        {"below right", Vec2(70, 74), Humanoid::FACING_UP},
    };
    const char* const kinds[] = {"the Ball", "the ram", "the armoured ram", "the strong ram"};
    for (int kind = 0; kind < 4; ++kind) {
        for (const auto& side : sides) {
            Humanoid* boss = FightingBoss(World(), kind, bossAt);
            AttackFrom(bossAt + side.offset, side.facing);
            EXPECT_LT(boss->GetStat(Humanoid::CA_LIFE), 500) << "a blow on " << kinds[kind] << " from " << side.side;
            World()->RemoveEntity(boss, true);
            Step(0.5f);
        }
    }
    Skirmer::Logic::CharacterDatabase::DeleteInstance();
}

// A side the hero strikes from: the way from the boss's feet to his and the
// way he faces.
struct Side {
    const char* name;
    Vec2 direction;
    int facing;
};
const float DIAGONAL = 0.70710678f;

TEST_F(Hero, BlowsReachTheFishKingsHeadFromTheBeachTheSidesAndThePond)
{
    // Its collision circle (220) keeps the hero (10) at least 230 from the
    // King's feet, at the pond's edge: the head must reach out to his sweep
    // from the beach below, along the shore and from the water behind.
    const Vec2 kingAt(500, 450);
    const Side sides[] = {
        {"below", Vec2(0, 1), Humanoid::FACING_UP},
        {"below left, facing up", Vec2(-DIAGONAL, DIAGONAL), Humanoid::FACING_UP},
        {"below left, facing right", Vec2(-DIAGONAL, DIAGONAL), Humanoid::FACING_RIGHT},
        {"below right, facing left", Vec2(DIAGONAL, DIAGONAL), Humanoid::FACING_LEFT},
        {"left", Vec2(-1, 0), Humanoid::FACING_RIGHT},
        {"right", Vec2(1, 0), Humanoid::FACING_LEFT},
        {"above", Vec2(0, -1), Humanoid::FACING_DOWN},
    };
    for (const Side& side : sides) {
        Skirmer::World::FishKing* king = new Skirmer::World::FishKing(kingAt);
        king->SetStat(Humanoid::CA_LIFE, 500);
        king->SetStat(Humanoid::CA_LIFE_MAX, 500);
        king->SetStat(Humanoid::CA_ARMOR_MULTIPLIER, 1);
        World()->AddEntity(king);
        king->GetMachine().RequestChange(Skirmer::World::FishKing::STATE_IDLE);
        king->Update(0.001f);
        AttackFrom(kingAt + side.direction * 232, side.facing);
        EXPECT_LT(king->GetStat(Humanoid::CA_LIFE), 500) << "a blow from " << side.name;
        World()->RemoveEntity(king, true);
        Step(0.5f);
    }
}

TEST_F(Hero, BlowsReachEverySnakeSegmentFromTheSidesTheChainLeavesOpen)
{
    // Each segment's collision circle (130) keeps the hero at least 140 from
    // its feet. The chain runs up from the head, a segment every 117.
    const struct {
        int index;
        Side side;
    } cases[] = {
        {0, {"the head from below", Vec2(0, 1), Humanoid::FACING_UP}},
        {0, {"the head from below left", Vec2(-DIAGONAL, DIAGONAL), Humanoid::FACING_RIGHT}},
        {0, {"the head from the right", Vec2(1, 0), Humanoid::FACING_LEFT}},
        {3, {"a torso piece from the left", Vec2(-1, 0), Humanoid::FACING_RIGHT}},
        {3, {"a torso piece from the right", Vec2(1, 0), Humanoid::FACING_LEFT}},
        {7, {"the tail from above", Vec2(0, -1), Humanoid::FACING_DOWN}},
        {7, {"the tail from above right", Vec2(DIAGONAL, -DIAGONAL), Humanoid::FACING_DOWN}},
        {7, {"the tail from the left", Vec2(-1, 0), Humanoid::FACING_RIGHT}},
    };
    for (const auto& c : cases) {
        Skirmer::World::SnakeBoss* snake = new Skirmer::World::SnakeBoss(Vec2(500, 860));
        World()->AddEntity(snake);
        std::vector<Skirmer::World::SnakeBossPart*> parts;
        for (int i = 0; i < Skirmer::World::SnakeBoss::SEGMENTS; ++i) {
            parts.push_back(snake->GetSegment(i));
            parts.back()->SetStat(Humanoid::CA_LIFE, 500);
            parts.back()->SetStat(Humanoid::CA_LIFE_MAX, 500);
            parts.back()->SetStat(Humanoid::CA_ARMOR_MULTIPLIER, 1);
        }
        // Past its intro, on its way.
        snake->StartFight();
        snake->Update(0.001f);
        snake->GetMachine().RequestChange(Skirmer::World::SnakeBossPart::STATE_MOVE_TO);
        snake->Update(0.001f);
        AttackFrom(parts[c.index]->m_position + c.side.direction * 142, c.side.facing);
        EXPECT_LT(snake->GetStat(Humanoid::CA_LIFE), 500) << "a blow on " << c.side.name;
        for (auto part = parts.rbegin(); part != parts.rend(); ++part) World()->RemoveEntity(*part, true);
        Step(0.5f);
    }
}

TEST_F(Hero, TheTorchJoinsAndLeavesTheWorldOnce)
{
    const size_t before = World()->GetEntities().size();
    m_hero->SetAttachmentVisible(0, true);
    m_hero->SetAttachmentVisible(0, true);
    m_hero->SetAttachmentVisible(1, true); // no such attachment
    EXPECT_EQ(World()->GetEntities().size(), before + 1);
    EXPECT_TRUE(m_hero->IsAttachmentVisible(0));
    m_hero->SetAttachmentVisible(0, false);
    EXPECT_EQ(World()->GetEntities().size(), before);
    // Hidden, the hero still owns it and deletes it (the sanitizer checks).
}

TEST_F(Hero, VoiceLinesAndHitSoundsStayInTheirTables)
{
    for (int kind = 0; kind < 6; ++kind) EXPECT_FALSE(Player::GetVoiceLine(kind).empty());
    EXPECT_EQ(Player::GetVoiceLine(6), "");
    EXPECT_EQ(Player::GetVoiceLine(-1), "");
    // Asked twice within one second, a kind gives the same line (asked
    // again should the clock's second turn between the two).
    std::string first = Player::GetVoiceLine(3), second = Player::GetVoiceLine(3);
    if (first != second) {
        first = Player::GetVoiceLine(3);
        second = Player::GetVoiceLine(3);
    }
    EXPECT_EQ(first, second);
    for (int i = 0; i < 50; ++i) {
        const std::string hit = m_hero->GetRandomHitSound();
        EXPECT_TRUE(hit >= "SFX_PLAYER_HIT_1" && hit <= "SFX_PLAYER_HIT_6") << hit;
    }
}

} // namespace

namespace {

// Every state that takes the hero's controls gives them back: under any
// mix of presses, sticks, turns, hits, level-ups, level ends, voice lines,
// pauses and frame lengths, the hero stands with his controls and can be
// hit in every state that does not take them, and once the input stops he
// is back on his feet, steerable, within a few seconds.
TEST_F(Hero, EveryStateThatTakesTheControlsGivesThemBack)
{
    std::mt19937 random(5);
    const auto roll = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const auto check = [&](int round) {
        const int state = m_hero->GetCurrentStateId();
        if (state <= Player::STATE_ATTACK) {
            ASSERT_TRUE(m_hero->AreControlsEnabled()) << "state " << state << " round " << round;
        }
    };
    for (int round = 0; round < 3000; ++round) {
        switch (roll(12)) {
        case 0: case 1: case 2: m_hero->Attack(); break;
        case 3: m_hero->Move(Vec2(roll(3) - 1.0f, roll(3) - 1.0f)); break;
        case 4: m_hero->SetDirection(roll(4)); break;
        case 5: if (roll(4) == 0) m_hero->ReceiveDamage(Vec2(roll(200) - 100.0f, 50), 1, nullptr); break;
        case 6: if (roll(10) == 0) m_hero->LevelUp(); break;
        case 7: if (roll(20) == 0) m_hero->EndLevel(); break;
        case 8: if (roll(5) == 0) m_hero->OnResume(); break;
        case 9: if (roll(5) == 0) m_hero->SayVoiceLine(roll(6)); break;
        case 10: if (roll(10) == 0) m_hero->FinishAction(); break;
        default: break;
        }
        m_hero->SetStat(Humanoid::CA_LIFE, 100);
        Step(0.005f * static_cast<float>(1 + roll(10)));
        check(round);
        if (HasFatalFailure()) return;
    }
    for (int i = 0; i < 200; ++i) Step(0.05f);
    EXPECT_TRUE(m_hero->AreControlsEnabled()) << "state " << m_hero->GetCurrentStateId();
}

// The states that take the controls end with the hero's animation, so it
// runs on while he is out of the camera's view (the camera traced to a boss
// or a place, a shake at a level's edge): a strong attack, a level-up or a
// victory begun there still ends and gives the controls back.
TEST_F(Hero, StatesThatTakeTheControlsEndOutOfTheCamerasViewToo)
{
    const auto culledFor = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            m_hero->GetSkeleton()->m_flags |= Skirmer::Scene::RenderObject::CULLED;
            Step(0.025f);
        }
    };
    StartAttack();
    EXPECT_EQ(EndAttack(0.85f), Player::STATE_ATTACK);
    EXPECT_EQ(EndAttack(0.85f), Player::STATE_STRONG_ATTACK);
    ASSERT_FALSE(m_hero->AreControlsEnabled());
    culledFor(80);
    EXPECT_EQ(m_hero->GetCurrentStateId(), Player::STATE_IDLE);
    EXPECT_TRUE(m_hero->AreControlsEnabled());

    for (int state : {Player::STATE_LEVEL_UP, Player::STATE_END_LEVEL, Player::STATE_REVIVE}) {
        m_hero->GetMachine().RequestChange(state);
        culledFor(1);
        ASSERT_EQ(m_hero->GetCurrentStateId(), state);
        ASSERT_FALSE(m_hero->AreControlsEnabled());
        culledFor(400);
        EXPECT_NE(m_hero->GetCurrentStateId(), state) << state;
        EXPECT_TRUE(m_hero->AreControlsEnabled()) << state;
    }
}

} // namespace

// The Fish King: hits only react from idle, a killing hit with the tail
// out ends through the attack's end, the tail's landing clamp and its
// doubled speed, exactly four rage strikes, the hit thresholds, the spit
// and the death.
#include <gtest/gtest.h>

#include <memory>

#include "BossTestSupport.h"
#include "skirmer/scene/SkeletonAnim.h"
#include "skirmer/world/objects/active_entities/bosses/FishKingStates.h"

namespace {

using namespace BossTest;
using Skirmer::World::FishKing;

const Vec2 CENTRE(500, 400);
const float DT = 1.0f / 30;

// Most tests drive a king that is not in the world, by updating it directly. A requested state and
// the reaction to a hit both show only after the next Update, so the tests step once before they
// read the state.
class FishKingTest : public BossFixture {
protected:
    std::unique_ptr<FishKing> MakeKing(float life = 100)
    {
        std::unique_ptr<FishKing> king(new FishKing(CENTRE));
        Arm(king.get(), life);
        return king;
    }
    // Kept apart from MakeKing because one test hands its king to the world instead of a
    // unique_ptr. Base damage 10 times multiplier 1 gives the blows of 10 that the spit test
    // expects.
    static void Arm(FishKing* king, float life)
    {
        king->SetStat(Humanoid::CA_LIFE, life);
        king->SetStat(Humanoid::CA_LIFE_MAX, life);
        king->SetStat(Humanoid::CA_BASE_DAMAGE, 10);
        king->SetStat(Humanoid::CA_DAMAGE_MULTIPLIER, 1);
        king->SetStat(Humanoid::CA_ARMOR_MULTIPLIER, 1);
    }
    static void Enter(FishKing* king, int state)
    {
        // The request takes effect in the update that follows, so one frame of time has already
        // passed when this returns.
        king->GetMachine().RequestChange(state);
        king->Update(DT);
    }
    // Runs until the state changes; the states passed through, in order.
    static std::vector<int> RunUntil(FishKing* king, int state, int limit = 900)
    {
        // The list opens with the current state, so a king already in the wanted state gives one
        // entry and is not stepped. States are sampled once per update. After 900 frames, 30 s,
        // the run gives up without failing, so callers must check the list or the state
        // themselves.
        std::vector<int> seen{king->GetStateId()};
        for (int i = 0; i < limit && king->GetStateId() != state; ++i) {
            king->Update(DT);
            if (king->GetStateId() != seen.back()) seen.push_back(king->GetStateId());
        }
        return seen;
    }
    void Hit(FishKing* king, float damage) { king->ReceiveDamage(Vec2(0, 0), damage, m_hero); }
};

TEST_F(FishKingTest, OnlyAHitInIdleLeadsToTheHitReaction)
{
    struct Case {
        const char* what;
        int state;
        int want;
    } cases[] = {
        {"idle", FishKing::STATE_IDLE, FishKing::STATE_HIT},
        {"spit", FishKing::STATE_SPIT, FishKing::STATE_SPIT},
        {"talk", FishKing::STATE_TALK, FishKing::STATE_TALK},
        {"rage begin", FishKing::STATE_RAGE_BEGIN, FishKing::STATE_RAGE_BEGIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<FishKing> king = MakeKing();
        FixDraws(king.get(), 0.5);
        Enter(king.get(), c.state);
        Hit(king.get(), 10);
        // The life drops from 100 to 90 in all four states; only the change of state is reserved
        // for idle.
        EXPECT_FLOAT_EQ(king->GetStat(Humanoid::CA_LIFE), 90);
        king->Update(DT);
        EXPECT_EQ(king->GetStateId(), c.want);
    }
}

TEST_F(FishKingTest, HitsHalfASecondApartAreBothAcceptedNearerOnesAreNot)
{
    struct Case {
        const char* what;
        float waited;
        int steps;
        float wantLife;
    } cases[] = {{"0.4 s apart", 0.4f, 1, 90}, {"0.5 s apart", 0.25f, 2, 80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<FishKing> king = MakeKing();
        FixDraws(king.get(), 0.5);
        Enter(king.get(), FishKing::STATE_SPIT);
        Hit(king.get(), 10);
        // Stay in the spit: it does not end within half a second.
        for (int i = 0; i < c.steps; ++i) {
            king->GetMachine().RequestChange(FishKing::STATE_SPIT);
            king->Update(c.waited);
        }
        Hit(king.get(), 10);
        EXPECT_FLOAT_EQ(king->GetStat(Humanoid::CA_LIFE), c.wantLife);
    }
}

TEST_F(FishKingTest, ARageMakesExactlyFourStrikes)
{
    std::unique_ptr<FishKing> king = MakeKing();
    FixDraws(king.get(), 0.5);
    // This spot lies inside the box the tail can land in, so the strikes aim at the hero without
    // being clamped.
    HeroAt(CENTRE + Vec2(0, 250));
    Enter(king.get(), FishKing::STATE_RAGE_BEGIN);
    std::vector<int> seen = RunUntil(king.get(), FishKing::STATE_IDLE);
    // The 9 appears four times, once per strike, with 10 between two strikes and 11 after the
    // last, before the king is back in idle (1).
    const std::vector<int> want = {8, 9, 10, 9, 10, 9, 10, 9, 11, 1};
    EXPECT_EQ(seen, want);
    EXPECT_TRUE(king->GetTail()->IsHidden());
    EXPECT_FALSE(king->GetTail()->IsMoving());
    EXPECT_NEAR(king->GetTail()->m_position.y, king->GetTail()->GetHome().y, 1e-2);
}

TEST_F(FishKingTest, AKillingHitWithTheTailOutEndsThroughTheAttacksEnd)
{
    std::unique_ptr<FishKing> king = MakeKing(10);
    FixDraws(king.get(), 0.5);
    HeroAt(CENTRE + Vec2(0, 250));
    Enter(king.get(), FishKing::STATE_RAGE_BEGIN);
    RunUntil(king.get(), FishKing::STATE_RAGE);
    king->Update(DT);
    // The hit must come while the tail is moving. With the tail at rest the king would go straight
    // to its death, which the next test covers.
    ASSERT_TRUE(king->GetTail()->IsMoving());
    Hit(king.get(), 10);
    ASSERT_FLOAT_EQ(king->GetStat(Humanoid::CA_LIFE), 0);
    std::vector<int> seen = RunUntil(king.get(), FishKing::STATE_NONE);
    // The strike (9) does not lead directly to the death: state 7 comes first, and by the end the
    // tail is hidden. The kill and the death sound must each be recorded once despite the detour.
    const std::vector<int> want = {9, 7, 14, -1};
    EXPECT_EQ(seen, want);
    EXPECT_TRUE(king->GetTail()->IsHidden());
    EXPECT_EQ(Recorded().kills, std::vector<std::string>{"FishKing:2"});
    EXPECT_EQ(Count("SFX_FISHKING_DEATH"), 1);
}

TEST_F(FishKingTest, AKillingHitWithTheTailAtRestDiesAtOnceWithLootAndFlies)
{
    std::unique_ptr<FishKing> king = MakeKing(10);
    FixDraws(king.get(), 0.5);
    king->GetDrops() = {{"Coin", 1, 0, {}}, {"Gem", 1, 0, {}}, {"Xp", 1, 0, {}}};
    Enter(king.get(), FishKing::STATE_TALK);
    Hit(king.get(), 10);
    king->Update(DT);
    // One update after the hit is enough here, with no state in between, since no tail has to be
    // brought back.
    EXPECT_EQ(king->GetStateId(), FishKing::STATE_DIE);
    EXPECT_FALSE(king->CanBeHit());
    RunUntil(king.get(), FishKing::STATE_NONE);
    EXPECT_EQ(king->GetStateId(), FishKing::STATE_NONE);
    EXPECT_EQ(Drops(), (std::vector<std::string>{"Xp", "Gem", "Coin"}));
    ASSERT_EQ(Flies().size(), 1u);
    // The fixed draw of 0.5 picks the middle of the range of 4 to 6 flies.
    EXPECT_EQ(Flies()[0], 5);
}

TEST_F(FishKingTest, TheTailLandsInsideTheStrikeBox)
{
    // Each coordinate is clamped on its own, to -880..310 across and 150..320 down from the king.
    // A hero at (-2000, 200) gives (-880, 200): x moves to the edge and y is kept.
    struct Case {
        const char* what;
        Vec2 player; // from the Fish King
        Vec2 want;
    } cases[] = {
        {"within the box", Vec2(-300, 200), Vec2(-300, 200)},
        {"far to the left", Vec2(-2000, 200), Vec2(-880, 200)},
        {"far to the right", Vec2(900, 250), Vec2(310, 250)},
        {"above the boss", Vec2(0, -300), Vec2(0, 150)},
        {"far below", Vec2(100, 900), Vec2(100, 320)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<FishKing> king = MakeKing();
        HeroAt(CENTRE + c.player);
        Enter(king.get(), FishKing::STATE_ATTACK);
        const FishKing::Tail* tail = king->GetTail();
        EXPECT_FALSE(tail->IsHidden());
        EXPECT_TRUE(tail->IsStriking());
        EXPECT_NEAR(tail->GetTarget().x, CENTRE.x + c.want.x, 1e-3);
        EXPECT_NEAR(tail->GetTarget().y, CENTRE.y + c.want.y, 1e-3);
        // It slams straight down.
        EXPECT_NEAR(tail->m_position.x, tail->GetTarget().x, 1e-3);
    }
}

TEST_F(FishKingTest, TheTailRunsAtTwiceItsSpeedAndHurtsOnlyWhileMoving)
{
    // In the world the tail is updated by the world map and by its boss.
    FishKing* king = new FishKing(CENTRE);
    Arm(king, 100);
    World()->AddEntity(king);
    HeroAt(CENTRE + Vec2(0, 250));
    king->GetMachine().RequestChange(FishKing::STATE_ATTACK);
    World()->Update(DT);
    ASSERT_EQ(king->GetStateId(), FishKing::STATE_ATTACK);
    int frames = 0, blowsMoving = 0;
    // The frame that entered the attack is not counted. At single speed the loop would take about
    // 81 frames, far above the upper bound, and the cap of 200 only keeps a tail that never stops
    // from hanging the test.
    while (king->GetTail()->IsMoving() && frames < 200) {
        // Emptying the list before each frame means it holds one frame's blows at a time, so the
        // total is kept in blowsMoving.
        Blows().clear();
        World()->Update(DT);
        blowsMoving += static_cast<int>(Blows().size());
        ++frames;
    }
    // 2.7 s of strike at double speed: about 1.35 s, 41 frames.
    EXPECT_GE(frames, 39);
    EXPECT_LE(frames, 42);
    EXPECT_GT(blowsMoving, 0);
    for (const Blow& b : Blows()) EXPECT_NEAR(b.push.y, 1500, 1e-2);
    Blows().clear();
    // The hero has not moved, so a blow in these frames could only come from a tail that still
    // hurts after it has stopped.
    for (int i = 0; i < 5 && king->GetStateId() == FishKing::STATE_ATTACK; ++i) World()->Update(DT);
    EXPECT_TRUE(Blows().empty());
}

TEST_F(FishKingTest, ThresholdsAreFixedAtTheFirstHitReaction)
{
    std::unique_ptr<FishKing> king = MakeKing(100);
    FixDraws(king.get(), 0.5);
    // The cast is unchecked, so the state registered under STATE_HIT has to be a FishKingHit.
    auto* hit = static_cast<Skirmer::World::FishKingHit*>(king->GetMachine().GetState(FishKing::STATE_HIT));
    Enter(king.get(), FishKing::STATE_IDLE);
    Hit(king.get(), 20);
    king->Update(DT);
    ASSERT_EQ(king->GetStateId(), FishKing::STATE_HIT);
    EXPECT_FLOAT_EQ(hit->GetThreshold(0), 80);
    EXPECT_FLOAT_EQ(hit->GetThreshold(1), 60);
    EXPECT_FLOAT_EQ(hit->GetThreshold(3), 20);
    EXPECT_EQ(hit->GetThresholdIndex(), 1);
    // Life 80 is not below 60: the draw of 0.5 starts a rage.
    std::vector<int> seen = RunUntil(king.get(), FishKing::STATE_RAGE_BEGIN);
    EXPECT_EQ(seen.back(), FishKing::STATE_RAGE_BEGIN);
    // A heal does not move them; a heavy hit crosses two at once and
    // angers the boss on this and on its next reaction.
    king->SetStat(Humanoid::CA_LIFE, 100);
    Enter(king.get(), FishKing::STATE_IDLE);
    // Twenty frames are about 0.67 s, more than the half second that must separate two accepted
    // hits. The king must still be idle afterwards, or the hit would cause no reaction.
    for (int i = 0; i < 20; ++i) king->Update(DT);
    Hit(king.get(), 65);
    king->Update(DT);
    EXPECT_FLOAT_EQ(hit->GetThreshold(0), 80);
    seen = RunUntil(king.get(), FishKing::STATE_ANGRY);
    EXPECT_EQ(seen.back(), FishKing::STATE_ANGRY);
    // The life is now 100 - 65 = 35, but a reaction moves the index by one step only. The next
    // hit, down to 34, therefore still finds a crossed threshold and angers the king again.
    EXPECT_EQ(hit->GetThresholdIndex(), 2);
    Enter(king.get(), FishKing::STATE_IDLE);
    for (int i = 0; i < 20; ++i) king->Update(DT);
    Hit(king.get(), 1);
    king->Update(DT);
    seen = RunUntil(king.get(), FishKing::STATE_ANGRY);
    EXPECT_EQ(seen.back(), FishKing::STATE_ANGRY);
    EXPECT_EQ(hit->GetThresholdIndex(), 3);
    EXPECT_EQ(RunUntil(king.get(), FishKing::STATE_SPIT).back(), FishKing::STATE_SPIT);
}

TEST_F(FishKingTest, TheSpitHurtsOnEveryUpdateOfOverlap)
{
    std::unique_ptr<FishKing> king = MakeKing();
    HeroAt(CENTRE + Vec2(0, 220));
    Enter(king.get(), FishKing::STATE_SPIT);
    int updates = 0;
    while (king->GetStateId() == FishKing::STATE_SPIT && updates < 100) {
        king->Update(DT);
        ++updates;
    }
    // At least two blows within one spit show that it is not limited to a single hit. The hero
    // stands straight below, so the whole push is along y.
    ASSERT_GE(Blows().size(), 2u);
    for (const Blow& b : Blows()) {
        EXPECT_FLOAT_EQ(b.damage, 10);
        EXPECT_NEAR(b.push.y, 1800, 1e-2);
    }
    EXPECT_EQ(king->GetStateId(), FishKing::STATE_IDLE);
}

TEST_F(FishKingTest, TheIntroPlaysItsSoundAfterTwoSecondsAndEndsInIdle)
{
    std::unique_ptr<FishKing> king = MakeKing();
    king->StartFight();
    king->Update(DT);
    ASSERT_EQ(king->GetStateId(), FishKing::STATE_INTRO);
    EXPECT_FALSE(king->CanBeHit());
    EXPECT_FALSE(World()->GetPlayer()->AreControlsEnabled());
    int frames = 1;
    while (king->GetStateId() == FishKing::STATE_INTRO && frames < 900) {
        king->Update(DT);
        ++frames;
        // A frame counts as 33 whole milliseconds: 60 frames give 1980 and 61 give 2013, so the
        // sound is due on frame 61. The count starts at 1 for the update made before the loop, and
        // the check on every frame also catches a second play.
        EXPECT_EQ(Count("SFX_FISHKING_INTRO"), frames * 33 >= 2000 ? 1 : 0) << frames;
    }
    EXPECT_EQ(king->GetStateId(), FishKing::STATE_IDLE);
    EXPECT_TRUE(World()->GetPlayer()->AreControlsEnabled());
    // The fixture records the boss music among the sounds, which is why Count finds it.
    EXPECT_EQ(Count("MUSIC_BOSS_THEME"), 1);
}

} // namespace

// The Ball: its hit cooldown, contact push and landing damage, the choice
// of attack by distance, the jumps kept in the arena, the staged intro, the
// spikes and the death.
#include <gtest/gtest.h>

#include <memory>

#include "BossTestSupport.h"
#include "skirmer/scene/CameraTrace.h"
#include "skirmer/scene/Director.h"
#include "skirmer/scene/SkeletonAnim.h"
#include "skirmer/world/objects/active_entities/Projectile.h"
#include "skirmer/world/objects/active_entities/bosses/BallStates.h"
#include "skirmer/world/objects/static_entities/Obstacle.h"
#include "skirmer/world/objects/static_entities/Waypoints.h"

namespace {

using namespace BossTest;
using Skirmer::World::Ball;

const Vec2 CENTRE(500, 500);
const float DT = 1.0f / 30;

// The tests own the Ball and step it directly with Update, so time passes for it only when a test
// says so. What it does to the outside is read back from recorders such as Blows() and Recorded().
// These add up across updates, so a test that counts one event clears them just before it.
class BallTest : public BossFixture {
protected:
    // The round numbers feed the expected values elsewhere: base damage 10 with multiplier 1 makes
    // a quarter 2.5, and knockback 90 is the length of each contact push. The Ball comes back with
    // its fight not begun, in STATE_NONE.
    std::unique_ptr<Ball> MakeBall(const Vec2& at = CENTRE, float life = 100)
    {
        std::unique_ptr<Ball> ball(new Ball(at));
        ball->SetStat(Humanoid::CA_LIFE, life);
        ball->SetStat(Humanoid::CA_LIFE_MAX, life);
        ball->SetStat(Humanoid::CA_BASE_DAMAGE, 10);
        ball->SetStat(Humanoid::CA_DAMAGE_MULTIPLIER, 1);
        ball->SetStat(Humanoid::CA_ARMOR_MULTIPLIER, 1);
        ball->SetStat(Humanoid::CA_KNOCKBACK, 90);
        return ball;
    }
    // The request is followed by one update, so the caller gets the Ball one frame into the change
    // and must count that frame in any timing.
    static void Enter(Ball* ball, int state)
    {
        ball->GetMachine().RequestChange(state);
        ball->Update(DT);
    }
    // Runs until the state changes from the one given; the new id, or the
    // old one after the frame limit.
    static int RunWhile(Ball* ball, int state, int limit = 600)
    {
        // The limit turns a state that never ends into a failed comparison instead of a hang: 600
        // frames are 20 s, and the unchanged id is returned.
        for (int i = 0; i < limit && ball->GetStateId() == state; ++i) ball->Update(DT);
        return ball->GetStateId();
    }
    // A "BounceArea" box around the centre.
    std::unique_ptr<Skirmer::World::MarkedRegion> Arena(float half)
    {
        // Half is the distance from the centre to each side, so Arena(200) spans 300 to 700 on
        // both axes. No test hands the region to the Ball, but the caller must hold the pointer
        // while a jump is prepared, since the region dies with it.
        return std::unique_ptr<Skirmer::World::MarkedRegion>(new Skirmer::World::MarkedRegion(
            CENTRE, new Pellux::Scene::AABB2(CENTRE, Vec2(half, half)), "BounceArea"));
    }
};

TEST_F(BallTest, AHitIsIgnoredUntilTheCooldownHasRunDown)
{
    // The total wait is waited times steps: one update of 0.4 s, or two of 0.25 s making 0.5 s.
    // The first hit takes life from 100 to 90; a second one inside the cooldown leaves 90, a later
    // one gives 80.
    struct Case {
        const char* what;
        float waited;
        int steps;
        float wantLife;
    } cases[] = {
        {"0.4 s after the first hit", 0.4f, 1, 90},
        {"0.5 s after the first hit", 0.25f, 2, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Ball> ball = MakeBall();
        FixDraws(ball.get(), 0.5);
        // The Ball has to leave STATE_NONE first, because before the fight damage is ignored and
        // even the first hit would not count.
        Enter(ball.get(), Ball::STATE_IDLE);
        ball->ReceiveDamage(Vec2(0, 0), 10, m_hero);
        ASSERT_FLOAT_EQ(ball->GetStat(Humanoid::CA_LIFE), 90);
        for (int i = 0; i < c.steps; ++i) ball->Update(c.waited);
        // The first hit has its own sound; dropping it here lets the count below speak for the
        // second hit alone.
        Recorded().sounds.clear();
        ball->ReceiveDamage(Vec2(0, 0), 10, m_hero);
        EXPECT_FLOAT_EQ(ball->GetStat(Humanoid::CA_LIFE), c.wantLife);
        EXPECT_EQ(Count("SFX_BEHOLDER_HIT"), c.wantLife < 90 ? 1 : 0);
    }
}

TEST_F(BallTest, BeforeTheFightItCannotBeHurtButStillPushes)
{
    std::unique_ptr<Ball> ball = MakeBall();
    // The player stands 50 to the right, so the push points from the Ball to him with the
    // knockback as its length: (90, 0). The contact costs no life.
    HeroAt(CENTRE + Vec2(50, 0));
    ball->ReceiveDamage(Vec2(0, 0), 10, m_hero);
    EXPECT_FLOAT_EQ(ball->GetStat(Humanoid::CA_LIFE), 100);
    Pellux::Scene::OBB2 box;
    EXPECT_FALSE(ball->GetBodyArea(box));
    ball->Update(DT);
    EXPECT_EQ(ball->GetStateId(), Ball::STATE_NONE);
    ASSERT_EQ(Blows().size(), 1u);
    EXPECT_FLOAT_EQ(Blows()[0].damage, 0);
    EXPECT_NEAR(Blows()[0].push.x, 90, 1e-3);
    EXPECT_NEAR(Blows()[0].push.y, 0, 1e-3);
}

TEST_F(BallTest, StandingOnTheCentreNudgesThePlayerDownAndPushesStraightDown)
{
    std::unique_ptr<Ball> ball = MakeBall();
    // With both on the same point the offset between them is zero and gives no direction to push
    // along. Down stands in for it: one unit of nudge and a push of (0, 90).
    HeroAt(CENTRE);
    ball->Update(DT);
    ASSERT_EQ(Blows().size(), 1u);
    EXPECT_FLOAT_EQ(m_hero->m_position.x, CENTRE.x);
    EXPECT_FLOAT_EQ(m_hero->m_position.y, CENTRE.y + 1);
    EXPECT_FLOAT_EQ(Blows()[0].push.x, 0);
    EXPECT_FLOAT_EQ(Blows()[0].push.y, 90);
}

// Landing after landing on a player who stands on a wall must not walk the
// player through it: the unit nudge is left out there, the push stays.
TEST_F(BallTest, TheNudgeNeverStepsIntoAWall)
{
    std::unique_ptr<Ball> ball = MakeBall();
    HeroAt(CENTRE);
    Pellux::Scene::BoxValue body;
    ASSERT_TRUE(Pellux::Scene::EnclosingBox(*m_hero->GetCollisionObject()->GetBoundingArea(), body));
    // The box is given by centre and half size, so the wall's upper edge touches the lower edge of
    // the player's body. Even a nudge of one unit would overlap it.
    World()->AddStatic(new Skirmer::World::Obstacle(Vec2(CENTRE.x, body.m_max.y + 20),
                                                    Pellux::Scene::AABB2(Vec2(0, 0), Vec2(200, 20))));
    for (int i = 0; i < 5; ++i) {
        // Putting the Ball back on the player makes the offset zero again in each round, so the
        // nudge is put to the test five times and not just once.
        ball->SetPosition(m_hero->m_position);
        ball->Update(DT);
    }
    EXPECT_FLOAT_EQ(m_hero->m_position.y, CENTRE.y);
    ASSERT_EQ(Blows().size(), 5u);
    EXPECT_FLOAT_EQ(Blows()[4].push.y, 90);
}

TEST_F(BallTest, OnlyTheLateLandingHurtsByContact)
{
    struct Case {
        const char* what;
        int state;
    } cases[] = {{"idle", Ball::STATE_IDLE}, {"bite", Ball::STATE_BITE}, {"hop", Ball::STATE_SHORT_JUMP}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Ball> ball = MakeBall();
        FixDraws(ball.get(), 0.5);
        HeroAt(CENTRE + Vec2(0, 60));
        Blows().clear();
        Enter(ball.get(), c.state);
        for (int i = 0; i < 5; ++i) ball->Update(DT);
        // Without a recorded blow the loop below would check nothing and still pass.
        ASSERT_FALSE(Blows().empty());
        for (const Blow& b : Blows()) EXPECT_FLOAT_EQ(b.damage, 0);
    }
    // The landing comes down on the player: nothing touches until 80 % of
    // the landing, then every update costs a quarter of the Ball's damage.
    std::unique_ptr<Ball> ball = MakeBall();
    FixDraws(ball.get(), 0.5);
    // There is no arena here and the leap is not shortened, so it ends exactly on the player, 300
    // to the right.
    HeroAt(CENTRE + Vec2(300, 0));
    Enter(ball.get(), Ball::STATE_LONG_JUMP_LAUNCH);
    ASSERT_EQ(RunWhile(ball.get(), Ball::STATE_LONG_JUMP_LAUNCH), Ball::STATE_LONG_JUMP_LAND);
    int late = 0;
    while (ball->GetStateId() == Ball::STATE_LONG_JUMP_LAND) {
        Blows().clear();
        // Progress is read on both sides of the update. The one frame that crosses 0.8 fits
        // neither check below, so the test does not fix whether contact already counts in it.
        const float progress = ball->GetCurrentAnimation()->GetProgress();
        ball->Update(DT);
        const float now = ball->GetCurrentAnimation()->GetProgress();
        if (progress < 0.8f && now < 0.8f) {
            EXPECT_TRUE(Blows().empty()) << "progress " << now;
        }
        // The last update may already have left the landing, and then the blow rules of the next
        // state apply; such a frame is not checked.
        if (progress >= 0.8f && ball->GetStateId() == Ball::STATE_LONG_JUMP_LAND) {
            ASSERT_EQ(Blows().size(), 1u) << "progress " << progress;
            EXPECT_FLOAT_EQ(Blows()[0].damage, 2.5f);
            ++late;
        }
    }
    // This proves that the loop saw at least one damaging frame, as a landing that ended early
    // would skip those checks.
    EXPECT_GT(late, 0);
    EXPECT_FLOAT_EQ(ball->m_position.x, CENTRE.x + 300);
}

TEST_F(BallTest, TheChoiceOfAttackUsesStrictDistances)
{
    // Ball and player share the same y, so distance is exactly the gap in x. Both limits belong to
    // the nearer attack: 200 still bites and 500 still hops. The angry case stands at 100, where a
    // draw of 0.5 would give a bite.
    struct Case {
        const char* what;
        double draw;
        float distance;
        int want;
    } cases[] = {
        {"exactly 200 is bitten", 0.5, 200, Ball::STATE_BITE},
        {"just beyond 200 is hopped at", 0.5, 200.5f, Ball::STATE_SHORT_JUMP},
        {"exactly 500 is hopped at", 0.5, 500, Ball::STATE_SHORT_JUMP},
        {"beyond 500 is leapt at", 0.5, 501, Ball::STATE_LONG_JUMP_LAUNCH},
        {"a low draw gets angry at any distance", 0.05, 100, Ball::STATE_ANGRY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Ball> ball = MakeBall(Vec2(100, 300));
        FixDraws(ball.get(), c.draw);
        HeroAt(Vec2(100 + c.distance, 300));
        Enter(ball.get(), Ball::STATE_CHOOSE_ATTACK);
        // 200 ms of waiting first.
        for (int i = 0; i < 5; ++i) ball->Update(DT);
        // Enter's update and the five above make six frames of 33 ms, at most 198 ms, so the wait
        // of 200 ms cannot be over yet.
        EXPECT_EQ(ball->GetStateId(), Ball::STATE_CHOOSE_ATTACK);
        EXPECT_EQ(RunWhile(ball.get(), Ball::STATE_CHOOSE_ATTACK), c.want);
    }
}

TEST_F(BallTest, JumpsAreShortenedAndLimitedAndStayInTheArena)
{
    // In the arena the shortening comes first and the limit second: 300 - 120 = 180 stays, while
    // 350 - 120 = 230 is cut to 200. For (50, -150) the y axis is longer, so it shrinks to -30 and
    // x keeps its 50. Without an arena nothing is shortened: 150 stays 150 and 900 is cut to 200.
    struct Case {
        const char* what;
        bool arena;
        Vec2 player;    // from the Ball
        float maximum, shortening;
        Vec2 want;
    } cases[] = {
        {"hop stops 120 short", true, Vec2(300, 0), 200, 120, Vec2(180, 0)},
        {"hop never exceeds 200", true, Vec2(0, 350), 200, 120, Vec2(0, 200)},
        {"the dominant axis is shortened", true, Vec2(50, -150), 200, 120, Vec2(50, -30)},
        {"leap lands on the player", true, Vec2(-250, 180), 2000, 0, Vec2(-250, 180)},
        {"no arena: only the limit", false, Vec2(150, 0), 200, 120, Vec2(150, 0)},
        {"no arena: a far player", false, Vec2(0, 900), 200, 120, Vec2(0, 200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Skirmer::World::MarkedRegion> arena;
        if (c.arena) arena = Arena(450);
        std::unique_ptr<Ball> ball = MakeBall();
        HeroAt(CENTRE + c.player);
        Skirmer::World::BallShortJump jump;
        // Prepare only works out the offset from the Ball's position; the state is not entered and
        // the Ball does not move.
        jump.Prepare(ball.get(), c.maximum, c.shortening);
        EXPECT_NEAR(jump.GetOffset().x, c.want.x, 1e-3);
        EXPECT_NEAR(jump.GetOffset().y, c.want.y, 1e-3);
    }
}

TEST_F(BallTest, APlayerOutsideTheArenaSendsTheJumpToTheArenaUnshortened)
{
    std::unique_ptr<Skirmer::World::MarkedRegion> arena = Arena(200);
    std::unique_ptr<Ball> ball = MakeBall(CENTRE + Vec2(-150, 0));
    HeroAt(CENTRE + Vec2(400, 0));
    Skirmer::World::BallShortJump jump;
    // The Ball is at x 350 and the player at 900, beyond the arena's edge at 700. The jump aims at
    // the arena's centre, 500 - 350 = 150; shortening would have left 30.
    jump.Prepare(ball.get(), 200, 120);
    EXPECT_NEAR(jump.GetOffset().x, 150, 1e-3);
    EXPECT_NEAR(jump.GetOffset().y, 0, 1e-3);
    // The limit still holds for this target: the same 150 is cut to 100. Preparing again replaces
    // the earlier offset.
    jump.Prepare(ball.get(), 100, 120);
    EXPECT_NEAR(jump.GetOffset().x, 100, 1e-3);
}

TEST_F(BallTest, TheIntroEndsAfterItsLastAnimationAndTheCamerasReturn)
{
    struct Case {
        const char* what;
        bool trace;
        bool wantIntroSound;
    } cases[] = {{"with the camera trace", true, true}, {"without a camera trace", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Skirmer::Scene::Director* director = new Skirmer::Scene::Director();
        director->AddCamera("game", new Skirmer::Scene::Camera());
        director->SetCurrentCamera("game");
        if (c.trace) {
            director->AddEffect("EFFECT_CAMERA_TRACE", new Skirmer::Scene::CameraTrace(2.0f), 0);
            // The effect is known to the Director but not running, so it is up to the intro to
            // start it.
            director->StopEffect("EFFECT_CAMERA_TRACE");
        }
        Recorded().sounds.clear();
        std::unique_ptr<Ball> ball = MakeBall();
        HeroAt(CENTRE + Vec2(0, 400));
        ball->StartFight();
        ball->Update(DT);
        ASSERT_EQ(ball->GetStateId(), Ball::STATE_INTRO);
        EXPECT_FALSE(World()->GetPlayer()->AreControlsEnabled());
        EXPECT_EQ(Count("MUSIC_BOSS_THEME"), 1);
        // The creature states count whole milliseconds: 33 a frame.
        int frames = 1;
        while (ball->GetStateId() == Ball::STATE_INTRO && frames < 600) {
            ball->Update(DT);
            // The camera's return runs on the Director's time, so it has to be stepped along with
            // the Ball or the intro would wait for it until the frame limit.
            director->Update(DT);
            ++frames;
            // The sound is due on frame 137, as 136 * 33 = 4488 and 137 * 33 = 4521. Without the
            // trace the intro is over before that frame, so the same check expects silence
            // throughout.
            EXPECT_EQ(Count("SFX_BEHOLDER_INTRO"), frames * 33 >= 4500 ? 1 : 0) << frames;
        }
        EXPECT_EQ(ball->GetStateId(), Ball::STATE_CHOOSE_ATTACK);
        EXPECT_TRUE(World()->GetPlayer()->AreControlsEnabled());
        EXPECT_EQ(Count("SFX_BEHOLDER_INTRO"), c.wantIntroSound ? 1 : 0);
        // Five animations of 0.6 to 1 s; the camera returns in 2 s from the
        // start of the last one.
        if (c.trace) {
            EXPECT_FALSE(director->IsEffectEnabled("EFFECT_CAMERA_TRACE"));
            EXPECT_GT(frames * DT, 5.0f);
        } else {
            EXPECT_LT(frames * DT, 4.5f);
        }
        // The Director is shared by all code that asks for it, so it is removed before the next
        // case builds its own, with or without the trace.
        Skirmer::Scene::Director::DeleteInstance();
    }
}

TEST_F(BallTest, TheLandingFiresEverySpikeOnceWithTheBallsDamage)
{
    std::unique_ptr<Ball> ball = MakeBall();
    HeroAt(CENTRE + Vec2(0, 900));
    Enter(ball.get(), Ball::STATE_LONG_JUMP_LAND);
    Recorded().sounds.clear();
    int launches = 0;
    while (ball->GetStateId() == Ball::STATE_LONG_JUMP_LAND) {
        ball->Update(DT);
        int active = 0;
        for (int i = 0; i < Ball::SPIKE_COUNT; ++i) active += ball->GetSpike(i)->IsActive();
        // Only the first update with a flying spike is recorded. Comparing that number with
        // SPIKE_COUNT below shows that they all start in the same update, not one after another.
        if (active && !launches) {
            launches = active;
            EXPECT_GE(ball->GetCurrentAnimation()->GetProgress(), 0.8f);
        }
    }
    EXPECT_EQ(launches, Ball::SPIKE_COUNT);
    EXPECT_EQ(ball->GetStateId(), Ball::STATE_IDLE);
    // The spawners are gone again once the landing is over.
    EXPECT_FALSE(ball->SpikeAttack(10));
    // The count is taken after the refused attack above, so it also shows that a refusal plays no
    // sound.
    EXPECT_EQ(Count("SFX_BEHOLDER_SPIKE_ATTACK"), 1);
}

TEST_F(BallTest, SpikesFlyAlongTheirCompassDirections)
{
    std::unique_ptr<Ball> ball = MakeBall();
    ASSERT_TRUE(ball->GetSpike(0));
    for (int i = 0; i < Ball::SPIKE_COUNT; ++i) {
        const Vec2 d = Ball::SPIKE_DIRECTIONS[i];
        EXPECT_NEAR(d.x * d.x + d.y * d.y, 1, 1e-6) << i;
    }
    // Negative y is up, so the first direction points straight up, and the fourth points down and
    // right with both parts at 1/√2.
    EXPECT_FLOAT_EQ(Ball::SPIKE_DIRECTIONS[0].y, -1);
    EXPECT_FLOAT_EQ(Ball::SPIKE_DIRECTIONS[3].x, 0.70710677f);
    EXPECT_FLOAT_EQ(Ball::SPIKE_DIRECTIONS[3].y, 0.70710677f);
    EXPECT_FALSE(ball->SpikeAttack(10)); // idle shows no spawner
}

TEST_F(BallTest, AKillingHitEndsInDeathWithOneKillNoticeLootAndFlies)
{
    std::unique_ptr<Ball> ball = MakeBall(CENTRE, 10);
    FixDraws(ball.get(), 0.5);
    ball->GetDrops() = {{"Coin", 1, 0, {}}, {"Gem", 1, 0, {}}};
    Enter(ball.get(), Ball::STATE_SHORT_JUMP);
    ball->ReceiveDamage(Vec2(0, 0), 10, m_hero);
    EXPECT_FLOAT_EQ(ball->GetStat(Humanoid::CA_LIFE), 0);
    // The hit takes life to 0 but does not change the state by itself; the hop is only left for
    // the death in the next update.
    EXPECT_EQ(ball->GetStateId(), Ball::STATE_SHORT_JUMP);
    ball->Update(DT);
    EXPECT_EQ(ball->GetStateId(), Ball::STATE_DIE);
    EXPECT_FALSE(ball->CanBeHit());
    EXPECT_EQ(RunWhile(ball.get(), Ball::STATE_DIE), Ball::STATE_NONE);
    EXPECT_EQ(Recorded().kills, std::vector<std::string>{"Ball:2"});
    // The loot comes out in the reverse of the order in which the list above names it.
    EXPECT_EQ(Drops(), (std::vector<std::string>{"Gem", "Coin"}));
    ASSERT_EQ(Flies().size(), 1u);
    EXPECT_EQ(Flies()[0], 5);
    EXPECT_EQ(Count("SFX_BEHOLDER_DEATH"), 1);
    // Once the death has run, no state is left on the stack, which is why the Ball reports
    // STATE_NONE.
    EXPECT_TRUE(ball->GetMachine().GetStack().empty());
}

} // namespace

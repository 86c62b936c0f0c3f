// Steering: the bounded turn, the functors aiming at the player and at a
// point, obstacle and friend avoidance with its turn rate, and the bridge
// rule.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "CreatureTestSupport.h"
#include "pellux/scene/Sphere2.h"
#include "skirmer/world/objects/static_entities/Waypoints.h"
#include "skirmer/world/objects/active_entities/Player.h"

namespace {

using namespace CreatureTest;
using namespace Skirmer::World;
using Skirmer::Scene::CollisionObject;

const float PI = 3.14159265f;

// Gives each test one creature at (500, 500) that is not added to the world, so tests can move it
// and call functors on it without running a frame. Obstacles are owned here and merely listed in
// the world's collision structures.
class Steering : public CreatureFixture {
protected:
    void SetUp() override
    {
        CreatureFixture::SetUp();
        m_owner.reset(Creature(Vec2(500, 500)));
    }
    // The creature and the obstacles go before the base fixture is torn down; left to the member
    // destructors, they would outlive that step.
    void TearDown() override
    {
        m_owner.reset();
        m_obstacles.clear();
        CreatureFixture::TearDown();
    }
    void Obstacle(const Pellux::Scene::BoundingArea2& area)
    {
        m_obstacles.emplace_back(new CollisionObject(area));
        World()->AddToCollision(m_obstacles.back().get(), false);
    }
    void PlayerAt(const Vec2& p) { World()->GetPlayer()->m_position = p; }
    // Takes ownership of the functor and applies it once to a zero sum, so the result is that
    // functor's contribution alone, weight included.
    Vec2 Sum(BoidsFunctor* functor)
    {
        std::unique_ptr<BoidsFunctor> owned(functor);
        Vec2 sum(0, 0);
        owned->Apply(m_owner.get(), sum);
        return sum;
    }

    std::unique_ptr<BoidsHumanoid> m_owner;
    std::vector<std::unique_ptr<CollisionObject>> m_obstacles;
};

void ExpectNear(const Vec2& got, const Vec2& want, float tolerance = 1e-3f)
{
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
}

TEST_F(Steering, TurnTowardCases)
{
    // The turn in one step is dt times (2 PI + turn rate). At dt 0.016 that is 0.100531 radians,
    // or 0.150796 with a rate of PI. At dt 0.3 it is 1.885, more than the quarter turn of 1.571,
    // so the heading lands on the desired direction instead of passing it. The first case is about
    // 1.8 degrees off and does not turn.
    struct Case {
        const char* what;
        Vec2 heading, desired;
        float dt, rate;
        Vec2 want;
    } cases[] = {
        {"within 2.56 degrees stays", Vec2(1, 0), Vec2(0.9995f, 0.0316f), 0.016f, 0, Vec2(1, 0)},
        {"a quarter turn overshoots at dt 0.3", Vec2(1, 0), Vec2(0, 1), 0.3f, 0, Vec2(0, 1)},
        {"dt 0.5 turns at once", Vec2(1, 0), Vec2(0, -1), 0.5f, 0, Vec2(0, -1)},
        {"one step toward +y", Vec2(1, 0), Vec2(0, 1), 0.016f, 0, Vec2(std::cos(0.1005310f), std::sin(0.1005310f))},
        {"one step toward -y", Vec2(1, 0), Vec2(0, -1), 0.016f, 0, Vec2(std::cos(0.1005310f), -std::sin(0.1005310f))},
        {"a turn rate makes it faster", Vec2(1, 0), Vec2(0, 1), 0.016f, PI, Vec2(std::cos(0.150796f), std::sin(0.150796f))},
        {"from standing", Vec2(0, 0), Vec2(0, 1), 0.016f, 0, Vec2(0, 1)},
        {"to a zero sum", Vec2(1, 0), Vec2(0, 0), 0.016f, 0, Vec2(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The owner is shared by the cases, so rate and heading are set anew before each turn.
        m_owner->SetTurnRate(c.rate);
        m_owner->SetMoveDirection(c.heading);
        m_owner->TurnToward(c.dt, c.desired);
        ExpectNear(m_owner->GetHeading(), c.want, 1e-4f);
    }
}

TEST_F(Steering, OppositeTurnsEitherWayByOneStep)
{
    int left = 0, right = 0;
    // Straight behind, neither side is nearer and the side varies between tries; 40 tries from the
    // same heading must show both.
    for (int i = 0; i < 40; ++i) {
        m_owner->SetMoveDirection(Vec2(1, 0));
        m_owner->TurnToward(0.016f, Vec2(-1, 0));
        const Vec2 h = m_owner->GetHeading();
        // Taking the absolute y gives the size of the turn whichever side was chosen.
        EXPECT_NEAR(std::atan2(std::fabs(h.y), h.x), 0.1005310f, 1e-4f);
        (h.y > 0 ? right : left)++;
    }
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
}

TEST_F(Steering, PlayerFunctors)
{
    // 80 away is beyond the distance of 50, so the pull is toward the player; at 30 the same
    // functor pushes away. The length of the result is the weight.
    PlayerAt(Vec2(580, 500));
    ExpectNear(Sum(new TargetPlayer(2, 50)), Vec2(2, 0));
    PlayerAt(Vec2(530, 500));
    ExpectNear(Sum(new TargetPlayer(2, 50)), Vec2(-2, 0));
    ExpectNear(Sum(new FleeFromPlayer(3)), Vec2(-3, 0));

    // 400 right and 30 below with offset 275: the point 125 right, 30 below.
    PlayerAt(Vec2(900, 530));
    const float l = std::sqrt(125.0f * 125.0f + 30.0f * 30.0f);
    ExpectNear(Sum(new AimAtPlayer(1, 275)), Vec2(125 / l, 30 / l));

    // On the owner's own spot the player gives no direction.
    PlayerAt(Vec2(500, 500));
    ExpectNear(Sum(new TargetPlayer(2, 50)), Vec2(0, 0));
    ExpectNear(Sum(new FleeFromPlayer(2)), Vec2(0, 0));
    // Unlike the two functors above, this one still gives a full unit direction.
    ExpectNear(Sum(new AimAtPlayer(1, 10)), Vec2(0, 1));

    // Without a player nothing is added.
    World()->SetPlayer(nullptr);
    ExpectNear(Sum(new TargetPlayer(2, 50)), Vec2(0, 0));
    ExpectNear(Sum(new InterceptPlayer(2)), Vec2(0, 0));
}

TEST_F(Steering, StandingOnTheTargetStopsWithoutNaN)
{
    BoidsHumanoid* h = Creature(Vec2(500, 500));
    World()->AddEntity(h);
    h->SetSpeed(60);
    // The target is the creature's own position, so the direction has zero length and dividing by
    // that length would give NaN. The equality checks below would catch it, because NaN equals
    // nothing.
    h->AddSteering(new TargetPos(1, Vec2(500, 500)));
    h->Update(0.1f);
    EXPECT_EQ(h->GetVelocity(), Vec2(0, 0));
    EXPECT_EQ(h->m_position, Vec2(500, 500));
    EXPECT_FALSE(h->IsDead());

    // An empty list leaves heading and speed as they were.
    h->ClearSteering();
    // With no functors Update must skip the turn: turning toward a zero sum would wipe the
    // heading, as the zero sum case of TurnToward shows.
    h->SetMoveDirection(Vec2(0, 1));
    h->Update(0.1f);
    EXPECT_EQ(h->GetHeading(), Vec2(0, 1));
    EXPECT_FLOAT_EQ(h->GetSpeed(), 60);
}

TEST_F(Steering, CircleObstacles)
{
    Obstacle(Pellux::Scene::Sphere2(Vec2(440, 500), 20));
    AvoidObstacles avoid(2, 100);
    // 120 is the range of 100 plus the radius of 20, and 60 is the distance to the centre. The
    // weight of 2 scales the push but not m_danger.
    ExpectNear(avoid.Compute(m_owner.get()), Vec2(2 * 0.6f, 0)); // k = (120 - 60) / 100
    EXPECT_NEAR(avoid.m_danger, 0.6f, 1e-5f);
    EXPECT_NEAR(m_owner->GetTurnRate(), 0.48f * PI, 1e-4f);

    // 5 from the centre of a circle of radius 20. Inside, the factor is a flat 1000, doubled by
    // the weight.
    m_owner->SetPosition(Vec2(445, 500)); // inside
    ExpectNear(avoid.Compute(m_owner.get()), Vec2(2000, 0));
    EXPECT_TRUE(avoid.m_inside);
    EXPECT_NEAR(m_owner->GetTurnRate(), 1000 * PI, 1e-1f);

    // Compute also writes the owner's turn rate, so with nothing near it must set it back to 0, or
    // the 1000 PI from inside the circle would stay.
    m_owner->SetPosition(Vec2(800, 800)); // clear of it
    ExpectNear(avoid.Compute(m_owner.get()), Vec2(0, 0));
    EXPECT_EQ(m_owner->GetTurnRate(), 0);
}

TEST_F(Steering, BoxSides)
{
    Obstacle(WorldTest::Box(400, 510, 600, 610)); // its top 10 below the owner
    // With weight 1 and range 100 the push is 10 divided by the distance: 1 at 10 away, 2 at 5
    // away, and about 0.707 at the corner, 14.14 away.
    AvoidObstacles avoid(1, 100);
    ExpectNear(avoid.Compute(m_owner.get()), Vec2(0, -1));
    m_owner->SetPosition(Vec2(500, 505));
    ExpectNear(avoid.Compute(m_owner.get()), Vec2(0, -2));
    m_owner->SetPosition(Vec2(500, 620)); // 10 below its bottom side
    ExpectNear(avoid.Compute(m_owner.get()), Vec2(0, 1));
    m_owner->SetPosition(Vec2(390, 500)); // 10 from a corner on each axis
    const float f = 100 / std::sqrt(200.0f) * 0.1f;
    ExpectNear(avoid.Compute(m_owner.get()), Vec2(-f / std::sqrt(2.0f), -f / std::sqrt(2.0f)));
    // The point is 20 from the left side and also 20 from the top; the tie goes to the left side.
    m_owner->SetPosition(Vec2(420, 530)); // inside, nearest the left side
    ExpectNear(avoid.Compute(m_owner.get()), Vec2(-1000, 0));
}

TEST_F(Steering, BridgesKeepOnlyThePushAcross)
{
    // The circle lies up and to the left of the owner, so the plain push has a positive part on
    // both axes and each bridge direction has something to remove.
    Obstacle(Pellux::Scene::Sphere2(Vec2(440, 440), 20));
    // A bridge of the level whose area holds every point the test uses.
    const auto bridge = [](int direction) {
        return std::unique_ptr<BridgeWaypoint>(
            new BridgeWaypoint(Vec2(500, 500), new Pellux::Scene::AABB2(WorldTest::Box(0, 0, 1000, 1000)), direction));
    };
    // Constructing the waypoint is enough for the functor to find it; it is not added to the world
    // here.
    std::unique_ptr<BridgeWaypoint> left = bridge(BridgeWaypoint::LEFT);
    Vec2 v = Sum(new AvoidObstaclesCrossBridges(1, 100));
    EXPECT_EQ(v.x, 0);
    EXPECT_GT(v.y, 0);
    // The first bridge must be gone before the second is made, so that one direction at a time
    // applies to the owner.
    left.reset();
    std::unique_ptr<BridgeWaypoint> down = bridge(BridgeWaypoint::DOWN);
    v = Sum(new AvoidObstaclesCrossBridges(1, 100));
    EXPECT_GT(v.x, 0);
    EXPECT_EQ(v.y, 0);
}

TEST_F(Steering, FriendsButNotItself)
{
    BoidsHumanoid* owner = Creature(Vec2(500, 500));
    BoidsHumanoid* friendly = Creature(Vec2(540, 500));
    // The owner is in the world too, so a search around it can find the owner itself. The friend
    // is 40 to the right, within the range of 50, and the push must come from it alone.
    World()->AddEntity(owner);
    World()->AddEntity(friendly);
    AvoidFriends avoid(1, 50);
    const Vec2 v = avoid.Compute(owner);
    EXPECT_LT(v.x, 0) << "pushed away from the friend";
    EXPECT_NEAR(v.y, 0, 1e-4f);
    owner->Die();
    EXPECT_TRUE(owner->GetSteering().empty());
}

} // namespace

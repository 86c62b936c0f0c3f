// The snake boss: the choice of the next grid waypoint, the walk to it, the
// chain following its head, shared life and lost segments, the bite, the
// chewing loop and the death.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "BossFightSupport.h"
#include "skirmer/world/objects/active_entities/bosses/SnakeBoss.h"
#include "skirmer/world/objects/active_entities/bosses/SnakeBossStates.h"
#include "skirmer/world/objects/static_entities/Waypoints.h"

namespace {

using namespace BossTest;
using Skirmer::World::SnakeBoss;
using Skirmer::World::SnakeBossPart;
using Skirmer::World::SnakeBossSeek;
using Skirmer::World::SnakeGridWaypoint;
// A waypoint reduced to its position and its grid column and row, so that Choose can be tested
// without a world.
typedef SnakeBossSeek::GridPoint Point;

// A 3 x 3 grid, 200 apart, cell (1, 1) at (300, 300); the grid's rows count
// upwards, so a head facing up keeps to the same or larger rows.
Vec2 CellAt(int x, int y)
{
    // Cell (0, 0) is at (100, 500) and cell (2, 1) at (500, 300): one row up takes 200 off y.
    return Vec2(100.0f + 200.0f * x, 500.0f - 200.0f * y);
}

class SnakeBossTest : public BossFightFixture {
protected:
    void TearDown() override
    {
        // gtest destroys the fixture's members only after TearDown, so the snake and then its
        // waypoints are deleted here, before the base fixture takes down the world they live in.
        m_snake.reset();
        m_grid.clear();
        BossFightFixture::TearDown();
    }

    void Grid(const std::vector<std::pair<int, int>>& cells)
    {
        // The snake is not handed these waypoints, so a test lays its grid before it starts the
        // fight.
        for (const auto& c : cells) m_grid.emplace_back(new SnakeGridWaypoint(CellAt(c.first, c.second), c.first, c.second));
    }

    SnakeBoss* Snake(const Vec2& at = Vec2(300, 300))
    {
        // The fixture owns the snake; the returned pointer is valid until the next call or
        // TearDown. The default position is the centre of cell (1, 1).
        m_snake.reset(new SnakeBoss(at));
        return m_snake.get();
    }

    // The snake past its intro, on the way to its first waypoint.
    SnakeBoss* Fighting()
    {
        SnakeBoss* snake = Snake();
        snake->StartFight();
        // The limit of 400 updates, over 13 s, leaves room for the whole intro.
        EXPECT_TRUE(StepUntil(snake, SnakeBossPart::STATE_MOVE_TO, 400));
        return snake;
    }

    std::vector<std::unique_ptr<SnakeGridWaypoint>> m_grid;
    std::unique_ptr<SnakeBoss> m_snake;
};

TEST(SnakeBossSeekChoice, CandidatesShareARowOrColumnAndLieAheadOfTheFacing)
{
    // Every cell of a 3 x 3 grid; the head in the centre.
    std::vector<Point> grid;
    // The cells are listed row by row, so from the centre the neighbours come in the order (1, 0),
    // (0, 1), (2, 1), (1, 2). The expected results below depend on this order.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) grid.push_back(Point{CellAt(x, y), x, y});
    auto cell = [&](int index) { return std::make_pair(grid[index].gridX, grid[index].gridY); };
    struct Case {
        const char* what;
        int facing;
        double draw;
        Vec2 player;
        // In the last case (0, 1) and (2, 1) are equally far from the player, and the one listed
        // first wins. In the first case (0, 1) lies behind the head, and (1, 2) is the last of the
        // three that remain.
        std::pair<int, int> want;
    } cases[] = {
        // Low draws keep the last candidate in list order.
        {"facing right, all low: last of up, down, right", Humanoid::FACING_RIGHT, 0.2, Vec2(0, 0), {1, 2}},
        {"facing down, all low: never a larger row", Humanoid::FACING_DOWN, 0.2, Vec2(0, 0), {2, 1}},
        {"facing left, all high: nearest to the player", Humanoid::FACING_LEFT, 0.9, CellAt(0, 1), {0, 1}},
        {"facing down, all high: the player far below", Humanoid::FACING_DOWN, 0.9, Vec2(300, 2000), {1, 0}},
        {"facing up, all high: never a smaller row", Humanoid::FACING_UP, 0.9, Vec2(300, 2000), {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int index = SnakeBossSeek::Choose(grid, 1, 1, c.facing, c.player, [&] { return c.draw; });
        ASSERT_GE(index, 0);
        EXPECT_EQ(cell(index), c.want);
    }
    // Mixed draws: the high one wins over later low ones.
    std::vector<double> draws{0.9, 0.1, 0.1};
    size_t next = 0;
    // The draws meet the candidates (1, 0), (2, 1) and (1, 2) in turn. The high draw picks (1, 0),
    // and the two low ones after it don't replace it.
    int index = SnakeBossSeek::Choose(grid, 1, 1, Humanoid::FACING_RIGHT, Vec2(0, 0), [&] { return draws[next++]; });
    EXPECT_EQ(cell(index), std::make_pair(1, 0));
    // A diagonal neighbour or the cell itself never qualifies.
    std::vector<Point> lonely{Point{CellAt(1, 1), 1, 1}, Point{CellAt(2, 2), 2, 2}, Point{CellAt(0, 0), 0, 0}};
    // The neighbours share neither a row nor a column with (1, 1), so the answer is -1, for no
    // waypoint.
    EXPECT_EQ(SnakeBossSeek::Choose(lonely, 1, 1, Humanoid::FACING_DOWN, Vec2(0, 0), [] { return 0.9; }), -1);
    // Only a cell behind the facing: none.
    std::vector<Point> behind{Point{CellAt(0, 1), 0, 1}};
    EXPECT_EQ(SnakeBossSeek::Choose(behind, 1, 1, Humanoid::FACING_RIGHT, Vec2(0, 0), [] { return 0.9; }), -1);
}

TEST_F(SnakeBossTest, TheHeadWalksTheGridAndStandsWhereNoNeighbourIsLeft)
{
    // Cell (1, 1) with one neighbour right of it: after it, nothing lies
    // ahead.
    Grid({{1, 1}, {2, 1}});
    SnakeBoss* snake = Fighting();
    EXPECT_EQ(snake->GetGridX(), 1);
    EXPECT_EQ(snake->GetGridY(), 1);
    auto* moveTo = static_cast<Skirmer::World::SnakeBossMoveTo*>(snake->GetMachine().GetState(SnakeBossPart::STATE_MOVE_TO));
    // The head already stands on cell (1, 1), so its first target is its own place.
    EXPECT_EQ(moveTo->GetTarget().x, CellAt(1, 1).x);
    Step(snake, 60); // 2 s at 100 a second: (1, 1) is on the spot, (2, 1) 200 right
    EXPECT_EQ(snake->GetGridX(), 2);
    // One more second lets the head complete the 200 units. From (2, 1) the only other cell lies
    // behind a head facing right, so there is nowhere left to go.
    Step(snake, 30);
    EXPECT_EQ(snake->GetDirection(), Humanoid::FACING_RIGHT);
    EXPECT_FLOAT_EQ(snake->m_position.x, CellAt(2, 1).x);
    EXPECT_FLOAT_EQ(snake->m_position.y, CellAt(2, 1).y) << "it stands on the last waypoint";
    Step(snake, 30);
    // The position includes the sideways wave of the walk, so a wave added anew on each update
    // would make the standing head drift.
    EXPECT_FLOAT_EQ(snake->m_position.x, CellAt(2, 1).x) << "and the wave never accumulates";
}

TEST_F(SnakeBossTest, WithoutAStartCellTheHeadMakesForTheOrigin)
{
    // Neither waypoint is the cell the head stands on, which is (1, 1).
    Grid({{0, 0}, {2, 1}});
    SnakeBoss* snake = Fighting();
    auto* moveTo = static_cast<Skirmer::World::SnakeBossMoveTo*>(snake->GetMachine().GetState(SnakeBossPart::STATE_MOVE_TO));
    // This is the point (0, 0) itself and not the waypoint of cell (0, 0), which is at (100, 500).
    EXPECT_FLOAT_EQ(moveTo->GetTarget().x, 0);
    EXPECT_FLOAT_EQ(moveTo->GetTarget().y, 0);
    EXPECT_EQ(snake->GetGridX(), 0);
}

TEST_F(SnakeBossTest, AHeadOneUnitAwayArrivesExactlyInOneFrame)
{
    SnakeBoss* snake = Snake();
    // The fight is not started in this test, so the walk speed is set by hand.
    snake->SetStat(Humanoid::CA_WALK_SPEED, 100);
    auto* moveTo = static_cast<Skirmer::World::SnakeBossMoveTo*>(snake->GetMachine().GetState(SnakeBossPart::STATE_MOVE_TO));
    moveTo->SetTarget(Vec2(301, 300), SnakeBossPart::STATE_SEEK);
    snake->GetMachine().RequestChange(SnakeBossPart::STATE_MOVE_TO);
    // At 100 a second this frame covers 2.5 units, more than the 1 unit to the target. The head
    // must stop on the target instead of running past it. The part is updated directly to choose
    // the frame length.
    snake->UpdatePart(0.025f);
    EXPECT_FLOAT_EQ(snake->m_position.x, 301);
    EXPECT_FLOAT_EQ(snake->m_position.y, 300);
    EXPECT_FLOAT_EQ(snake->GetSpeed(), 0);
}

TEST_F(SnakeBossTest, TheIntroFliesTheCameraBelowTheHeadAndHoldsThePlayer)
{
    Grid({{1, 1}});
    SnakeBoss* snake = Snake(Vec2(300, 200));
    // Making the snake starts no chewing loop; only StartFight does.
    EXPECT_EQ(Fight().loops.size(), 0u);
    snake->StartFight();
    Step(snake);
    ASSERT_EQ(snake->GetStateId(), SnakeBossPart::STATE_INTRO);
    EXPECT_EQ(Fight().loops, std::vector<std::string>{"SFX_SNAKE_CHEW_LOOP"});
    EXPECT_EQ(Fight().music, std::vector<std::string>{"MUSIC_BOSS_THEME"});
    EXPECT_FALSE(World()->GetPlayer()->AreControlsEnabled());
    // After about 2 s the camera has reached y 300, for a head at y 200.
    Step(snake, 60);
    EXPECT_NEAR(m_camera->m_position.y, 300, 1) << "100 below the head";
    // Segment 0 is the head; the others already follow while it is still in its intro.
    for (int i = 1; i < SnakeBoss::SEGMENTS; ++i) EXPECT_EQ(snake->GetSegment(i)->GetStateId(), SnakeBossPart::STATE_FOLLOW);
    ASSERT_TRUE(StepUntil(snake, SnakeBossPart::STATE_MOVE_TO, 400));
    EXPECT_TRUE(World()->GetPlayer()->AreControlsEnabled());
    EXPECT_FALSE(TraceRunning());
}

TEST_F(SnakeBossTest, FollowersRunToTheTurnAndThenKeepOneSpacingBehind)
{
    // The head starts at (1, 1) facing down with the chain above it, then
    // turns right towards (2, 1).
    Grid({{1, 1}, {2, 1}});
    SnakeBoss* snake = Fighting();
    // Long enough for the head to turn and stop at (2, 1), 200 beyond the turn. With a spacing of
    // 117, segment 1 is then 83 past the turn and segment 2 still 34 above it.
    Step(snake, 200);
    ASSERT_EQ(snake->GetDirection(), Humanoid::FACING_RIGHT);
    for (int i = 0; i + 1 < SnakeBoss::SEGMENTS; ++i) {
        SCOPED_TRACE(i);
        SnakeBossPart* leader = snake->GetSegment(i);
        SnakeBossPart* follower = snake->GetSegment(i + 1);
        // A pair on either side of the turn is not one spacing apart along a single axis, so it is
        // left out.
        if (follower->GetDirection() != leader->GetDirection()) continue;
        // Positions as drawn: along a row each index sits 0.1 higher, down
        // a column each sways sideways by its own wave.
        const Vec2 gap = leader->m_position - follower->m_position;
        if (leader->GetDirection() == Humanoid::FACING_RIGHT) {
            EXPECT_NEAR(gap.x, 117, 0.01f);
            EXPECT_NEAR(gap.y, 0.1f, 0.01f);
        } else {
            // On this path a segment can only face down or right, so any other direction fails
            // here.
            EXPECT_EQ(leader->GetDirection(), Humanoid::FACING_DOWN);
            // Only y is compared, because the two segments sway sideways by different amounts.
            EXPECT_NEAR(gap.y, 117, 0.01f);
        }
    }
    EXPECT_EQ(snake->GetSegment(1)->GetDirection(), Humanoid::FACING_RIGHT) << "the first follower has turned";
    // Still coming down, the tail is in the turn's column, above it.
    SnakeBossPart* tail = snake->GetSegment(SnakeBoss::SEGMENTS - 1);
    if (tail->GetDirection() == Humanoid::FACING_DOWN) {
        EXPECT_LT(tail->m_position.y, CellAt(1, 1).y);
        EXPECT_NEAR(tail->m_position.x, CellAt(1, 1).x, 30.5f);
    }
}

TEST_F(SnakeBossTest, BlowsShareOneLifeAndCostSegmentsFromTheTail)
{
    Grid({{1, 1}});
    SnakeBoss* snake = Fighting();
    SnakeBossPart* struck = snake->GetSegment(2);
    // Taken before the blow, because the lost segments are expected at the place of the struck
    // one.
    const Vec2 where = struck->m_position;
    Recorded().sounds.clear();
    struck->ReceiveDamage(Vec2(0, 0), 350, nullptr); // 1.0 -> 0.5: 8 -> 5
    EXPECT_EQ(snake->GetCount(), 5);
    // The blow hit segment 2 only, yet each segment still in the chain reads the same 350 life.
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(snake->GetSegment(i)->GetStat(Humanoid::CA_LIFE), 350);
    EXPECT_EQ(Recorded().sounds.size(), 3u) << "one hit sound per lost segment";
    for (int i = 5; i < 8; ++i) {
        SCOPED_TRACE(i);
        SnakeBossPart* lost = snake->GetSegment(i);
        // The old tail is among the lost and turns into a torso, while segment 4 becomes the new
        // tail of the shortened chain.
        EXPECT_EQ(lost->GetKind(), SnakeBossPart::KIND_TORSO);
        EXPECT_FLOAT_EQ(lost->m_position.x, where.x);
        EXPECT_EQ(lost->GetHeadLink(), nullptr);
        EXPECT_FALSE(lost->CanBeHit());
    }
    EXPECT_EQ(snake->GetSegment(4)->GetKind(), SnakeBossPart::KIND_TAIL);

    struck->ReceiveDamage(Vec2(0, 0), 350, nullptr);
    EXPECT_FLOAT_EQ(snake->GetStat(Humanoid::CA_LIFE), 350) << "within the cooldown";
    // The lost segments start to explode on the next update, not within the blow itself.
    Step(snake);
    for (int i = 5; i < 8; ++i) EXPECT_EQ(snake->GetSegment(i)->GetStateId(), SnakeBossPart::STATE_EXPLODE);
    // Brings the time since the first blow to 16 updates, just over half a second, so the next
    // blow counts.
    Step(snake, 15);
    // 350 less 280 leaves 70, a tenth of the full 700.
    snake->GetSegment(1)->ReceiveDamage(Vec2(0, 0), 280, nullptr); // 0.1: 2 left
    EXPECT_EQ(snake->GetCount(), 2);
    Step(snake, 15);
    // Leaves 1 life. The head and one segment remain for as long as the snake lives.
    snake->ReceiveDamage(Vec2(0, 0), 69, nullptr); // still 2 while life remains
    EXPECT_EQ(snake->GetCount(), 2);
    Step(snake, 30);
    EXPECT_EQ(snake->GetSegment(7)->GetStateId(), SnakeBossPart::STATE_NONE) << "the explosion ends";
}

TEST_F(SnakeBossTest, TheHeadBitesOnContactUntilItDies)
{
    Grid({{1, 1}});
    SnakeBoss* snake = Fighting();
    // Below the head and close enough to touch it, so the bite pushes the hero downwards.
    HeroAt(snake->m_position + Vec2(0, 60));
    Step(snake);
    ASSERT_FALSE(Blows().empty());
    EXPECT_GT(Blows().back().damage, 0);
    EXPECT_GT(Blows().back().push.y, 0);
    snake->ReceiveDamage(Vec2(0, 0), 1000, nullptr);
    // Emptied after the deadly blow so that only bites by the dead head would show. The hero is
    // then put back in contact with it.
    Blows().clear();
    HeroAt(snake->m_position + Vec2(0, 60));
    Step(snake, 3);
    EXPECT_TRUE(Blows().empty());
}

TEST_F(SnakeBossTest, DeathStopsTheChewingDropsTheHeadsLootAndLeavesFliesOnEverySegment)
{
    Grid({{1, 1}});
    SnakeBoss* snake = Fighting();
    ASSERT_EQ(snake->GetDrops().size(), 5u);
    // One blow to a middle segment takes the whole shared life and so kills all eight segments.
    snake->GetSegment(3)->ReceiveDamage(Vec2(0, 0), 700, nullptr);
    // No update has run since the blow, so the loop, the kill, the death sound and the state of
    // the segments are all settled within ReceiveDamage.
    EXPECT_EQ(Fight().loopsStopped, 1);
    EXPECT_EQ(Recorded().kills, std::vector<std::string>{"SnakeBoss:2"});
    EXPECT_EQ(Recorded().sounds.back(), "SFX_SNAKE_DEATH");
    for (int i = 0; i < 8; ++i) {
        SnakeBossPart* part = snake->GetSegment(i);
        EXPECT_TRUE(part->IsDead());
        EXPECT_FALSE(part->GetCollisionObject()->IsBlocking());
        EXPECT_FALSE(part->CanBeHit());
    }
    Step(snake);
    // The segments enter the death state together, on the first update after the blow.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(snake->GetSegment(i)->GetStateId(), SnakeBossPart::STATE_DIE);
    Step(snake, 60);
    // Five items in all for eight segments: only the head's loot is dropped, whereas each segment
    // below leaves flies of its own.
    EXPECT_EQ(Drops().size(), 5u);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(snake->GetSegment(i)->GetStateId(), SnakeBossPart::STATE_NONE);
    ASSERT_EQ(Flies().size(), 8u);
    for (int n : Flies()) EXPECT_GE(n, 4);
    // A blow on the dead does nothing.
    snake->GetSegment(0)->ReceiveDamage(Vec2(0, 0), 10, nullptr);
    // The total is still the one kill from the deadly blow.
    EXPECT_EQ(Recorded().kills.size(), 1u);
}

TEST_F(SnakeBossTest, TheChewingStopsWhenTheSnakeLeavesTheLevelAndARestartKeepsOneLoop)
{
    Grid({{1, 1}});
    SnakeBoss* snake = Snake();
    snake->StartFight();
    // The second start stops the first loop before another plays: two started and one stopped
    // leaves one running.
    snake->StartFight();
    EXPECT_EQ(Fight().loops.size(), 2u);
    EXPECT_EQ(Fight().loopsStopped, 1);
    // Deleting the snake stops the loop that is still playing, so stops and starts are both at
    // two.
    m_snake.reset();
    EXPECT_EQ(Fight().loopsStopped, 2);
}

} // namespace

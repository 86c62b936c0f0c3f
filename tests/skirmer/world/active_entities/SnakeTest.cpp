// The snake critter: runs that stay in its area, a body that grows to five
// segments and then keeps its length, and freezing out of view.
#include <gtest/gtest.h>

#include <memory>

#include "../WorldTestSupport.h"
#include "skirmer/common/ApplicationSettings.h"
#include "skirmer/scene/GfxPolyLine.h"
#include "skirmer/world/objects/active_entities/Snake.h"

namespace {

using Skirmer::World::Snake;
typedef Pellux::Math::Vector2<float> Vec2;

float BodyLength(const Skirmer::Scene::GfxPolyLine* body)
{
    float sum = 0;
    for (size_t i = 0; i < body->GetSegments().size(); ++i) sum += body->GetSegmentLength(static_cast<int>(i));
    return sum;
}

class SnakeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Skirmer::ApplicationSettings::SetGameScale(1.0f);
        Snake::SeedRandom(5);
    }
};

TEST_F(SnakeTest, StaysInItsAreaAndGrowsToFiveSegmentsThenKeepsItsLength)
{
    const Pellux::Scene::AABB2 area = WorldTest::Box(0, 0, 60, 40);
    Snake snake(area);
    EXPECT_EQ(snake.GetCollisionObject(), nullptr) << "attacks and pickups ignore it";
    size_t most = 0;
    float grownLength = -1;
    for (int frame = 0; frame < 3000; ++frame) {
        snake.Update(1.0f / 30);
        ASSERT_GE(snake.m_position.x, area.m_min.x - 1e-3f);
        ASSERT_LE(snake.m_position.x, area.m_max.x + 1e-3f);
        ASSERT_GE(snake.m_position.y, area.m_min.y - 1e-3f);
        ASSERT_LE(snake.m_position.y, area.m_max.y + 1e-3f);
        const size_t segments = snake.GetBody()->GetSegments().size();
        most = std::max(most, segments);
        if (segments >= 5 && grownLength < 0) grownLength = BodyLength(snake.GetBody());
    }
    EXPECT_GE(most, 5u);
    ASSERT_GT(grownLength, 0);
    // Head and tail move by the same distance: the length does not grow
    // past what the body had when it reached five segments, by more than
    // one run's worth of a new segment.
    EXPECT_LT(BodyLength(snake.GetBody()), grownLength + 16.0f * 1.5f + 1e-3f);
}

TEST_F(SnakeTest, ARunThatWouldLeaveTheAreaEndsOnItsBorderAtTheSameSpeed)
{
    Snake snake(Vec2(10, 10), Vec2(2, 2));
    for (int i = 0; i < 50; ++i) {
        snake.ChooseRun();
        const Vec2 v = snake.GetRunVelocity();
        const Vec2 end = snake.m_position + v * snake.GetRunTimeLeft();
        EXPECT_GE(end.x, 8 - 1e-3f);
        EXPECT_LE(end.x, 12 + 1e-3f);
        EXPECT_GE(end.y, 8 - 1e-3f);
        EXPECT_LE(end.y, 12 + 1e-3f);
        const float speed = v.Length();
        if (speed > 0) {
            EXPECT_GE(speed, 12 - 1e-3f);
            EXPECT_LE(speed, 16 + 1e-3f);
        }
        snake.m_position = end;
    }
}

TEST_F(SnakeTest, OutOfViewForFiveSecondsItFreezesUntilSeenAgain)
{
    Snake snake(Vec2(100, 100), Vec2(80, 80));
    snake.GetBody()->m_flags |= Skirmer::Scene::RenderObject::CULLED;
    for (int i = 0; i < 151; ++i) snake.Update(1.0f / 30); // just over 5 s
    const Vec2 frozen = snake.m_position;
    for (int i = 0; i < 90; ++i) snake.Update(1.0f / 30);
    EXPECT_EQ(snake.m_position.x, frozen.x);
    EXPECT_EQ(snake.m_position.y, frozen.y);
    snake.GetBody()->m_flags &= ~static_cast<uint32_t>(Skirmer::Scene::RenderObject::CULLED);
    bool moved = false;
    for (int i = 0; i < 90 && !moved; ++i) {
        snake.Update(1.0f / 30);
        moved = snake.m_position.x != frozen.x || snake.m_position.y != frozen.y;
    }
    EXPECT_TRUE(moved);
}

} // namespace

// The trail line: segment vectors and lengths as points move, are added,
// constrained and dropped, its growing box, and what it draws.
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "skirmer/scene/GfxPolyLine.h"

namespace {

using namespace Skirmer::Scene;
typedef RenderObject::Vec2 Vec2;

TEST(GfxPolyLine, PointsSegmentsAndBox)
{
    SceneTest::RecordedTarget target;
    GfxPolyLine line(Zelk::Color(79, 77, 84), 2, false);
    ASSERT_EQ(line.GetPoints().size(), 1u);
    EXPECT_TRUE(line.GetSegments().empty());
    EXPECT_EQ(line.m_batchKey, 0u);
    line.Draw(target.Surface());
    EXPECT_TRUE(target.Drawn().empty());

    line.AddPoint(Vec2(3, 4));
    EXPECT_EQ(line.GetSegments()[0], Vec2(3, 4));
    EXPECT_EQ(line.GetSegmentLength(0), 5.0f);
    EXPECT_EQ(line.GetBoundingArea()->m_min, Vec2(0, 0));
    EXPECT_EQ(line.GetBoundingArea()->m_max, Vec2(3, 4));
    line.Draw(target.Surface());
    EXPECT_FALSE(target.Drawn().empty());

    // Shortening the tail moves the first point along the segment.
    line.ConstrainSegment(0, 2.5f, false);
    EXPECT_EQ(line.GetPoints()[0], Vec2(1.5f, 2));
    EXPECT_EQ(line.GetPoints()[1], Vec2(3, 4));
    EXPECT_EQ(line.GetSegments()[0], Vec2(1.5f, 2));
    EXPECT_EQ(line.GetSegmentLength(0), 2.5f);

    // Moving the head changes only the last segment.
    line.AddPoint(Vec2(3, 10));
    line.SetPoint(2, Vec2(9, 12));
    EXPECT_EQ(line.GetSegments()[0], Vec2(1.5f, 2));
    EXPECT_EQ(line.GetSegments()[1], Vec2(6, 8));
    EXPECT_EQ(line.GetSegmentLength(1), 10.0f);
    EXPECT_EQ(line.GetBoundingArea()->m_max, Vec2(9, 12));

    // Forward: the end point moves; the next segment's vector follows but
    // its stored length stays.
    line.ConstrainSegment(0, 5.0f, true);
    EXPECT_EQ(line.GetPoints()[1], Vec2(4.5f, 6));
    EXPECT_EQ(line.GetSegments()[1], Vec2(4.5f, 6));
    EXPECT_EQ(line.GetSegmentLength(1), 10.0f);

    // The render position stays; the first point moves.
    line.SetPosition(Vec2(-2, -1));
    EXPECT_EQ(line.GetPoints()[0], Vec2(-2, -1));
    EXPECT_EQ(line.m_position, Vec2(0, 0));
    EXPECT_EQ(line.GetBoundingArea()->m_min, Vec2(-2, -1));

    line.RemoveFirstPoint();
    ASSERT_EQ(line.GetPoints().size(), 2u);
    EXPECT_EQ(line.GetSegments().size(), 1u);
    EXPECT_EQ(line.GetSegmentLength(0), 10.0f);
    EXPECT_EQ(line.GetBoundingArea()->m_min, Vec2(-2, -1)); // never shrinks
    line.RemoveFirstPoint();
    line.RemoveFirstPoint();
    EXPECT_EQ(line.GetPoints().size(), 1u);
    EXPECT_EQ(line.GetPoints()[0], Vec2(9, 12));
}

TEST(GfxPolyLine, ZeroLengthSegmentHasNoDirection)
{
    GfxPolyLine line(Zelk::Color(), 2, false);
    line.AddPoint(Vec2(0, 0));
    line.ConstrainSegment(0, 3.0f, false);
    EXPECT_EQ(line.GetSegments()[0], Vec2(0, 0));
    EXPECT_EQ(line.GetSegmentLength(0), 3.0f);
    EXPECT_EQ(line.GetPoints()[0], Vec2(0, 0));
}

} // namespace

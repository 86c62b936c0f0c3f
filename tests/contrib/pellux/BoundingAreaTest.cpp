// Boxes, oriented boxes and circles: the overlap matrix, containment,
// conversion, merging, emptiness and the transforms.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "pellux/scene/AABB2.h"
#include "pellux/scene/OBB2.h"
#include "pellux/scene/SceneDebug.h"
#include "pellux/scene/Sphere2.h"

namespace {

using namespace Pellux::Scene;

// The largest finite float, which an oriented box's extents take when it is scaled by 0.
const float MAX_REAL = 3.40282347e38f;
// A quarter turn in radians; half of it gives the 45-degree cases.
const float QUARTER_TURN = 1.57079637f;

// A shape of each kind over the square (x0, 0)-(x0 + 10, 10): the box
// itself, the oriented box with the same extent, the inscribed circle.
std::unique_ptr<BoundingArea2> ShapeOverSquare(int kind, float x0)
{
    // All three shapes reach exactly x0 and x0 + 10 on the line y = 5, so a gap between two of
    // them means the same for each pairing. Any kind other than 0 or 1 gives the circle.
    switch (kind) {
    case 0: return std::make_unique<AABB2>(Vec2(x0 + 5, 5), Vec2(5, 5));
    case 1: return std::make_unique<OBB2>(Vec2(x0 + 5, 5), Vec2(5, 5), Vec2(1, 0), Vec2(0, 1));
    default: return std::make_unique<Sphere2>(Vec2(x0 + 5, 5), 5.0f);
    }
}

TEST(BoundingArea2, OverlapMatrixForApartTouchingAndOverlapping)
{
    const char* names[3] = {"box", "oriented box", "circle"};
    // The second shape starts at x = 10 + gap. Touching overlaps for every
    // pair except box with box and circle with circle, which are strict.
    struct Config {
        const char* name;
        float gap;
        // The row is the kind of the left shape and the column that of the right one.
        bool expected[3][3];
    } configs[] = {
        {"apart", 5, {{false, false, false}, {false, false, false}, {false, false, false}}},
        {"touching", 0, {{false, true, true}, {true, true, true}, {true, true, false}}},
        {"overlapping", -1, {{true, true, true}, {true, true, true}, {true, true, true}}},
    };
    for (const Config& c : configs) {
        for (int a = 0; a < 3; ++a) {
            for (int b = 0; b < 3; ++b) {
                SCOPED_TRACE(std::string(c.name) + ": " + names[a] + " with " + names[b]);
                auto left = ShapeOverSquare(a, 0);
                auto right = ShapeOverSquare(b, 10 + c.gap);
                EXPECT_EQ(left->Intersects(*right), c.expected[a][b]);
                // The call is turned round, so the kinds index the table as [b][a]. This asks each
                // pairing from both sides and catches one direction handled differently from the
                // other.
                EXPECT_EQ(right->Intersects(*left), c.expected[b][a]);
            }
        }
    }
}

TEST(BoundingArea2, OverlapEdgeCases)
{
    AABB2 box(Vec2(5, 5), Vec2(5, 5));
    EXPECT_TRUE(box.Intersects(AABB2(Vec2(14.9995f, 5), Vec2(5.0005f, 5)))); // starts at 9.999

    AABB2 point;
    // The point box has equal corners, and box against box compares strictly, so it does not even
    // overlap itself.
    point.SetPoint(Vec2(3, 3));
    EXPECT_FALSE(point.Intersects(point)) << "two equal single-point boxes";
    EXPECT_TRUE(point.Intersects(box)) << "a point strictly inside a box";
    // The centre (10, 3) lies on the edge x = 10. Its distance to the box is 0, which a radius of
    // 0 still reaches.
    EXPECT_TRUE(Sphere2(10, 3, 0).Intersects(box)) << "zero radius on the edge";
    OBB2 zero;
    // Oriented boxes count touching as overlap, unlike plain boxes, so zero size at zero distance
    // is a hit.
    EXPECT_TRUE(zero.Intersects(zero)) << "zero-size oriented boxes at one centre";

    // A diamond whose enclosing box overlaps the box's corner but which is
    // separated along its own diagonal axis.
    OBB2 diamond(Vec2(12, 12), Vec2(2, 2), Vec2(1, 0), Vec2(0, 1));
    // Turned by 45 degrees, the diamond reaches 2.83 from its centre along x and y, so its
    // enclosing box starts at 9.17 and covers the corner (10, 10). Along the diagonal the corner
    // projects to 14.14, while the diamond begins at 16.97 - 2 = 14.97, so they are apart.
    diamond.Rotate(QUARTER_TURN / 2);
    ASSERT_TRUE(box.Intersects(AABB2(diamond)));
    EXPECT_FALSE(box.Intersects(diamond));
    EXPECT_FALSE(diamond.Intersects(box));
    EXPECT_FALSE(OBB2::Intersects(diamond, OBB2(Vec2(5, 5), Vec2(5, 5), Vec2(1, 0), Vec2(0, 1))));
}

TEST(BoundingArea2, EmptyShapesOverlapAndContainNothing)
{
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        // Create hands over a heap object; the unique_ptr takes ownership.
        std::unique_ptr<BoundingArea2> empty(BoundingArea2::Create(kind));
        empty->MakeEmpty();
        ASSERT_TRUE(empty->IsEmpty());
        EXPECT_FALSE(empty->Contains(Vec2(0, 0)));
        for (int other = 0; other < 3; ++other) {
            auto shape = ShapeOverSquare(other, -5);
            EXPECT_FALSE(empty->Intersects(*shape));
            EXPECT_FALSE(shape->Intersects(*empty));
        }
        // Moving, scaling and turning keep it empty.
        empty->Translate(Vec2(100, 50));
        // The transforms run one after another on the same shape, so its empty state has to
        // survive the arithmetic of all three.
        empty->Scale(2);
        empty->Rotate(1);
        EXPECT_TRUE(empty->IsEmpty());
        // Every kind made from it is empty as well.
        for (int other = 0; other < 3; ++other) {
            std::unique_ptr<BoundingArea2> copy(BoundingArea2::Create(other));
            // The target starts as a single point, which is not empty, so a true answer below must
            // come from the source.
            copy->SetFrom(*empty);
            EXPECT_TRUE(copy->IsEmpty()) << "kind " << other;
        }
    }
}

TEST(BoundingArea2, CreateAndPoints)
{
    for (int kind = 0; kind < 3; ++kind) {
        std::unique_ptr<BoundingArea2> shape(BoundingArea2::Create(kind));
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->GetKind(), kind);
        // A new shape is a point and not empty: the two states are distinct.
        EXPECT_TRUE(shape->IsPoint());
        EXPECT_FALSE(shape->IsEmpty());
        shape->SetPoint(Vec2(4, 4));
        EXPECT_TRUE(shape->IsPoint());
        EXPECT_TRUE(shape->Contains(Vec2(4, 4)));
        // Containment in a point has no tolerance, not even 0.01.
        EXPECT_FALSE(shape->Contains(Vec2(4, 4.01f)));
    }
    // Kinds outside 0 to 2 give null, which callers have to expect.
    EXPECT_EQ(BoundingArea2::Create(3), nullptr);
    EXPECT_EQ(BoundingArea2::Create(-1), nullptr);
    std::unique_ptr<BoundingArea2> obb(BoundingArea2::Create(1));
    EXPECT_EQ(static_cast<OBB2&>(*obb).m_axis[1], Vec2(0, 1));

    // Four numbers mean centre and full size: centre (2, 3) with width 4 and height 6 spans (0, 0)
    // to (4, 6). The two-vector form takes half sizes instead.
    AABB2 sized(2, 3, 4, 6);
    EXPECT_EQ(sized.m_min, Vec2(0, 0));
    EXPECT_EQ(sized.m_max, Vec2(4, 6));
}

TEST(BoundingArea2, Containment)
{
    AABB2 box(Vec2(5, 5), Vec2(5, 5));
    // Edges are inclusive, so a corner counts as inside, and a box contains an equal box.
    EXPECT_TRUE(box.Contains(Vec2(10, 0)));
    EXPECT_FALSE(box.Contains(Vec2(10.001f, 5)));
    EXPECT_TRUE(box.Contains(AABB2(Vec2(5, 5), Vec2(5, 5))));
    EXPECT_TRUE(box.Contains(Sphere2(5, 5, 5)));
    // At radius 5.01 the circle reaches 10.01, just past the edge.
    EXPECT_FALSE(box.Contains(Sphere2(5, 5, 5.01f)));
    OBB2 turned(Vec2(5, 5), Vec2(5, 1), Vec2(1, 0), Vec2(0, 1));
    // Half-size 5 x 0.7071 + 1 x 0.7071 = 4.24 stays below the box's 5.
    turned.Rotate(QUARTER_TURN / 2); // enclosing half-size about 4.24
    EXPECT_TRUE(box.Contains(turned));

    OBB2 flat(Vec2(0, 0), Vec2(10, 2), Vec2(1, 0), Vec2(0, 1));
    EXPECT_TRUE(flat.Contains(Vec2(10, 2)));
    EXPECT_FALSE(flat.Contains(Vec2(10.1f, 0)));
    // The small box would fit inside the 20 by 4 rectangle, yet the expected answer is false: an
    // oriented box gives a geometric answer for points but not for areas.
    EXPECT_FALSE(flat.Contains(AABB2(Vec2(0, 0), Vec2(1, 1))));
    EXPECT_FALSE(flat.Contains(Sphere2(0.5f)));

    Sphere2 circle(0, 0, 10);
    // 6 x 6 + 8 x 8 = 100, exactly the squared radius, and the rim counts as inside.
    EXPECT_TRUE(circle.Contains(Vec2(6, 8)));
    EXPECT_FALSE(circle.Contains(Vec2(6, 8.01f)));
    // A circle fits when centre distance plus its radius stays within the outer radius: 4 + 6 = 10
    // passes, 4.01 + 6 does not.
    EXPECT_TRUE(circle.Contains(Sphere2(4, 0, 6)));
    EXPECT_FALSE(circle.Contains(Sphere2(4.01f, 0, 6)));
    EXPECT_FALSE(circle.Contains(Sphere2(0, 0, 11)));
    EXPECT_TRUE(circle.Contains(AABB2(Vec2(3, 4), Vec2(3, 4)))) << "farthest corner (6, 8)";
    EXPECT_FALSE(circle.Contains(AABB2(Vec2(3, 4), Vec2(3, 4.01f))));
}

TEST(BoundingArea2, Conversions)
{
    AABB2 fromCircle(Sphere2(1, 2, 3));
    EXPECT_EQ(fromCircle.m_min, Vec2(-2, -1));
    EXPECT_EQ(fromCircle.m_max, Vec2(4, 5));

    OBB2 slanted(Vec2(0, 0), Vec2(5, 1), Vec2(0.6f, 0.8f), Vec2(-0.8f, 0.6f));
    // Each half-size of the enclosing box adds the extents times the absolute axis components, so
    // the negative sign in the second axis does not matter.
    AABB2 enclosing(slanted);
    EXPECT_FLOAT_EQ(enclosing.m_max.x, 3.8f); // 5 x 0.6 + 1 x 0.8
    EXPECT_FLOAT_EQ(enclosing.m_max.y, 4.6f); // 5 x 0.8 + 1 x 0.6
    EXPECT_EQ(enclosing.m_min, -enclosing.m_max);

    OBB2 fromBox;
    fromBox.SetFrom(AABB2(Vec2(2, 3), Vec2(4, 1)));
    EXPECT_EQ(fromBox.m_center, Vec2(2, 3));
    EXPECT_EQ(fromBox.m_extents, Vec2(4, 1));
    // A circle becomes the square around it, with the radius as both extents.
    fromBox.SetFrom(Sphere2(7, 7, 2));
    EXPECT_EQ(fromBox.m_center, Vec2(7, 7));
    EXPECT_EQ(fromBox.m_extents, Vec2(2, 2));
    EXPECT_EQ(fromBox.m_axis[0], Vec2(1, 0));

    // The circle passes through the corners: half sizes 3 and 4 give radius 5.
    Sphere2 aroundBox(AABB2(Vec2(1, 1), Vec2(3, 4)));
    EXPECT_EQ(aroundBox.m_center, Vec2(1, 1));
    EXPECT_EQ(aroundBox.m_radius, 5.0f);
    Sphere2 aroundSlanted(slanted); // through the enclosing box
    // The slanted box's own corners are only about 5.10 from the centre, but going through the
    // enclosing box gives about 5.97, so the circle is looser than necessary.
    EXPECT_FLOAT_EQ(aroundSlanted.m_radius, std::sqrt(3.8f * 3.8f + 4.6f * 4.6f));
}

TEST(BoundingArea2, MergeGrowsBoxesAndCircles)
{
    // Into an empty box, every kind gives its enclosing box.
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        AABB2 grown;
        // An empty box adds nothing of its own, so the result is exactly the extent of the shape
        // merged in.
        grown.MakeEmpty();
        grown.Merge(*ShapeOverSquare(kind, 20));
        EXPECT_EQ(grown.m_min, Vec2(20, 0));
        EXPECT_EQ(grown.m_max, Vec2(30, 10));
        // The unit circle spans -1 to 1 on both axes, so it pulls the minimum down and leaves the
        // maximum alone.
        grown.Merge(Sphere2(0, 0, 1));
        EXPECT_EQ(grown.m_min, Vec2(-1, -1));
        EXPECT_EQ(grown.m_max, Vec2(30, 10));
    }

    Sphere2 right(10, 0, 1);
    // Together the circles span x from -1 to 11: a width of 12 gives radius 6 around x = 5.
    right.Merge(Sphere2(0, 0, 1));
    EXPECT_EQ(right.m_center, Vec2(5, 0));
    EXPECT_EQ(right.m_radius, 6.0f);

    Sphere2 large(1, 0, 5);
    // Distance 1 plus radius 1 is below 5, so the other circle is already inside and nothing
    // changes.
    large.Merge(Sphere2(0, 0, 1));
    EXPECT_EQ(large.m_center, Vec2(1, 0));
    EXPECT_EQ(large.m_radius, 5.0f);

    Sphere2 small(1, 0, 1);
    // The opposite case: the merged circle encloses this one and replaces it, centre included.
    small.Merge(Sphere2(0, 0, 5));
    EXPECT_EQ(small.m_center, Vec2(0, 0));
    EXPECT_EQ(small.m_radius, 5.0f);

    Sphere2 empty;
    empty.MakeEmpty();
    empty.Merge(Sphere2(3, 4, 2));
    EXPECT_EQ(empty.m_center, Vec2(3, 4));
    EXPECT_EQ(empty.m_radius, 2.0f);
    Sphere2 nothing;
    nothing.MakeEmpty();
    // Merging an empty circle must not disturb the one already there.
    empty.Merge(nothing);
    EXPECT_EQ(empty.m_radius, 2.0f);
    // The box counts as the circle through its corners, radius 5. Both share a centre, so the
    // larger one wins.
    empty.Merge(AABB2(Vec2(3, 4), Vec2(3, 4)));
    EXPECT_EQ(empty.m_center, Vec2(3, 4));
    EXPECT_EQ(empty.m_radius, 5.0f);

    OBB2 unchanged(Vec2(1, 1), Vec2(1, 1), Vec2(1, 0), Vec2(0, 1));
    // Merge leaves an oriented box as it is, even for a far-away shape.
    unchanged.Merge(AABB2(Vec2(50, 50), Vec2(5, 5)));
    EXPECT_EQ(unchanged.m_center, Vec2(1, 1));
    EXPECT_EQ(unchanged.m_extents, Vec2(1, 1));
}

TEST(BoundingArea2, TranslateScaleAndRotate)
{
    AABB2 box(Vec2(5, 5), Vec2(5, 5));
    box.Translate(Vec2(5, -5));
    EXPECT_EQ(box.m_min, Vec2(5, -5));
    EXPECT_EQ(box.m_max, Vec2(15, 5));
    // Scaling keeps the centre (10, 0) and doubles the half size to 10.
    box.Scale(2);
    EXPECT_EQ(box.m_min, Vec2(0, -10));
    EXPECT_EQ(box.m_max, Vec2(20, 10));

    AABB2 tall(Vec2(0, 0), Vec2(1, 2));
    // The box stays axis-aligned and takes the size of its turned self, so half sizes (1, 2)
    // become (2, 1). The tolerance is needed because the cosine of a float quarter turn is not
    // exactly 0.
    tall.Rotate(QUARTER_TURN);
    EXPECT_NEAR(tall.m_min.x, -2, 1e-6);
    EXPECT_NEAR(tall.m_min.y, -1, 1e-6);
    EXPECT_NEAR(tall.m_max.x, 2, 1e-6);
    EXPECT_NEAR(tall.m_max.y, 1, 1e-6);
    // A box stores no orientation, so a turn of 0 keeps the current extent and does not restore
    // the original one.
    tall.Rotate(0);
    EXPECT_NEAR(tall.m_max.x, 2, 1e-6);

    Sphere2 circle(1, 1, 3);
    // Scaling and turning leave a circle's centre in place; only Translate moves it.
    circle.Scale(2);
    circle.Rotate(1);
    circle.Translate(Vec2(1, 0));
    EXPECT_EQ(circle.m_radius, 6.0f);
    EXPECT_EQ(circle.m_center, Vec2(2, 1));

    // Scaling an oriented box divides its extents.
    OBB2 obb(Vec2(0, 0), Vec2(4, 2), Vec2(1, 0), Vec2(0, 1));
    obb.Scale(2);
    EXPECT_EQ(obb.m_extents, Vec2(2, 1));
    // Dividing by 0 must not produce infinity: the extents become the largest finite float.
    obb.Scale(0);
    EXPECT_EQ(obb.m_extents, Vec2(MAX_REAL, MAX_REAL));

    // Rotation adds to the orientation; axis 1 is rebuilt as (a0.y, -a0.x).
    OBB2 turned;
    turned.Rotate(0);
    EXPECT_EQ(turned.m_axis[0], Vec2(1, 0));
    // A new oriented box has (0, 1) as its second axis, so even a turn of 0 flips it.
    EXPECT_EQ(turned.m_axis[1], Vec2(0, -1));
    turned.Rotate(QUARTER_TURN / 2);
    turned.Rotate(QUARTER_TURN / 2);
    EXPECT_NEAR(turned.m_axis[0].x, 0, 1e-6);
    EXPECT_NEAR(turned.m_axis[0].y, 1, 1e-6);
    // After two eighth turns axis 0 is (0, 1), and the rebuild rule gives (1, 0) for axis 1.
    EXPECT_NEAR(turned.m_axis[1].x, 1, 1e-6);
}

// Turns each draw call into a string in call order, so a whole rendering can be compared at once.
// The user pointer is ignored.
struct RecordingSink : SceneDebugSink {
    std::vector<std::string> calls;
    void DrawLine(const Vec2& a, const Vec2& b, void*, unsigned color) override
    {
        calls.push_back("line " + Str(a) + " " + Str(b) + " " + std::to_string(color));
    }
    void DrawBox(const Vec2& c, const Vec2& a, const Vec2& b, void*, unsigned) override
    {
        calls.push_back("box " + Str(c) + " " + Str(a) + " " + Str(b));
    }
    void DrawCircle(const Vec2& c, const float& r, void*, unsigned) override
    {
        calls.push_back("circle " + Str(c) + " " + std::to_string(int(r)));
    }
    // Rounding to whole numbers keeps small float errors out of the strings.
    static std::string Str(const Vec2& v)
    {
        return "(" + std::to_string(int(std::lround(v.x))) + "," + std::to_string(int(std::lround(v.y))) + ")";
    }
};

TEST(BoundingArea2, DebugRenderGoesToTheSinkWhenOneIsInstalled)
{
    AABB2 box(Vec2(5, 5), Vec2(5, 2));
    OBB2 obb(Vec2(0, 0), Vec2(3, 1), Vec2(0, 1), Vec2(-1, 0));
    Sphere2 circle(1, 2, 3), point(1, 2, 0);
    box.DebugRender(nullptr, 0); // no sink: nothing happens

    RecordingSink sink;
    // SceneDebug is a global pointer to a local object, so it has to be reset before sink goes out
    // of scope or later rendering would use a dead object.
    SceneDebug = &sink;
    box.DebugRender(nullptr, 0);
    obb.DebugRender(nullptr, 0);
    circle.DebugRender(nullptr, 0);
    point.DebugRender(nullptr, 0);
    SceneDebug = nullptr;
    // Boxes arrive as a centre and two half-axis vectors: axis (0, 1) with extent 3 becomes (0,3).
    // Four shapes were rendered but three calls are expected, because the circle of radius 0 draws
    // nothing.
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"box (5,5) (5,0) (0,2)", "box (0,0) (0,3) (-1,0)",
                                                    "circle (1,2) 3"}));
}

} // namespace

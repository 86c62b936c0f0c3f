// Rays, segments and thick lines cast against boxes, oriented boxes and
// circles: the contacts of the find form, the test form, the contact-set
// flags, clipping and debug drawing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pellux/scene/AABB2.h"
#include "pellux/scene/OBB2.h"
#include "pellux/scene/Ray2.h"
#include "pellux/scene/SceneDebug.h"
#include "pellux/scene/Segment2.h"
#include "pellux/scene/Sphere2.h"
#include "pellux/scene/ThickRay2.h"
#include "pellux/scene/ThickSegment2.h"

namespace {

using namespace Pellux::Scene;

// The length that a failed clip leaves in its output segment.
const float MAX_REAL = 3.40282347e38f;

// The case tables store the addresses of these shapes, so they live at namespace scope and outlast
// every table.
const AABB2 BOX(Vec2(5, 5), Vec2(5, 5)); // (0,0)-(10,10)
// Covers the same area as BOX, so the same lines can be cast at both kinds and their normals
// compared.
const OBB2 SQUARE(Vec2(5, 5), Vec2(5, 5), Vec2(1, 0), Vec2(0, 1));
// A thin box across the x axis at (+-1.25, 0), 10 long along (0.6, 0.8).
const OBB2 SLANTED(Vec2(0, 0), Vec2(5, 1), Vec2(0.6f, 0.8f), Vec2(-0.8f, 0.6f));
const Sphere2 CIRCLE(0, 0, 5);

// One contact to match; t is the distance from the line's origin to the point, along the unit
// direction.
struct Expected {
    Vec2 point;
    Vec2 normal;
    float t;
};

struct CastCase {
    const char* name;
    const BoundingArea2* shape;
    Vec2 origin;
    Vec2 direction;
    // The loop picks the line type from this value, so a segment of length 0 cannot be expressed
    // here.
    float length; // 0: a ray
    // The answer expected with a null contact set. It is kept apart from contacts because the two
    // forms can differ: a segment wholly inside a box overlaps it but crosses no edge, giving true
    // with no contacts.
    bool testForm;
    // In the order the cast reports them, entry before exit. The find form is expected to return
    // true exactly when this is not empty.
    std::vector<Expected> contacts;
};

TEST(LineCast, FindAndTestFormsAgainstEveryShape)
{
    // Two entries traced: from (-10, 2) along (0.8, 0.6), x = 0 is reached at t = 10 / 0.8 = 12.5
    // with y = 9.5, and y = 10 at t = 8 / 0.6 = 13.33 with x = 0.667. SLANTED has half width 1
    // along (-0.8, 0.6), so it cuts the x axis at 1 / 0.8 = 1.25 on either side, which puts the
    // contacts of a ray from x = -10 at t = 8.75 and 11.25.
    const CastCase cases[] = {
        // Box: entry normals face out; exit normals come from the side of the
        // maximum, except that horizontal lines take both from the direction.
        {"box, horizontal ray through", &BOX, {-10, 5}, {1, 0}, 0, true,
         {{{0, 5}, {-1, 0}, 10}, {{10, 5}, {1, 0}, 20}}},
        {"box, horizontal ray backwards through", &BOX, {15, 5}, {-1, 0}, 0, true,
         {{{10, 5}, {1, 0}, 5}, {{0, 5}, {-1, 0}, 15}}},
        {"box, slanted ray leaves through the top edge", &BOX, {-10, 2}, {0.8f, 0.6f}, 0, true,
         {{{0, 9.5f}, {-1, 0}, 12.5f}, {{0.66666698f, 10}, {0, -1}, 13.333333f}}},
        {"box, vertical ray exit normal points inward", &BOX, {5, -10}, {0, 1}, 0, true,
         {{{5, 0}, {0, -1}, 10}, {{5, 10}, {0, -1}, 20}}},
        {"box, ray from inside reports its exit", &BOX, {5, 5}, {1, 0}, 0, true, {{{10, 5}, {1, 0}, 5}}},
        {"box, ray pointing away", &BOX, {-10, 5}, {-1, 0}, 0, false, {}},
        {"box, ray passing above", &BOX, {-10, 11}, {1, 0}, 0, false, {}},
        {"box, segment ending inside reports its entry", &BOX, {-10, 5}, {1, 0}, 15, true,
         {{{0, 5}, {-1, 0}, 10}}},
        {"box, segment short of it", &BOX, {-10, 5}, {1, 0}, 5, false, {}},
        {"box, segment wholly inside: the forms disagree", &BOX, {2, 2}, {1, 0}, 3, true, {}},
        {"box, segment through", &BOX, {-10, 5}, {1, 0}, 40, true,
         {{{0, 5}, {-1, 0}, 10}, {{10, 5}, {1, 0}, 20}}},
        // Oriented box: both normals face out.
        {"oriented box, ray through", &SQUARE, {-10, 5}, {1, 0}, 0, true,
         {{{0, 5}, {-1, 0}, 10}, {{10, 5}, {1, 0}, 20}}},
        {"oriented box, ray from inside", &SQUARE, {5, 5}, {0, 1}, 0, true, {{{5, 10}, {0, 1}, 5}}},
        {"oriented box, slanted box", &SLANTED, {-10, 0}, {1, 0}, 0, true,
         {{{-1.25f, 0}, {-0.8f, 0.6f}, 8.75f}, {{1.25f, 0}, {0.8f, -0.6f}, 11.25f}}},
        {"oriented box, ray passing it", &SLANTED, {-10, 5}, {1, 0}, 0, false, {}},
        {"oriented box, segment ending inside", &SQUARE, {-10, 5}, {1, 0}, 15, true, {{{0, 5}, {-1, 0}, 10}}},
        {"oriented box, segment wholly inside: the forms disagree", &SQUARE, {2, 2}, {1, 0}, 3, true, {}},
        // Circle: the first normal faces out, a second one in.
        {"circle, ray through", &CIRCLE, {-10, 0}, {1, 0}, 0, true,
         {{{-5, 0}, {-1, 0}, 5}, {{5, 0}, {-1, 0}, 15}}},
        {"circle, tangent ray", &CIRCLE, {-10, 5}, {1, 0}, 0, true, {{{0, 5}, {0, 1}, 10}}},
        {"circle, ray beyond the tangent point", &CIRCLE, {10, 5}, {1, 0}, 0, false, {}},
        {"circle, ray from the centre", &CIRCLE, {0, 0}, {1, 0}, 0, true, {{{5, 0}, {1, 0}, 5}}},
        {"circle, ray pointing away", &CIRCLE, {-10, 0}, {-1, 0}, 0, false, {}},
        {"circle, segment ending inside", &CIRCLE, {-10, 0}, {1, 0}, 8, true, {{{-5, 0}, {-1, 0}, 5}}},
        {"circle, segment short of it", &CIRCLE, {-10, 0}, {1, 0}, 4, false, {}},
        {"circle, segment wholly inside", &CIRCLE, {-1, 0}, {1, 0}, 2, false, {}},
    };
    for (const CastCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ray2 ray(c.origin, c.direction);
        Segment2 segment(c.origin, c.direction, c.length);
        // Both objects are built for each case and the reference picks one. The cast gives the two
        // branches a common base type, so nothing is copied.
        const AbstractLine2& line = c.length > 0 ? static_cast<const AbstractLine2&>(segment) : ray;

        EXPECT_EQ(line.Intersect(*c.shape, nullptr), c.testForm) << "test form";
        // Normals are filled in only on request; without this flag they stay (0, 0).
        ContactSet2 set(ContactSet2::COMPUTE_NORMALS);
        EXPECT_EQ(line.Intersect(*c.shape, &set), !c.contacts.empty()) << "find form";
        // Stops the test on a wrong count, since the loop below indexes both lists by the same i.
        ASSERT_EQ(set.m_contacts.size(), c.contacts.size());
        for (size_t i = 0; i < c.contacts.size(); ++i) {
            SCOPED_TRACE(i);
            const Contact<Vec2>& got = set.m_contacts[i];
            EXPECT_FLOAT_EQ(got.m_point.x, c.contacts[i].point.x);
            EXPECT_FLOAT_EQ(got.m_point.y, c.contacts[i].point.y);
            EXPECT_FLOAT_EQ(got.m_normal.x, c.contacts[i].normal.x);
            EXPECT_FLOAT_EQ(got.m_normal.y, c.contacts[i].normal.y);
            EXPECT_FLOAT_EQ(got.m_t, c.contacts[i].t);
        }
    }
}

TEST(LineCast, ExactContactsOnTheGrid)
{
    // Values that are exact in floats come out exactly, not merely close.
    ContactSet2 set(ContactSet2::COMPUTE_NORMALS);
    ASSERT_TRUE(Ray2(Vec2(-10, 2), Vec2(0.8f, 0.6f)).Intersect(BOX, &set));
    // 10 / 0.8 has to give 12.5 to the last bit, so the comparison is plain equality and not the
    // few-ulp tolerance of EXPECT_FLOAT_EQ.
    EXPECT_EQ(set.m_contacts[0].m_t, 12.5f);
    EXPECT_EQ(set.m_contacts[1].m_t, 13.333333f);
    // The exit point has to lie exactly on the top edge, with no rounding left over from origin
    // plus t times direction.
    EXPECT_EQ(set.m_contacts[1].m_point.y, 10.0f);
}

TEST(ContactSet, FlagsKeepOneOrTheFarthestAcrossCasts)
{
    // The boxes span x 0 to 10 and 20 to 30. Seen from x = -10, the ray meets them at t = 10, 20,
    // 30 and 40.
    const AABB2 near(Vec2(5, 5), Vec2(5, 5)), far(Vec2(25, 5), Vec2(5, 5));
    const Ray2 ray(Vec2(-10, 5), Vec2(1, 0));
    struct Case {
        const char* name;
        unsigned flags;
        bool farFirst;
        // KEEP_ONE holds on to the first contact ever added, so casting the far box first leaves
        // 30 although 10 is nearer. KEEP_FARTHEST ends with 30 in either order: the entry into the
        // far box, not its exit at 40.
        std::vector<float> ts;
        Vec2 firstNormal;
    } cases[] = {
        {"no flags: all four, no normals", 0, false, {10, 20, 30, 40}, {0, 0}},
        {"normals", ContactSet2::COMPUTE_NORMALS, false, {10, 20, 30, 40}, {-1, 0}},
        {"keep one", ContactSet2::KEEP_ONE, false, {10}, {0, 0}},
        {"keep one, far shape cast first", ContactSet2::KEEP_ONE, true, {30}, {0, 0}},
        {"keep farthest", ContactSet2::KEEP_FARTHEST | ContactSet2::COMPUTE_NORMALS, false, {30}, {-1, 0}},
        {"keep farthest, far shape cast first", ContactSet2::KEEP_FARTHEST, true, {30}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContactSet2 set(c.flags);
        // Both casts must report a hit, even when the flags make the set drop what the second one
        // found.
        EXPECT_TRUE(ray.Intersect(c.farFirst ? far : near, &set));
        EXPECT_TRUE(ray.Intersect(c.farFirst ? near : far, &set));
        std::vector<float> ts;
        for (const Contact<Vec2>& contact : set.m_contacts) ts.push_back(contact.m_t);
        EXPECT_EQ(ts, c.ts);
        // The table holds (0, 0) wherever COMPUTE_NORMALS is not among the flags.
        EXPECT_EQ(set.m_contacts[0].m_normal, c.firstNormal);
        EXPECT_EQ(set.m_contacts[0].m_point, Vec2(-10 + c.ts[0], 5));
    }
}

TEST(LineCast, EmptyShapesAreNeverMet)
{
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        std::unique_ptr<BoundingArea2> empty(BoundingArea2::Create(kind));
        empty->MakeEmpty();
        const Ray2 ray(Vec2(0, 0), Vec2(1, 0));
        const Segment2 segment(Vec2(0, 0), Vec2(0, 1), 10);
        const ThickRay2 thickRay(Vec2(0, 0), Vec2(1, 0), 2);
        const ThickSegment2 thickSegment(Vec2(0, 0), Vec2(0, 1), 10, 2);
        // One set serves all four lines, so a contact added by any of them shows in the final
        // check.
        ContactSet2 set;
        // The list needs a single element type, hence the cast of each address to the common base.
        for (const AbstractLine2* line : {static_cast<const AbstractLine2*>(&ray), static_cast<const AbstractLine2*>(&segment),
                                          static_cast<const AbstractLine2*>(&thickRay),
                                          static_cast<const AbstractLine2*>(&thickSegment)}) {
            EXPECT_FALSE(line->Intersect(*empty, nullptr));
            EXPECT_FALSE(line->Intersect(*empty, &set));
        }
        EXPECT_TRUE(set.m_contacts.empty());
    }
}

TEST(Ray2, ClipToBoxes)
{
    struct Case {
        const char* name;
        Vec2 origin, direction;
        const BoundingArea2* box;
        bool result;
        // On a miss the segment is still written: it becomes the whole ray, with the ray's origin
        // and direction and the largest float as its length. Callers must therefore go by the
        // return value.
        Vec2 start;
        float length;
    } cases[] = {
        {"through", {-10, 5}, {1, 0}, &BOX, true, {0, 5}, 10},
        {"from inside", {5, 5}, {0, -1}, &BOX, true, {5, 5}, 5},
        {"miss", {-10, 20}, {1, 0}, &BOX, false, {-10, 20}, MAX_REAL},
        {"oriented, through", {-10, 0}, {1, 0}, &SLANTED, true, {-1.25f, 0}, 2.5f},
        {"oriented, miss", {-10, 5}, {1, 0}, &SLANTED, false, {-10, 5}, MAX_REAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ray2 ray(c.origin, c.direction);
        // Starts with values no case expects, so a field that Clip leaves unwritten is noticed.
        Segment2 out(Vec2(99, 99), Vec2(0, 0), 1);
        // Clip is overloaded on the concrete box type, so the kind is checked before casting down
        // from the base.
        bool result = c.box->GetKind() == BoundingArea2::KIND_AABB
                          ? ray.Clip(static_cast<const AABB2&>(*c.box), out)
                          : ray.Clip(static_cast<const OBB2&>(*c.box), out);
        EXPECT_EQ(result, c.result);
        EXPECT_FLOAT_EQ(out.m_origin.x, c.start.x);
        // A ray starting inside keeps its own origin: from (5, 5) downwards it is clipped at y =
        // 0, giving length 5. Through SLANTED it runs from x = -1.25 to 1.25, giving 2.5.
        EXPECT_FLOAT_EQ(out.m_origin.y, c.start.y);
        EXPECT_EQ(out.m_direction, c.direction);
        EXPECT_FLOAT_EQ(out.m_length, c.length);
    }
}

TEST(Ray2, ClipThatOnlyTouchesGivesAPointNotAnEndlessSegment)
{
    // A box of height 0 crossed vertically: the inside is one point.
    Segment2 out;
    // Entry and exit both fall at t = 10. That still counts as a hit, and the length must be their
    // difference, 0.
    ASSERT_TRUE(Ray2(Vec2(5, -10), Vec2(0, 1)).Clip(AABB2(Vec2(5, 0), Vec2(5, 0)), out));
    EXPECT_EQ(out.m_origin, Vec2(5, 0));
    EXPECT_EQ(out.m_length, 0.0f);
}

TEST(ThickLines, HitWithinTheHalfWidth)
{
    struct Case {
        const char* name;
        const BoundingArea2* shape;
        Vec2 origin;
        float length; // 0: a thick ray; the direction is (1, 0)
        // The width reaches this far to each side of the line. BOX ends at y = 10 and CIRCLE at y
        // = 5, each 1 away from its line, so 2 hits and 0.5 misses. SLANTED peaks at 5 x 0.8 + 1 x
        // 0.6 = 4.6, which is 0.4 below y = 5, so 1 hits and 0.2 misses.
        float halfWidth;
        bool hit;
    } cases[] = {
        {"ray above the box, wide", &BOX, {-10, 11}, 0, 2, true},
        {"ray above the box, narrow", &BOX, {-10, 11}, 0, 0.5f, false},
        {"ray above the box pointing away", &BOX, {20, 11}, 0, 2, false},
        {"ray past the slanted box, wide", &SLANTED, {-10, 5}, 0, 1, true},
        {"ray past the slanted box, narrow", &SLANTED, {-10, 5}, 0, 0.2f, false},
        {"ray beside the circle, wide", &CIRCLE, {-10, 6}, 0, 2, true},
        {"ray beside the circle, narrow", &CIRCLE, {-10, 6}, 0, 0.5f, false},
        {"segment above the box, wide", &BOX, {-10, 11}, 20, 2, true},
        {"segment above the box, narrow", &BOX, {-10, 11}, 20, 0.5f, false},
        {"segment short of the box", &BOX, {-10, 11}, 5, 2, false},
        {"segment past the slanted box, wide", &SLANTED, {-10, 5}, 20, 1, true},
        {"segment past the slanted box, narrow", &SLANTED, {-10, 5}, 20, 0.2f, false},
        {"segment beside the circle, wide", &CIRCLE, {-10, 6}, 20, 2, true},
        {"segment short of the circle", &CIRCLE, {-10, 6}, 5, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThickRay2 ray(c.origin, Vec2(1, 0), c.halfWidth);
        ThickSegment2 segment(c.origin, Vec2(1, 0), c.length, c.halfWidth);
        // As with the thin lines, the length selects the type; the short segments end at x = -5,
        // before they reach the shape.
        const AbstractLine2& line = c.length > 0 ? static_cast<const AbstractLine2&>(segment) : ray;
        // The contact set is left as it is, whatever the answer.
        ContactSet2 set;
        // A marker contact: a cast that added to, cleared or replaced the set would change the
        // count or the t of 3.
        set.Add(Vec2(1, 2), Vec2(), 3);
        EXPECT_EQ(line.Intersect(*c.shape, nullptr), c.hit);
        EXPECT_EQ(line.Intersect(*c.shape, &set), c.hit);
        ASSERT_EQ(set.m_contacts.size(), 1u);
        EXPECT_EQ(set.m_contacts[0].m_t, 3.0f);
    }
}

// Records draw calls as text in order, ignoring colours. Circles are noted by name alone, which is
// enough to make an unexpected one fail the comparison.
struct LineSink : SceneDebugSink {
    std::vector<std::string> calls;
    void DrawLine(const Vec2& a, const Vec2& b, void*, unsigned) override
    {
        calls.push_back("line " + Str(a) + " " + Str(b));
    }
    void DrawBox(const Vec2& c, const Vec2& a, const Vec2& b, void*, unsigned) override
    {
        calls.push_back("box " + Str(c) + " " + Str(a) + " " + Str(b));
    }
    void DrawCircle(const Vec2&, const float&, void*, unsigned) override { calls.push_back("circle"); }
    // Rounds to whole numbers so that the expected strings do not depend on float noise.
    static std::string Str(const Vec2& v)
    {
        return "(" + std::to_string(int(std::lround(v.x))) + "," + std::to_string(int(std::lround(v.y))) + ")";
    }
};

TEST(LineCast, DebugRenderDrawsEachLine)
{
    LineSink sink;
    // The global must be cleared again before the local sink is destroyed, as is done after the
    // last draw.
    SceneDebug = &sink;
    Ray2(Vec2(1, 1), Vec2(0, 2)).DebugRender(nullptr, 0);
    Segment2(Vec2(0, 0), Vec2(1, 0), 10).DebugRender(nullptr, 0);
    ThickRay2(Vec2(0, 0), Vec2(0, 1), 3).DebugRender(nullptr, 0);
    ThickSegment2(Vec2(0, 0), Vec2(1, 0), 10, 2).DebugRender(nullptr, 0);
    SceneDebug = nullptr;
    // The ray is drawn 250 long with a cross line reaching 5 to each side of its origin; the
    // direction (0, 2) would give 500 if it were not normalised. The segment's cross line reaches
    // 4 to each side. The thick ray is 500 long, with a centre line, two borders at its half width
    // of 3 and a base line. The thick segment's box has its centre halfway along, at (5, 0), with
    // half length 5 and half width 2.
    EXPECT_EQ(sink.calls, (std::vector<std::string>{
                              "line (1,1) (1,251)", "line (6,1) (-4,1)",           // ray: direction normalised
                              "line (0,0) (10,0)", "line (0,-4) (0,4)",            // segment
                              "line (0,0) (0,500)", "line (-3,0) (-3,500)",        // thick ray
                              "line (3,0) (3,500)", "line (-3,0) (3,0)",           //
                              "line (0,0) (10,0)", "box (5,0) (5,0) (0,2)",        // thick segment
                          }));
}

} // namespace

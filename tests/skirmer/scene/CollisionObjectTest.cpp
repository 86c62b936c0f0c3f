// Collision objects: their two areas, the world area following the owner,
// and the contact rule.
#include <gtest/gtest.h>

#include <vector>

#include "pellux/scene/AABB2.h"
#include "pellux/scene/OBB2.h"
#include "pellux/scene/Sphere2.h"
#include "skirmer/scene/CollisionObject.h"

namespace {

using Pellux::Scene::AABB2;
using Pellux::Scene::BoundingArea2;
using Pellux::Scene::Sphere2;
using Pellux::Scene::Vec2;
using Skirmer::Scene::CollisionObject;

TEST(CollisionObject, MadeFromAnAreaIsBlockingWithTwoCopies)
{
    Sphere2 body(0, 0, 10);
    CollisionObject object(body);
    EXPECT_TRUE(object.IsBlocking());
    EXPECT_EQ(object.m_flags, 1u);
    EXPECT_EQ(object.m_owner, nullptr);
    EXPECT_EQ(object.m_callback, nullptr);
    ASSERT_NE(object.GetBoundingArea(), object.GetLocalBoundingArea());
    EXPECT_NE(object.GetBoundingArea(), &body);

    object.FollowOwner(Vec2(100, 50));
    auto& world = static_cast<Sphere2&>(*object.GetBoundingArea());
    auto& local = static_cast<Sphere2&>(*object.GetLocalBoundingArea());
    EXPECT_EQ(world.m_center, Vec2(100, 50));
    EXPECT_EQ(world.m_radius, 10.0f);
    EXPECT_EQ(local.m_center, Vec2(0, 0));
    object.FollowOwner(Vec2(-5, 0)); // from the local area, not cumulative
    EXPECT_EQ(world.m_center, Vec2(-5, 0));
}

TEST(CollisionObject, MadeFromAKindStartsEmptyAndPassable)
{
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        CollisionObject object(kind);
        EXPECT_FALSE(object.IsBlocking());
        ASSERT_NE(object.GetBoundingArea(), nullptr);
        EXPECT_EQ(object.GetBoundingArea()->GetKind(), kind);
        EXPECT_EQ(object.GetLocalBoundingArea()->GetKind(), kind);
        EXPECT_TRUE(object.GetLocalBoundingArea()->IsEmpty());
        // Placed before its owner gave it a shape, it still meets nothing.
        object.FollowOwner(Vec2(100, 50));
        EXPECT_TRUE(object.GetBoundingArea()->IsEmpty());
        EXPECT_FALSE(object.GetBoundingArea()->Intersects(AABB2(Vec2(100, 50), Vec2(1000, 1000))));
    }
    CollisionObject unknown(7);
    EXPECT_EQ(unknown.GetBoundingArea(), nullptr);
    unknown.FollowOwner(Vec2(1, 1));
}

TEST(CollisionObject, ResetLocalAreaKeepsTheKind)
{
    // A circle body swapped for a talk area given as a box becomes the
    // circle around that box.
    CollisionObject object(Sphere2(0, 0, 4));
    object.GetLocalBoundingArea()->SetFrom(AABB2(Vec2(0, 0), Vec2(3, 4)));
    object.FollowOwner(Vec2(10, 10));
    ASSERT_EQ(object.GetBoundingArea()->GetKind(), BoundingArea2::KIND_SPHERE);
    auto& world = static_cast<Sphere2&>(*object.GetBoundingArea());
    EXPECT_EQ(world.m_center, Vec2(10, 10));
    EXPECT_EQ(world.m_radius, 5.0f);
}

std::vector<std::pair<CollisionObject*, CollisionObject*>> g_contacts;

void RecordContact(CollisionObject* mover, CollisionObject* touched)
{
    g_contacts.emplace_back(mover, touched);
}

TEST(CollisionObject, TouchCallsTheCallbackAndStopsOnlyWhenBlocking)
{
    CollisionObject mover(Sphere2(0, 0, 1));
    CollisionObject wall(AABB2(Vec2(0, 0), Vec2(5, 5)));
    g_contacts.clear();
    EXPECT_TRUE(wall.Touch(&mover)); // blocking, no callback
    EXPECT_TRUE(g_contacts.empty());

    wall.m_callback = RecordContact;
    wall.SetBlocking(false);
    EXPECT_FALSE(wall.Touch(&mover));
    wall.SetBlocking(true);
    EXPECT_TRUE(wall.Touch(&mover));
    EXPECT_EQ(wall.m_callback, RecordContact);
    ASSERT_EQ(g_contacts.size(), 2u);
    EXPECT_EQ(g_contacts[1], std::make_pair(&mover, &wall));
}

TEST(CollisionObject, DeletesItsAreasThroughTheBase)
{
    // AddressSanitizer reports a leak or a size mismatch if the areas are
    // not freed as what they are.
    for (int kind = 0; kind < 3; ++kind) {
        auto* object = new CollisionObject(kind);
        object->GetLocalBoundingArea()->SetPoint(Vec2(1, 1));
        delete object;
    }
}

} // namespace

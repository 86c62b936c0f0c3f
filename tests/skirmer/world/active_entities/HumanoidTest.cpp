// Humanoids: facing from a heading and the turn delay, the frame update
// (death outside the camera area, animation speed), markers over the head,
// equipment re-skins and parameter loads, level books and the Lua view.
#include <gtest/gtest.h>

#include <cmath>

#include "CreatureTestSupport.h"
#include "anime_studio/Animation.h"
#include "pellux/scene/OBB2.h"
#include "skirmer/logic/EntityParamsDb.h"
#include "skirmer/scene/SkeletonAnimDirected.h"
#include "skirmer/world/objects/active_entities/Marker.h"

namespace {

using namespace CreatureTest;
using Skirmer::World::Marker;

// A visual with a fixed box of width x height above its point.
class BoxVisual : public Skirmer::Scene::AnimObject {
public:
    BoxVisual(float width, float height) : AnimObject(Vec2(0, 0), 4, true)
    {
        m_localBox.m_min = Vec2(0, 0);
        m_localBox.m_max = Vec2(width, height);
        UpdateBounds();
    }
    void Draw(Zelk::Surface&) override {}
    void Update(float) override {}
};

typedef CreatureFixture Humanoids;

// Records whose pictures carry a graphics modifier.
template <class Record>
class Dressed : public Record {
public:
    explicit Dressed(const char* modifier) { this->m_gfxModifier = modifier; }
};

TEST(HumanoidFacing, FromAVector)
{
    struct Case {
        Vec2 v;
        int facing;
    } cases[] = {
        {Vec2(1, 1), Humanoid::FACING_DOWN},   {Vec2(0.9f, -1), Humanoid::FACING_RIGHT},
        {Vec2(0.5f, -1), Humanoid::FACING_UP}, {Vec2(-0.9f, -1), Humanoid::FACING_LEFT},
        {Vec2(-0.5f, -1), Humanoid::FACING_UP}, {Vec2(-1, 0.99f), Humanoid::FACING_LEFT},
        {Vec2(0, 1), Humanoid::FACING_DOWN},   {Vec2(2, -1), Humanoid::FACING_RIGHT},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Humanoid::DirectionFromVector(c.v), c.facing) << c.v.x << ", " << c.v.y;
    }
}

TEST_F(Humanoids, HeadingSpeedAndFacing)
{
    std::unique_ptr<Humanoid> h(Creature(Vec2(500, 500)));
    EXPECT_EQ(h->GetDirection(), Humanoid::FACING_UP); // the first file loaded
    h->SetVelocity(Vec2(30, 40));
    EXPECT_FLOAT_EQ(h->GetSpeed(), 50);
    EXPECT_FLOAT_EQ(h->GetHeading().x, 0.6f);
    EXPECT_EQ(h->GetDirection(), Humanoid::FACING_DOWN);
    EXPECT_EQ(h->GetSkeleton()->GetDirection(), Humanoid::FACING_DOWN);

    // The speed alone keeps the facing; a new heading turns it.
    h->SetSpeed(10);
    EXPECT_EQ(h->GetDirection(), Humanoid::FACING_DOWN);
    EXPECT_FLOAT_EQ(h->GetVelocity().y, 8);
    h->SetMoveDirection(Vec2(-1, 0));
    EXPECT_EQ(h->GetDirection(), Humanoid::FACING_LEFT);

    // A zero velocity clears the heading: a speed alone does not move it.
    h->SetVelocity(Vec2(0, 0));
    h->SetSpeed(5);
    EXPECT_EQ(h->GetVelocity(), Vec2(0, 0));
}

TEST_F(Humanoids, TurnDelayWaitsForTheLastChange)
{
    Humanoid* h = Creature(Vec2(500, 500));
    World()->AddEntity(h);
    h->SetTurnDelay(0.3f);
    h->SetVelocity(Vec2(20, 0));
    h->Update(0.1f);
    h->SetVelocity(Vec2(-20, 0));
    h->Update(0.1f);
    h->SetVelocity(Vec2(20, 0));
    EXPECT_EQ(h->GetDirection(), Humanoid::FACING_UP);
    h->Update(0.1f);
    h->Update(0.1f);
    EXPECT_EQ(h->GetDirection(), Humanoid::FACING_UP) << "0.2 s after the last change";
    h->Update(0.15f);
    EXPECT_EQ(h->GetDirection(), Humanoid::FACING_RIGHT);
}

TEST_F(Humanoids, LeavingTheCameraAreaKillsAndDisables)
{
    // The camera area reaches half a view (240) beyond the world's right edge.
    RegisterEnemyStats("Monster");
    Humanoid* h = Creature(Vec2(1230, 500), "Rat", "Monster");
    World()->AddEntity(h);
    EXPECT_EQ(Counted("Monster"), 1);
    EXPECT_TRUE(Listed("Rat", h));
    h->SetVelocity(Vec2(100, 0));
    h->Update(0.05f);
    EXPECT_FALSE(h->IsDead());
    h->Update(0.1f);
    EXPECT_TRUE(h->IsDead());
    EXPECT_FALSE(h->IsEnabled());
    EXPECT_EQ(Counted("Monster"), 0);
    EXPECT_FALSE(Listed("Rat", h));
    World()->Update(0.01f); // removes and deletes it
    EXPECT_EQ(World()->GetEntities().size(), WorldTest::WorldFixture::HERO_ENTITIES);
}

TEST_F(Humanoids, AnimationSpeedFollowsTheVelocity)
{
    std::unique_ptr<Humanoid> h(Creature(Vec2(500, 500)));
    h->SetCollideWithStatic(false);
    h->SetCollideWithMovers(false);
    h->SetAnimSpeedFromVelocity(true);
    struct Case {
        float speed;
        float factor;
    } cases[] = {{45, 0.5f}, {90, 0.5f}, {360, 2.0f}};
    for (const Case& c : cases) {
        h->PlayAnimation("walk", true);
        const float before = h->GetCurrentAnimation()->GetAnimation()->m_currentTime;
        h->SetVelocity(Vec2(0, c.speed));
        h->Update(0.1f);
        const float after = h->GetCurrentAnimation()->GetAnimation()->m_currentTime;
        EXPECT_NEAR(after - before, 0.1f * c.factor, 1e-4f) << c.speed;
    }
}

TEST_F(Humanoids, MarkerSitsOnTheHeadAndFollows)
{
    Humanoid* h = Creature(Vec2(500, 500));
    World()->AddEntity(h);
    h->GetSkeleton()->Update(0); // the pose's box
    ASSERT_LT(h->GetSkeleton()->GetBoundingArea()->m_min.y, 490);
    Marker* first = new Skirmer::World::HumanoidMarker(h, new BoxVisual(40, 10));
    first->GetRenderObject()->m_flags |= Skirmer::Scene::RenderObject::HIDDEN;
    h->AttachMarker(first);

    const float top = h->GetSkeleton()->GetBoundingArea()->m_min.y;
    const float k = 0.70710671f;
    EXPECT_FLOAT_EQ(first->m_position.x, 480);
    EXPECT_FLOAT_EQ(first->m_position.y, 500);
    EXPECT_NEAR(first->GetHeight(), (500 - top + 10) / k, 1e-3f);
    // Drawn with its lower edge on the top of the picture.
    EXPECT_NEAR(first->GetRenderObject()->GetBoundingArea()->m_max.y, top, 1e-3f);
    EXPECT_EQ(first->GetRenderObject()->m_flags & Skirmer::Scene::RenderObject::HIDDEN, 0u);
    EXPECT_EQ(World()->GetEntities().back(), first);

    // Moving re-centres it and keeps its height.
    const float height = first->GetHeight();
    h->SetCollideWithMovers(false);
    h->SetVelocity(Vec2(100, 0));
    h->Update(0.1f);
    EXPECT_FLOAT_EQ(first->m_position.x, 490);
    EXPECT_FLOAT_EQ(first->GetHeight(), height);
    // So does placing it.
    h->SetPosition(Vec2(300, 400));
    EXPECT_EQ(first->m_position, Vec2(280, 400));
    EXPECT_FLOAT_EQ(first->GetHeight(), height);

    // A second marker ends the first; null detaches.
    Marker* second = new Skirmer::World::HumanoidMarker(h, new BoxVisual(20, 10));
    h->AttachMarker(second);
    EXPECT_FALSE(first->IsEnabled());
    EXPECT_EQ(h->GetMarker(), second);
    h->AttachMarker(nullptr);
    EXPECT_FALSE(second->IsEnabled());
    EXPECT_EQ(h->GetMarker(), nullptr);
}

TEST_F(Humanoids, ArmourReskinsAndReloadsParametersWeaponsOnlyReskin)
{
    LoadCountingScript();
    std::unique_ptr<Humanoid> h(Creature(Vec2(500, 500), "Rat"));
    Pellux::Scene::OBB2 box;
    ASSERT_TRUE(h->GetLayerBounds("body.png", box));
    const int before = ScriptCalls("*");

    // A modifier is the end of a picture's name before its extension; the
    // first record names the pictures as the files show them.
    h->EquipArmor(1, Dressed<Skirmer::Logic::Armor>("body"));
    EXPECT_EQ(ScriptCalls("*") - before, 1);
    EXPECT_EQ(ScriptCalls("Rat"), ScriptCalls("*"));
    EXPECT_TRUE(h->GetLayerBounds("body.png", box));
    h->EquipArmor(1, Dressed<Skirmer::Logic::Armor>("leg"));
    EXPECT_EQ(ScriptCalls("*") - before, 2);
    EXPECT_FALSE(h->GetLayerBounds("body.png", box)) << "the breastplate's picture was replaced";

    h->EquipWeapon(Dressed<Skirmer::Logic::Weapon>("head"));
    h->EquipWeapon(Dressed<Skirmer::Logic::Weapon>("leg"));
    EXPECT_EQ(ScriptCalls("*") - before, 2) << "weapons do not reload the parameters";
    EXPECT_FALSE(h->GetLayerBounds("head.png", box));
    EXPECT_EQ(h->GetWeaponRecord().GetGfxModifier(), "leg");
}

TEST_F(Humanoids, LayerBoundsAreMovedToThePosition)
{
    std::unique_ptr<Humanoid> h(Creature(Vec2(500, 500)));
    Pellux::Scene::OBB2 box;
    ASSERT_TRUE(h->GetLayerBounds("body.png", box));
    EXPECT_GT(box.m_extents.x, 0);
    EXPECT_LT(std::fabs(box.m_center.x - 500), 64);
    EXPECT_LT(box.m_center.y, 500) << "the body is above the feet";
    EXPECT_FALSE(h->GetLayerBounds("hit_area", box));
}

TEST_F(Humanoids, FreeDistanceStopsShortOfStaticShapes)
{
    Skirmer::Scene::CollisionObject wall(WorldTest::Box(600, 450, 700, 550));
    World()->AddToCollision(&wall, false);
    std::unique_ptr<Humanoid> h(Creature(Vec2(500, 500)));
    // The wall counts as the circle around it: centre 150 away, radius 70.71.
    EXPECT_NEAR(h->GetFreeDistance(Vec2(1, 0), 300, 5), 150 - 70.7107f - 10 - 5, 1e-3f);
    EXPECT_FLOAT_EQ(h->GetFreeDistance(Vec2(-1, 0), 300, 5), 300);
    EXPECT_FLOAT_EQ(h->GetFreeDistance(Vec2(1, 0), 20, 5), 20);
}

TEST_F(Humanoids, TheCreatureScriptSeesTheNewArmour)
{
    // The real script database with a script of the test's own.
    Skirmer::Logic::EntityParamsDb::Instance()->LoadText(
        "calls = 0\n"
        "function SetEntityParams(h, name)\n"
        "  calls = calls + 1\n"
        "  h:SetStat(10, calls)\n"
        "  h:SetStat(1, h:GetTier() * 10 + h:GetInventory(4))\n"
        "  if h:GetArmor(1) ~= nil and h:GetWeapon() ~= nil then h:SetStat(9, 3) end\n"
        "end\n",
        "=humanoid test");
    std::unique_ptr<Humanoid> h(new Skirmer::World::BoidsHumanoid(Vec2(500, 500), SAMPLE, SAMPLE_ATLAS, 2, 10,
                                                                  "Rat", nullptr));
    h->SetCollectionItem(4, 5);
    h->LoadParameters();
    EXPECT_EQ(h->GetStat(Humanoid::CA_KNOCKBACK), 1);
    EXPECT_EQ(h->GetStat(Humanoid::CA_LIFE_MAX), 25);
    EXPECT_EQ(h->GetStat(Humanoid::CA_BASE_DAMAGE), 3);
    h->EquipArmor(1, Dressed<Skirmer::Logic::Armor>(""));
    EXPECT_EQ(h->GetStat(Humanoid::CA_KNOCKBACK), 2);
    h->EquipWeapon(Dressed<Skirmer::Logic::Weapon>(""));
    EXPECT_EQ(h->GetStat(Humanoid::CA_KNOCKBACK), 2);
    Skirmer::Logic::EntityParamsDb::DeleteInstance();
}

} // namespace

// Entity indicators: which target they choose, where the arrow and the icon
// land on the screen border, when nothing is drawn, and the icon's pulse.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "skirmer/common/AtlasManager.h"
#include "skirmer/common/EntityConstants.h"
#include "skirmer/logic/LevelEntities.h"
#include "skirmer/scene/RenderObject.h"
#include "skirmer/ui/game/EntityIndicator.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/Player.h"

namespace {

using Skirmer::Ui::EnemyIndicator;
using Skirmer::World::Entity;
typedef Entity::Vec2 Vec2;

// Nothing draws this object. It exists for the flags it inherits, so its drawing and depth are
// empty answers.
class Marker : public Skirmer::Scene::RenderObject {
public:
    Marker() : RenderObject(0, 0, false) {}
    void Draw(Zelk::Surface&) override {}
    float GetDepth() override { return 0.0f; }
    Pellux::Scene::AABB2* GetBoundingArea() override { return &m_box; }
    Pellux::Scene::AABB2 m_box;
};

// An entity with a render object whose culled flag the test sets.
class Target : public Entity {
public:
    Target(float x, float y, bool culled) : Entity(Vec2(x, y))
    {
        // The flag is fixed at construction and stands in for the scene's own culling, so a target
        // can be near the player and off screen, or far away and on screen, as a case needs.
        m_marker.m_flags = culled ? static_cast<uint32_t>(Skirmer::Scene::RenderObject::CULLED) : 0u;
    }
    Skirmer::Scene::RenderObject* GetRenderObject() override { return &m_marker; }
    Marker m_marker;
};

// A 640 x 480 screen; the arrow is 20 x 10, the skull 16 x 16.
class EntityIndicatorTest : public ::testing::Test {
protected:
    EntityIndicatorTest()
    {
        m_assets.Image("ui/game/hud/skull_white.png@linear", 16, 16);
        m_assets.Image("ui/game/hud/skull_arrow.png@linear", 20, 10);
        // These singletons are created without keeping the pointer and are released through
        // DeleteInstance. The player at (100, 100) is the point from which distances and angles in
        // the tests are reckoned.
        new Skirmer::AtlasManager();
        new Skirmer::World::WorldMap();
        m_level = new Skirmer::Logic::LevelEntities();
        m_player = new Skirmer::World::Player(Vec2(100, 100));
    }
    ~EntityIndicatorTest() override
    {
        // Teardown runs opposite to the constructor, so the player goes while the level and the
        // map still exist.
        delete m_player;
        Skirmer::Logic::LevelEntities::DeleteInstance();
        Skirmer::World::WorldMap::DeleteInstance();
        Skirmer::AtlasManager::DeleteInstance();
    }

    UiTest::Assets m_assets;
    // The level's common monsters are the enemy indicator's targets.
    void SetMonsters(const std::vector<Entity*>& monsters)
    {
        // Emptying the level first keeps one case's monsters from competing with the next case's,
        // and drops pointers to targets that died with the previous loop pass.
        m_level->Reset();
        for (Entity* monster : monsters) m_level->Add(monster, Skirmer::EntityConstants::ID_SNOT);
    }

    Skirmer::Logic::LevelEntities* m_level;
    Skirmer::World::Player* m_player;
    Zelk::SmartPtr<Zelk::Surface> m_screen = UiTest::MakeSurface(640, 480);
    UiTest::QuadRecord m_record;
};

TEST_F(EntityIndicatorTest, ArrowAndIconPointAtTheNearestCulledTarget)
{
    struct Spot {
        float x, y;
        bool culled;
    };
    struct Case {
        const char* what;
        std::vector<Spot> targets;
        std::vector<std::string> quads; // arrow, then icon
    };
    // Worked for the first case: the tip is at (630, 240), so the 20 x 10 arrow starts at (610,
    // 235). The icon is centred 28 behind the tip, at (602, 240), and starts at (594, 232).
    // Straight below, the arrow's quad turns to 10 x 20 and the icon's centre is again 28 behind,
    // at (320, 442).
    const Case cases[] = {
        { "straight right: arrow tip at (W - 10, H / 2)",
          { Spot{400, 100, true}, Spot{900, 100, true} },
          { "610,235 20x10", "594,232 16x16" } },
        { "straight below: arrow tip at (W / 2, H - 10)", { Spot{100, 300, true} }, { "315,450 10x20", "312,434 16x16" } },
        { "on the player: angle 0, to the right", { Spot{100, 100, true} }, { "610,235 20x10", "594,232 16x16" } },
        { "the nearest is on screen: nothing, though another is off", { Spot{110, 100, false}, Spot{900, 100, true} },
          {} },
        { "no targets: nothing", {}, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The test owns the targets and the level gets bare pointers. Holding them by unique_ptr
        // keeps those addresses valid while the vector grows.
        std::vector<std::unique_ptr<Target>> targets;
        std::vector<Entity*> monsters;
        for (const Spot& t : c.targets) {
            targets.emplace_back(new Target(t.x, t.y, t.culled));
            monsters.push_back(targets.back().get());
        }
        SetMonsters(monsters);
        EnemyIndicator indicator;
        // A zero step chooses the target without moving the pulse, so the icon is drawn at its
        // plain 16 x 16.
        indicator.Update(0.0f);
        indicator.Render(*m_screen);
        EXPECT_EQ(c.quads, m_record.Take());
    }
}

TEST_F(EntityIndicatorTest, TiesKeepTheEarlierTargetAndDisablingForgetsIt)
{
    // Both stand 50 from the player at x = 100, so only the order of adding decides.
    Target left(50, 100, true), right(150, 100, true);
    SetMonsters({ &left, &right });
    EnemyIndicator indicator;
    indicator.Update(0.0f);
    EXPECT_EQ(&left, indicator.GetTarget());
    // Straight left is pi or -pi, the same direction, hence the absolute value.
    EXPECT_FLOAT_EQ(static_cast<float>(M_PI), std::fabs(indicator.GetAngle()));

    // Without targets the angle stays.
    SetMonsters({});
    indicator.Update(0.0f);
    EXPECT_EQ(nullptr, indicator.GetTarget());
    EXPECT_FLOAT_EQ(static_cast<float>(M_PI), std::fabs(indicator.GetAngle()));

    SetMonsters({ &right });
    indicator.Update(0.0f);
    // Disabling drops the target at once, without an Update. The later Update must not choose it
    // again, although it is still in the level.
    indicator.SetEnabled(false);
    EXPECT_EQ(nullptr, indicator.GetTarget());
    indicator.Update(1.0f);
    indicator.Render(*m_screen);
    EXPECT_TRUE(m_record.Take().empty());
}

TEST_F(EntityIndicatorTest, IconPulsesBetweenNineAndElevenTenths)
{
    EnemyIndicator indicator;
    struct Step {
        float dt, scale;
    } steps[] = { { 0.2f, 1.06f }, { 0.2f, 1.1f }, { 0.5f, 0.95f }, { 0.5f, 0.9f }, { 0.5f, 1.05f } };
    for (const Step& s : steps) {
        indicator.Update(s.dt);
        EXPECT_NEAR(s.scale, indicator.GetIconScale(), 1e-5);
    }
    // Re-enabling restarts the pulse at 1.0, growing.
    indicator.SetEnabled(false);
    indicator.SetEnabled(true);
    EXPECT_FLOAT_EQ(1.0f, indicator.GetIconScale());
    indicator.Update(0.1f);
    EXPECT_NEAR(1.03f, indicator.GetIconScale(), 1e-5);
}

} // namespace

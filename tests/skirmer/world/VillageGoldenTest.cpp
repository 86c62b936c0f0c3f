// The village of the built archive loaded headless through the level loader
// and the scenery creators, its first screen drawn on a GL context and
// compared with a checked-in screenshot (ground tiles, the pond, houses,
// the statue's monument, the townsfolk and trees in depth order). TARNWICK_UPDATE_GOLDEN=1 rewrites
// the screenshot.
#include <gtest/gtest.h>

#include "GoldenImage.h"
#include "WorldGlTestSupport.h"
#include "skirmer/common/Services.h"
#include "skirmer/world/factories/PropCreators.h"
#include "skirmer/world/factories/WorldFactories.h"
#include "skirmer/world/objects/PropKinds.h"

namespace {

using Skirmer::Scene::Renderer;
typedef Pellux::Math::Vector2<float> Vec2;

const int WIDTH = 400, HEIGHT = 240, TOLERANCE = 3;

// The real townsfolk, statue and props; every monster kind allowed.
class RealProps : public Skirmer::World::WorldFactories {
public:
    Skirmer::World::ActiveEntity* MakeCitizen(const Skirmer::World::CitizenCreator::Spec& spec) override
    {
        return Skirmer::World::MakeCitizen(spec);
    }
    Skirmer::World::ActiveEntity* MakeStatue(const Vec2& centre, const Pellux::Scene::Sphere2& reach,
                                             const Pellux::Scene::Sphere2& body) override
    {
        return Skirmer::World::MakeStatue(centre, reach, body);
    }
    Skirmer::World::ActiveEntity* MakePot(const Skirmer::World::DestructibleCreator::Spec& spec) override
    {
        return Skirmer::World::MakePot(spec);
    }
    Skirmer::World::ActiveEntity* MakeCrow(const Vec2& centre, const Pellux::Scene::AABB2& local) override
    {
        return Skirmer::World::MakeCrow(centre, local);
    }
    Skirmer::World::ActiveEntity* MakeBug(const Skirmer::World::BugCreator::Spec& spec) override
    {
        return Skirmer::World::MakeBug(spec);
    }
    Skirmer::World::ActiveEntity* MakeSnake(const Pellux::Scene::AABB2& area) override
    {
        return Skirmer::World::MakeSnake(area);
    }
    Skirmer::World::ActiveEntity* MakeChest(const Vec2& position) override { return Skirmer::World::MakeChest(position); }
};

TEST(VillageGolden, FirstScreenOfTheVillage)
{
    WorldTest::GlWorldContext gl(WIDTH, HEIGHT);
    ASSERT_TRUE(gl.Start(TARNWICK_RES_PAK));
    Skirmer::World::RegisterPropCreators();
    RealProps props;
    Skirmer::Services::Scope<Skirmer::World::WorldFactories> factories(props);
    Skirmer::World::WorldMap* world = new Skirmer::World::WorldMap();
    world->Load("game/worlds/world_01/level_town.xml");
    EXPECT_EQ(Vec2(1024, 768), world->GetWorldSize());
    // Ground, pond and iso tiles: the level is not empty.
    EXPECT_GT(world->GetSceneObjects().size(), 100u);

    Renderer::s_camera.SetPosition(Vec2(460, 380));
    gl.Draw();
    EXPECT_TRUE(TestSupport::MatchesGolden(gl.Context(), std::string(WORLD_GOLDEN_DIR) + "/village_first_screen.png",
                                           TOLERANCE));
}

} // namespace

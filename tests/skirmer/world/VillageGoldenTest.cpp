// The village of the built archive loaded headless through the level loader
// and the scenery creators, its first screen drawn on a GL context and
// compared with a checked-in screenshot (ground tiles, the pond, houses,
// the statue's monument, the townsfolk and trees in depth order). TARNWICK_UPDATE_GOLDEN=1 rewrites
// the screenshot.
#include <gtest/gtest.h>

#include "GoldenImage.h"
#include "WorldGlTestSupport.h"
#include "skirmer/world/factories/PropCreators.h"

namespace {

using Skirmer::Scene::Renderer;
typedef Pellux::Math::Vector2<float> Vec2;

const int WIDTH = 400, HEIGHT = 240, TOLERANCE = 3;

TEST(VillageGolden, FirstScreenOfTheVillage)
{
    WorldTest::GlWorldContext gl(WIDTH, HEIGHT);
    ASSERT_TRUE(gl.Start(TARNWICK_RES_PAK));
    Skirmer::World::RegisterPropCreators();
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

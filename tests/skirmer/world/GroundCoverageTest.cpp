// Every level of the built archive drawn on a display of the game's size with
// the camera where the hero can take it: over each corner of the walled
// area, where half the screen looks past the walls, and over the middle.
// The ground must cover every pixel: the screen is cleared to magenta first,
// and no magenta may show through.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "WorldGlTestSupport.h"
#include "skirmer/world/WorldFactory.h"

namespace {

using Skirmer::Scene::Renderer;
using Skirmer::World::WorldFactory;
using Skirmer::World::WorldMap;
typedef Pellux::Math::Vector2<float> Vec2;

// The game's display.
const int WIDTH = 1024, HEIGHT = 600;
// How near the walls the hero comes.
const float INSET = 16.0f;

// Pixels where the clear colour still shows.
int Uncovered(const std::vector<uint8_t>& rgba)
{
    int count = 0;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        if (rgba[i] > 240 && rgba[i + 1] < 16 && rgba[i + 2] > 240) ++count;
    return count;
}

TEST(GroundCoverage, NoLevelShowsBareScreenWhereverTheCameraGoes)
{
    WorldTest::GlWorldContext gl(WIDTH, HEIGHT);
    ASSERT_TRUE(gl.Start(TARNWICK_RES_PAK));

    const char* const levels[] = {
        "game/worlds/world_01/level_townTutorial.xml", "game/worlds/world_01/level_town.xml",
        "game/worlds/world_01/level1.xml",             "game/worlds/world_01/level2.xml",
        "game/worlds/world_01/level_boss_ball.xml",    "game/worlds/world_01/level_boss_fishking.xml",
        "game/worlds/world_01/level_ram.xml",          "game/worlds/world_01/level_snake.xml",
    };
    for (const char* level : levels) {
        WorldFactory::SetSeed(3); // one layout of the generated level
        WorldMap* world = new WorldMap();
        world->Load(level);
        const Vec2 size = world->GetWorldSize();
        ASSERT_GT(size.x, 0) << level;
        const Vec2 spots[] = {Vec2(INSET, INSET), Vec2(size.x - INSET, INSET), Vec2(INSET, size.y - INSET),
                              Vec2(size.x - INSET, size.y - INSET), Vec2(size.x / 2, size.y / 2)};
        for (const Vec2& spot : spots) {
            Renderer::s_camera.SetPosition(spot);
            gl.Draw(Zelk::Color(255, 0, 255));
            EXPECT_EQ(Uncovered(gl.Context().ReadWindowAll()), 0)
                << level << " with the camera at " << spot.x << " " << spot.y;
        }
        WorldMap::DeleteInstance();
    }

    WorldFactory::ClearSeed();
}

} // namespace

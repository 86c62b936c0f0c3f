// The sample character of the built archive in its four facings (up, down,
// left, right, left to right), a quarter into its walk, drawn through the
// game's animation bridge on a headless GL context and compared with a
// checked-in screenshot. Run with TARNWICK_UPDATE_GOLDEN=1 to rewrite it.
#include <gtest/gtest.h>

#include "SceneGlTestSupport.h"

#include <cstdlib>
#include <memory>

#include "GoldenImage.h"
#include "anime_studio/AnimeBridge.h"
#include "anime_studio/AtlasMgr.h"
#include "skirmer/scene/AnimeStudioApi.h"
#include "skirmer/scene/Renderer.h"
#include "skirmer/scene/SkeletonAnimDirected.h"
#include "zelk/graphics/batcher/Batcher.h"
#include "zelk/graphics/pixeldata/PixelDataGL.h"
#include "zelk/graphics/surface/Surface.h"

namespace {

using namespace Skirmer::Scene;
typedef RenderObject::Vec2 Vec2;

const int WIDTH = 160, HEIGHT = 72, TOLERANCE = 3;
const char* const ATLAS = "game/characters/sample/sample_atlas.xml@linear";

TEST(CharacterGolden, FourFacings)
{
    SceneTest::GlArchiveContext gl(WIDTH, HEIGHT);
    ASSERT_TRUE(gl.Start(TARNWICK_RES_PAK));
    AnimeStudio::AnimeBridge::SetApi(new Skirmer::AnimeStudioApi());
    {
        // World x 1000 is screen x 0: the bridge draws relative to the camera.
        Renderer::s_camera.SetViewSize(WIDTH, HEIGHT);
        Renderer::s_camera.SetPosition(Vec2(1000 + WIDTH / 2, 500 + HEIGHT / 2));
        const char* const files[4] = {
            "game/characters/sample/sample_up.anm", "game/characters/sample/sample_down.anm",
            "game/characters/sample/sample_left.anm", "game/characters/sample/sample_right.anm",
        };
        std::unique_ptr<SkeletonAnimDirected> facings[4];
        for (int i = 0; i < 4; ++i) {
            facings[i].reset(new SkeletonAnimDirected(Vec2(1020.0f + 40 * i, 564), 4, true));
            ASSERT_TRUE(facings[i]->Load(files, ATLAS));
            ASSERT_TRUE(facings[i]->PlayAnimation("walk", true));
            facings[i]->SetDirection(i, true);
            facings[i]->SetProgress(0.25f);
            facings[i]->Update(0);
        }
        Zelk::SmartPtr<Zelk::Surface> display = new Zelk::Surface(gl.Context().Display());
        display->Clear(Zelk::Color(30, 40, 60));
        for (auto& facing : facings) facing->Draw(*display);
        Zelk::g_batcher->Flush();

        EXPECT_TRUE(TestSupport::MatchesGolden(gl.Context(), std::string(SCENE_GOLDEN_DIR) + "/character_facings.png",
                                               TOLERANCE));
    }
    AnimeStudio::AnimeBridge::ReleaseApi();
    AnimeStudio::AtlasMgr::GetInstance()->Clear();
}

} // namespace

// Rain, fog and night together over a small scene on a headless GL context,
// compared with a checked-in screenshot: the rain's drops and splashes and
// the fog clouds come from the built archive, the two spots are painted
// here. Run with TARNWICK_UPDATE_GOLDEN=1 to rewrite the screenshot.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "GoldenImage.h"
#include "SceneGlTestSupport.h"
#include "skirmer/common/AtlasManager.h"
#include "skirmer/common/ImageConstants.h"
#include "skirmer/scene/FogOverlay.h"
#include "skirmer/scene/NightOverlay.h"
#include "skirmer/scene/RainEffect.h"
#include "skirmer/scene/Renderer.h"
#include "zelk/base/AssetDict.h"
#include "zelk/graphics/batcher/Batcher.h"
#include "zelk/graphics/pixeldata/MemPixelData.h"
#include "zelk/graphics/pixeldata/PixelDataGL.h"
#include "zelk/graphics/surface/Surface.h"

namespace {

using namespace Skirmer::Scene;
typedef RenderObject::Vec2 Vec2;
using Zelk::Color;
using Zelk::SmartPtr;
using Zelk::Surface;

const int WIDTH = 192, HEIGHT = 128, TOLERANCE = 3;

// A spot's top-left quarter: clear at the bottom-right corner, the veil's
// colour at the far edges.
SmartPtr<Surface> Spot(int w, int h, Color veil)
{
    SmartPtr<Zelk::MemPixelData> pixels(new Zelk::MemPixelData(w, h, Zelk::RGBA8888));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float dx = (w - 0.5f - x) / w, dy = (h - 0.5f - y) / h;
            const float share = std::fmin(1.0f, std::fmax(0.0f, (std::sqrt(dx * dx + dy * dy) - 0.4f) / 0.55f));
            Color c = veil;
            c.a = static_cast<uint8_t>(veil.a * share);
            memcpy(pixels->GetData() + 4 * (y * w + x), &c, 4);
        }
    }
    return SmartPtr<Surface>(new Surface(pixels.Get()));
}

Zelk::SmartPtr<Zelk::RNG> Seeded(uint32_t seed)
{
    Zelk::SmartPtr<Zelk::RNG> rng(new Zelk::RNG());
    rng->Seed(seed);
    return rng;
}

Pellux::Scene::AABB2 Screen()
{
    Pellux::Scene::AABB2 box;
    box.m_min = Vec2(0, 0);
    box.m_max = Vec2(WIDTH, HEIGHT);
    return box;
}

TEST(WeatherGolden, RainFogAndNightOverASmallScene)
{
    SceneTest::GlArchiveContext gl(WIDTH, HEIGHT);
    ASSERT_TRUE(gl.Start(TARNWICK_RES_PAK));
    {
        Skirmer::AtlasManager* atlases = new Skirmer::AtlasManager();
        // The level loader registers the effects' atlas before the weather starts.
        atlases->LoadAtlas("effects", "game/effects/game_effects_atlas.xml@linear");
        Zelk::g_assetDict->Insert("test/fog_spot", Spot(40, 32, Color(255, 255, 255, 215)), true);
        Zelk::g_assetDict->Insert("test/night_spot", Spot(56, 40, Color(0, 0, 99, 207)), true);
        Renderer::s_camera.SetViewSize(WIDTH, HEIGHT);
        Renderer::s_camera.SetPosition(Vec2(1000 + WIDTH / 2, 500 + HEIGHT / 2));

        FogOverlay::Params fogParams;
        fogParams.spotImage = "test/fog_spot";
        for (int i = 0; i < Skirmer::ImageConstants::GAME_EFFECT_FOG_CLOUDS_NUM; ++i)
            fogParams.cloudImages.push_back(Skirmer::ImageConstants::GAME_EFFECT_FOG_CLOUDS[i]);
        FogOverlay fog(Screen(), fogParams, 1.0f, Seeded(3));
        fog.SetLayerCount(2);

        RainEffect::Params rainParams;
        for (int i = 0; i < Skirmer::ImageConstants::GAME_EFFECT_RAIN_DROPS_NUM; ++i)
            rainParams.dropImages.push_back(Skirmer::ImageConstants::GAME_EFFECT_RAIN_DROPS[i]);
        for (int i = 0; i < Skirmer::ImageConstants::GAME_EFFECT_RAIN_SPLASHES_SEQ_NUM; ++i)
            rainParams.splashImages.push_back(Skirmer::ImageConstants::GAME_EFFECT_RAIN_SPLASHES_SEQ[i]);
        rainParams.splashFrames = Skirmer::ImageConstants::GAME_EFFECT_RAIN_SPLASHES_SEQ_NUM /
                                  Skirmer::ImageConstants::GAME_EFFECT_RAIN_DROPS_NUM;
        RainEffect rain(Screen(), 120, rainParams, 1.0f, Seeded(5));

        NightOverlay::Params nightParams;
        nightParams.spotImage = "test/night_spot";
        NightOverlay night(Screen(), nightParams);

        // A dozen frames of 25 ms: drops fall, some land and splash.
        for (int frame = 0; frame < 12; ++frame) {
            fog.Update(0.025f);
            rain.Update(0.025f);
            night.Update(0.025f);
        }

        SmartPtr<Surface> display = new Surface(gl.Context().Display());
        display->Clear(Color(70, 120, 60));
        // Two houses and a path under the weather, in the order of the
        // effects' depths: fog, rain, then the night over them all.
        display->FillRect(20, 20, 60, 56, Color(170, 70, 50));
        display->FillRect(130, 70, 176, 110, Color(150, 150, 170));
        display->FillRect(0, 60, WIDTH, 72, Color(160, 140, 100));
        fog.Draw(*display);
        rain.Draw(*display);
        night.Draw(*display);
        Zelk::g_batcher->Flush();

        EXPECT_TRUE(
            TestSupport::MatchesGolden(gl.Context(), std::string(SCENE_GOLDEN_DIR) + "/weather_scene.png", TOLERANCE));
        Skirmer::AtlasManager::DeleteInstance();
    }
}

} // namespace

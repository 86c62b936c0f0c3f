// A small isometric scene (ground sprites, tiles, shadows and a figure
// between two buildings) queued, sorted and drawn through the camera on a
// headless GL context, compared with a checked-in screenshot. A pixel
// matches when red, green and blue each differ by at most GOLDEN_TOLERANCE.
// Run with TARNWICK_UPDATE_GOLDEN=1 to rewrite the screenshot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "GlTestContext.h"
#include "GoldenImage.h"
#include "skirmer/scene/IsoObject.h"
#include "skirmer/scene/RenderQueue.h"
#include "skirmer/scene/Renderer.h"
#include "skirmer/scene/StaticObject.h"
#include "zelk/graphics/batcher/Batcher.h"
#include "zelk/graphics/batcher/OpenGLBatcher.h"
#include "zelk/graphics/pixeldata/MemPixelData.h"
#include "zelk/graphics/pixeldata/PixelDataGL.h"
#include "zelk/graphics/surface/Surface.h"

namespace {

using namespace Skirmer::Scene;
typedef RenderObject::Vec2 Vec2;
using Zelk::Color;
using Zelk::SmartPtr;
using Zelk::Surface;

const int GOLDEN_TOLERANCE = 3;

// An RGBA image painted by a function of the pixel.
template <class Paint>
SmartPtr<Surface> Painted(int w, int h, Paint paint)
{
    SmartPtr<Zelk::MemPixelData> pixels(new Zelk::MemPixelData(w, h, Zelk::RGBA8888));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Color c = paint(x, y);
            memcpy(pixels->GetData() + 4 * (y * w + x), &c, 4);
        }
    }
    return SmartPtr<Surface>(new Surface(pixels.Get()));
}

// Recipes: a green ground diamond 16 x 8 with a darker rim (transparent
// outside); an atlas of
// 32 x 32 whose left half holds a red building (darker roof rows) and whose
// right half a grey rock; a shadow ellipse 16 x 6 at half alpha; a blue figure
// 6 x 12 with a skin-coloured head; a yellow flower patch 6 x 4.
SmartPtr<Surface> Ground()
{
    return Painted(16, 8, [](int x, int y) {
        int dx = x < 8 ? 7 - x : x - 8, dy = y < 4 ? 3 - y : y - 4;
        int edge = dx + 2 * dy;
        return edge <= 5 ? Color(70, 160, 70) : edge <= 7 ? Color(50, 120, 50) : Color(0, 0, 0, 0);
    });
}

SmartPtr<Surface> Buildings()
{
    return Painted(32, 32, [](int x, int y) {
        if (x < 16) return y < 6 ? Color(120, 30, 30) : Color(200, 60, 50);
        if (y >= 20) return Color(140, 140, 150);
        return Color(0, 0, 0, 0);
    });
}

SmartPtr<Surface> Shadow()
{
    return Painted(16, 6, [](int x, int y) {
        float dx = (x - 7.5f) / 8, dy = (y - 2.5f) / 3;
        return dx * dx + dy * dy <= 1 ? Color(0, 0, 0, 128) : Color(0, 0, 0, 0);
    });
}

SmartPtr<Surface> Figure()
{
    return Painted(6, 12, [](int, int y) { return y < 4 ? Color(240, 200, 160) : Color(40, 60, 220); });
}

class IsoSceneGoldenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_context.reset(new TestSupport::GlTestContext(96, 64));
        ASSERT_TRUE(m_context->IsValid()) << m_context->Error();
        Zelk::OpenGLBatcher::s_renderScale = 1.0f;
        m_context->InitEngine();
        m_display = new Surface(m_context->Display());
    }
    void TearDown() override
    {
        Renderer::s_camera = Camera();
        m_display = nullptr;
        if (m_context) m_context->ShutdownEngine();
        m_context.reset();
    }

    void ExpectGolden(const std::string& name)
    {
        Zelk::g_batcher->Flush();
        EXPECT_TRUE(TestSupport::MatchesGolden(*m_context, std::string(SCENE_GOLDEN_DIR) + "/" + name, GOLDEN_TOLERANCE));
    }

    std::unique_ptr<TestSupport::GlTestContext> m_context;
    SmartPtr<Surface> m_display;
};

TEST_F(IsoSceneGoldenTest, TilesSpritesAndShadowsInDepthOrder)
{
    SmartPtr<Surface> ground = Ground(), atlas = Buildings(), shadow = Shadow(), figure = Figure();
    SmartPtr<Surface> flower = Painted(6, 4, [](int, int) { return Color(250, 220, 40); });
    const uint32_t GROUND_KEY = 1, ATLAS_KEY = 2, SHADOW_KEY = 3, FIGURE_KEY = 4, FLOWER_KEY = 5;

    // The view origin is (100, 200) - (48, 32): the world is drawn 52, 168 up-left.
    Renderer::s_camera.SetViewSize(96, 64);
    Renderer::s_camera.SetPosition(Vec2(100, 200));

    std::vector<std::unique_ptr<RenderObject>> objects;
    for (int row = 0; row < 17; ++row) {
        for (int col = 0; col < 7; ++col) {
            Vec2 at(52.0f + col * 16 + (row % 2) * 8 - 8, 168.0f + row * 4 - 4);
            objects.emplace_back(new Sprite(ground, GROUND_KEY, at, 1));
        }
    }
    // Depths: back house 200 (its base), its shadow 198, the figure 202,
    // the front shadow 208, the rock 206, the front house 210. The flower
    // is on layer 2, under everything on layer 4.
    const int house[4] = {0, 0, 16, 32}, rock[4] = {16, 20, 16, 12}, person[4] = {0, 0, 6, 12};
    objects.emplace_back(new IsoObject(atlas, ATLAS_KEY, Vec2(66, 168), house, 32));
    objects.emplace_back(new IsoShadow(shadow, SHADOW_KEY, Vec2(56, 192), 0));
    objects.emplace_back(new IsoObject(figure, FIGURE_KEY, Vec2(80, 190), person, 12));
    objects.emplace_back(new IsoObject(atlas, ATLAS_KEY, Vec2(84, 178), house, 32));
    objects.emplace_back(new IsoShadow(shadow, SHADOW_KEY, Vec2(92, 202), 0));
    objects.emplace_back(new IsoObject(atlas, ATLAS_KEY, Vec2(96, 186), rock, 0));
    objects.emplace_back(new OrderedSprite(flower, FLOWER_KEY, Vec2(96, 204), 2));
    Sprite hidden(figure, FIGURE_KEY, Vec2(60, 175), 9);
    hidden.m_flags = RenderObject::HIDDEN;

    m_display->Clear(Color(20, 20, 40));
    RenderQueue queue;
    // Added in reverse so the order on screen is the queue's own.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) queue.Add(it->get());
    queue.Add(&hidden);
    queue.Render(*m_display);
    ExpectGolden("iso_scene.png");
}

} // namespace

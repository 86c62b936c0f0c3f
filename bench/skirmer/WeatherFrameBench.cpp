// CPU time of one frame with weather: 2,000 sprites in the render queue
// with the world rain (300 drops and their splashes), the fog (veil, spot
// and two clouds) and the clouds effect updated by the director and drawn
// in queue order, against the same draws issued straight through the
// batcher from positions taken beforehand (no update, no queue). Both draw
// into a batcher that keeps nothing, so the difference is the scene's own
// work. Counters: ms_per_frame, and overhead_ratio on the engine run (its
// time over the baseline's, read from the last baseline run).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "skirmer/common/AtlasManager.h"
#include "skirmer/scene/CloudsEffect.h"
#include "skirmer/scene/Director.h"
#include "skirmer/scene/FogOverlay.h"
#include "skirmer/scene/RainEffect.h"
#include "skirmer/scene/RenderQueue.h"
#include "skirmer/scene/Renderer.h"
#include "skirmer/scene/StaticObject.h"
#include "zelk/base/AssetDict.h"
#include "zelk/graphics/batcher/Batcher.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/graphics/triangle/TriangleEngine.h"

namespace {

using namespace Skirmer::Scene;
typedef Pellux::Math::Vector2<float> Vec2;

const int SPRITES = 2000, DROPS = 300, CLOUDS = 6, WIDTH = 1024, HEIGHT = 600;
// The simulated step of a frame, 25 ms. It does not depend on how long the frame took, so the
// effects advance equally on fast and slow machines.
const float DT = 0.025f;

// Takes every primitive into one reused buffer and forgets it.
class SinkBatcher : public Zelk::Batcher {
public:
    void SetTexture(Zelk::PixelData*, uint32_t, uint8_t) override {}
    void SetRenderTarget(Zelk::PixelData*, uint32_t) override {}
    void SetBlendMode(int) override {}
    void SetColorKey(bool, float, float, float) override {}
    void SetScissor(const Zelk::Rect*) override {}
    void SetTexturing(bool) override {}
    void SetLineMode(bool) override {}
    void SetAlpha(uint8_t) override {}
    void Flush() override { m_count = 0; }
    void Invalidate(Zelk::PixelData*) override {}
    void Clear(float, float, float, float) override { m_count = 0; }
    void AddVertex(const Vertex* v) override { Put(v); }
    void AddLine(const Vertex* a, const Vertex* b) override { Put(a), Put(b); }
    void AddTriangle(const Vertex* a, const Vertex* b, const Vertex* c) override { Put(a), Put(b), Put(c); }
    void AddQuad(const Vertex* a, const Vertex* b, const Vertex* c, const Vertex* d) override
    {
        Put(a), Put(b), Put(c), Put(d);
    }
    // Hands out room in the vertex buffer for the caller to fill. A request larger than a whole
    // buffer gets null pointers, and this test must come before the wrap, since starting again at
    // 0 would not make it fit. Otherwise, if 2 vertices are left and 4 are asked for, writing
    // resumes at 0 over old data. Indices start at the same place every time, as nothing reads
    // them back.
    Reservation Reserve(int vertexCount, int indexCount) override
    {
        if (vertexCount > MAX_VERTICES || indexCount > MAX_INDICES) return Reservation{nullptr, nullptr, 0};
        if (m_count + vertexCount > MAX_VERTICES) m_count = 0;
        Reservation r{m_vertices + m_count, m_indices, static_cast<uint16_t>(m_count)};
        m_count += vertexCount;
        return r;
    }

private:
    void Put(const Vertex* v)
    {
        // Wrapping before the write keeps m_count a valid index. A primitive may end up split
        // between the buffer's end and its start, which does not matter for data that is never
        // drawn.
        if (m_count == MAX_VERTICES) m_count = 0;
        m_vertices[m_count++] = *v;
    }
    Vertex m_vertices[MAX_VERTICES];
    uint16_t m_indices[MAX_INDICES];
    int m_count = 0;
};

// Describes a texture without giving it pixels, enough for draws that end in SinkBatcher. The
// scales match the 256 x 256 size, so texel 128 maps to 0.5. Each call makes its own PixelData, so
// two images never share a texture.
Zelk::SmartPtr<Zelk::Surface> Image(int width, int height)
{
    Zelk::SmartPtr<Zelk::Surface> image = new Zelk::Surface();
    Zelk::SmartPtr<Zelk::PixelData> data = new Zelk::PixelData();
    data->m_width = 256;
    data->m_height = 256;
    data->m_format = Zelk::RGBA8888;
    data->m_uScale = 1.0f / 256;
    data->m_vScale = 1.0f / 256;
    image->m_pixelData = data;
    image->m_width = width;
    image->m_height = height;
    image->m_clipRect = Zelk::Rect{0, 0, width, height};
    image->m_alpha = 255;
    image->m_flags = 0;
    return image;
}

Pellux::Scene::AABB2 Box(float minX, float minY, float maxX, float maxY)
{
    Pellux::Scene::AABB2 box;
    box.m_min = Vec2(minX, minY);
    box.m_max = Vec2(maxX, maxY);
    return box;
}

// Fixed seeds make the effects start alike in both benchmarks, and a generator for each effect
// keeps one's draws from shifting another's.
Zelk::SmartPtr<Zelk::RNG> Seeded(uint32_t seed)
{
    Zelk::SmartPtr<Zelk::RNG> rng(new Zelk::RNG());
    rng->Seed(seed);
    return rng;
}

// The level: sprites around the view, the director with the three effects,
// images under the names the effects ask for.
struct WeatherScene {
    // Builds the globals from the bottom up: batcher, dictionary and atlas manager, then the
    // images, and only then the effects that ask for them by name. The names added here must match
    // those in the params below and those the baseline looks up.
    WeatherScene() : batcher(new SinkBatcher()), target(Image(WIDTH, HEIGHT))
    {
        Zelk::g_batcher = batcher.Get();
        Zelk::g_assetDict = new Zelk::AssetDict();
        new Skirmer::AtlasManager();
        auto add = [](const std::string& name, int w, int h) {
            Zelk::g_assetDict->Insert(name.c_str(), Image(w, h), true);
        };
        add("spot", 160, 128);
        for (int i = 1; i <= 3; ++i) add("cloud" + std::to_string(i), 224, 112);
        add("drop_small", 2, 10);
        add("drop_big", 3, 16);
        // Two sets of three frames: splash0 to splash2 are 8 x 4, splash3 to splash5 are 14 x 6.
        // This agrees with splashFrames = 3 and the two drop images.
        for (int i = 0; i < 6; ++i) add("splash" + std::to_string(i), i < 3 ? 8 : 14, i < 3 ? 4 : 6);
        for (int i = 1; i <= 4; ++i) {
            add("clouds_atlas/cloud_0" + std::to_string(i) + ".png@linear", 160, 96);
            add("clouds_atlas/cloud_sh_0" + std::to_string(i) + ".png@linear", 160, 96);
        }
        Renderer::s_camera.SetViewSize(WIDTH, HEIGHT);
        Renderer::s_camera.SetPosition(Vec2(2000, 1500));

        std::mt19937 rng(7);
        // A 1200 x 700 area centred on the camera position, larger than the 1024 x 600 view, so
        // the sprites also cover its edges.
        std::uniform_real_distribution<float> x(1400, 2600), y(1150, 1850);
        // Shared by all the sprites, so drawing one after another needs no change of texture.
        Zelk::SmartPtr<Zelk::Surface> tile = Image(32, 24);
        for (int i = 0; i < SPRITES; ++i) sprites.emplace_back(new Sprite(tile, 1, Vec2(x(rng), y(rng)), 4));

        RenderQueue::s_pInstance = new RenderQueue();
        new Director();
        FogOverlay::Params fogParams;
        fogParams.spotImage = "spot";
        fogParams.cloudImages = {"cloud1", "cloud2", "cloud3"};
        // The fog and the rain get a box of the view's size, while the clouds get a larger one in
        // world coordinates, around the camera's (2000, 1500).
        fog = new FogOverlay(Box(0, 0, WIDTH, HEIGHT), fogParams, 1.0f, Seeded(1));
        fog->SetLayerCount(2);
        RainEffect::Params rainParams;
        rainParams.dropImages = {"drop_small", "drop_big"};
        for (int i = 0; i < 6; ++i) rainParams.splashImages.push_back("splash" + std::to_string(i));
        rainParams.splashFrames = 3;
        rain = new RainEffect(Box(0, 0, WIDTH, HEIGHT), DROPS, rainParams, 1.0f, Seeded(2));
        clouds = new CloudsEffect(Box(1000, 800, 3000, 2200), CLOUDS, Vec2(1, 1), Seeded(3));
        Director::Instance()->AddEffect("EFFECT_FOG", fog, 0);
        Director::Instance()->AddEffect("EFFECT_RAIN", rain, 1);
        Director::Instance()->AddEffect("EFFECT_CLOUDS", clouds, 2);
    }
    // The queue was handed bare sprite pointers, so it goes before the sprites are freed. The
    // images' dictionary outlives the effects and the sprites. The camera is static and would
    // carry its position into the next scene if it were not reset.
    ~WeatherScene()
    {
        Director::DeleteInstance();
        RenderQueue::DeleteInstance();
        sprites.clear();
        Skirmer::AtlasManager::DeleteInstance();
        Zelk::g_assetDict = nullptr;
        Zelk::g_batcher = nullptr;
        Renderer::s_camera = Camera();
    }

    // One engine frame: the effects move first, so what is queued shows their new positions;
    // Render then orders and draws sprites and effects together. The flush rewinds the sink, so
    // the next frame fills the buffer from the start.
    void Frame()
    {
        Director::Instance()->Update(DT);
        RenderQueue& queue = *RenderQueue::Instance();
        for (const auto& s : sprites) queue.Add(s.get());
        Director::Instance()->QueueEffects();
        queue.Render(*target);
        Zelk::g_batcher->Flush();
    }

    Zelk::SmartPtr<SinkBatcher> batcher;
    Zelk::SmartPtr<Zelk::Surface> target;
    std::vector<std::unique_ptr<Sprite>> sprites;
    // Kept so that the baseline can read the effects' positions; this struct never deletes them,
    // and they are not to be used once the director is gone.
    FogOverlay* fog;
    RainEffect* rain;
    CloudsEffect* clouds;
};

// Carries the baseline's result to SceneWithWeather. The library calls a benchmark several times
// while it settles the iteration count, and each call overwrites the value, so the last one stays.
// Zero means no baseline has run.
double g_baselineMs = 0.0;

// Half a second over 200 iterations gives 2.5 ms; with no iterations the result is 0 instead of a
// division by zero.
double MsPerFrame(benchmark::State& state, double seconds)
{
    return state.iterations() ? seconds * 1000.0 / static_cast<double>(state.iterations()) : 0.0;
}

// Collects the draws once, outside the timed loop, then repeats them unchanged. The loop therefore
// holds only the cost of issuing draws, with no movement, sorting or lookup by name.
void BaselineStraightDraws(benchmark::State& state)
{
    WeatherScene scene;
    scene.Frame(); // positions as a frame leaves them
    struct Draw {
        Zelk::Surface* image;
        float x, y;
        bool rotated;
    };
    std::vector<Draw> draws;
    // Subtracting the view's corner turns a world position into a screen position: with the corner
    // at x = 1500, a sprite at 1700 is drawn at 200.
    const Vec2 origin = Renderer::s_camera.m_worldView.m_min;
    for (const auto& s : scene.sprites) draws.push_back({s->m_image.Get(), s->m_position.x - origin.x, s->m_position.y - origin.y, false});
    Zelk::Surface* spot = Zelk::AssetDict::Get<Zelk::Surface>("spot").Get();
    Zelk::Surface* cloud = Zelk::AssetDict::Get<Zelk::Surface>("cloud1").Get();
    Zelk::Surface* drop = Zelk::AssetDict::Get<Zelk::Surface>("drop_big").Get();
    // One image stands for all the fog layers, and likewise one for all the drops below: the
    // baseline follows the number of draws, not the variety of pictures.
    for (const FogOverlay::Layer& layer : scene.fog->GetLayers())
        draws.push_back({cloud, layer.position.x - origin.x, layer.position.y - origin.y, false});
    for (const RainEffect::Drop& d : scene.rain->GetDrops())
        draws.push_back({drop, d.position.x - origin.x, d.position.y - origin.y, true});
    Zelk::Surface* cloudImage = scene.clouds->GetCloudSprite(0)->m_image.Get();
    // Two draws for each cloud, the shadow before the cloud, both with the first cloud's image.
    for (const CloudsEffect::Cloud& c : scene.clouds->GetClouds()) {
        draws.push_back({cloudImage, c.shadowPosition.x - origin.x, c.shadowPosition.y - origin.y, false});
        draws.push_back({cloudImage, c.cloudPosition.x - origin.x, c.cloudPosition.y - origin.y, false});
    }
    Zelk::Surface& target = *scene.target;
    const Zelk::Rect spotRect{0, 0, spot->m_width, spot->m_height};
    const Zelk::Color veil(255, 255, 255, 215);
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Four copies of the 160 x 128 spot meet at the view's centre (512, 300). The low bit of i
        // picks the column and the high bit the row: 0 lands at (352, 172), 3 at (512, 300). The
        // same i is passed as the flip value, so each quarter is mirrored in its own way.
        for (int i = 0; i < 4; ++i)
            Zelk::TriangleEngine::Blit(&target, spot, 512.0f - 160 + 160 * (i & 1), 300.0f - 128 + 128 * (i >> 1), 0.0f,
                                       1.0f, 1.0f, 0.0f, 0.0f, static_cast<uint8_t>(i), spotRect);
        for (int i = 0; i < 4; ++i) target.FillRect(0.0f, 0.0f, 100.0f, 100.0f, veil);
        for (const Draw& d : draws) {
            if (d.rotated) {
                // The rectangle is the whole of drop_big, so it has to follow if that image's size
                // changes in WeatherScene.
                Zelk::TriangleEngine::Blit(&target, d.image, d.x, d.y, 0.2f, 1.0f, 1.0f, 1.0f, 16.0f,
                                           Zelk::TriangleEngine::FLIP_NONE, Zelk::Rect{0, 0, 3, 16});
            } else {
                target.Blit(d.x, d.y, d.image, nullptr);
            }
        }
        // Inside the timed span, because Frame ends with a flush too and both sides have to pay
        // for it.
        Zelk::g_batcher->Flush();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    g_baselineMs = MsPerFrame(state, seconds);
    state.counters["ms_per_frame"] = g_baselineMs;
}
BENCHMARK(BaselineStraightDraws)->Unit(benchmark::kMillisecond);

// Every iteration advances the same scene by DT, so 400 iterations cover 10 simulated seconds, and
// the average includes drops and clouds at many stages of their movement.
void SceneWithWeather(benchmark::State& state)
{
    WeatherScene scene;
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        scene.Frame();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double ms = MsPerFrame(state, seconds);
    state.counters["ms_per_frame"] = ms;
    // A baseline of 2 ms and a scene of 3 ms give 1.5. If a filter leaves the baseline out, the
    // counter is omitted.
    if (g_baselineMs > 0.0) state.counters["overhead_ratio"] = ms / g_baselineMs;
}
// Registered after the baseline because benchmarks run in order of registration by default, and
// the ratio needs the baseline's time first.
BENCHMARK(SceneWithWeather)->Unit(benchmark::kMillisecond);

} // namespace

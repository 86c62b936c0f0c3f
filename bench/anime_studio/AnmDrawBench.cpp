// One frame of a character (about 30 image layers on 20 bones): update and
// draw through the default bridge, against bare matrix blits of the same
// images at the places, turns and pivots of one recorded frame, so both fill
// alike. Both draw on a headless Mesa context and wait for the frame to
// finish. BM_AnmUpdateDraw reports its time over the blits' as
// the counter vs_blits (best of three runs of 50 frames each).
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "BenchRig.h"
#include "GlTestContext.h"
#include "anime_studio/AnimationContainer.h"
#include "anime_studio/AnimeBaseApi.h"
#include "anime_studio/Loader.h"
#include "zelk/graphics/Rect.h"
#include "zelk/graphics/batcher/Batcher.h"
#include "zelk/graphics/batcher/OpenGLBatcher.h"
#include "zelk/graphics/pixeldata/MemPixelData.h"
#include "zelk/graphics/pixeldata/PixelDataGL.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/graphics/triangle/TriangleEngine.h"
#include "zelk/vfs/CachedFile.h"

namespace {

using AnimeStudio::AnimeBridge;

const int SIZE = 256;
const int FRAMES_PER_RUN = 50;

struct Blit {
    Zelk::Surface* image;
    AnimeBridge::Vec2 position;
    float matrix[4];
    AnimeBridge::Vec2 pivot;
};

// Serves one 16 x 16 image per name while the rig loads, and records the
// blits of one frame (drawing itself goes to the default api).
class ArtApi : public AnimeStudio::AnimeBaseApi {
public:
    void DrawImage(Zelk::Surface* target, Zelk::Surface* image, const AnimeBridge::Vec2& position,
                   const float matrix[4], const AnimeBridge::Vec2& pivot) override
    {
        drawn.push_back({image, position, {matrix[0], matrix[1], matrix[2], matrix[3]}, pivot});
        AnimeBaseApi::DrawImage(target, image, position, matrix, pivot);
    }
    Zelk::SmartPtr<Zelk::Surface> GetImage(const Zelk::NarrowString& name) override
    {
        Zelk::SmartPtr<Zelk::Surface>& image = images[name];
        if (!image) {
            Zelk::MemPixelData* pixels = new Zelk::MemPixelData(16, 16, 3);
            memset(pixels->GetWritablePixels(), 200, 16 * 16 * 4);
            image = new Zelk::Surface(pixels);
        }
        return image;
    }

    std::map<std::string, Zelk::SmartPtr<Zelk::Surface>> images;
    std::vector<Blit> drawn;
};

struct Scene {
    TestSupport::GlTestContext ctx{SIZE, SIZE};
    Zelk::SmartPtr<Zelk::Surface> display;
    ArtApi art;
    Zelk::SmartPtr<AnimeStudio::AnimationContainer> container;
    Zelk::SmartPtr<AnimeStudio::Animation> animation;

    Scene()
    {
        if (!ctx.IsValid()) return;
        Zelk::OpenGLBatcher::s_renderScale = 1.0f;
        ctx.InitEngine();
        display = new Zelk::Surface(ctx.Display());
        std::vector<uint8_t> bytes;
        std::string error;
        AnmWrite::Write(BenchRig::MakeRig(), bytes, error);
        AnimeBridge::SetApi(&art);
        Zelk::SmartPtr<Zelk::CachedFile> file =
            new Zelk::CachedFile(bytes.data(), static_cast<uint32_t>(bytes.size()), false);
        AnimeStudio::Loader loader(file.Get());
        container = AnimeStudio::AnimationContainer::Load(loader);
        animation = container->CreateAnimation();
        // One frame to learn which images a frame draws.
        animation->Draw(display.Get(), AnimeBridge::Vec2(SIZE / 2, SIZE / 2));
        Zelk::g_batcher->Flush();
        AnimeBridge::ResetApi();
    }
    ~Scene()
    {
        animation = nullptr;
        container = nullptr;
        display = nullptr;
        art.images.clear();
        if (ctx.IsValid()) ctx.ShutdownEngine();
    }

    // The recorded pose, evaluated afresh: a restart rewinds the cursors and
    // evaluates every node, as an update does.
    void AnimationFrame()
    {
        animation->Restart(false);
        animation->Draw(display.Get(), AnimeBridge::Vec2(SIZE / 2, SIZE / 2));
        Zelk::g_batcher->Flush();
        glFinish();
    }

    void BlitFrame()
    {
        for (const Blit& blit : art.drawn) {
            Zelk::TriangleEngine::BlitMatrix(display.Get(), blit.image, blit.position.x, blit.position.y, blit.matrix,
                                             blit.pivot.x, blit.pivot.y, 0, Zelk::Rect{0, 0, 16, 16});
        }
        Zelk::g_batcher->Flush();
        glFinish();
    }
};

double BestTime(const std::function<void()>& frame)
{
    double best = 1e30;
    for (int run = 0; run < 3; ++run) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < FRAMES_PER_RUN; ++i) frame();
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

void BM_AnmUpdateDraw(benchmark::State& state)
{
    Scene scene;
    if (!scene.ctx.IsValid()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    for (auto _ : state) scene.AnimationFrame();
    state.counters["images"] = static_cast<double>(scene.art.drawn.size());
    state.counters["vs_blits"] = BestTime([&] { scene.AnimationFrame(); }) / BestTime([&] { scene.BlitFrame(); });
}

void BM_BareBlits(benchmark::State& state)
{
    Scene scene;
    if (!scene.ctx.IsValid()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    for (auto _ : state) scene.BlitFrame();
}

BENCHMARK(BM_AnmUpdateDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareBlits)->Unit(benchmark::kMicrosecond);

} // namespace

// libFuzzer target: loads the input as an animation file from a stream (a
// field per read) and checks that a damaged file leaves nothing behind. Then exercises the image
// name replacement over whatever tree was read, and plays it: an instance
// over the whole range and one per marker, updated, drawn (through a bridge
// that draws nothing and gives every name an image) and queried.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "anime_studio/AnimationContainer.h"
#include "anime_studio/AnimeBridge.h"
#include "anime_studio/AnimationData.h"
#include "anime_studio/Loader.h"
#include "zelk/graphics/pixeldata/MemPixelData.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/vfs/CachedFile.h"

namespace {

using AnimeStudio::AnimeBridge;

// Accepts each drawing call and does nothing, so the playing code runs without a renderer. Only
// GetImage gives something back.
class NullApi : public AnimeBridge::AbstractApi {
public:
    NullApi() : m_image(new Zelk::Surface(new Zelk::MemPixelData(7, 5, 3))) {}
    void DrawImage(Zelk::Surface*, Zelk::Surface*, const AnimeBridge::Vec2&, const float[4],
                   const AnimeBridge::Vec2&) override {}
    void DrawImageColored(Zelk::Surface*, Zelk::Surface*, const AnimeBridge::Vec2&, const float[4],
                          const AnimeBridge::Vec2&, const Zelk::Color&) override {}
    void DrawImageAdditive(Zelk::Surface*, Zelk::Surface*, const AnimeBridge::Vec2&, const float[4],
                           const AnimeBridge::Vec2&) override {}
    void DrawImageAdditiveColored(Zelk::Surface*, Zelk::Surface*, const AnimeBridge::Vec2&, const float[4],
                                  const AnimeBridge::Vec2&, const Zelk::Color&) override {}
    void DrawRect(Zelk::Surface*, int32_t, int32_t, int32_t, int32_t, const Zelk::Color&) override {}
    void DrawLine(Zelk::Surface*, const AnimeBridge::Vec2&, const AnimeBridge::Vec2&, const Zelk::Color&) override {}
    Zelk::SmartPtr<Zelk::Surface> GetImage(const Zelk::NarrowString& name) override
    {
        // Names whose size is a multiple of 3, the empty one included, get a null image; the rest
        // share the one surface. "ab" finds an image and "abc" does not, so playing meets both
        // outcomes.
        return name.size() % 3 ? m_image : Zelk::SmartPtr<Zelk::Surface>();
    }

private:
    Zelk::SmartPtr<Zelk::Surface> m_image;
};

// Runs six rounds of update, draw and queries on one instance; results are ignored, as only
// crashes and sanitizer reports matter here.
void Play(AnimeStudio::Animation& animation, bool loop)
{
    animation.m_loop = loop;
    const Zelk::Color tint(1, 2, 3, 4);
    for (int i = 0; i < 6; ++i) {
        // The steps grow from 0 to 0.2, so the first update passes no time and the six add up to
        // 0.6.
        animation.Update(0.04f * static_cast<float>(i));
        // Odd rounds pass the tint and even ones null, to reach both the coloured and the plain
        // drawing.
        animation.Draw(nullptr, AnimeBridge::Vec2(10, 20), i % 2 ? &tint : nullptr);
        animation.GetBounds();
        AnimeBridge::Vec2 a, b;
        float m[4];
        // The two flags change with periods 3 and 2, so six rounds go through all four
        // combinations.
        animation.GetImageRect(&a, &b, i % 3 == 0, "a", i % 2 == 0);
        animation.GetImageBox(&a, &b, m, i % 3 == 1, "", false);
        AnimeStudio::Box box;
        for (const auto& layer : animation.GetLayers()) layer->DrawDebug(box, true, nullptr);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The length is handed on as 32 bits; a larger size would be cut short by the cast below.
    if (size > 0xFFFFFFFFu) return 0;
    const uint32_t length = static_cast<uint32_t>(size);

    AnimeStudio::AnimationData fromStream;
    Zelk::SmartPtr<Zelk::CachedFile> file = new Zelk::CachedFile(data, length, false);
    AnimeStudio::Loader streamLoader(file.Get());
    const bool streamOk = fromStream.Load(streamLoader);

    // The check on damaged files: a failed load must leave both lists empty. The abort makes
    // libFuzzer record the input as a crash.
    if (!streamOk && (!fromStream.m_layers.empty() || !fromStream.m_markers.empty())) abort();

    // Also runs after a failed load, then over an empty tree.
    fromStream.ReplaceImageSuffix("_a", "_b");
    fromStream.ReplaceImagePrefix("", "x/");

    // Static, so the bridge and its surface are built once and serve all later inputs.
    static NullApi api;
    AnimeBridge::SetApi(&api);
    // The first file has already been read, so playing starts from a new file and loader over the
    // same bytes.
    Zelk::SmartPtr<Zelk::CachedFile> playFile = new Zelk::CachedFile(data, length, false);
    AnimeStudio::Loader playLoader(playFile.Get());
    Zelk::SmartPtr<AnimeStudio::AnimationContainer> container = AnimeStudio::AnimationContainer::Load(playLoader);
    if (!container->m_data.m_layers.empty()) {
        Play(*container->CreateAnimation(), true);
        int markers = 0;
        for (const auto& marker : container->m_data.m_markers) {
            // Bounds the time spent on one input: the fourth marker raises the count to 4 and ends
            // the loop.
            if (++markers > 3) break;
            Play(*container->CreateAnimationForMarker(marker.first), false);
        }
        // The new suffix is longer than the old one, so matching names have to grow, unlike in the
        // replacement above.
        container->ReplaceImageSuffix("_a", "_bb");
    }
    AnimeBridge::ResetApi();
    return 0;
}

// Cost of one frame's render-queue sort (adding, ordering, handing each
// object its Draw) for 1k, 5k and 20k objects, against std::sort of the same
// objects over 64-bit keys computed beforehand (layer, sortedness, depth,
// batch key packed so that integer order is draw order). The texture_switches
// counter is the number of batch-key changes along the drawn order, the
// state changes the batcher would see in a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "skirmer/scene/RenderQueue.h"
#include "zelk/graphics/surface/Surface.h"

namespace {

using Skirmer::Scene::RenderObject;
using Skirmer::Scene::RenderQueue;

// Records the batch key of every draw; draws nothing.
class Probe : public RenderObject {
public:
    Probe(uint32_t layer, uint32_t key, bool sorted, float depth, std::vector<uint32_t>* drawn)
        : RenderObject(layer, key, sorted), m_depth(depth), m_drawn(drawn)
    {
    }
    Pellux::Scene::AABB2* GetBoundingArea() override { return &m_box; }
    void Draw(Zelk::Surface&) override { m_drawn->push_back(m_batchKey); }
    float GetDepth() override { return m_depth; }

    float m_depth;
    std::vector<uint32_t>* m_drawn;
    Pellux::Scene::AABB2 m_box;
};

// A level-like mix: most objects on layer 4 and depth-sorted (tiles,
// shadows, characters), the rest ground sprites and effects, drawn from 24
// textures.
struct Scene {
    std::vector<std::unique_ptr<Probe>> objects;
    std::vector<uint32_t> drawn;

    explicit Scene(int count)
    {
        std::mt19937 rng(5489);
        std::uniform_real_distribution<float> depth(0, 4000);
        std::uniform_int_distribution<int> pick(0, 99), texture(1, 24);
        drawn.reserve(count);
        for (int i = 0; i < count; ++i) {
            int p = pick(rng);
            uint32_t layer = p < 70 ? 4 : p < 90 ? 1 : p < 95 ? 2 : 6;
            bool sorted = layer == 4 || layer == 2;
            objects.emplace_back(new Probe(layer, static_cast<uint32_t>(texture(rng)), sorted, depth(rng), &drawn));
        }
    }
};

int CountSwitches(const std::vector<uint32_t>& keys)
{
    int switches = 0;
    for (size_t i = 1; i < keys.size(); ++i) switches += keys[i] != keys[i - 1];
    return switches;
}

void QueueRender(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)));
    Zelk::Surface target;
    RenderQueue queue;
    for (auto _ : state) {
        scene.drawn.clear();
        for (const auto& o : scene.objects) queue.Add(o.get());
        queue.Render(target);
        benchmark::ClobberMemory();
    }
    state.counters["texture_switches"] = CountSwitches(scene.drawn);
}
BENCHMARK(QueueRender)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// Float bits mapped so that unsigned order is numeric order.
uint32_t OrderedBits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return (u & 0x80000000u) ? ~u : (u | 0x80000000u);
}

void BaselineSortPrecomputedKeys(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)));
    struct Keyed {
        uint64_t key;
        Probe* object;
    };
    std::vector<Keyed> keyed;
    for (const auto& o : scene.objects) {
        uint64_t key = uint64_t(o->m_layer & 0x7F) << 57 | uint64_t(o->m_depthSorted) << 56 |
                       uint64_t(o->m_depthSorted ? OrderedBits(o->m_depth) : 0) << 24 | (o->m_batchKey & 0xFFFFFF);
        keyed.push_back(Keyed{key, o.get()});
    }
    std::vector<Keyed> frame;
    frame.reserve(keyed.size());
    Zelk::Surface target;
    for (auto _ : state) {
        scene.drawn.clear();
        frame.assign(keyed.begin(), keyed.end());
        std::sort(frame.begin(), frame.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
        for (const Keyed& k : frame) k.object->Draw(target);
        benchmark::ClobberMemory();
    }
    state.counters["texture_switches"] = CountSwitches(scene.drawn);
}
BENCHMARK(BaselineSortPrecomputedKeys)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

} // namespace

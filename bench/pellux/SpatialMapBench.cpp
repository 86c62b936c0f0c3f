// The moving-shape grid over a long level: 200 resting shapes and one shape
// that sweeps the level 10 units a frame, row after row, as a chased hero
// or a thrown spike would. Each benchmark first plays that many frames
// (0 or 100,000), then measures one frame's re-bucketing (Update) or one
// 60-unit area query. Compare /100000 with /0: the cost should follow what
// the grid holds now, not the cells the sweeping shape passed through
// (at most 1.2x). The sweep covers 10,000 cells of 100 units.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "pellux/scene/SpatialMap.h"

namespace {

using namespace Pellux::Scene;

struct Shape {
    BoxValue box;
};

AABB2 BoxOf(Shape* s)
{
    AABB2 box;
    box.m_min = s->box.m_min;
    box.m_max = s->box.m_max;
    return box;
}

const float LEVEL = 20000;  // side of the square level
const float STEP = 10;      // per frame
const float HALF = 12;      // half-extent of every shape

void Place(Shape& s, const Vec2& c)
{
    s.box = BoxValue(Vec2(c.x - HALF, c.y - HALF), Vec2(c.x + HALF, c.y + HALF));
}

// Row by row, left to right then back, 100 units between rows.
Vec2 SweepAt(long frame)
{
    const long perRow = static_cast<long>(LEVEL / STEP);
    const long row = frame / perRow, along = frame % perRow;
    const float x = static_cast<float>(row % 2 == 0 ? along : perRow - 1 - along) * STEP;
    return Vec2(x, std::fmod(static_cast<float>(row) * 100.0f, LEVEL));
}

struct Level {
    SpatialMap<Shape> grid{100, 50, 100, &BoxOf};
    std::vector<Shape> resting = std::vector<Shape>(200);
    Shape sweeper;
    long frame = 0;
    std::vector<BoxValue> queries;

    explicit Level(long frames)
    {
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> pos(0, LEVEL), near(-200, 200);
        for (Shape& s : resting) {
            Place(s, Vec2(pos(rng), pos(rng)));
            grid.Insert(&s);
        }
        Place(sweeper, SweepAt(0));
        grid.Insert(&sweeper);
        grid.Update(true);
        while (frame < frames) Step();
        // Queries around the resting shapes, where the game asks.
        for (int i = 0; i < 256; ++i) {
            Vec2 c = resting[static_cast<size_t>(i) % resting.size()].box.GetCenter();
            c.x += near(rng);
            c.y += near(rng);
            queries.emplace_back(Vec2(c.x - 60, c.y - 60), Vec2(c.x + 60, c.y + 60));
        }
    }
    void Step()
    {
        Place(sweeper, SweepAt(++frame));
        grid.Update(true);
    }
};

void BM_GridUpdate(benchmark::State& state)
{
    Level level(static_cast<long>(state.range(0)));
    for (auto _ : state) level.Step();
    state.counters["cells"] = static_cast<double>(level.grid.GetCellCount());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GridUpdate)->ArgName("frames")->Arg(0)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_GridQuery(benchmark::State& state)
{
    Level level(static_cast<long>(state.range(0)));
    size_t i = 0, found = 0;
    for (auto _ : state) {
        level.grid.VisitNear(level.queries[i++ & 255], [&found](Shape*) { ++found; });
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GridQuery)->ArgName("frames")->Arg(0)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

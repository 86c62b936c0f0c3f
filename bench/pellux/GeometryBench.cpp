// Cost of the geometry's casts and overlap tests against textbook baselines
// in the same unit (one cast or one test): the branch-light slab test with a
// precomputed inverse direction for line casts, and the four-comparison box
// overlap for intersections. Each pass walks 1024 random lines and shapes so
// branch prediction cannot learn one answer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "pellux/scene/AABB2.h"
#include "pellux/scene/OBB2.h"
#include "pellux/scene/Ray2.h"
#include "pellux/scene/Segment2.h"
#include "pellux/scene/Sphere2.h"

namespace {

using namespace Pellux::Scene;

const size_t COUNT = 1024;

struct Fixture {
    std::vector<Ray2> rays;
    std::vector<Segment2> segments;
    std::vector<Vec2> inverse; // 1 / direction, for the baseline
    std::vector<AABB2> boxes;
    std::vector<OBB2> obbs;
    std::vector<Sphere2> circles;

    Fixture()
    {
        std::mt19937 rng(5489);
        std::uniform_real_distribution<float> pos(-100, 100), size(1, 30), angle(0, 6.2831853f);
        for (size_t i = 0; i < COUNT; ++i) {
            float a = angle(rng);
            Vec2 d(std::cos(a), std::sin(a));
            Vec2 o(pos(rng), pos(rng));
            rays.emplace_back(o, d);
            segments.emplace_back(o, d, size(rng) * 5);
            inverse.emplace_back(1 / d.x, 1 / d.y);
            Vec2 c(pos(rng) * 0.5f, pos(rng) * 0.5f), h(size(rng), size(rng));
            boxes.emplace_back(c, h);
            obbs.emplace_back(c, h, Vec2(1, 0), Vec2(0, 1));
            obbs.back().Rotate(a);
            circles.emplace_back(c, h.x);
        }
    }
};

const Fixture& Data()
{
    static const Fixture fixture;
    return fixture;
}

// The textbook slab test: the ray's entry and exit along each axis.
bool SlabRayBox(const Vec2& o, const Vec2& inv, const AABB2& b)
{
    float tx1 = (b.m_min.x - o.x) * inv.x, tx2 = (b.m_max.x - o.x) * inv.x;
    float ty1 = (b.m_min.y - o.y) * inv.y, ty2 = (b.m_max.y - o.y) * inv.y;
    float tmin = std::max(std::min(tx1, tx2), std::min(ty1, ty2));
    float tmax = std::min(std::max(tx1, tx2), std::max(ty1, ty2));
    return tmax >= std::max(tmin, 0.0f);
}

void BaselineSlabRayBox(benchmark::State& state)
{
    const Fixture& f = Data();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(SlabRayBox(f.rays[i].m_origin, f.inverse[i], f.boxes[(i * 7) % COUNT]));
        i = (i + 1) % COUNT;
    }
}
BENCHMARK(BaselineSlabRayBox);

// Test form (no contact set) or find form (contacts with normals) of a line
// against one kind of shape.
template <class Line, class Shape>
void Cast(benchmark::State& state, const std::vector<Line>& lines, const std::vector<Shape>& shapes,
          bool find)
{
    ContactSet2 set(ContactSet2::COMPUTE_NORMALS);
    set.m_contacts.reserve(4);
    size_t i = 0;
    for (auto _ : state) {
        set.m_contacts.clear();
        benchmark::DoNotOptimize(lines[i].Intersect(shapes[(i * 7) % COUNT], find ? &set : nullptr));
        i = (i + 1) % COUNT;
    }
}

void RayBoxTest(benchmark::State& s) { Cast(s, Data().rays, Data().boxes, false); }
void RayBoxFind(benchmark::State& s) { Cast(s, Data().rays, Data().boxes, true); }
void SegmentBoxTest(benchmark::State& s) { Cast(s, Data().segments, Data().boxes, false); }
void SegmentBoxFind(benchmark::State& s) { Cast(s, Data().segments, Data().boxes, true); }
void RayObbTest(benchmark::State& s) { Cast(s, Data().rays, Data().obbs, false); }
void RayObbFind(benchmark::State& s) { Cast(s, Data().rays, Data().obbs, true); }
void RayCircleTest(benchmark::State& s) { Cast(s, Data().rays, Data().circles, false); }
void RayCircleFind(benchmark::State& s) { Cast(s, Data().rays, Data().circles, true); }
BENCHMARK(RayBoxTest);
BENCHMARK(RayBoxFind);
BENCHMARK(SegmentBoxTest);
BENCHMARK(SegmentBoxFind);
BENCHMARK(RayObbTest);
BENCHMARK(RayObbFind);
BENCHMARK(RayCircleTest);
BENCHMARK(RayCircleFind);

void BaselineBoxOverlap(benchmark::State& state)
{
    const std::vector<AABB2>& boxes = Data().boxes;
    size_t i = 0;
    for (auto _ : state) {
        const AABB2& a = boxes[i];
        const AABB2& b = boxes[(i * 7 + 1) % COUNT];
        benchmark::DoNotOptimize(a.m_min.x < b.m_max.x && a.m_min.y < b.m_max.y && a.m_max.x > b.m_min.x &&
                                 a.m_max.y > b.m_min.y);
        i = (i + 1) % COUNT;
    }
}
BENCHMARK(BaselineBoxOverlap);

// Through the shape interface, as the world's collision structures call it.
template <class A, class B>
void Overlap(benchmark::State& state, const std::vector<A>& as, const std::vector<B>& bs)
{
    size_t i = 0;
    for (auto _ : state) {
        const BoundingArea2& a = as[i];
        benchmark::DoNotOptimize(a.Intersects(bs[(i * 7 + 1) % COUNT]));
        i = (i + 1) % COUNT;
    }
}

void IntersectsBoxBox(benchmark::State& s) { Overlap(s, Data().boxes, Data().boxes); }
void IntersectsBoxObb(benchmark::State& s) { Overlap(s, Data().boxes, Data().obbs); }
void IntersectsObbObb(benchmark::State& s) { Overlap(s, Data().obbs, Data().obbs); }
void IntersectsCircleBox(benchmark::State& s) { Overlap(s, Data().circles, Data().boxes); }
void IntersectsCircleCircle(benchmark::State& s) { Overlap(s, Data().circles, Data().circles); }
BENCHMARK(IntersectsBoxBox);
BENCHMARK(IntersectsBoxObb);
BENCHMARK(IntersectsObbObb);
BENCHMARK(IntersectsCircleBox);
BENCHMARK(IntersectsCircleCircle);

} // namespace

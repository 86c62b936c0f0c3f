// The moving-shape grid: only occupied cells exist, far objects take no
// cell, and a visit finds every stored box that overlaps the query box, in
// the 3 x 3 order first and then in key order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "pellux/scene/SpatialMap.h"

namespace {

using namespace Pellux::Scene;

struct Thing {
    BoxValue box;
};

AABB2 BoxOf(Thing* t)
{
    AABB2 box;
    box.m_min = t->box.m_min;
    box.m_max = t->box.m_max;
    return box;
}

typedef SpatialMap<Thing> Grid;

Thing At(float x, float y, float half)
{
    return Thing{BoxValue(Vec2(x - half, y - half), Vec2(x + half, y + half))};
}

void MoveTo(Thing& t, float x, float y)
{
    const Vec2 half = (t.box.m_max - t.box.m_min) * 0.5f;
    t.box = BoxValue(Vec2(x, y) - half, Vec2(x, y) + half);
}

bool Overlap(const BoxValue& a, const BoxValue& b)
{
    return a.m_min.x <= b.m_max.x && b.m_min.x <= a.m_max.x && a.m_min.y <= b.m_max.y && b.m_min.y <= a.m_max.y;
}

std::vector<Thing*> Visited(const Grid& grid, const BoxValue& query)
{
    std::vector<Thing*> out;
    grid.VisitNear(query, [&out](Thing* t) { out.push_back(t); });
    return out;
}

} // namespace

// One shape crossing the map for many frames leaves one cell behind it, not
// a trail; removing the last object of a cell drops that cell too.
TEST(SpatialMapCells, OnlyOccupiedCellsAreKept)
{
    Grid grid(100, 50, 100, &BoxOf);
    Thing mover = At(0, 500, 5);
    grid.Insert(&mover);
    const uint64_t first = grid.CellKey(Vec2(0, 500));
    for (int frame = 1; frame <= 5000; ++frame) {
        MoveTo(mover, static_cast<float>(frame) * 10.0f, 500);
        grid.Update(true);
        ASSERT_EQ(grid.GetCellCount(), 1u) << "frame " << frame;
    }
    EXPECT_TRUE(grid.FindCell(first).empty());
    const Grid::Cell now = grid.FindCell(grid.CellKey(Vec2(50000, 500)));
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now.front(), &mover);

    Thing a = At(50010, 510, 5), b = At(150, 150, 5);
    grid.Insert(&a);
    grid.Insert(&b);
    EXPECT_EQ(grid.GetCellCount(), 2u);
    grid.Remove(&mover);
    EXPECT_EQ(grid.GetCellCount(), 2u) << "a still holds the cell";
    grid.Remove(&a);
    EXPECT_EQ(grid.GetCellCount(), 1u);
    EXPECT_TRUE(grid.FindCell(grid.CellKey(Vec2(50000, 500))).empty());
    grid.Remove(&a);
    EXPECT_EQ(grid.GetObjects(), std::vector<Thing*>{&b});
}

// Removals in any order keep every other object findable in its own cell
// and drop the cells they empty: with the runs as inserts one by one left
// them, and with the same objects laid out afresh by an update.
TEST(SpatialMapCells, RemovalsKeepTheRestFindable)
{
    for (bool laidOut : {false, true}) {
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> pos(0, 3000);
        Grid grid(100, 50, 100, &BoxOf);
        std::vector<Thing> things(600);
        for (Thing& t : things) {
            t = At(pos(rng), pos(rng), 4);
            grid.Insert(&t);
        }
        if (laidOut) grid.Update(false);
        std::vector<Thing*> order;
        for (Thing& t : things) order.push_back(&t);
        std::shuffle(order.begin(), order.end(), rng);
        for (size_t i = 0; i < order.size(); ++i) {
            grid.Remove(order[i]);
            if (i % 37 != 0) continue;
            std::vector<uint64_t> keys;
            for (size_t j = i + 1; j < order.size(); ++j) {
                Thing* t = order[j];
                const Grid::Cell cell = grid.FindCell(grid.CellKey(t->box.GetCenter()));
                ASSERT_NE(std::find(cell.begin(), cell.end(), t), cell.end())
                    << "after " << i + 1 << " removals, laid out " << laidOut;
                keys.push_back(grid.CellKey(t->box.GetCenter()));
            }
            std::sort(keys.begin(), keys.end());
            const size_t cells = static_cast<size_t>(std::unique(keys.begin(), keys.end()) - keys.begin());
            ASSERT_EQ(grid.GetCellCount(), cells) << "laid out " << laidOut;
        }
        EXPECT_EQ(grid.GetCellCount(), 0u);
    }
}

// Shapes far off the accepted bounds stay listed but take no cell and leave
// the cell size and offsets alone; back inside they are placed again.
TEST(SpatialMapBounds, FarObjectsAreRefused)
{
    Grid grid(100, 50, 100, &BoxOf);
    grid.SetBounds(BoxValue(Vec2(-1000, -1000), Vec2(3000, 3000)));
    Thing near = At(500, 500, 10);
    Thing far = At(-1.2e6f, 40000, 300);
    Thing lost = At(std::numeric_limits<float>::quiet_NaN(), 0, 5);
    grid.Insert(&near);
    grid.Insert(&far);
    grid.Insert(&lost);
    EXPECT_EQ(grid.GetObjects().size(), 3u);
    EXPECT_EQ(grid.GetCellCount(), 1u);
    EXPECT_FLOAT_EQ(grid.m_cellSize, 100);
    EXPECT_FLOAT_EQ(grid.m_offset.x, 0);
    EXPECT_TRUE(Visited(grid, far.box).empty());

    // Still refused after a frame; once back, placed and fitted.
    grid.Update(true);
    EXPECT_EQ(grid.GetCellCount(), 1u);
    MoveTo(far, -200, 700);
    grid.Update(true);
    EXPECT_EQ(grid.GetCellCount(), 2u);
    EXPECT_FLOAT_EQ(grid.m_cellSize, 300 + 50);
    EXPECT_FLOAT_EQ(grid.m_offset.x, 200 + 350);
    std::vector<Thing*> found = Visited(grid, At(-200, 700, 1).box);
    EXPECT_NE(std::find(found.begin(), found.end(), &far), found.end());
    grid.Remove(&far);
    grid.Remove(&lost);
    EXPECT_EQ(grid.GetObjects(), std::vector<Thing*>{&near});

    // Without bounds of its own the grid still refuses what lies past a
    // million units, where the row index would no longer fit its key.
    Grid open(100, 50, 100, &BoxOf);
    Thing gone = At(500, 1.2e6f, 5);
    open.Insert(&gone);
    EXPECT_EQ(open.GetCellCount(), 0u);
}

// Every box that overlaps the query is visited, with one or many large
// shapes, small and large queries, near and far from the origin; the 3 x 3
// block comes first, the further cells after it in increasing key order.
// The crowd is read once gathered and once with one shape far away.
TEST(SpatialMapVisit, FindsEveryOverlapInKeyOrder)
{
    std::mt19937 rng(21);
    std::uniform_real_distribution<float> pos(-500, 6000), half(2, 30), unit(0, 1);
    for (int round = 0; round < 8; ++round) {
        Grid grid(100, 50, 100, &BoxOf);
        std::vector<Thing> things(1500);
        const bool strewn = round >= 4;
        for (size_t i = 0; i < things.size(); ++i) {
            const bool large = round % 4 > 0 && (i % (round % 4 == 1 ? 700 : 40)) == 0;
            things[i] = At(pos(rng), pos(rng), large ? 90.0f : half(rng));
            if (strewn && i == 0) things[i] = At(900000, 100, 5);
            grid.Insert(&things[i]);
        }
        for (Thing& t : things) MoveTo(t, t.box.GetCenter().x + 7, t.box.GetCenter().y - 3);
        grid.Update(true);
        for (int q = 0; q < 200; ++q) {
            const float h = q % 4 == 0 ? 400 + 2600 * unit(rng) : 60;
            const BoxValue query = At(pos(rng), pos(rng), h).box;
            std::vector<Thing*> seen = Visited(grid, query), want, got;
            for (Thing& t : things)
                if (Overlap(t.box, query)) want.push_back(&t);
            for (Thing* t : seen)
                if (Overlap(t->box, query)) got.push_back(t);
            std::sort(want.begin(), want.end());
            std::sort(got.begin(), got.end());
            ASSERT_EQ(got, want) << "round " << round << " query " << q;
            ASSERT_EQ(std::adjacent_find(got.begin(), got.end()), got.end()) << "each object once";

            // Past the 3 x 3 block around the query centre, keys only grow.
            const Vec2 c = query.GetCenter();
            const long long cx = static_cast<long long>(grid.ColumnOf(c.x));
            const long long cy = static_cast<long long>(grid.RowOf(c.y));
            uint64_t last = 0;
            for (Thing* t : seen) {
                const uint64_t key = grid.CellKey(t->box.GetCenter());
                const long long x = static_cast<long long>(key >> 16), y = static_cast<long long>(key & 0xFFFF);
                if (std::llabs(x - cx) <= 1 && std::llabs(y - cy) <= 1) continue;
                ASSERT_GE(key, last);
                last = key;
            }
        }
    }
}

// A visit hands out each cell's objects exactly as the cell holds them, in
// the 3 x 3 order, while cells fill up and empty again through inserts and
// removals between updates (cells of one, two and more objects, cells
// dropped and moved in the table).
TEST(SpatialMapVisit, FollowsTheCellsThroughInsertsAndRemovals)
{
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> cell(0, 4), jitter(-30, 30), op(0, 9);
    Grid grid(100, 50, 100, &BoxOf);
    std::vector<Thing> things(80);
    std::vector<bool> stored(things.size(), false);
    for (Thing& t : things)
        t = At(100.0f * static_cast<float>(cell(rng)) + 50.0f + static_cast<float>(jitter(rng)),
               100.0f * static_cast<float>(cell(rng)) + 50.0f + static_cast<float>(jitter(rng)), 3);
    static const int order[9][2] = {{0, 0}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}};
    for (int step = 0; step < 600; ++step) {
        const size_t i = static_cast<size_t>(rng() % things.size());
        const int what = op(rng);
        if (what < 5) {
            if (!stored[i]) grid.Insert(&things[i]);
            stored[i] = true;
        } else if (what < 9) {
            grid.Remove(&things[i]);
            stored[i] = false;
        } else {
            grid.Update(false);
        }
        for (int cx = 0; cx < 5; ++cx) {
            for (int cy = 0; cy < 5; ++cy) {
                const Vec2 centre(100.0f * static_cast<float>(cx) + 50.0f, 100.0f * static_cast<float>(cy) + 50.0f);
                std::vector<Thing*> want;
                for (const int* d : order) {
                    const long long x = static_cast<long long>(grid.ColumnOf(centre.x)) + d[0];
                    const long long y = static_cast<long long>(grid.RowOf(centre.y)) + d[1];
                    if (x < 0 || y < 0) continue;
                    const Grid::Cell held =
                        grid.FindCell(Grid::MakeKey(static_cast<uint64_t>(x), static_cast<uint64_t>(y)));
                    want.insert(want.end(), held.begin(), held.end());
                }
                ASSERT_EQ(Visited(grid, At(centre.x, centre.y, 1).box), want) << "step " << step;
            }
        }
    }
    size_t count = 0;
    for (bool s : stored) count += s ? 1 : 0;
    EXPECT_EQ(grid.GetObjects().size(), count);
}

// Many inserts between updates, into cells taking turns, so that cells keep
// moving their objects along and the grid packs them again now and then:
// every cell still holds exactly its objects, in the order of the object
// list, and removals from anywhere keep it so.
TEST(SpatialMapCells, InsertsBetweenUpdatesKeepEachCellInListOrder)
{
    Grid grid(100, 50, 100, &BoxOf);
    std::vector<Thing> things(1200);
    for (size_t i = 0; i < things.size(); ++i)
        things[i] = At(100.0f * static_cast<float>(i % 7) + 50.0f, 100.0f * static_cast<float>(i % 5) + 50.0f,
                       3);
    auto check = [&grid](const char* when) {
        for (int x = 0; x < 7; ++x) {
            for (int y = 0; y < 5; ++y) {
                const uint64_t key = Grid::MakeKey(static_cast<uint64_t>(x), static_cast<uint64_t>(y));
                std::vector<Thing*> want;
                for (Thing* t : grid.GetObjects())
                    if (grid.CellKey(t->box.GetCenter()) == key) want.push_back(t);
                const Grid::Cell held = grid.FindCell(key);
                ASSERT_EQ(std::vector<Thing*>(held.begin(), held.end()), want)
                    << when << " cell " << x << "," << y;
            }
        }
    };
    for (size_t i = 0; i < 600; ++i) grid.Insert(&things[i]);
    check("after inserts");
    grid.Update(false);
    for (size_t i = 600; i < things.size(); ++i) {
        grid.Insert(&things[i]);
        if (i % 3 == 0) grid.Remove(&things[i - 599]);
    }
    check("after inserts and removals");
    EXPECT_EQ(grid.GetCellCount(), 35u);
    for (size_t i = 0; i < things.size(); i += 2) grid.Remove(&things[i]);
    check("after removing every other");
    grid.Update(false);
    check("after an update");
}

#pragma once
// A uniform grid of square cells for shapes that move every frame. Each
// object lives in the cell of its box centre; the cell size grows to the
// largest half-extent seen and the origin offsets grow so that every centre
// has non-negative cell indices. The owner re-buckets everything once a
// frame with Update instead of moving objects between cells one by one.
//
// Only occupied cells exist: they sit in an open-addressed hash table that
// is rebuilt by every Update and sized by the number of objects, and a cell
// that Remove empties is dropped at once. So a frame costs what the grid
// holds now, never what it held before. Objects whose centre lies outside
// the accepted bounds (far off the world) stay listed but take no cell and
// play no part in fitting, until they come back inside.
//
// The cells' objects lie in one array, each cell a run of it that its table
// slot points to, so a visit reads the slot and then the run, both in a few
// hundred kilobytes even for thousands of objects, instead of a separate
// heap block per cell. Update lays the runs out afresh; an object inserted
// between updates moves its cell's run to the array's end (a run that is
// already last just grows), and the array is packed again once the runs
// left behind outweigh the live ones. Inside a run, objects keep the order
// of the object list.
//
// When the occupied cells gather in a rectangle of no more than a few cells
// per object (a level's crowd, not a handful of shapes strewn far apart),
// each layout keeps the cells in a dense index of that rectangle instead of
// the table, column after column, and lays the runs out in the same order;
// its size, empty cells included, stays bounded by the object count.
// A query's 3 x 3 block is then three short stretches of the index and three
// stretches of runs, not nine scattered table slots: in a large crowd those
// reads are cache misses every monster pays. An insert into a cell outside
// the rectangle moves the cells back into the table until the next layout.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "pellux/scene/AABB2.h"

namespace Pellux {
namespace Scene {

template <class Object>
class SpatialMap {
public:
    typedef AABB2 (*BoxFn)(Object* object);
    // The objects of one cell, valid until the grid next changes; empty for
    // a cell that does not exist.
    class Cell {
    public:
        Cell() = default;
        Cell(Object* const* first, size_t count) : m_first(first), m_count(count) {}
        Object* const* begin() const { return m_first; }
        Object* const* end() const { return m_first + m_count; }
        Object* front() const { return *m_first; }
        size_t size() const { return m_count; }
        bool empty() const { return m_count == 0; }

    private:
        Object* const* m_first = nullptr;
        size_t m_count = 0;
    };

    // Centres beyond this, on either axis, are refused whatever the bounds:
    // past it the row index would no longer fit the key's 16 bits.
    static constexpr float COORD_LIMIT = 1.0e6f;

    SpatialMap(float cellSize, float halfCell, float roundedCell, BoxFn boxOf)
        : m_cellSize(cellSize), m_halfCell(halfCell), m_roundedCell(roundedCell), m_boxOf(boxOf)
    {
        SetBounds(BoxValue(Vec2(-COORD_LIMIT, -COORD_LIMIT), Vec2(COORD_LIMIT, COORD_LIMIT)));
    }

    // Key of the cell holding a point: column in the high bits, row (below
    // 65536) in the low 16.
    uint64_t CellKey(const Vec2& p) const { return MakeKey(ColumnOf(p.x), RowOf(p.y)); }
    static uint64_t MakeKey(uint64_t column, uint64_t row) { return (column << 16) | (row & 0xFFFF); }
    static long long KeyColumn(uint64_t key) { return static_cast<long long>(key >> 16); }
    static long long KeyRow(uint64_t key) { return static_cast<long long>(key & 0xFFFF); }
    uint64_t ColumnOf(float x) const { return Index(x + m_offset.x); }
    uint64_t RowOf(float y) const { return Index(y + m_offset.y); }

    // The box a centre must lie in (bounds inclusive) for its object to be
    // placed; always clipped to COORD_LIMIT. Takes effect for stored objects
    // at the next Update.
    void SetBounds(const BoxValue& bounds)
    {
        m_bounds.m_min = Vec2(std::max(bounds.m_min.x, -COORD_LIMIT), std::max(bounds.m_min.y, -COORD_LIMIT));
        m_bounds.m_max = Vec2(std::min(bounds.m_max.x, COORD_LIMIT), std::min(bounds.m_max.y, COORD_LIMIT));
    }
    const BoxValue& GetBounds() const { return m_bounds; }
    // Whether an object with this box would be placed in a cell.
    bool Accepts(const BoxValue& box) const
    {
        const Vec2 c = Centre(box);
        // Written so that a NaN centre is refused too.
        return c.x >= m_bounds.m_min.x && c.x <= m_bounds.m_max.x && c.y >= m_bounds.m_min.y &&
               c.y <= m_bounds.m_max.y;
    }

    // Grows the cell and the offsets to fit the box; true when they changed.
    bool Fit(const BoxValue& box)
    {
        bool changed = false;
        float m = std::max((box.m_max.x - box.m_min.x) * 0.5f, (box.m_max.y - box.m_min.y) * 0.5f);
        m_largestHalf = std::max(m_largestHalf, m);
        if (m_cellSize < m) {
            float rounded = static_cast<float>(static_cast<long long>(m > 0 ? m + 0.5f : m - 0.5f));
            m_cellSize = rounded + m_halfCell;
            m_roundedCell = std::ceil(m_cellSize);
            m_halfCell = m_roundedCell * 0.5f;
            changed = true;
        }
        float cx = (box.m_min.x + box.m_max.x) * 0.5f;
        if (cx < -m_offset.x) {
            m_offset.x = std::floor(-cx) + m_roundedCell;
            changed = true;
        }
        float cy = (box.m_min.y + box.m_max.y) * 0.5f;
        if (cy < -m_offset.y) {
            m_offset.y = std::floor(-cy) + m_roundedCell;
            changed = true;
        }
        return changed;
    }

    void Insert(Object* object)
    {
        AABB2 box = m_boxOf(object);
        const bool accepted = Accepts(box);
        if (accepted && Fit(box) && m_cellCount > 0) Update(false);
        m_objects.push_back(object);
        m_keys.push_back(NO_KEY);
        if (accepted) Place(m_objects.size() - 1, box);
    }

    // Nothing for an object that is not stored. A cell left empty is dropped.
    void Remove(Object* object)
    {
        typename std::vector<Object*>::iterator it = std::find(m_objects.begin(), m_objects.end(), object);
        if (it == m_objects.end()) return;
        const size_t at = static_cast<size_t>(it - m_objects.begin());
        const uint64_t key = m_keys[at];
        m_objects.erase(it);
        m_keys.erase(m_keys.begin() + static_cast<long>(at));
        if (key == NO_KEY) return;
        if (m_denseOn) {
            // Every placed key lies inside the rectangle while it stands.
            Run& run = m_dense[DenseOf(key)];
            if (Erase(run, object) && run.count == 0) --m_cellCount;
            return;
        }
        const size_t s = FindSlot(key);
        if (s == NO_SLOT) return;
        if (Erase(m_slots[s].run, object) && m_slots[s].run.count == 0) DropSlot(s);
    }

    // Forgets every cell and puts every object into the cell of its current
    // box centre; with checkFit the cell and offsets first grow to fit all.
    void Update(bool checkFit)
    {
        if (checkFit) m_largestHalf = 0;
        bool changed = false;
        for (size_t i = 0; i < m_objects.size(); ++i) {
            m_keys[i] = NO_KEY;
            AABB2 box = m_boxOf(m_objects[i]);
            if (!Accepts(box)) continue;
            if (checkFit && Fit(box)) changed = true;
            if (!changed) m_keys[i] = CellKey(Centre(box));
        }
        if (changed) {
            Update(false);
            return;
        }
        LayOut();
    }

    // Calls visit(object) for every object of every cell whose objects may
    // overlap the box: the 3 x 3 block around the box centre first (centre,
    // then (x-1, y), (x-1, y-1), (x, y-1), (x+1, y-1), (x+1, y), (x+1, y+1),
    // (x, y+1), (x-1, y+1)), then, in key order, any further cell that the
    // box grown by the largest half-extent stored covers, so large shapes
    // are found too. The further cells are looked up one by one or, when
    // they outnumber the occupied cells, found by a pass over those.
    template <class Visit>
    void VisitNear(const BoxValue& box, Visit visit) const
    {
        if (m_cellCount == 0) return;
        const Vec2 c = Centre(box);
        long long cx = static_cast<long long>(ColumnOf(c.x)), cy = static_cast<long long>(RowOf(c.y));
        static const int order[9][2] = {{0, 0}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1},
                                        {1, 0}, {1, 1},  {0, 1},   {-1, 1}};
        // In a large grid the block's cells and runs are cache misses: every
        // run is found, and asked for, before any is read, so the misses
        // overlap. The dense index's cells are read straight away, as three
        // stretches; the table's nine slots are asked for first.
        Run block[9] = {};
        if (m_denseOn) {
            for (int i = 0; i < 9; ++i) {
                const long long x = cx + order[i][0], y = cy + order[i][1];
                if (InDense(x, y)) block[i] = m_dense[DenseAt(x, y)];
            }
        } else {
            for (const int* d : order) {
                if (cx + d[0] < 0 || cy + d[1] < 0) continue;
                const uint64_t x = static_cast<uint64_t>(cx + d[0]), y = static_cast<uint64_t>(cy + d[1]);
                __builtin_prefetch(&m_slots[Home(MakeKey(x, y))]);
            }
            for (int i = 0; i < 9; ++i) {
                const long long x = cx + order[i][0], y = cy + order[i][1];
                if (x < 0 || y < 0) continue;
                block[i] = RunOf(MakeKey(static_cast<uint64_t>(x), static_cast<uint64_t>(y)));
            }
        }
        for (const Run& run : block)
            if (run.count > 0) __builtin_prefetch(m_entries.data() + run.first);
        for (const Run& run : block) VisitRun(run, visit);
        float grow = m_largestHalf;
        long long x0 = static_cast<long long>(ColumnOf(box.m_min.x - grow));
        long long x1 = static_cast<long long>(ColumnOf(box.m_max.x + grow));
        long long y0 = static_cast<long long>(RowOf(box.m_min.y - grow));
        long long y1 = static_cast<long long>(RowOf(box.m_max.y + grow));
        if (x0 >= cx - 1 && x1 <= cx + 1 && y0 >= cy - 1 && y1 <= cy + 1) return;
        y1 = std::min(y1, 0xFFFFLL);
        if (y1 < y0) return;
        auto inBlock = [cx, cy](long long x, long long y) {
            return x >= cx - 1 && x <= cx + 1 && y >= cy - 1 && y <= cy + 1;
        };
        if (m_denseOn) {
            // The rectangle's cells in range, column by column: key order.
            x0 = std::max(x0, m_denseX);
            x1 = std::min(x1, m_denseX + m_denseColumns - 1);
            y0 = std::max(y0, m_denseY);
            y1 = std::min(y1, m_denseY + m_denseRows - 1);
            for (long long x = x0; x <= x1; ++x)
                for (long long y = y0; y <= y1; ++y)
                    if (!inBlock(x, y)) VisitRun(m_dense[DenseAt(x, y)], visit);
            return;
        }
        const double span = static_cast<double>(x1 - x0 + 1) * static_cast<double>(y1 - y0 + 1);
        if (span <= 2.0 * static_cast<double>(m_cellCount) + 16.0) {
            for (long long x = x0; x <= x1; ++x)
                for (long long y = y0; y <= y1; ++y)
                    if (!inBlock(x, y)) VisitCell(MakeKey(static_cast<uint64_t>(x), static_cast<uint64_t>(y)), visit);
            return;
        }
        m_scratch.clear();
        for (const Slot& slot : m_slots) {
            const uint64_t key = slot.key;
            if (key == NO_KEY) continue;
            const long long x = KeyColumn(key), y = KeyRow(key);
            if (x < x0 || x > x1 || y < y0 || y > y1 || inBlock(x, y)) continue;
            m_scratch.push_back(key);
        }
        std::sort(m_scratch.begin(), m_scratch.end());
        for (uint64_t key : m_scratch) VisitCell(key, visit);
    }

    // Cache hints for a query around point, which a walk over a crowd
    // gives a few steps before the query, in two hops: hop 0 asks for the
    // dense index's cells of the 3 x 3 block around point's cell (a short
    // stretch per column), hop 1 reads them and asks for their runs. A
    // query then finds both in the cache. Nothing without the dense index.
    void PrefetchNear(const Vec2& point, int hop) const
    {
        if (!m_denseOn || m_cellCount == 0) return;
        const long long cx = static_cast<long long>(ColumnOf(point.x)), cy = static_cast<long long>(RowOf(point.y));
        const long long y0 = std::max(cy - 1, m_denseY), y1 = std::min(cy + 1, m_denseY + m_denseRows - 1);
        for (long long x = cx - 1; x <= cx + 1 && y0 <= y1; ++x) {
            if (!InDense(x, y0)) continue;
            if (hop == 0) {
                __builtin_prefetch(&m_dense[DenseAt(x, y0)]);
                __builtin_prefetch(&m_dense[DenseAt(x, y1)]);
                continue;
            }
            for (long long y = y0; y <= y1; ++y) {
                const Run run = m_dense[DenseAt(x, y)];
                if (run.count > 0) __builtin_prefetch(m_entries.data() + run.first);
            }
        }
    }

    const std::vector<Object*>& GetObjects() const { return m_objects; }
    // The occupied cell of that key; empty when nothing lies there.
    Cell FindCell(uint64_t key) const
    {
        const Run run = RunOf(key);
        return run.count == 0 ? Cell() : Cell(m_entries.data() + run.first, run.count);
    }
    size_t GetCellCount() const { return m_cellCount; }

    float m_cellSize;
    float m_halfCell;
    float m_roundedCell;
    Vec2 m_offset;

private:
    static constexpr uint64_t NO_KEY = ~static_cast<uint64_t>(0);
    static constexpr size_t NO_SLOT = ~static_cast<size_t>(0);
    static constexpr uint32_t NO_RUN = ~static_cast<uint32_t>(0);
    // Far past any real world; keeps the float-to-integer conversion defined.
    static constexpr float INDEX_LIMIT = 1099511627776.0f; // 2^40
    // A cell's objects: a run of m_entries.
    struct Run {
        uint32_t first;
        uint32_t count;
    };
    // A cell in the table: its key and its run.
    struct Slot {
        uint64_t key;
        Run run;
    };
    // The dense index covers at most this many cells per placed object
    // (and a few more), so its size follows the crowd, never the distances.
    static constexpr uint64_t DENSE_PER_OBJECT = 8;
    static constexpr uint64_t DENSE_SPARE = 256;

    static Vec2 Centre(const BoxValue& box)
    {
        return Vec2((box.m_min.x + box.m_max.x) * 0.5f, (box.m_min.y + box.m_max.y) * 0.5f);
    }
    uint64_t Index(float v) const
    {
        float i = std::floor(v / m_cellSize);
        if (!(i >= 0)) return 0;
        return static_cast<uint64_t>(std::min(i, INDEX_LIMIT));
    }
    size_t Home(uint64_t key) const
    {
        return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (m_slots.size() - 1);
    }
    size_t FindSlot(uint64_t key) const
    {
        if (m_slots.empty()) return NO_SLOT;
        const size_t mask = m_slots.size() - 1;
        for (size_t s = Home(key);; s = (s + 1) & mask) {
            if (m_slots[s].key == key) return s;
            if (m_slots[s].key == NO_KEY) return NO_SLOT;
        }
    }
    // The slot of a new cell (the table must have room); its run is empty.
    size_t Link(uint64_t key)
    {
        const size_t mask = m_slots.size() - 1;
        size_t s = Home(key);
        while (m_slots[s].key != NO_KEY) s = (s + 1) & mask;
        m_slots[s] = Slot{key, {NO_RUN, 0}};
        ++m_cellCount;
        return s;
    }
    static size_t TableSize(size_t cells)
    {
        size_t want = 16;
        while (want < cells * 2) want <<= 1;
        return want;
    }
    // Room for one more cell: at most half the slots are in use, so probes
    // stay short.
    void ReserveOneMore()
    {
        if (TableSize(m_cellCount + 1) <= m_slots.size()) return;
        std::vector<Slot> old(TableSize(m_cellCount + 1), Slot{NO_KEY, {NO_RUN, 0}});
        old.swap(m_slots);
        m_cellCount = 0;
        for (const Slot& slot : old) {
            if (slot.key == NO_KEY) continue;
            m_slots[Link(slot.key)].run = slot.run;
        }
    }
    // Empties the table. Its size follows the object count, so a level that
    // once held many objects does not keep a large table.
    void ResetTable()
    {
        m_cellCount = 0;
        const size_t want = TableSize(m_objects.size());
        if (m_slots.size() > want * 4 || m_slots.size() < want) {
            std::vector<Slot>(want, Slot{NO_KEY, {NO_RUN, 0}}).swap(m_slots);
        } else {
            std::fill(m_slots.begin(), m_slots.end(), Slot{NO_KEY, {NO_RUN, 0}});
        }
    }
    // Moves the cells from the dense index into the table, which holds them
    // from then on.
    void LeaveDense()
    {
        m_denseOn = false;
        ResetTable();
        for (size_t i = 0; i < m_dense.size(); ++i) {
            if (m_dense[i].count == 0) continue;
            const uint64_t x = static_cast<uint64_t>(m_denseX) + i / static_cast<uint64_t>(m_denseRows);
            const uint64_t y = static_cast<uint64_t>(m_denseY) + i % static_cast<uint64_t>(m_denseRows);
            m_slots[Link(MakeKey(x, y))].run = m_dense[i];
        }
    }
    // Lays the runs out afresh from the objects' keys: through the dense
    // index when the occupied cells allow one, otherwise counts per cell,
    // runs in the order their cells first occur, then the objects in list
    // order.
    void LayOut()
    {
        m_dead = 0;
        m_entries.clear();
        if (m_entries.capacity() > m_objects.size() * 4 + 64) std::vector<Object*>().swap(m_entries);
        if (LayOutDense()) return;
        ResetTable();
        m_slotOf.resize(m_objects.size());
        for (size_t i = 0; i < m_objects.size(); ++i) {
            if (m_keys[i] == NO_KEY) continue;
            size_t s = FindSlot(m_keys[i]);
            if (s == NO_SLOT) s = Link(m_keys[i]);
            ++m_slots[s].run.count;
            m_slotOf[i] = s;
        }
        uint32_t next = 0;
        for (size_t i = 0; i < m_objects.size(); ++i) {
            if (m_keys[i] == NO_KEY) continue;
            Run& run = m_slots[m_slotOf[i]].run;
            if (run.first != NO_RUN) continue;
            run.first = next;
            next += run.count;
            run.count = 0;
        }
        m_entries.resize(next);
        for (size_t i = 0; i < m_objects.size(); ++i) {
            if (m_keys[i] == NO_KEY) continue;
            Run& run = m_slots[m_slotOf[i]].run;
            m_entries[run.first + run.count++] = m_objects[i];
        }
    }
    // Lays the runs out through a dense index of the occupied rectangle,
    // runs in column order; false, with the index retired, when the
    // rectangle is too sparse for one.
    bool LayOutDense()
    {
        m_denseOn = false;
        long long x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        uint64_t placed = 0;
        for (uint64_t key : m_keys) {
            if (key == NO_KEY) continue;
            const long long x = KeyColumn(key), y = KeyRow(key);
            if (placed++ == 0) {
                x0 = x1 = x;
                y0 = y1 = y;
            }
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
        if (placed == 0) return false;
        const uint64_t columns = static_cast<uint64_t>(x1 - x0 + 1);
        const uint64_t rows = static_cast<uint64_t>(y1 - y0 + 1);
        if (columns > (placed * DENSE_PER_OBJECT + DENSE_SPARE) / rows) {
            if (m_dense.capacity() > 2 * (placed * DENSE_PER_OBJECT + DENSE_SPARE))
                std::vector<Run>().swap(m_dense);
            return false;
        }
        m_denseX = x0;
        m_denseY = y0;
        m_denseColumns = static_cast<long long>(columns);
        m_denseRows = static_cast<long long>(rows);
        m_dense.assign(static_cast<size_t>(columns * rows), Run{0, 0});
        for (uint64_t key : m_keys)
            if (key != NO_KEY) ++m_dense[DenseOf(key)].count;
        uint32_t next = 0;
        m_cellCount = 0;
        for (Run& run : m_dense) {
            if (run.count == 0) continue;
            ++m_cellCount;
            run.first = next;
            next += run.count;
            run.count = 0;
        }
        m_entries.resize(next);
        for (size_t i = 0; i < m_objects.size(); ++i) {
            const uint64_t key = m_keys[i];
            if (key == NO_KEY) continue;
            Run& run = m_dense[DenseOf(key)];
            m_entries[run.first + run.count++] = m_objects[i];
        }
        m_denseOn = true;
        // The cells live in the index now; the table is rebuilt if they
        // ever move back.
        std::vector<Slot>().swap(m_slots);
        return true;
    }
    // Adds the object at index to the end of its cell's run.
    void Place(size_t index, const BoxValue& box)
    {
        const uint64_t key = CellKey(Centre(box));
        m_keys[index] = key;
        if (m_denseOn && !Covers(key)) LeaveDense();
        Run* run;
        if (m_denseOn) {
            run = &m_dense[DenseOf(key)];
            if (run->count == 0) ++m_cellCount;
        } else {
            size_t s = FindSlot(key);
            if (s == NO_SLOT) {
                ReserveOneMore();
                s = Link(key);
            }
            run = &m_slots[s].run;
        }
        if (run->count > 0 && run->first + run->count != m_entries.size()) {
            // Not the last run: it moves to the end, leaving its old place
            // dead until the next layout.
            const size_t from = run->first;
            run->first = static_cast<uint32_t>(m_entries.size());
            m_entries.resize(m_entries.size() + run->count);
            std::copy(m_entries.begin() + static_cast<long>(from),
                      m_entries.begin() + static_cast<long>(from + run->count),
                      m_entries.begin() + static_cast<long>(run->first));
            m_dead += run->count;
        } else if (run->count == 0) {
            run->first = static_cast<uint32_t>(m_entries.size());
        }
        m_entries.push_back(m_objects[index]);
        ++run->count;
        if (m_dead > m_entries.size() / 2 + 64) LayOut();
    }
    // Takes the object out of a run; false when the run does not hold it.
    bool Erase(Run& run, Object* object)
    {
        Object** first = m_entries.data() + run.first;
        Object** last = first + run.count;
        Object** found = std::find(first, last, object);
        if (found == last) return false;
        std::copy(found + 1, last, found);
        --run.count;
        if (run.first + run.count + 1 == m_entries.size()) {
            m_entries.pop_back();
        } else {
            ++m_dead;
        }
        return true;
    }
    // Takes a slot out of the table; backward-shift deletion keeps every
    // probe chain unbroken.
    void DropSlot(size_t s)
    {
        const size_t mask = m_slots.size() - 1;
        for (size_t next = (s + 1) & mask; m_slots[next].key != NO_KEY; next = (next + 1) & mask) {
            const size_t home = Home(m_slots[next].key);
            const bool movable = s <= next ? (home <= s || home > next) : (home <= s && home > next);
            if (movable) {
                m_slots[s] = m_slots[next];
                s = next;
            }
        }
        m_slots[s] = Slot{NO_KEY, {NO_RUN, 0}};
        --m_cellCount;
    }
    template <class Visit>
    void VisitCell(uint64_t key, Visit& visit) const
    {
        VisitRun(RunOf(key), visit);
    }
    template <class Visit>
    void VisitRun(const Run& run, Visit& visit) const
    {
        Object* const* first = m_entries.data() + run.first;
        for (Object* const* it = first; it != first + run.count; ++it) visit(*it);
    }
    // The run of a cell, from the dense index while it stands; count 0 for
    // a cell that does not exist.
    Run RunOf(uint64_t key) const
    {
        if (m_denseOn) return Covers(key) ? m_dense[DenseOf(key)] : Run{0, 0};
        const size_t s = FindSlot(key);
        return s == NO_SLOT ? Run{0, 0} : m_slots[s].run;
    }
    // Whether the dense index's rectangle holds the cell. A cell before it
    // wraps round to a large unsigned offset, so one compare per axis
    // rejects both sides.
    bool InDense(long long x, long long y) const
    {
        typedef unsigned long long U;
        return static_cast<U>(x - m_denseX) < static_cast<U>(m_denseColumns) &&
               static_cast<U>(y - m_denseY) < static_cast<U>(m_denseRows);
    }
    bool Covers(uint64_t key) const
    {
        return InDense(KeyColumn(key), KeyRow(key));
    }
    size_t DenseAt(long long x, long long y) const
    {
        return static_cast<size_t>((x - m_denseX) * m_denseRows + (y - m_denseY));
    }
    // The dense place of a key that the index covers.
    size_t DenseOf(uint64_t key) const
    {
        return DenseAt(KeyColumn(key), KeyRow(key));
    }

    float m_largestHalf = 0;
    BoxValue m_bounds;
    std::vector<Run> m_dense; // the rectangle's cells, column after column
    // Where the dense index starts and its size in cells; while it stands
    // it holds the cells and the table is empty.
    long long m_denseX = 0, m_denseY = 0;
    long long m_denseColumns = 0, m_denseRows = 0;
    bool m_denseOn = false;
    std::vector<Slot> m_slots;      // open addressing, linear probing
    size_t m_cellCount = 0;         // occupied cells
    std::vector<Object*> m_entries; // the cells' runs, and dead places
    size_t m_dead = 0;              // dead places in m_entries
    std::vector<size_t> m_slotOf;   // scratch of LayOut
    std::vector<Object*> m_objects;
    std::vector<uint64_t> m_keys; // cell key of each object, NO_KEY when refused
    mutable std::vector<uint64_t> m_scratch;
    BoxFn m_boxOf;
};

} // namespace Scene
} // namespace Pellux

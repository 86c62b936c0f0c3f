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
        const size_t s = FindSlot(key);
        if (s == NO_SLOT) return;
        Slot& slot = m_slots[s];
        Object** first = m_entries.data() + slot.first;
        Object** last = first + slot.count;
        Object** found = std::find(first, last, object);
        if (found == last) return;
        std::copy(found + 1, last, found);
        --slot.count;
        if (slot.first + slot.count + 1 == m_entries.size()) {
            m_entries.pop_back();
        } else {
            ++m_dead;
        }
        if (slot.count == 0) DropSlot(s);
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
        for (const int* d : order) {
            if (cx + d[0] < 0 || cy + d[1] < 0) continue;
            VisitCell(MakeKey(static_cast<uint64_t>(cx + d[0]), static_cast<uint64_t>(cy + d[1])), visit);
        }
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
            long long x = static_cast<long long>(key >> 16), y = static_cast<long long>(key & 0xFFFF);
            if (x < x0 || x > x1 || y < y0 || y > y1 || inBlock(x, y)) continue;
            m_scratch.push_back(key);
        }
        std::sort(m_scratch.begin(), m_scratch.end());
        for (uint64_t key : m_scratch) VisitCell(key, visit);
    }

    const std::vector<Object*>& GetObjects() const { return m_objects; }
    // The occupied cell of that key; empty when nothing lies there.
    Cell FindCell(uint64_t key) const
    {
        const size_t s = FindSlot(key);
        return s == NO_SLOT ? Cell() : Cell(m_entries.data() + m_slots[s].first, m_slots[s].count);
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
    // A cell: its key and its run of m_entries.
    struct Slot {
        uint64_t key;
        uint32_t first;
        uint32_t count;
    };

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
        m_slots[s] = Slot{key, NO_RUN, 0};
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
        std::vector<Slot> old(TableSize(m_cellCount + 1), Slot{NO_KEY, NO_RUN, 0});
        old.swap(m_slots);
        m_cellCount = 0;
        for (const Slot& slot : old) {
            if (slot.key == NO_KEY) continue;
            const size_t s = Link(slot.key);
            m_slots[s].first = slot.first;
            m_slots[s].count = slot.count;
        }
    }
    // Empties the table for a new layout. Its size follows the object count,
    // so a level that once held many objects does not keep a large table.
    void ResetCells()
    {
        m_cellCount = 0;
        m_dead = 0;
        m_entries.clear();
        const size_t want = TableSize(m_objects.size());
        if (m_slots.size() > want * 4 || m_slots.size() < want) {
            std::vector<Slot>(want, Slot{NO_KEY, NO_RUN, 0}).swap(m_slots);
            if (m_entries.capacity() > m_objects.size() * 4 + 64) std::vector<Object*>().swap(m_entries);
        } else {
            std::fill(m_slots.begin(), m_slots.end(), Slot{NO_KEY, NO_RUN, 0});
        }
    }
    // Lays the runs out afresh from the objects' keys: counts per cell, runs
    // in the order their cells first occur, then the objects in list order.
    void LayOut()
    {
        ResetCells();
        m_slotOf.resize(m_objects.size());
        for (size_t i = 0; i < m_objects.size(); ++i) {
            if (m_keys[i] == NO_KEY) continue;
            size_t s = FindSlot(m_keys[i]);
            if (s == NO_SLOT) s = Link(m_keys[i]);
            ++m_slots[s].count;
            m_slotOf[i] = s;
        }
        uint32_t next = 0;
        for (size_t i = 0; i < m_objects.size(); ++i) {
            if (m_keys[i] == NO_KEY) continue;
            Slot& slot = m_slots[m_slotOf[i]];
            if (slot.first != NO_RUN) continue;
            slot.first = next;
            next += slot.count;
            slot.count = 0;
        }
        m_entries.resize(next);
        for (size_t i = 0; i < m_objects.size(); ++i) {
            if (m_keys[i] == NO_KEY) continue;
            Slot& slot = m_slots[m_slotOf[i]];
            m_entries[slot.first + slot.count++] = m_objects[i];
        }
    }
    // Adds the object at index to the end of its cell's run.
    void Place(size_t index, const BoxValue& box)
    {
        const uint64_t key = CellKey(Centre(box));
        m_keys[index] = key;
        size_t s = FindSlot(key);
        if (s == NO_SLOT) {
            ReserveOneMore();
            s = Link(key);
        }
        Slot& slot = m_slots[s];
        if (slot.count > 0 && slot.first + slot.count != m_entries.size()) {
            // Not the last run: it moves to the end, leaving its old place
            // dead until the next layout.
            const size_t from = slot.first;
            slot.first = static_cast<uint32_t>(m_entries.size());
            m_entries.resize(m_entries.size() + slot.count);
            std::copy(m_entries.begin() + static_cast<long>(from),
                      m_entries.begin() + static_cast<long>(from + slot.count),
                      m_entries.begin() + static_cast<long>(slot.first));
            m_dead += slot.count;
        } else if (slot.count == 0) {
            slot.first = static_cast<uint32_t>(m_entries.size());
        }
        m_entries.push_back(m_objects[index]);
        ++slot.count;
        if (m_dead > m_entries.size() / 2 + 64) LayOut();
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
        m_slots[s] = Slot{NO_KEY, NO_RUN, 0};
        --m_cellCount;
    }
    template <class Visit>
    void VisitCell(uint64_t key, Visit& visit) const
    {
        const size_t s = FindSlot(key);
        if (s == NO_SLOT) return;
        Object* const* first = m_entries.data() + m_slots[s].first;
        for (Object* const* it = first; it != first + m_slots[s].count; ++it) visit(*it);
    }

    float m_largestHalf = 0;
    BoxValue m_bounds;
    std::vector<Slot> m_slots;      // open addressing, linear probing
    size_t m_cellCount = 0;         // slots in use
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

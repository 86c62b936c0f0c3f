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
    typedef std::vector<Object*> Cell;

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
        if (accepted && Fit(box) && m_cellCount > 0) Rebucket();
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
        const size_t cell = FindSlot(key);
        if (cell == NO_CELL) return;
        Cell& objects = m_cells[cell];
        objects.erase(std::find(objects.begin(), objects.end(), object));
        if (objects.empty()) DropCell(key);
    }

    // Forgets every cell and puts every object into the cell of its current
    // box centre; with checkFit the cell and offsets first grow to fit all.
    void Update(bool checkFit)
    {
        ResetCells();
        if (checkFit) m_largestHalf = 0;
        bool changed = false;
        for (size_t i = 0; i < m_objects.size(); ++i) {
            m_keys[i] = NO_KEY;
            AABB2 box = m_boxOf(m_objects[i]);
            if (!Accepts(box)) continue;
            if (checkFit && Fit(box)) changed = true;
            if (!changed) Place(i, box);
        }
        if (changed) Update(false);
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
        for (size_t i = 0; i < m_cellCount; ++i) {
            const uint64_t key = m_cellKeys[i];
            long long x = static_cast<long long>(key >> 16), y = static_cast<long long>(key & 0xFFFF);
            if (x < x0 || x > x1 || y < y0 || y > y1 || inBlock(x, y)) continue;
            m_scratch.push_back(key);
        }
        std::sort(m_scratch.begin(), m_scratch.end());
        for (uint64_t key : m_scratch) VisitCell(key, visit);
    }

    const std::vector<Object*>& GetObjects() const { return m_objects; }
    // The occupied cell of that key; null when nothing lies there.
    const Cell* FindCell(uint64_t key) const
    {
        const size_t cell = FindSlot(key);
        return cell == NO_CELL ? nullptr : &m_cells[cell];
    }
    size_t GetCellCount() const { return m_cellCount; }

    float m_cellSize;
    float m_halfCell;
    float m_roundedCell;
    Vec2 m_offset;

private:
    static constexpr uint64_t NO_KEY = ~static_cast<uint64_t>(0);
    static constexpr size_t NO_CELL = ~static_cast<size_t>(0);
    // Far past any real world; keeps the float-to-integer conversion defined.
    static constexpr float INDEX_LIMIT = 1099511627776.0f; // 2^40
    struct Slot {
        uint64_t key;
        size_t cell;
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
        if (m_slots.empty()) return NO_CELL;
        const size_t mask = m_slots.size() - 1;
        for (size_t s = Home(key);; s = (s + 1) & mask) {
            if (m_slots[s].key == key) return m_slots[s].cell;
            if (m_slots[s].key == NO_KEY) return NO_CELL;
        }
    }
    // At most half the slots are in use, so probes stay short.
    void Reserve(size_t cells)
    {
        size_t want = 16;
        while (want < cells * 2) want <<= 1;
        if (want <= m_slots.size()) return;
        m_slots.assign(want, Slot{NO_KEY, NO_CELL});
        for (size_t i = 0; i < m_cellCount; ++i) Link(m_cellKeys[i], i);
    }
    void Link(uint64_t key, size_t cell)
    {
        const size_t mask = m_slots.size() - 1;
        size_t s = Home(key);
        while (m_slots[s].key != NO_KEY) s = (s + 1) & mask;
        m_slots[s] = Slot{key, cell};
    }
    // Empties the table for a new pass. Its size follows the object count,
    // so a level that once held many objects does not keep a large table.
    void ResetCells()
    {
        for (size_t i = 0; i < m_cellCount; ++i) m_cells[i].clear();
        m_cellCount = 0;
        m_cellKeys.clear();
        size_t want = 16;
        while (want < m_objects.size() * 2) want <<= 1;
        if (m_slots.size() > want * 4) {
            std::vector<Slot>(want, Slot{NO_KEY, NO_CELL}).swap(m_slots);
            if (m_cells.size() > m_objects.size() + 16) m_cells.resize(m_objects.size() + 16);
        } else {
            std::fill(m_slots.begin(), m_slots.end(), Slot{NO_KEY, NO_CELL});
        }
    }
    void Rebucket()
    {
        ResetCells();
        for (size_t i = 0; i < m_objects.size(); ++i) {
            m_keys[i] = NO_KEY;
            AABB2 box = m_boxOf(m_objects[i]);
            if (Accepts(box)) Place(i, box);
        }
    }
    void Place(size_t index, const BoxValue& box)
    {
        const uint64_t key = CellKey(Centre(box));
        size_t cell = FindSlot(key);
        if (cell == NO_CELL) {
            Reserve(m_cellCount + 1);
            cell = m_cellCount++;
            if (m_cells.size() < m_cellCount) m_cells.resize(m_cellCount);
            m_cellKeys.push_back(key);
            Link(key, cell);
        }
        m_cells[cell].push_back(m_objects[index]);
        m_keys[index] = key;
    }
    // Takes an empty cell out of the table; the last cell of the pool moves
    // into its place so that the pool stays packed.
    void DropCell(uint64_t key)
    {
        const size_t mask = m_slots.size() - 1;
        size_t s = Home(key);
        while (m_slots[s].key != key) s = (s + 1) & mask;
        const size_t cell = m_slots[s].cell;
        // Backward-shift deletion keeps every probe chain unbroken.
        for (size_t next = (s + 1) & mask; m_slots[next].key != NO_KEY; next = (next + 1) & mask) {
            const size_t home = Home(m_slots[next].key);
            const bool movable = s <= next ? (home <= s || home > next) : (home <= s && home > next);
            if (movable) {
                m_slots[s] = m_slots[next];
                s = next;
            }
        }
        m_slots[s] = Slot{NO_KEY, NO_CELL};
        const size_t last = m_cellCount - 1;
        if (cell != last) {
            m_cells[cell].swap(m_cells[last]);
            m_cellKeys[cell] = m_cellKeys[last];
            for (size_t t = Home(m_cellKeys[cell]);; t = (t + 1) & mask) {
                if (m_slots[t].key == m_cellKeys[cell]) {
                    m_slots[t].cell = cell;
                    break;
                }
            }
        }
        m_cells[last].clear();
        m_cellKeys.pop_back();
        --m_cellCount;
    }
    template <class Visit>
    void VisitCell(uint64_t key, Visit& visit) const
    {
        const size_t cell = FindSlot(key);
        if (cell == NO_CELL) return;
        for (Object* object : m_cells[cell]) visit(object);
    }

    float m_largestHalf = 0;
    BoxValue m_bounds;
    std::vector<Slot> m_slots;      // open addressing, linear probing
    std::vector<Cell> m_cells;      // [0, m_cellCount) in use; the rest keep their room
    std::vector<uint64_t> m_cellKeys; // key of each cell in use
    size_t m_cellCount = 0;
    std::vector<Object*> m_objects;
    std::vector<uint64_t> m_keys; // cell key of each object, NO_KEY when refused
    mutable std::vector<uint64_t> m_scratch;
    BoxFn m_boxOf;
};

} // namespace Scene
} // namespace Pellux

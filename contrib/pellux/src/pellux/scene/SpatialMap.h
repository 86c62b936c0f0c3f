#pragma once
// A uniform grid of square cells for shapes that move every frame. Each
// object lives in the cell of its box centre; the cell size grows to the
// largest half-extent seen and the origin offsets grow so that every centre
// has non-negative cell indices. The owner re-buckets everything once a
// frame with Update instead of moving objects between cells one by one.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "pellux/scene/AABB2.h"

namespace Pellux {
namespace Scene {

template <class Object>
class SpatialMap {
public:
    typedef AABB2 (*BoxFn)(Object* object);
    typedef std::vector<Object*> Cell;

    SpatialMap(float cellSize, float halfCell, float roundedCell, BoxFn boxOf)
        : m_cellSize(cellSize), m_halfCell(halfCell), m_roundedCell(roundedCell), m_boxOf(boxOf)
    {
    }

    // Key of the cell holding a point: column in the high bits, row (below
    // 65536) in the low 16.
    uint64_t CellKey(const Vec2& p) const { return MakeKey(ColumnOf(p.x), RowOf(p.y)); }
    static uint64_t MakeKey(uint64_t column, uint64_t row) { return (column << 16) | (row & 0xFFFF); }
    uint64_t ColumnOf(float x) const { return Index(x + m_offset.x); }
    uint64_t RowOf(float y) const { return Index(y + m_offset.y); }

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
        if (Fit(box) && AnyCellInUse()) Rebucket();
        m_objects.push_back(object);
        Place(object, box);
    }

    // Nothing for an object that is not stored.
    void Remove(Object* object)
    {
        typename std::vector<Object*>::iterator it = std::find(m_objects.begin(), m_objects.end(), object);
        if (it == m_objects.end()) return;
        m_objects.erase(it);
        typename std::unordered_map<Object*, uint64_t>::iterator at = m_cellOf.find(object);
        if (at == m_cellOf.end()) return;
        Cell& cell = m_cells[at->second];
        cell.erase(std::find(cell.begin(), cell.end(), object));
        m_cellOf.erase(at);
    }

    // Empties every cell and puts every object into the cell of its current
    // box centre; with checkFit the cell and offsets first grow to fit all.
    void Update(bool checkFit)
    {
        ClearCells();
        bool changed = false;
        for (Object* object : m_objects) {
            AABB2 box = m_boxOf(object);
            if (checkFit && Fit(box)) changed = true;
            if (!changed) Place(object, box);
        }
        if (changed) Update(false);
    }

    // Calls visit(object) for every object of every cell whose objects may
    // overlap the box: the 3 x 3 block around the box centre first (centre,
    // then (x-1, y), (x-1, y-1), (x, y-1), (x+1, y-1), (x+1, y), (x+1, y+1),
    // (x, y+1), (x-1, y+1)), then any further cell that the box grown by the
    // largest half-extent stored covers, so large shapes are found too.
    template <class Visit>
    void VisitNear(const BoxValue& box, Visit visit) const
    {
        Vec2 c((box.m_min.x + box.m_max.x) * 0.5f, (box.m_min.y + box.m_max.y) * 0.5f);
        long long cx = static_cast<long long>(ColumnOf(c.x)), cy = static_cast<long long>(RowOf(c.y));
        static const int order[9][2] = {{0, 0}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1},
                                        {1, 0}, {1, 1},  {0, 1},   {-1, 1}};
        for (const int* d : order) {
            if (cx + d[0] < 0 || cy + d[1] < 0) continue;
            VisitCell(MakeKey(cx + d[0], cy + d[1]), visit);
        }
        float grow = m_largestHalf;
        long long x0 = static_cast<long long>(ColumnOf(box.m_min.x - grow));
        long long x1 = static_cast<long long>(ColumnOf(box.m_max.x + grow));
        long long y0 = static_cast<long long>(RowOf(box.m_min.y - grow));
        long long y1 = static_cast<long long>(RowOf(box.m_max.y + grow));
        if (x0 >= cx - 1 && x1 <= cx + 1 && y0 >= cy - 1 && y1 <= cy + 1) return;
        y1 = std::min(y1, 0xFFFFLL);
        for (typename CellMap::const_iterator it = m_cells.begin(); it != m_cells.end(); ++it) {
            long long x = static_cast<long long>(it->first >> 16), y = static_cast<long long>(it->first & 0xFFFF);
            if (x < x0 || x > x1 || y < y0 || y > y1) continue;
            if (x >= cx - 1 && x <= cx + 1 && y >= cy - 1 && y <= cy + 1) continue;
            for (Object* object : it->second) visit(object);
        }
    }

    const std::vector<Object*>& GetObjects() const { return m_objects; }
    const Cell* FindCell(uint64_t key) const
    {
        typename CellMap::const_iterator it = m_cells.find(key);
        return it == m_cells.end() ? nullptr : &it->second;
    }

    float m_cellSize;
    float m_halfCell;
    float m_roundedCell;
    Vec2 m_offset;

private:
    typedef std::map<uint64_t, Cell> CellMap;

    uint64_t Index(float v) const
    {
        float i = std::floor(v / m_cellSize);
        return i < 0 ? 0 : static_cast<uint64_t>(i);
    }
    bool AnyCellInUse() const
    {
        for (typename CellMap::const_iterator it = m_cells.begin(); it != m_cells.end(); ++it)
            if (!it->second.empty()) return true;
        return false;
    }
    void ClearCells()
    {
        for (typename CellMap::iterator it = m_cells.begin(); it != m_cells.end(); ++it) it->second.clear();
        m_cellOf.clear();
    }
    void Rebucket()
    {
        ClearCells();
        for (Object* object : m_objects) Place(object, m_boxOf(object));
    }
    void Place(Object* object, const BoxValue& box)
    {
        uint64_t key = CellKey(Vec2((box.m_min.x + box.m_max.x) * 0.5f, (box.m_min.y + box.m_max.y) * 0.5f));
        m_cells[key].push_back(object);
        m_cellOf[object] = key;
    }
    template <class Visit>
    void VisitCell(uint64_t key, Visit& visit) const
    {
        const Cell* cell = FindCell(key);
        if (!cell) return;
        for (Object* object : *cell) visit(object);
    }

    float m_largestHalf = 0;
    CellMap m_cells;
    std::vector<Object*> m_objects;
    std::unordered_map<Object*, uint64_t> m_cellOf;
    BoxFn m_boxOf;
};

} // namespace Scene
} // namespace Pellux

// The sector generator of the world factory: lays candidate sectors out on a
// grid row by row, preferring those whose closed sides fit the cell's place
// on the level's border and taking the first whose exits line up with the
// sectors already placed to its left and above it.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "pellux/scene/AABB2.h"
#include "skirmer/common/ApplicationSettings.h"
#include "skirmer/world/WorldFactory.h"
#include "skirmer/world/WorldMapSector.h"
#include "skirmer/world/factories/WorldObjectCreators.h"
#include "zelk/base/RNG.h"

namespace Skirmer {
namespace World {

namespace {

bool s_seedFixed = false;
unsigned s_seed = 0;

// The layout's generator: the C library's srand/rand sequence on a state of
// its own, so that no other user of rand() (on any thread) moves it.
struct LayoutState {
    random_data data;
    char state[128]; // the size srand's default state has
    bool ready;
};

LayoutState& Layout()
{
    static LayoutState layout = {};
    return layout;
}

void SeedLayout(unsigned seed)
{
    LayoutState& layout = Layout();
    layout.data = random_data();
    initstate_r(seed, layout.state, sizeof layout.state, &layout.data);
    layout.ready = true;
}

void SeedGenerator()
{
    if (s_seedFixed) {
        SeedLayout(s_seed);
        // The creators draw the level's monsters, places and loot from their
        // own generator: it restarts with the level too.
        CreatorRandom().Seed(s_seed + 1);
        return;
    }
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    SeedLayout(static_cast<unsigned>(ms.count()));
}

void Shuffle(std::vector<WorldMapSector*>& candidates)
{
    for (size_t i = 1; i < candidates.size(); ++i) {
        size_t j = static_cast<size_t>(LayoutRand()) % (i + 1);
        std::swap(candidates[i], candidates[j]);
    }
}

// Candidates with exactly these closed sides go first; the order within
// both groups is kept, so a seed gives the same level on every library.
void Prefer(std::vector<WorldMapSector*>& candidates, int closedSides)
{
    std::stable_partition(candidates.begin(), candidates.end(),
                          [closedSides](const WorldMapSector* s) { return s->HasClosedSides(closedSides); });
}

int CellMask(bool firstRow, bool lastRow, bool firstColumn, bool lastColumn)
{
    using S = WorldMapSector;
    if (firstRow) return firstColumn ? S::NORTH | S::WEST : lastColumn ? S::NORTH | S::EAST : S::NORTH;
    if (lastRow) return firstColumn ? S::SOUTH | S::WEST : lastColumn ? S::SOUTH | S::EAST : S::SOUTH;
    return firstColumn ? S::WEST : lastColumn ? S::EAST : 0;
}

bool BoolAttribute(const Zelk::XmlIterator& node, const char* name)
{
    bool value = false;
    node.ReadBoolAttribute(name, value);
    return value;
}

const char* ChildText(const Zelk::XmlIterator& node, const char* name)
{
    Zelk::XmlIterator child = node.Child(name);
    return child.IsValid() ? child.GetText() : nullptr;
}

} // namespace

int LayoutRand()
{
    LayoutState& layout = Layout();
    if (!layout.ready) SeedLayout(1); // as rand() before any srand()
    int32_t value = 0;
    random_r(&layout.data, &value);
    return value;
}

void WorldFactory::SetSeed(unsigned seed)
{
    s_seedFixed = true;
    s_seed = seed;
}

void WorldFactory::ClearSeed() { s_seedFixed = false; }

bool WorldFactory::GetSeed(unsigned& seed)
{
    if (s_seedFixed) seed = s_seed;
    return s_seedFixed;
}

std::unique_ptr<WorldMapSector> WorldFactory::ReadMapSector(const Zelk::XmlIterator& element)
{
    const Vec2& scale = ApplicationSettings::s_gameScaleVec;
    Zelk::NarrowString path;
    int width = 0, height = 0;
    element.ReadStringAttribute("path", path);
    element.ReadIntAttribute("width", width);
    element.ReadIntAttribute("height", height);
    std::unique_ptr<WorldMapSector> sector(new WorldMapSector(
        path, static_cast<int>(width * scale.x), static_cast<int>(height * scale.y)));

    // An exit without a side repeats the side of the one before it.
    int direction = 0;
    for (Zelk::XmlIterator exit(element.Child("Exits"), "exit"); exit.IsValid(); exit.Next()) {
        std::unique_ptr<Pellux::Scene::BoundingArea2> shape(ReadShape(exit));
        Zelk::XmlIterator transform = exit.Child("transform");
        if (transform.IsValid()) shape->Translate(ReadTransform(transform).m_position);
        Zelk::XmlIterator data = exit.Child("data");
        const char* dir = ChildText(data, "dir");
        if (dir) direction = WorldMapSector::DirectionFromName(dir);
        const char* id = ChildText(data, "id");
        Pellux::Scene::BoxValue box;
        Pellux::Scene::EnclosingBox(*shape, box);
        sector->AddExit(direction, WorldMapSector::Area{box.m_min.x, box.m_min.y, box.m_max.x, box.m_max.y},
                        id ? id : "");
    }
    sector->UpdateClosedSides();
    return sector;
}

void WorldFactory::GridSize(const Zelk::XmlIterator& root, int& columns, int& rows)
{
    int available = 0;
    columns = 0;
    rows = 0;
    root.ReadIntAttribute("sectorsAvailable", available);
    root.ReadIntAttribute("sectorsGenerateX", columns);
    root.ReadIntAttribute("sectorsGenerateY", rows);
    if (columns <= 0) columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(std::max(available, 0)))));
    columns = std::max(columns, 1);
    if (rows <= 0) rows = available / columns;
    rows = std::max(rows, 1);
}

void WorldFactory::GenerateSectors(const Zelk::XmlIterator& root, SectorRecords& records,
                                   std::vector<WorldMapSector*>& placed, int& columns)
{
    placed.clear();
    columns = 0;
    std::vector<WorldMapSector*> candidates;
    for (Zelk::XmlIterator it(root, "MapSector"); it.IsValid(); it.Next()) {
        records.push_back(ReadMapSector(it));
        candidates.push_back(records.back().get());
    }
    if (candidates.empty()) return;

    const bool duplicates = BoolAttribute(root, "allowDuplicates");
    const bool deadEnds = BoolAttribute(root, "allowDeadEnds");
    const bool matchAll = BoolAttribute(root, "matchAllExits");
    int gridColumns, gridRows;
    GridSize(root, gridColumns, gridRows);

    // Sorted first so that the document order of the candidates does not
    // change what a seed gives.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const WorldMapSector* a, const WorldMapSector* b) { return a->GetPath() > b->GetPath(); });
    SeedGenerator();
    Shuffle(candidates);
    Prefer(candidates, WorldMapSector::NORTH | WorldMapSector::WEST);

    int cellsLeft = gridColumns, rowsLeft = gridRows, completedRows = 0, column = 0;
    WorldMapSector* left = nullptr;
    WorldMapSector* up = nullptr;
    while (!candidates.empty()) {
        std::vector<WorldMapSector*>::iterator chosen = std::find_if(
            candidates.begin(), candidates.end(), [&](const WorldMapSector* candidate) {
                return (!left || left->MatchesNeighbour(WorldMapSector::EAST, *candidate, matchAll)) &&
                       (!up || up->MatchesNeighbour(WorldMapSector::SOUTH, *candidate, matchAll));
            });
        if (chosen == candidates.end()) {
            if (!deadEnds) break;
            chosen = candidates.end() - 1;
        }
        WorldMapSector* sector = *chosen;
        placed.push_back(sector);
        if (!duplicates) candidates.erase(chosen);

        ++column;
        if (--cellsLeft > 0) {
            left = sector;
        } else {
            ++completedRows;
            if (--rowsLeft == 0) break;
            cellsLeft = gridColumns;
            column = 0;
            left = nullptr;
        }
        up = completedRows > 0 ? placed[gridColumns * (completedRows - 1) + column] : nullptr;
        Shuffle(candidates);
        Prefer(candidates, CellMask(!up, rowsLeft == 1, column == 0, cellsLeft == 1));
    }
    columns = completedRows > 0 ? gridColumns : static_cast<int>(placed.size());
}

} // namespace World
} // namespace Skirmer

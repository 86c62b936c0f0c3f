#pragma once
// Reads a level into a world map. Every level is a map file listing sector
// files: the sector generator picks and arranges sectors on a grid, then
// each chosen sector file is read at its place, its "object" elements going
// to the object factory and its "entity" elements to the entity factory.
// The world map creates the loader for one load and deletes it afterwards.
//
// Damaged input never stops a load: a map file that is missing or does not
// parse gives the empty world, a sector file that is missing or does not
// parse is skipped, and paths that would leave the resource tree or reach
// the save folder are refused.
#include <memory>
#include <string>
#include <vector>

#include "pellux/patterns/Singleton.h"
#include "pellux/scene/BoundingArea2.h"
#include "skirmer/world/Transform.h"
#include "zelk/base/Xml.h"

namespace Skirmer {
namespace World {

class WorldMap;
class WorldMapSector;

class WorldFactory : public Pellux::Patterns::Singleton<WorldFactory> {
public:
    typedef Pellux::Math::Vector2<float> Vec2;
    typedef std::vector<std::unique_ptr<WorldMapSector>> SectorRecords;

    WorldFactory() { s_pInstance = this; }

    // Loads the level of the map file into the world; size gets the world's
    // width and height in world units ((0, 0) when nothing was placed).
    void Load(Vec2& size, WorldMap* world, const char* path);
    void LoadSectorFile(WorldMap* world, const Vec2& origin, const std::string& path);
    void ReadLayers(WorldMap* world, const Vec2& origin, const Zelk::XmlIterator& root);

    // The placement written in a "transform" element, scaled by the game
    // scale; the scale element is accepted and has no effect.
    static Transform ReadTransform(const Zelk::XmlIterator& transform);
    // The element's "bv"/"shape", centred on the origin; an oriented box of
    // size 0 when it has none. The caller owns it.
    static Pellux::Scene::BoundingArea2* ReadShape(const Zelk::XmlIterator& element);

    // Reads every "MapSector" candidate into records and fills placed, in
    // row-major order, with the sectors the generator laid out on the grid;
    // columns is the grid's width once a row is complete, else the number
    // placed in the first row.
    static void GenerateSectors(const Zelk::XmlIterator& root, SectorRecords& records,
                                std::vector<WorldMapSector*>& placed, int& columns);
    static std::unique_ptr<WorldMapSector> ReadMapSector(const Zelk::XmlIterator& element);
    // The grid of the map root: columns and rows, each at least 1.
    static void GridSize(const Zelk::XmlIterator& root, int& columns, int& rows);

    // Every later generation starts its random sequence from the seed, so a
    // level comes out the same each load (tests, --seed).
    static void SetSeed(unsigned seed);
    // Back to a fresh seed from the clock at every generation.
    static void ClearSeed();
    // The fixed seed; false while generations seed from the clock.
    static bool GetSeed(unsigned& seed);

    // A path from level data: relative, without "..", not in "save/".
    static bool IsSafeLevelPath(const std::string& path);
};

} // namespace World
} // namespace Skirmer

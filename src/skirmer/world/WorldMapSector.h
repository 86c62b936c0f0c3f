#pragma once
// One candidate piece of a generated level: its sector file, its size and
// its exit areas grouped by name and side. Exits with the same name in two
// neighbouring sectors must line up for the sectors to be placed side by
// side; the sides without any exit are the sector's closed sides.
#include <map>
#include <string>

#include "pellux/math/Vector2.h"

namespace Skirmer {
namespace World {

class WorldMapSector {
public:
    typedef Pellux::Math::Vector2<float> Vec2;
    enum Direction { NORTH = 1, SOUTH = 2, EAST = 4, WEST = 8 };

    struct Area {
        float minX, minY, maxX, maxY;
    };
    typedef std::multimap<int, Area> ExitGroup;

    WorldMapSector(const std::string& path, int width, int height);

    // The area centre - half .. centre + half joins the named group (null is
    // the unnamed group) under the direction.
    void AddExit(int direction, const Vec2& centre, const Vec2& half, const char* name);
    void AddExit(int direction, const Area& area, const char* name);
    void UpdateClosedSides();

    bool HasClosedSides(int mask) const { return m_closedSides == mask; }
    bool HasOpenSides(int mask) const { return (~m_closedSides & 15) == mask; }
    int GetClosedSides() const { return m_closedSides; }

    // From the first character: N, S, E, W in either case; 0 otherwise.
    static int DirectionFromName(const char* text);
    static int Opposite(int direction);

    // Called on a placed sector with the side towards the candidate (east
    // for its right neighbour, south for the one below): every exit group
    // facing the candidate must line up with the candidate's group of the
    // same name, and the unnamed group must face it.
    bool MatchesNeighbour(int direction, const WorldMapSector& candidate, bool matchAll) const;
    // Areas meet when they overlap after the shift into the candidate's
    // frame; touching edges do not count.
    bool ExitGroupMatches(const std::string& name, int direction, const WorldMapSector& candidate,
                          bool matchAll) const;
    bool LacksDirection(int direction) const;
    bool LacksExit(const std::string& name, int direction) const;

    const std::map<std::string, ExitGroup>& GetExits() const { return m_exits; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    const std::string& GetPath() const { return m_path; }

private:
    std::map<std::string, ExitGroup> m_exits;
    int m_width;
    int m_height;
    std::string m_path;
    int m_closedSides = 15;
};

} // namespace World
} // namespace Skirmer

/*
 * Describes a rectangular piece of a map by its exits and decides whether another piece can lie
 * beside it. AddExit files each exit under its name and direction. MatchesNeighbour goes through
 * these name groups and passes those with an exit on the asked side to ExitGroupMatches, which
 * looks for overlap with the candidate's exits of the same name on the opposite side. The mask of
 * closed sides is not kept up to date by AddExit, so UpdateClosedSides has to run after the last
 * exit is added.
 */
#include "skirmer/world/WorldMapSector.h"

#include <cmath>

namespace Skirmer {
namespace World {

WorldMapSector::WorldMapSector(const std::string& path, int width, int height)
    : m_width(width), m_height(height), m_path(path)
{
}

void WorldMapSector::AddExit(int direction, const Vec2& centre, const Vec2& half, const char* name)
{
    // Centre (100, 20) with half size (16, 4) becomes the rectangle from (84, 16) to (116, 24).
    AddExit(direction, Area{centre.x - half.x, centre.y - half.y, centre.x + half.x, centre.y + half.y}, name);
}

void WorldMapSector::AddExit(int direction, const Area& area, const char* name)
{
    // A null name joins the unnamed group, for which MatchesNeighbour has a stricter rule.
    m_exits[name ? name : ""].insert(std::make_pair(direction, area));
}

void WorldMapSector::UpdateClosedSides()
{
    m_closedSides = 0;
    for (int side : {NORTH, SOUTH, EAST, WEST})
        if (LacksDirection(side)) m_closedSides |= side;
}

// Only the first letter counts, in either case; null, empty or other text gives 0, which is no
// direction.
int WorldMapSector::DirectionFromName(const char* text)
{
    if (!text) return 0;
    switch (text[0]) {
    case 'N': case 'n': return NORTH;
    case 'S': case 's': return SOUTH;
    case 'E': case 'e': return EAST;
    case 'W': case 'w': return WEST;
    default: return 0;
    }
}

int WorldMapSector::Opposite(int direction)
{
    switch (direction) {
    case NORTH: return SOUTH;
    case SOUTH: return NORTH;
    case EAST: return WEST;
    case WEST: return EAST;
    default: return 0;
    }
}

// One-sided: groups that only the candidate has are not looked at, and a sector without exits
// accepts any candidate.
bool WorldMapSector::MatchesNeighbour(int direction, const WorldMapSector& candidate, bool matchAll) const
{
    for (const auto& group : m_exits) {
        if (group.second.count(direction)) {
            if (!ExitGroupMatches(group.first, direction, candidate, matchAll)) return false;
        } else if (group.first.empty()) {
            // A named group may lack this side and is skipped, but an unnamed group must have an
            // exit there.
            return false;
        }
    }
    return true;
}

bool WorldMapSector::ExitGroupMatches(const std::string& name, int direction, const WorldMapSector& candidate,
                                      bool matchAll) const
{
    auto mine = m_exits.find(name);
    auto theirs = candidate.m_exits.find(name);
    if (mine == m_exits.end() || theirs == candidate.m_exits.end()) return false;
    int opposite = Opposite(direction);
    // Also ensures that both ranges below hold at least one exit, so matchAll cannot succeed on an
    // empty range.
    if (!opposite || !theirs->second.count(opposite) || !mine->second.count(direction)) return false;

    float shiftX = direction == EAST ? static_cast<float>(m_width) : 0.0f;
    float shiftY = direction == SOUTH ? static_cast<float>(m_height) : 0.0f;
    auto range = mine->second.equal_range(direction);
    auto targets = theirs->second.equal_range(opposite);
    for (auto a = range.first; a != range.second; ++a) {
        float ax = (a->second.minX + a->second.maxX) * 0.5f - shiftX;
        float ay = (a->second.minY + a->second.maxY) * 0.5f - shiftY;
        float ahw = (a->second.maxX - a->second.minX) * 0.5f, ahh = (a->second.maxY - a->second.minY) * 0.5f;
        bool met = false;
        for (auto b = targets.first; b != targets.second && !met; ++b) {
            float bx = (b->second.minX + b->second.maxX) * 0.5f, by = (b->second.minY + b->second.maxY) * 0.5f;
            float bhw = (b->second.maxX - b->second.minX) * 0.5f, bhh = (b->second.maxY - b->second.minY) * 0.5f;
            // Strict comparison: with half widths 4 and 6, centres 10 apart only touch and do not
            // meet.
            met = std::fabs(ax - bx) < ahw + bhw && std::fabs(ay - by) < ahh + bhh;
        }
        if (met && !matchAll) return true;
        if (!met && matchAll) return false;
    }
    // With matchAll the loop got here because each exit met a partner; without it, because none
    // did.
    return matchAll;
}

bool WorldMapSector::LacksDirection(int direction) const
{
    for (const auto& group : m_exits)
        if (group.second.count(direction)) return false;
    return true;
}

bool WorldMapSector::LacksExit(const std::string& name, int direction) const
{
    auto group = m_exits.find(name);
    return group == m_exits.end() || !group->second.count(direction);
}

} // namespace World
} // namespace Skirmer

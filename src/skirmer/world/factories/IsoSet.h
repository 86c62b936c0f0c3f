#pragma once
// An isometric set: how one picture is cut into tiles that sort separately
// against the characters walking among them, plus an optional shadow. The
// file holds two text lines (tile picture, shadow picture or empty, both
// relative to the set's folder), then little-endian 32-bit integers: shadow
// offset x and y, the tile count, and per tile x, y, width, height and the
// depth offset added to its top edge.
#include <cstdint>
#include <string>
#include <vector>

namespace Skirmer {
namespace World {

struct IsoSet {
    struct Tile {
        int32_t x, y, width, height, depth;
    };

    std::string m_picture;
    std::string m_shadow;
    int32_t m_shadowX = 0;
    int32_t m_shadowY = 0;
    std::vector<Tile> m_tiles;

    // False for a damaged set: a line without its end, integers cut short, a
    // tile count that the bytes left cannot hold, or a picture name that
    // leaves the set's folder. The set is then left as it was.
    bool Parse(const std::vector<unsigned char>& bytes);
    std::vector<unsigned char> Write() const;
};

} // namespace World
} // namespace Skirmer

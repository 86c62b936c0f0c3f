#pragma once
// Software decoding of ETC1 blocks to R, G, B, for graphics processors
// without ETC1.
#include <cstdint>

namespace Zelk {
namespace Etc {

// One 8-byte block into 16 pixels of R, G, B, row after row.
void DecodeBlock(const uint8_t* block, uint8_t rgb[16][3]);
// The whole blocks of a level (width / 4 blocks a row, height / 4 rows) into
// width x height R, G, B pixels; pixels outside whole blocks are not written.
void Decode(const uint8_t* blocks, int width, int height, uint8_t* out);

} // namespace Etc
} // namespace Zelk

/*
 * Computes a CRC-32 with one table lookup per byte, from a table built at compile time.
 */
#include "zelk/base/Crc32.h"

namespace Zelk {

namespace {

struct CrcTable {
    uint32_t entries[256];

    constexpr CrcTable() : entries()
    {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[i] = c;
        }
    }
};

constexpr CrcTable CRC_TABLE;
static_assert(CRC_TABLE.entries[1] == 0x77073096u, "reflected CRC-32 table");

} // namespace

uint32_t Crc32(const void* bytes, size_t length)
{
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    uint32_t crc = 0xFFFFFFFFu;
    // The low byte mixed with the input picks the entry, and the other 24 bits move down. A zero
    // length returns 0xFFFFFFFF.
    for (size_t i = 0; i < length; ++i) crc = CRC_TABLE.entries[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

} // namespace Zelk

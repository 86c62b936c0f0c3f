#pragma once
// CRC-32 (reflected, polynomial 0xEDB88320) of a byte buffer, returned without
// the final inversion: the bitwise complement of the usual CRC-32. Cached file
// names are derived from it, so the value must stay as it is.
#include <cstddef>
#include <cstdint>

namespace Zelk {

uint32_t Crc32(const void* bytes, size_t length);

} // namespace Zelk

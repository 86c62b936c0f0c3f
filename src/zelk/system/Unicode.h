#pragma once
// UTF-8 <-> UTF-32 conversion between caller-supplied buffers.
#include <cstdint>

namespace Zelk {

static const uint32_t UTF_INVALID = 0xFFFFFFFFu;

// Encodes at most count code points; returns the bytes written (a terminating
// zero code point is written but not counted) or UTF_INVALID for a surrogate,
// 0xFFFE/0xFFFF or a value the 4-byte form cannot hold. dst needs 4 bytes per
// code point.
uint32_t Utf32ToUtf8(char* dst, const char32_t* src, uint32_t count);

// Decodes at most count bytes; returns the code points written. Stops at a
// code point 0 and never reads past src + count.
uint32_t Utf8ToUtf32(char32_t* dst, const char* src, uint32_t count);

} // namespace Zelk

#pragma once
// Software decoder for PVRTC (version 1) texture data at 2 or 4 bits per
// pixel. No state and no dependency on the engine.
#include <cstdint>

// Decodes the first level of width x height pixels from compressed (32-bit
// little-endian words) into destination, width x height pixels of the bytes
// red, green, blue, alpha. bitsPerPixel 2 selects the 2 bpp mode, any other
// value the 4 bpp mode. Returns the bytes the level occupies (width x height
// / 4 in 2 bpp mode, / 2 in 4 bpp mode). Images with fewer than 4 rows or
// fewer columns than one word (8 in 2 bpp mode, 4 in 4 bpp mode) are not
// written. Sides must be powers of two for the word order to be defined.
uint32_t DecompressPvrtc(const void* compressed, void* destination, int width, int height, int bitsPerPixel);

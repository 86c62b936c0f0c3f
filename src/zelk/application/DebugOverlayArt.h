#pragma once
// The debug overlay's built-in pictures as XPM text, one character per pixel.

namespace Zelk {
namespace DebugOverlayArt {

// 512x16, five colours: 6x8 glyph cells, 85 per row; the cell of character
// code c (32 to 185) starts at x = ((c - 32) % 85) * 6, y = ((c - 32) / 85) * 8.
extern const char* const FONT_XPM[];
// 32x32 pictures on a magenta colour key.
extern const char* const DISK_XPM[];
extern const char* const NETWORK_XPM[];

} // namespace DebugOverlayArt
} // namespace Zelk

#pragma once
// Software decoding of S3TC blocks (DXT1 into RGB565, DXT5 into R, G, B, A)
// for graphics processors without S3TC.
#include <cstdint>

namespace Zelk {
namespace Dxt {

// The four colours of a colour block (8 bytes: c0, c1, indices). DXT1 blocks
// with c0 <= c1 use the three-colour mode (colour 3 black); DXT5 colour
// blocks always use four colours.
void BlockColors(const uint8_t* block, bool dxt1, uint16_t colors[4]);
// The eight alphas of a DXT5 alpha block (a0, a1, 48 bits of indices).
void BlockAlphas(const uint8_t* block, uint8_t alphas[8]);

// Decodes the whole 4 x 4 blocks of a level of width x height pixels (rows of
// width / 4 blocks, height / 4 block rows); pixels outside whole blocks are
// not written.
void DecodeDxt1(const uint8_t* blocks, int width, int height, uint16_t* out);
void DecodeDxt5(const uint8_t* blocks, int width, int height, uint8_t* out);

} // namespace Dxt
} // namespace Zelk

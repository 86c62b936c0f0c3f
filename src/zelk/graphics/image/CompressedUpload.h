#pragma once
// Reading block-compressed levels from a stream straight into the upload
// buffer of a GL texture, shared by the DDS, PowerVR and ETC loaders.
#include <cstdint>

#include "zelk/base/IOStream.h"
#include "zelk/graphics/pixeldata/PixelDataGL.h"
#include "zelk/system/ByteOrder.h"

namespace Zelk {

// Bytes of a mip chain: firstLevel, then extraLevels halvings of width x
// height, each raised to minWidth x minHeight and taking bitsPerPixel.
uint64_t MipChainBytes(uint64_t firstLevel, int width, int height, int extraLevels, int bitsPerPixel,
                       int minWidth, int minHeight);

// A GL texture of width x height holding the totalBytes of levels that follow
// in the stream (the caller has checked that they are there). When the
// texture's power-of-two layout matches the file's, everything is read in one
// piece; otherwise only the first level's whole block rows (blockBytes per
// 4 x 4 block) are copied and the other levels are skipped. Null on a short
// read.
SmartPtr<PixelDataGL> ReadCompressedTexture(SeekableStream* stream, int32_t format, int width, int height,
                                   int extraLevels, uint32_t totalBytes, int blockBytes);

} // namespace Zelk

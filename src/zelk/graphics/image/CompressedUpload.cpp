/*
 * Sizes mip chains and moves block-compressed levels from a stream into a new texture's source
 * buffer. Callers use the chain size to check the stream first, then pass it on as totalBytes. On
 * success the stream stands behind the last level, whether the levels were read or skipped.
 */
#include "zelk/graphics/image/CompressedUpload.h"

#include <algorithm>
#include <cstring>

#include "zelk/graphics/image/ImageLoader.h"
#include "zelk/graphics/pixeldata/PixelDataGL.h"

namespace Zelk {

uint64_t MipChainBytes(uint64_t firstLevel, int width, int height, int extraLevels, int bitsPerPixel,
                       int minWidth, int minHeight)
{
    uint64_t total = firstLevel;
    for (int level = 0; level < extraLevels; ++level) {
        // The size is clamped at each halving. For 16 x 8 at 4 bits with a 4 x 4 minimum, two
        // extra levels are 8 x 4 and 4 x 4, adding 16 and 8 bytes.
        width = std::max(width / 2, minWidth);
        height = std::max(height / 2, minHeight);
        // The cast comes first so that the whole product is computed in 64 bits.
        total += static_cast<uint64_t>(bitsPerPixel) * width * height / 8;
    }
    return total;
}

SmartPtr<PixelDataGL> ReadCompressedTexture(SeekableStream* stream, int32_t format, int width, int height,
                                   int extraLevels, uint32_t totalBytes, int blockBytes)
{
    int textureWidth = PixelDataGL::NextPowerOfTwo(width);
    int textureHeight = PixelDataGL::NextPowerOfTwo(height);
    // The width must match because it sets the row pitch. A differing height only leaves unused
    // rows at the end, which is harmless unless further levels have to follow.
    bool sameLayout = textureWidth == width && (textureHeight == height || extraLevels == 0);
    SmartPtr<PixelDataGL> texture = new PixelDataGL(width, height, format, sameLayout ? extraLevels : 0);
    PixelDataGL::Source* source = texture->GetSource();
    if (!source || !source->pixels) return SmartPtr<PixelDataGL>();
    uint8_t* buffer = source->pixels;
    // Blocks that the file does not cover would otherwise hold undefined data.
    memset(buffer, 0, source->byteSize);
    if (sameLayout) {
        if (totalBytes > source->byteSize || !stream->ReadExact(buffer, totalBytes))
            return SmartPtr<PixelDataGL>();
    } else {
        // A width of 20 padded to 32 with 8-byte blocks gives 40 bytes per row, placed 64 bytes
        // apart.
        size_t rowBytes = static_cast<size_t>(width / 4) * blockBytes;
        size_t pitch = static_cast<size_t>(textureWidth / 4) * blockBytes;
        uint32_t copied = 0;
        for (int row = 0; row < height / 4; ++row) {
            if (pitch * row + rowBytes > source->byteSize || copied + rowBytes > totalBytes
                || !stream->ReadExact(buffer + pitch * row, static_cast<uint32_t>(rowBytes)))
                return SmartPtr<PixelDataGL>();
            copied += static_cast<uint32_t>(rowBytes);
        }
        if (totalBytes > copied
            && !stream->Seek(static_cast<int32_t>(totalBytes - copied), SEEK_ORIGIN_CUR))
            return SmartPtr<PixelDataGL>();
    }
    return texture;
}

} // namespace Zelk

/*
 * Decodes the 52-byte header of both PowerVR container versions into one PvrHeader. ContentOf
 * classifies the raw bytes and is shared by Sniff, which only names the content, and Read, which
 * fills the fields and moves the stream on to the first level's data. Multi-byte fields are read
 * as little-endian words. After a false from Read the fields may be partly filled.
 */
#include "zelk/graphics/image/PvrHeader.h"

#include <cstring>

#include "zelk/graphics/image/CompressedUpload.h"
#include "zelk/graphics/image/ImageLoader.h"
#include "zelk/graphics/pixeldata/PixelData.h"

namespace Zelk {

namespace {

const uint32_t V2_ALPHA_FLAG = 0x8000;
const uint32_t V2_TYPE_ETC1 = 0x36;
const uint32_t V3_FORMAT_ETC1 = 6;
const uint32_t MAX_LEVELS = 15;
const uint32_t MAX_METADATA = 1u << 20;

bool IsV2PvrtcType(uint32_t type) { return type == 0x0C || type == 0x0D || type == 0x18 || type == 0x19; }

// The first word tells the versions apart: version 2 starts with its own header size, 52, and
// version 3 with a version word. The version 2 type is only the low byte, since higher bits of
// that word are flags.
PvrHeader::Content ContentOf(const uint8_t* h)
{
    uint32_t first = ReadLe32(h);
    if (first == PvrHeader::V2_HEADER_SIZE) {
        if (memcmp(h + 44, "PVR!", 4) != 0) return PvrHeader::NONE;
        uint32_t type = ReadLe32(h + 16) & 0xFF;
        if (IsV2PvrtcType(type)) return PvrHeader::PVRTC;
        return type == V2_TYPE_ETC1 ? PvrHeader::ETC1_DATA : PvrHeader::NONE;
    }
    if (first == PvrHeader::V3_VERSION) {
        uint32_t low = ReadLe32(h + 8), high = ReadLe32(h + 12);
        // The version 3 pixel format takes two words; a value in the upper one is none of the
        // formats handled here.
        if (high != 0) return PvrHeader::NONE;
        if (low < 4) return PvrHeader::PVRTC;
        return low == V3_FORMAT_ETC1 ? PvrHeader::ETC1_DATA : PvrHeader::NONE;
    }
    return PvrHeader::NONE;
}

} // namespace

PvrHeader::Content PvrHeader::Sniff(SeekableStream* stream, bool* swapped)
{
    if (swapped) *swapped = false;
    if (!stream) return NONE;
    uint8_t word[4] = { 0, 0, 0, 0 };
    stream->Read(word, 4);
    if (!stream->Seek(-4, SEEK_ORIGIN_CUR)) return NONE;
    uint32_t first = ReadLe32(word);
    // Decided from the first word alone, before the rest of the header is read. ContentOf answers
    // NONE for this word, so Read refuses such a stream.
    if (first == V3_VERSION_SWAPPED) {
        if (swapped) *swapped = true;
        return PVRTC;
    }
    if (first != V2_HEADER_SIZE && first != V3_VERSION) return NONE;
    uint8_t h[52];
    if (stream->Read(h, sizeof h) != static_cast<int32_t>(sizeof h)) return NONE;
    return ContentOf(h);
}

bool PvrHeader::Read(SeekableStream* stream)
{
    *this = PvrHeader();
    uint8_t h[52];
    if (!stream || !stream->ReadExact(h, sizeof h)) return false;
    content = ContentOf(h);
    if (content == NONE) return false;
    uint32_t levels, rawWidth, rawHeight;
    if (ReadLe32(h) == V2_HEADER_SIZE) {
        version = 2;
        rawHeight = ReadLe32(h + 4);
        rawWidth = ReadLe32(h + 8);
        levels = ReadLe32(h + 12);
        if (levels > MAX_LEVELS) return false;
        extraLevels = static_cast<int>(levels);
        if (content == PVRTC) {
            bitsPerPixel = static_cast<int>(ReadLe32(h + 24));
            // Flag and type share one word: 0x8019 is type 0x19 with alpha.
            bool alpha = (ReadLe32(h + 16) & V2_ALPHA_FLAG) != 0;
            if (bitsPerPixel == 2) format = alpha ? PVRTC2_RGBA : PVRTC2_RGB;
            else if (bitsPerPixel == 4) format = alpha ? PVRTC4_RGBA : PVRTC4_RGB;
            else return false;
        }
    } else {
        version = 3;
        rawHeight = ReadLe32(h + 24);
        rawWidth = ReadLe32(h + 28);
        levels = ReadLe32(h + 44);
        if (levels > MAX_LEVELS + 1) return false;
        // Version 3 counts the first level and version 2 does not: 10 here gives 9 extra levels,
        // and 0 is taken as a single level.
        extraLevels = levels > 0 ? static_cast<int>(levels) - 1 : 0;
        metadataBytes = ReadLe32(h + 48);
        if (content == PVRTC) {
            // 4-bit RGB data is drawn with the RGBA format: PVRTC blocks carry
            // their own opacity.
            static const int32_t FORMATS[4] = { PVRTC2_RGB, PVRTC2_RGBA, PVRTC4_RGBA, PVRTC4_RGBA };
            // The index stays within 0 to 3 because ContentOf reports PVRTC only for a format
            // below 4.
            format = FORMATS[ReadLe32(h + 8)];
            bitsPerPixel = format == PVRTC2_RGB || format == PVRTC2_RGBA ? 2 : 4;
        }
    }
    if (content == ETC1_DATA) {
        format = ETC1;
        bitsPerPixel = 4;
    }
    // Checked while still unsigned, before the casts to int.
    if (!ImageLoader::SizeAllowed(rawWidth, rawHeight)) return false;
    width = static_cast<int>(rawWidth);
    height = static_cast<int>(rawHeight);
    if (version == 3 && metadataBytes > 0) {
        if (metadataBytes > MAX_METADATA || metadataBytes > stream->Remaining()
            || !stream->Seek(static_cast<int32_t>(metadataBytes), SEEK_ORIGIN_CUR))
            return false;
    }
    return true;
}

} // namespace Zelk

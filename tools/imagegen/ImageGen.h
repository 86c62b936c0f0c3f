#pragma once
// Writers for small image fixtures: PNG and JPEG through their libraries, and
// the containers no library writes (DDS, PowerVR v2/v3, PVR+, C565, JPGA) with
// builders for S3TC, ETC1 and PVRTC blocks.
#include <cstdint>
#include <string>
#include <vector>

namespace ImageGen {

using Bytes = std::vector<uint8_t>;

struct Rgba {
    uint8_t r, g, b, a;
};

// colorType: 0 grey, 2 RGB, 3 palette, 4 grey with alpha, 6 RGBA (grey takes
// the red channel). With transparency, grey and RGB images get a tRNS colour:
// the colour of the first pixel whose alpha is 0; palette images get a tRNS
// alpha table.
struct PngOptions {
    int colorType = 6;
    int bitDepth = 8;
    bool interlace = false;
    bool transparency = false;
};
Bytes MakePng(int width, int height, const std::vector<Rgba>& pixels, const PngOptions& options);

// components 1 (grey) or 3 (RGB samples), baseline, 4:4:4 sampling.
Bytes MakeJpeg(int width, int height, const Bytes& samples, int components, int quality = 95,
               bool progressive = false);

// mipCount 0 leaves the mipmap-count flag clear; dxgi is used with "DX10".
Bytes MakeDds(int width, int height, const char* fourCC, const Bytes& data, int mipCount = 0, uint32_t dxgi = 0);
Bytes Dxt1Block(uint16_t c0, uint16_t c1, uint32_t indices);
Bytes Dxt5Block(uint8_t a0, uint8_t a1, uint64_t alphaIndices, uint16_t c0, uint16_t c1, uint32_t indices);

// Version 2: mipCount levels after the first; version 3: mipCount including
// the first.
Bytes MakePvrV2(int width, int height, uint32_t pixelType, int bitsPerPixel, bool alphaFlag, int mipCount,
                const Bytes& data);
Bytes MakePvrV3(int width, int height, uint64_t pixelFormat, int mipCount, const Bytes& metadata,
                const Bytes& data);

// One 8-byte PVRTC word: modulation word, then colour word (little-endian).
Bytes PvrtcWord(uint32_t modulation, uint32_t color);
// Colour word with opaque colours A (r 5, g 5, b 4 bits) and B (5, 5, 5) and
// the mode bit.
uint32_t PvrtcOpaqueColors(int ar, int ag, int ab, int br, int bg, int bb, bool modeBit);

// ETC1 block fields. Individual mode: base colours of 4 bits each;
// differential mode: base1 of 5 bits and deltas of -4..3. Index of pixel
// (x, y) at [y * 4 + x], 0..3 meaning +a, +b, -a, -b.
struct Etc1Fields {
    bool differential = false;
    bool flip = false;
    int base1[3] = { 0, 0, 0 };
    int base2[3] = { 0, 0, 0 }; // deltas in differential mode
    int table1 = 0;
    int table2 = 0;
    int index[16] = {};
};
Bytes Etc1Block(const Etc1Fields& fields);

Bytes MakePvrPlus(uint8_t flags, const Bytes& colorPart, const Bytes& alphaPart);
Bytes MakeC565(int width, int height, const std::vector<uint16_t>& pixels);
std::string MakeJpga(const std::string& colorPath, const std::string& alphaPath, bool crlf = false);

// RGBA PNG images of a frame border style. The corner (size x size, drawn as
// the top-left one) is an L of the line colour, thickness wide along its top
// and left sides, whose outer tip (thickness x thickness) has the accent
// colour, so a mirrored draw shows; the rest is transparent. The horizontal
// edge is length x thickness and the vertical edge thickness x length, in the
// line colour with an accent line along their outer side (top row, left
// column) and an accent pixel at their start, so every tile shows. The
// bottom corner and bottom edge are the corner and the horizontal edge
// upside down, for styles whose bottom images are their own.
struct FrameStyleImages {
    Bytes corner;
    Bytes horizontal;
    Bytes vertical;
    Bytes bottomCorner;
    Bytes bottomHorizontal;
};
FrameStyleImages MakeFrameStyle(int cornerSize, int thickness, int length, Rgba line, Rgba accent);

uint16_t Rgb565(int r5, int g6, int b5);
void Append(Bytes& to, const Bytes& more);

} // namespace ImageGen

/*
 * Holds an image's pixels in one heap block owned by the object. The constructors allocate it
 * blank, copy it from other pixel data or parse it from XPM text, and leave it null when there is
 * nothing to store. GetData is therefore null for empty or compressed images and after FreeData.
 */
#include "zelk/graphics/pixeldata/MemPixelData.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "zelk/graphics/Color.h"
#include "zelk/system/CUtils.h"

namespace Zelk {

MemPixelData::MemPixelData(int width, int height, int32_t format)
    : m_pixels(nullptr), m_size(0)
{
    m_width = width;
    m_height = height;
    m_format = format;
    m_kind = PIXELDATA_MEMORY;
    int bytes = IsValidPixelFormat(format) ? PixelFormatInfo[format].bytesPerPixel : 0;
    // Rows are tightly packed: 5 x 3 pixels of RGB888 give pitch 15 and 45 bytes. An unknown
    // format counts as 0 bytes per pixel and gets no block.
    m_pitch = bytes * width;
    if (width > 0 && height > 0 && bytes > 0)
        Allocate(static_cast<size_t>(bytes) * width * height);
}

// Copies size, pitch, format and pixels; colour key and texture scales keep their defaults. A
// source with pitch 0 or no memory pixels gives an object without pixels.
MemPixelData::MemPixelData(const PixelData& source)
    : m_pixels(nullptr), m_size(0)
{
    m_width = source.m_width;
    m_height = source.m_height;
    m_pitch = source.m_pitch;
    m_format = source.m_format;
    m_kind = PIXELDATA_MEMORY;
    const uint8_t* from = source.GetData();
    if (from && m_height > 0 && m_pitch > 0) {
        Allocate(static_cast<size_t>(m_height) * m_pitch);
        memcpy(m_pixels, from, m_size);
    }
}

MemPixelData::MemPixelData(const char* const* xpm)
    : m_pixels(nullptr), m_size(0)
{
    m_kind = PIXELDATA_MEMORY;
    m_format = RGB888;
    int width = 0, height = 0, colors = 0, cpp = 0;
    if (!xpm || !xpm[0] || sscanf(xpm[0], "%i %i %i %i", &width, &height, &colors, &cpp) != 4
        || width < 0 || height < 0 || colors < 0 || cpp < 1) {
        // An unusable values line gives an empty 0 x 0 image.
        width = height = 0;
    }
    m_width = width;
    m_height = height;
    m_pitch = 3 * width;
    if (width == 0 || height == 0) return;
    Allocate(static_cast<size_t>(m_pitch) * height);
    // Pixels whose key is missing from the colour table, or that lie past the
    // end of a short row, stay black.
    memset(m_pixels, 0, m_size);

    std::map<std::string, Color> table;
    for (int i = 0; i < colors; ++i) {
        // With 3 colours, the colour lines are xpm[1] to xpm[3] and the pixel rows start at
        // xpm[4].
        const char* line = xpm[1 + i];
        size_t length = strlen(line);
        if (length < static_cast<size_t>(cpp)) continue;
        std::string key(line, cpp);
        // One separator after the key, then the visual class and the colour.
        char visual = 0;
        char token[64] = {};
        const char* rest = length > static_cast<size_t>(cpp) ? line + cpp + 1 : line + cpp;
        if (sscanf(rest, "%c %63s", &visual, token) != 2) continue;
        Color c(0, 0, 0, 255);
        // For "#FF8000" the digit pairs start at offsets 1, 3 and 5. Shorter tokens such as "None"
        // stay black.
        if (strlen(token) >= 7) {
            c.r = static_cast<uint8_t>(HexToByte(token + 1));
            c.g = static_cast<uint8_t>(HexToByte(token + 3));
            c.b = static_cast<uint8_t>(HexToByte(token + 5));
        }
        // A repeated key takes the colour of its last line.
        table[key] = c;
    }

    for (int y = 0; y < height; ++y) {
        const char* row = xpm[1 + colors + y];
        size_t length = strlen(row);
        uint8_t* out = m_pixels + static_cast<size_t>(y) * m_pitch;
        for (int x = 0; x < width; ++x) {
            size_t at = static_cast<size_t>(x) * cpp;
            // With two characters per pixel and a row of 5, x = 2 would need 6 characters, so the
            // row ends there.
            if (at + cpp > length) break;
            auto it = table.find(std::string(row + at, cpp));
            if (it == table.end()) continue;
            out[3 * x] = it->second.r;
            out[3 * x + 1] = it->second.g;
            out[3 * x + 2] = it->second.b;
        }
    }
}

MemPixelData::~MemPixelData() { delete[] m_pixels; }

// Overwrites m_pixels without freeing it, so it may run only while no block is held, as in the
// constructors.
void MemPixelData::Allocate(size_t size)
{
    m_pixels = new uint8_t[size];
    m_size = size;
}

uint8_t* MemPixelData::GetData() { return m_pixels; }
const uint8_t* MemPixelData::GetData() const { return m_pixels; }

// Size and format fields stay as they were. A second call does nothing, as deleting null has no
// effect.
void MemPixelData::FreeData()
{
    delete[] m_pixels;
    m_pixels = nullptr;
    m_size = 0;
}

} // namespace Zelk

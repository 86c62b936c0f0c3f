/*
 * Turns a line of text into a coverage mask and thickens such masks. RenderText gets a font, lays
 * the glyphs out along a pen, then copies their coverage from the font page into a mask sized to
 * the text. Dilate takes a finished mask and returns a larger one.
 */
#include "TextMask.h"

#include <algorithm>
#include <map>

#include "FontMaker.h"

namespace ContentGen {

bool RenderText(const std::string& fontFile, int pixelSize, const std::string& text, Mask& mask)
{
    FontMaker::Font font;
    // Integer division: size 20 gives scale 3, and sizes below 6 are raised to 1.
    if (!FontMaker::HasFreeType()) font = FontMaker::MakeBuiltin(std::max(1, pixelSize / 6), 0);
    else if (!FontMaker::MakeFromFile(fontFile, pixelSize, 0x20, 0x7E, 0, font)) return false;
    std::map<uint32_t, FontMaker::Glyph> glyphs;
    for (const FontMaker::Glyph& g : font.glyphs) glyphs.emplace(g.code, g);
    std::map<std::pair<uint32_t, uint32_t>, int> kerning;
    for (const FontMaker::KerningPair& k : font.kerning) kerning[{k.left, k.right}] = k.distance;

    // Pen positions first, then the mask.
    std::vector<std::pair<const FontMaker::Glyph*, int>> placed;
    int pen = 0;
    uint32_t previous = 0;
    for (unsigned char c : text) {
        auto found = glyphs.find(c);
        // A character without a glyph takes no space and leaves previous alone, so kerning spans
        // the gap.
        if (found == glyphs.end()) continue;
        auto pair = kerning.find({previous, c});
        if (pair != kerning.end()) pen -= pair->second;
        placed.emplace_back(&found->second, pen);
        pen += found->second.width;
        previous = c;
    }
    if (placed.empty()) return false;
    mask.width = pen;
    mask.height = placed.front().first->height;
    mask.coverage.assign(static_cast<size_t>(mask.width) * mask.height, 0);
    for (const auto& p : placed) {
        const FontMaker::Glyph& g = *p.first;
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x) {
                int mx = p.second + x;
                // Kerning can push a glyph's columns past either edge of the mask.
                if (mx < 0 || mx >= mask.width) continue;
                uint8_t v = font.coverage[static_cast<size_t>(g.y + y) * font.pageWidth + g.x + x];
                uint8_t& out = mask.coverage[static_cast<size_t>(y) * mask.width + mx];
                // Kerned glyphs may overlap; the maximum stops one's empty pixels erasing its
                // neighbour.
                out = std::max(out, v);
            }
    }
    return true;
}

Mask Dilate(const Mask& mask, int radius)
{
    Mask out;
    // The margin keeps every write in bounds; source pixel (0, 0) moves to (radius, radius).
    out.width = mask.width + 2 * radius;
    out.height = mask.height + 2 * radius;
    out.coverage.assign(static_cast<size_t>(out.width) * out.height, 0);
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x) {
            uint8_t v = mask.coverage[static_cast<size_t>(y) * mask.width + x];
            if (!v) continue;
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx) {
                    // The added radius rounds the disc: for radius 2 the limit is 6, so (2, 1)
                    // stays and (2, 2) drops.
                    if (dx * dx + dy * dy > radius * radius + radius) continue;
                    uint8_t& o = out.coverage[static_cast<size_t>(y + radius + dy) * out.width + x + radius + dx];
                    o = std::max(o, v);
                }
        }
    return out;
}

} // namespace ContentGen

/*
 * Builds bitmap fonts in memory and turns them into a description XML and a grey PNG page.
 * MakeBuiltin and MakeBoxes each fill a Font whose glyph cells index into one coverage array, laid
 * out row by row at pageWidth bytes a row. DescriptionXml and PagePng only read that Font, and
 * Write calls both and saves the results side by side. Because the XML holds cell positions in the
 * page, the two outputs must come from the same Font.
 */
#include "FontMaker.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "ImageGen.h"

namespace FontMaker {

namespace {

// Rows top to bottom, three pixels each.
struct PixelGlyph {
    uint32_t code;
    const char* rows;  // 15 characters of '0' and '1'
};

const PixelGlyph BUILTIN[] = {
    {'0', "111101101101111"}, {'1', "010110010010111"}, {'2', "111001111100111"}, {'3', "111001111001111"},
    {'4', "101101111001001"}, {'5', "111100111001111"}, {'6', "111100111101111"}, {'7', "111001001001001"},
    {'8', "111101111101111"}, {'9', "111101111001111"}, {'A', "010101111101101"}, {'B', "110101110101110"},
    {'C', "011100100100011"}, {'D', "110101101101110"}, {'E', "111100110100111"}, {'F', "111100110100100"},
    {'G', "011100101101011"}, {'H', "101101111101101"}, {'I', "111010010010111"}, {'J', "001001001101010"},
    {'K', "101101110101101"}, {'L', "100100100100111"}, {'M', "101111111101101"}, {'N', "110101101101101"},
    {'O', "010101101101010"}, {'P', "110101110100100"}, {'Q', "010101101110011"}, {'R', "110101110101101"},
    {'S', "011100010001110"}, {'T', "111010010010010"}, {'U', "101101101101111"}, {'V', "101101101101010"},
    {'W', "101101111111101"}, {'X', "101101010101101"}, {'Y', "101101010010010"}, {'Z', "111001010100111"},
    {' ', "000000000000000"}, {'.', "000000000000010"}, {',', "000000000010100"}, {'!', "010010010000010"},
    {'?', "110001010000010"}, {'-', "000000111000000"}, {':', "000010000010000"}, {'\'', "010010000000000"},
    {'(', "001010010010001"}, {')', "100010010010100"}, {'/', "001001010100100"}, {'+', "000010111010000"},
    {0xFFFD, "111111111111111"},
};

// Each entry is read as exactly two characters, left then right, and the null ends the loop in
// MakeBuiltin, so it must stay last.
const char* const BUILTIN_PAIRS[] = {"LT", "TA", "AT", "AV", "VA", "LY", "YA", "FA", "PA", "T.", "T,", nullptr};

} // namespace

// Places the glyphs in a grid of 16 a row and enlarges each picture pixel to a scale x scale
// square. The cell includes the blank column and row, so text needs no added spacing.
Font MakeBuiltin(int scale, int leadingOffset)
{
    // Zero or less would give an empty page; a non-numeric --scale arrives here as 0.
    scale = std::max(1, scale);
    Font font;
    font.leadingOffset = leadingOffset;
    const int cellW = 4 * scale;   // three pixels and a spacing column
    const int cellH = 6 * scale;   // five rows and a spacing row
    const int perRow = 16;
    std::vector<std::pair<uint32_t, const char*>> glyphs;
    for (const PixelGlyph& g : BUILTIN) glyphs.emplace_back(g.code, g.rows);
    // Lower case shares the capitals' pictures.
    for (const PixelGlyph& g : BUILTIN)
        if (g.code >= 'A' && g.code <= 'Z') glyphs.emplace_back(g.code + 32, g.rows);

    font.pageWidth = perRow * cellW;
    // Rounds up to whole rows: the table's 49 glyphs and 26 lower-case copies make 75, and (75 +
    // 15) / 16 = 5 rows. At scale 2 the page is 128 x 60.
    font.pageHeight = static_cast<int>((glyphs.size() + perRow - 1) / perRow) * cellH;
    font.coverage.assign(static_cast<size_t>(font.pageWidth) * font.pageHeight, 0);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        int cx = static_cast<int>(i % perRow) * cellW;
        int cy = static_cast<int>(i / perRow) * cellH;
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 3; ++c) {
                // The picture is read row by row, so r = 2 and c = 1 is character 7.
                if (glyphs[i].second[r * 3 + c] != '1') continue;
                for (int sy = 0; sy < scale; ++sy)
                    for (int sx = 0; sx < scale; ++sx)
                        font.coverage[static_cast<size_t>(cy + r * scale + sy) * font.pageWidth + cx + c * scale + sx] =
                            255;
            }
        font.glyphs.push_back(Glyph{glyphs[i].first, cx, cy, cellW, cellH});
    }
    // The distance is scale, one picture pixel, so kerning grows with the glyphs. Only the listed
    // characters are paired; lower-case letters get no kerning although they look the same.
    for (const char* const* pair = BUILTIN_PAIRS; *pair; ++pair)
        font.kerning.push_back(KerningPair{static_cast<uint32_t>((*pair)[0]), static_cast<uint32_t>((*pair)[1]), scale});
    return font;
}

// Sets all cells side by side in a single row, so a glyph's x is the sum of the widths before it:
// widths 5, 3 and 4 start at 0, 5 and 8.
Font MakeBoxes(const std::vector<BoxGlyph>& glyphs, int height, const std::vector<KerningPair>& kerning,
               int leadingOffset, int defaultKerning)
{
    Font font;
    font.leadingOffset = leadingOffset;
    font.defaultKerning = defaultKerning;
    font.kerning = kerning;
    height = std::max(1, height);
    int x = 0;
    for (const BoxGlyph& g : glyphs) {
        // A negative width becomes 0: the glyph stays in the list but takes no room.
        int width = std::max(0, g.width);
        font.glyphs.push_back(Glyph{g.code, x, 0, width, height});
        x += width;
    }
    // Keeps the page at least one pixel wide, as a PNG cannot have zero width, even with no
    // glyphs.
    font.pageWidth = std::max(1, x);
    font.pageHeight = height;
    font.coverage.assign(static_cast<size_t>(font.pageWidth) * font.pageHeight, 0);
    // A width of 5 fills four columns; widths 0 and 1 leave no ink.
    for (const Glyph& g : font.glyphs)
        for (int row = 0; row < height; ++row)
            for (int col = 0; col + 1 < g.width; ++col)
                font.coverage[static_cast<size_t>(row) * font.pageWidth + g.x + col] = 255;
    return font;
}

// Every value written is a number, so nothing needs XML escaping. Glyphs and pairs keep the order
// they have in the Font.
std::string DescriptionXml(const Font& font)
{
    std::string xml = "<font leadingOffset=\"" + std::to_string(font.leadingOffset) + "\">\n  <characters>\n";
    for (const Glyph& g : font.glyphs)
        xml += "    <char code=\"" + std::to_string(g.code) + "\" x=\"" + std::to_string(g.x) + "\" y=\"" +
               std::to_string(g.y) + "\" width=\"" + std::to_string(g.width) + "\" height=\"" +
               std::to_string(g.height) + "\"/>\n";
    xml += "  </characters>\n  <kerning default=\"" + std::to_string(font.defaultKerning) + "\">\n";
    for (const KerningPair& k : font.kerning)
        xml += "    <pair left=\"" + std::to_string(k.left) + "\" right=\"" + std::to_string(k.right) +
               "\" distance=\"" + std::to_string(k.distance) + "\"/>\n";
    xml += "  </kerning>\n</font>\n";
    return xml;
}

std::vector<uint8_t> PagePng(const Font& font)
{
    std::vector<ImageGen::Rgba> pixels;
    pixels.reserve(font.coverage.size());
    // MakePng takes the grey sample from the red channel, so that is where the coverage must be.
    for (uint8_t v : font.coverage) pixels.push_back(ImageGen::Rgba{v, v, v, 255});
    ImageGen::PngOptions options;
    // PNG colour type 0 is greyscale.
    options.colorType = 0;
    return ImageGen::MakePng(font.pageWidth, font.pageHeight, pixels, options);
}

bool Write(const Font& font, const std::string& base)
{
    // Binary mode keeps the line ends as written on every platform.
    std::ofstream xml(base + ".xml", std::ios::binary);
    std::string text = DescriptionXml(font);
    xml.write(text.data(), static_cast<std::streamsize>(text.size()));
    std::ofstream png(base + ".png", std::ios::binary);
    std::vector<uint8_t> bytes = PagePng(font);
    png.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // MakePng returns no bytes when libpng fails, so an empty page counts as a failure too. Either
    // file may already exist on disk by then.
    return xml.good() && png.good() && !bytes.empty();
}

} // namespace FontMaker

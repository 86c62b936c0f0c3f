#pragma once
// Bitmap-font maker: renders glyphs into one grey page (drawn as an
// alpha-only image by the engine) and writes the font description XML with
// the glyph cells, the leading offset and kerning pairs. Glyphs come from
// the built-in 3 x 5 pixel font or, when built with FreeType, from a font
// file such as those Debian ships in fonts-dejavu-core.
#include <cstdint>
#include <string>
#include <vector>

namespace FontMaker {

struct Glyph {
    uint32_t code;
    int x, y, width, height;  // cell in the page
};

struct KerningPair {
    uint32_t left;
    uint32_t right;
    int distance;  // positive pulls the pair closer
};

struct Font {
    int pageWidth = 0;
    int pageHeight = 0;
    std::vector<uint8_t> coverage;  // pageWidth x pageHeight, top row first
    std::vector<Glyph> glyphs;
    std::vector<KerningPair> kerning;
    int leadingOffset = 0;
    int defaultKerning = 0;
};

// The built-in font: digits, capitals (lower case drawn as capitals), some
// punctuation, U+FFFD as a full block; each pixel scale x scale, a column of
// spacing after every glyph, and a few kerning pairs ("LT", "TA", "AV" ...).
Font MakeBuiltin(int scale, int leadingOffset);

// A font of solid boxes with chosen widths, for tests that measure text:
// each code's cell is width x height, filled except its last column (so
// neighbours stay apart); the kerning pairs are taken as given.
struct BoxGlyph {
    uint32_t code;
    int width;
};
Font MakeBoxes(const std::vector<BoxGlyph>& glyphs, int height, const std::vector<KerningPair>& kerning,
               int leadingOffset = 0, int defaultKerning = 0);

// Glyphs of codes first..last (plus U+FFFD when the face has it) rendered at
// pixelSize from a font file; kerning from the face's kerning table. False
// when FreeType is not built in or the file does not load.
bool MakeFromFile(const std::string& path, int pixelSize, uint32_t first, uint32_t last, int leadingOffset,
                  Font& font);
bool HasFreeType();

// The font description XML.
std::string DescriptionXml(const Font& font);
// The page as an 8-bit grey PNG.
std::vector<uint8_t> PagePng(const Font& font);
// Writes <base>.xml and <base>.png (the image name the engine derives from
// the description path); false when a file cannot be written.
bool Write(const Font& font, const std::string& base);

} // namespace FontMaker

// Glyphs from a font file through FreeType, when the tool is built with it.
#include "FontMaker.h"

#include <algorithm>

#ifdef FONTMAKER_FREETYPE
#include <ft2build.h>
#include FT_FREETYPE_H
#endif

namespace FontMaker {

#ifdef FONTMAKER_FREETYPE

namespace {

const int PAGE_WIDTH = 256;

// A glyph's metrics and pixels copied out of FreeType, whose single glyph slot is overwritten by
// the next load.
struct Rendered {
    uint32_t code;
    int advance;
    int left;
    int top;
    int width;
    int rows;
    std::vector<uint8_t> bitmap;
};

} // namespace

bool HasFreeType() { return true; }

// Renders the glyphs first, then lays out the cells, copies the ink and reads the kerning. The
// page height is known only after layout, so coverage is sized between those steps. On failure
// font is left as it was.
bool MakeFromFile(const std::string& path, int pixelSize, uint32_t first, uint32_t last, int leadingOffset,
                  Font& font)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return false;
    FT_Face face = nullptr;
    // A width of 0 tells FreeType to use the height for both.
    bool ok = FT_New_Face(library, path.c_str(), 0, &face) == 0 && FT_Set_Pixel_Sizes(face, 0, pixelSize) == 0;
    std::vector<Rendered> glyphs;
    int ascender = 0;
    int lineHeight = 0;
    if (ok) {
        // FreeType metrics are in 1/64 pixel, hence the shifts. The descender is negative, so
        // subtracting it adds: 960 and -256 give 1216 >> 6 = 19 rows.
        ascender = static_cast<int>(face->size->metrics.ascender >> 6);
        lineHeight = static_cast<int>((face->size->metrics.ascender - face->size->metrics.descender) >> 6);
        std::vector<uint32_t> codes;
        for (uint32_t c = first; c <= last; ++c) codes.push_back(c);
        if (FT_Get_Char_Index(face, 0xFFFD) != 0) codes.push_back(0xFFFD);
        for (uint32_t c : codes) {
            // Index 0 means the face lacks the character; it is left out instead of being drawn as
            // the missing-glyph picture.
            if (FT_Get_Char_Index(face, c) == 0 || FT_Load_Char(face, c, FT_LOAD_RENDER) != 0) continue;
            FT_GlyphSlot slot = face->glyph;
            Rendered r{c, static_cast<int>(slot->advance.x >> 6), slot->bitmap_left, slot->bitmap_top,
                       static_cast<int>(slot->bitmap.width), static_cast<int>(slot->bitmap.rows), {}};
            for (int y = 0; y < r.rows; ++y) {
                // Rows are pitch bytes apart, which can be more than width, so they are copied one
                // by one to drop the padding.
                const uint8_t* row = slot->bitmap.buffer + y * slot->bitmap.pitch;
                r.bitmap.insert(r.bitmap.end(), row, row + r.width);
            }
            glyphs.push_back(std::move(r));
        }
        // A face with none of the wanted characters counts as a failure.
        ok = !glyphs.empty();
    }
    if (ok) {
        font = Font();
        font.leadingOffset = leadingOffset;
        // Cells are one advance wide and one line high, packed in rows.
        int x = 0;
        int y = 0;
        for (const Rendered& r : glyphs) {
            // Characters with no advance, such as combining marks, still get a one-pixel cell.
            int w = std::max(1, r.advance);
            if (x > 0 && x + w > PAGE_WIDTH) {
                x = 0;
                y += lineHeight;
            }
            // Cells are added in the order of glyphs; the copy loop below pairs the two lists by
            // index.
            font.glyphs.push_back(Glyph{r.code, x, y, w, lineHeight});
            x += w;
        }
        font.pageWidth = PAGE_WIDTH;
        font.pageHeight = y + lineHeight;
        font.coverage.assign(static_cast<size_t>(font.pageWidth) * font.pageHeight, 0);
        for (size_t i = 0; i < glyphs.size(); ++i) {
            const Rendered& r = glyphs[i];
            const Glyph& cell = font.glyphs[i];
            for (int gy = 0; gy < r.rows; ++gy)
                for (int gx = 0; gx < r.width; ++gx) {
                    int px = cell.x + r.left + gx;
                    // The baseline lies ascender rows below the cell's top, and top is the ink's
                    // height above it: ascender 15 and top 12 start the ink at row 3.
                    int py = cell.y + ascender - r.top + gy;
                    // Ink outside the cell is cut: cells must not overlap.
                    if (px < cell.x || px >= cell.x + cell.width || py < cell.y || py >= cell.y + cell.height) continue;
                    font.coverage[static_cast<size_t>(py) * font.pageWidth + px] = r.bitmap[gy * r.width + gx];
                }
        }
        if (FT_HAS_KERNING(face)) {
            for (const Rendered& a : glyphs)
                for (const Rendered& b : glyphs) {
                    FT_Vector k;
                    if (FT_Get_Kerning(face, FT_Get_Char_Index(face, a.code), FT_Get_Char_Index(face, b.code),
                                       FT_KERNING_DEFAULT, &k) != 0)
                        continue;
                    // FreeType gives a negative x to pull a pair together, the reverse of
                    // distance: -128 becomes -2 pixels, stored as 2.
                    int distance = -static_cast<int>(k.x >> 6);
                    if (distance != 0) font.kerning.push_back(KerningPair{a.code, b.code, distance});
                }
        }
    }
    // The face is null when it could not be opened. It belongs to the library, so it goes first.
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(library);
    return ok;
}

#else

bool HasFreeType() { return false; }

bool MakeFromFile(const std::string&, int, uint32_t, uint32_t, int, Font&) { return false; }

#endif

} // namespace FontMaker

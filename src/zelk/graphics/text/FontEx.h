#pragma once
// A bitmap font: one font image holding every glyph, the glyph rectangles by
// character code (one shared height), a leading offset and kerning distances
// for character pairs. The font draws nothing; layouts read its glyphs and
// kerning, and screen text draws from its image.
//
// Font description XML (any root name):
//   <font leadingOffset="2">
//     <characters><char code="65" x="0" y="0" width="7" height="12"/>...</characters>
//     <kerning default="0"><pair left="65" right="86" distance="1"/>...</kerning>
//   </font>
// A positive distance pulls a pair closer.
#include <cstdint>
#include <map>
#include <utility>

#include "zelk/base/NarrowString.h"
#include "zelk/base/RefCounter.h"
#include "zelk/base/WeakRefCounter.h"
#include "zelk/graphics/surface/Surface.h"

namespace Zelk {

class SeekableStream;

class FontEx : public RefCounter, public WeakRefCounter {
public:
    struct Glyph {
        int32_t x;
        int32_t y;
        int32_t width;
        int32_t height;
    };

    static constexpr uint32_t REPLACEMENT_CHARACTER = 0xFFFD;

    // An empty font (no glyphs, no image), to be filled with AddGlyph.
    FontEx();
    // Reads the description at xmlPath through the file system, then fetches
    // the image by asset name (through g_assetDict when it exists). A file
    // that is missing or broken leaves the font with the glyphs read before
    // the fault; a missing image leaves the image null.
    FontEx(const NarrowString& xmlPath, const NarrowString& imageName);
    ~FontEx() override;

    // Reads a description into the font. False when the characters end in a
    // height that differs from the first (glyphs read so far stay, kerning is
    // not read), when the stream does not parse, or when the font ends up
    // without glyphs.
    bool Load(SeekableStream* stream);

    // The code's glyph, else U+FFFD's, else the lowest code's. A font
    // without glyphs answers an empty glyph (all fields 0). The pointer lives
    // as long as the font.
    const Glyph* GetChar(uint32_t code) const;
    // 0 when left is 0 (no previous character), the pair's distance when
    // listed, the default distance otherwise.
    int32_t GetKerning(uint32_t left, uint32_t right) const;
    // The font height (of the lowest code's glyph); 0 without glyphs.
    int32_t GetHeight() const;
    // Inserts a glyph unless the code is present.
    void AddGlyph(uint32_t code, const Glyph& glyph);
    // Inserts a kerning pair unless it is present.
    void AddKerning(uint32_t left, uint32_t right, int32_t distance);

    size_t GetGlyphCount() const { return m_glyphs.size(); }
    size_t GetKerningCount() const { return m_kerning.size(); }

    std::map<uint32_t, Glyph> m_glyphs;
    std::map<std::pair<uint32_t, uint32_t>, int32_t> m_kerning;
    int32_t m_defaultKerning;
    int32_t m_leadingOffset;   // extra space between lines
    SmartPtr<Surface> m_image; // null when none was found or loaded

private:
    void FetchImage(const NarrowString& imageName);

    FontEx(const FontEx&) = delete;
    FontEx& operator=(const FontEx&) = delete;
};

} // namespace Zelk

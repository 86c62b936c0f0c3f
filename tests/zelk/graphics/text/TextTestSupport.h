#pragma once
// Fonts and runs for the text tests. The test font's glyph for a code sits
// at x = code in its page, so a run can be read back as text.
#include <cstdint>
#include <string>
#include <vector>

#include "zelk/base/NarrowString.h"
#include "zelk/graphics/pixeldata/MemPixelData.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/graphics/text/DrawBit.h"
#include "zelk/graphics/text/FontEx.h"

namespace TextTest {

using Zelk::SmartPtr;

// Printable ASCII 5 pixels wide except ' ' (3), 'i' (2) and 'W' (9); the
// ideographs U+4E00 to U+4E09 10 wide; height 10, leading offset as given.
inline SmartPtr<Zelk::FontEx> MakeFont(int32_t leading = 0, int32_t height = 10,
                                      int32_t pageFormat = Zelk::A8)
{
    SmartPtr<Zelk::FontEx> font = new Zelk::FontEx();
    for (uint32_t c = 0x20; c < 0x7F; ++c) {
        int32_t width = c == ' ' ? 3 : c == 'i' ? 2 : c == 'W' ? 9 : 5;
        font->AddGlyph(c, Zelk::FontEx::Glyph{static_cast<int32_t>(c), 0, width, height});
    }
    for (uint32_t c = 0x4E00; c < 0x4E0A; ++c)
        font->AddGlyph(c, Zelk::FontEx::Glyph{static_cast<int32_t>(c), 0, 10, height});
    font->m_leadingOffset = leading;
    font->m_image = new Zelk::Surface(new Zelk::MemPixelData(64, 16, pageFormat));
    return font;
}

// The run's characters, read back from the glyph rectangles' x.
inline std::u32string Codes(const Zelk::Text::DrawBit* run)
{
    std::u32string text;
    for (; run && run->page; ++run) text += static_cast<char32_t>(run->rect.x);
    return text;
}

inline std::string Narrow(const Zelk::Text::DrawBit* run)
{
    return Zelk::NarrowString(Zelk::WideString(Codes(run)));
}

struct Placed {
    char32_t code;
    int32_t x;
    int32_t y;
};

inline std::vector<Placed> Places(const Zelk::Text::DrawBit* run)
{
    std::vector<Placed> out;
    for (; run && run->page; ++run) out.push_back(Placed{static_cast<char32_t>(run->rect.x), run->x, run->y});
    return out;
}

// Owns a run for the length of a test.
class OwnedRun {
public:
    explicit OwnedRun(Zelk::Text::DrawBit* bits) : m_bits(bits) {}
    ~OwnedRun() { delete[] m_bits; }
    OwnedRun(const OwnedRun&) = delete;
    OwnedRun& operator=(const OwnedRun&) = delete;
    const Zelk::Text::DrawBit* Get() const { return m_bits; }
    const Zelk::Text::DrawBit& operator[](size_t i) const { return m_bits[i]; }
    size_t Count() const
    {
        size_t n = 0;
        while (m_bits[n].page) ++n;
        return n;
    }

private:
    Zelk::Text::DrawBit* m_bits;
};

} // namespace TextTest

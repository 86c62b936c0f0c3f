#pragma once
// Text after layout: owns a glyph run, remembers the size of its text block
// and draws the run plainly or rotated and scaled, with an optional black
// shadow one pixel below and to the right. Owners build a new one whenever
// the text, its format or its box changes.
#include <cstdint>

#include "zelk/base/NarrowString.h"
#include "zelk/base/RefCounter.h"
#include "zelk/graphics/text/DrawBit.h"
#include "zelk/graphics/text/TextFormat.h"

namespace Zelk {

class FontEx;
class RichString;
class Surface;

class ScreenText : public RefCounter {
public:
    // A layout box at the origin; height 0 lets the text decide its height.
    struct Box {
        int32_t width;
        int32_t height;
    };

    // Typeset into the box; the block is the box, its height the text's
    // when the box height is 0.
    ScreenText(const Text::Format& format, const WideString& text, const Box& box);
    ScreenText(const RichString& text, const Box& box);
    // The font as the set's "default" font. The caller holds the font.
    ScreenText(FontEx* font, const WideString& text, const Box& box);
    // One line glyph after glyph (line feeds break): the block is the run's
    // width by the font height.
    ScreenText(FontEx* font, const WideString& text);
    // Takes over a finished run (array new); the block is the run's extent.
    explicit ScreenText(Text::DrawBit* glyphs);
    ~ScreenText() override;

    // The block size again; the glyphs are not laid out again.
    void SetSize(const Box& box);

    // Draws the run at (x, y). Runs whose first page is missing or fully
    // transparent draw nothing. Alpha-only pages take each glyph's colour;
    // colour pages show their own colours.
    void DrawGlyphs(Surface& target, int x, int y, const Text::DrawBit* glyphs) const;
    // Draws the run rotated by angle (radians) and scaled about pivot (in the
    // text's own coordinates), the pivot placed at (x, y). The shadow keeps
    // its offset on the target's axes.
    void DrawTransformed(Surface& target, int x, int y, float angle, float scale, float pivotX, float pivotY,
                         const Text::DrawBit* glyphs) const;
    // The two above with the text's own run.
    void Draw(Surface& target, int x, int y) const { DrawGlyphs(target, x, y, m_glyphs); }
    void DrawRotated(Surface& target, int x, int y, float angle, float scale, float pivotX, float pivotY) const
    {
        DrawTransformed(target, x, y, angle, scale, pivotX, pivotY, m_glyphs);
    }

    const Text::DrawBit* GetGlyphs() const { return m_glyphs; }
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    bool HasShadow() const { return m_shadow; }
    void SetShadow(bool shadow) { m_shadow = shadow; }

    Text::DrawBit* m_glyphs;  // owned; null when no layout was made
    int32_t m_width;
    int32_t m_height;
    bool m_shadow;

private:
    ScreenText(const ScreenText&) = delete;
    ScreenText& operator=(const ScreenText&) = delete;
};

} // namespace Zelk

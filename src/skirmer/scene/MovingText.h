#pragma once
// One line of text in a bitmap font, placed in the world at an anchor point
// by a horizontal and a vertical alignment (0 none, 1 start, 2 centre,
// 3 end); the floating numbers and words over characters and pickups. The
// owner moves it and sets its text and colour; Update does nothing.
#include <string>

#include "skirmer/scene/AnimObject.h"
#include "zelk/base/NarrowString.h"
#include "zelk/base/RefCounter.h"
#include "zelk/graphics/Color.h"

namespace Zelk {
class FontEx;
class ScreenText;
namespace Text {
class FontSet;
class Format;
}
}

namespace Skirmer {
namespace Scene {

class MovingText : public AnimObject {
public:
    // The font is shared through the asset dictionary; an empty or unknown
    // name makes a text that lays out and draws nothing. Red until SetColor.
    MovingText(const std::string& fontName, const Vec2& position, uint32_t layer, bool depthSorted);
    ~MovingText() override;

    void Update(float) override {}
    // The laid-out text with its box's top-left corner at the position plus
    // the local box's minimum.
    void Draw(Zelk::Surface& target) override;

    // Lays the text out: the box is the sum of the glyph widths by the font
    // height, placed by the alignments.
    void SetText(const Zelk::WideString& text);
    // Baked into the layout, so it shows from the next SetText on.
    void SetColor(const Zelk::Color& color);
    // Moves the current box without a new layout; the same value does nothing.
    virtual void SetHorizontalAlignment(int alignment);
    virtual void SetVerticalAlignment(int alignment);

    const Zelk::WideString& GetText() const { return m_text; }
    Zelk::ScreenText* GetScreenText() const { return m_screenText.Get(); }

private:
    Zelk::WideString m_text;
    Zelk::SmartPtr<Zelk::FontEx> m_font;
    Zelk::SmartPtr<Zelk::Text::FontSet> m_fontSet;
    Zelk::SmartPtr<Zelk::Text::Format> m_format;
    Zelk::SmartPtr<Zelk::ScreenText> m_screenText;
    int m_verticalAlignment = 1;
    int m_horizontalAlignment = 1;
};

// Offset of a box's start from its anchor for a size along one axis.
float AlignmentOffset(int alignment, float size);

} // namespace Scene
} // namespace Skirmer

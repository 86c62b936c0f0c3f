#pragma once
// One line of text in one bitmap font and one colour. The label sizes itself
// to its text after every change: the laid-out width and the font's height,
// both times its scale. Line feeds start new lines for the width, but the
// label stays one line high. Labels with the same font name share one font
// through the asset dictionary.
//
// A font name that does not give a usable font (no glyphs or no image)
// leaves the label empty: it measures 0 x 0 and draws nothing.
#include "zelk/base/NarrowString.h"
#include "zelk/graphics/Color.h"
#include "zelk/graphics/text/FontEx.h"
#include "zelk/graphics/text/FontSet.h"
#include "zelk/graphics/text/ScreenText.h"
#include "zelk/graphics/text/TextFormat.h"
#include "zelk_ext/ui/UIComponent.h"

namespace ZelkExt {

class UILabel : public UIComponent {
public:
    // fontName: a font description asset name such as
    // "fonts/font_normal.xml@linear". Lays out the empty text.
    UILabel(const UIPoint& position, const Zelk::NarrowString& fontName, Zelk::Color color);
    ~UILabel() override;

    void Reserved() override {}
    // Draws with the font image faded to the label's absolute alpha, and
    // puts the image's alpha back afterwards: labels share font images.
    void Render(Zelk::Surface* target) override;
    // Lays the text out again and takes the measured size.
    void Layout() override;

    void SetText(const Zelk::WideString& text);
    void SetColor(const Zelk::Color& color);
    void SetScale(float scale);

    const Zelk::WideString& GetText() const { return m_text; }
    const Zelk::Color& GetColor() const { return m_format.m_color; }
    float GetScale() const { return m_scale; }
    const Zelk::SmartPtr<Zelk::FontEx>& GetFont() const { return m_font; }
    const Zelk::SmartPtr<Zelk::ScreenText>& GetScreenText() const { return m_screenText; }

    // Whether font can lay out and draw text: it has glyphs and an image.
    static bool IsUsable(const Zelk::FontEx* font);
    // Makes format draw in font under the name "default", in color.
    static void PrepareFormat(Zelk::Text::Format& format, const Zelk::SmartPtr<Zelk::FontEx>& font,
                              const Zelk::Color& color);

private:
    Zelk::WideString m_text;
    Zelk::SmartPtr<Zelk::FontEx> m_font;
    Zelk::Text::Format m_format; // holds the label's font set
    Zelk::SmartPtr<Zelk::ScreenText> m_screenText;
    float m_scale;
};

} // namespace ZelkExt

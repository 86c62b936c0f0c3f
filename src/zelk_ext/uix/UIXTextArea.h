#pragma once
// A block of text in one bitmap font and one colour, broken into lines at the
// area's width; its height follows the text. The owner gives it a width
// first (SetSize or a relative layout), then sets the text, colour or
// alignment, each of which lays the text out again at the present width.
// A width change alone does not.
//
// A font name that does not give a usable font leaves the area without text
// and 0 high.
#include <cstdint>

#include "zelk/base/NarrowString.h"
#include "zelk/graphics/Color.h"
#include "zelk/graphics/text/ScreenText.h"
#include "zelk/graphics/text/TextFormat.h"
#include "zelk_ext/ui/UIComponent.h"

namespace ZelkExt {

class UIXTextArea : public UIComponent {
public:
    // Size 0 x 0; the text reads "UIXTextArea" until the owner sets one.
    UIXTextArea(const Zelk::NarrowString& fontName, Zelk::Color color);
    ~UIXTextArea() override;

    void Reserved() override {}
    // Draws the laid-out text fully opaque, whatever the area's alpha.
    void Render(Zelk::Surface* target) override;
    // Below width 1 the laid-out text is dropped and the height kept; else
    // the text is broken at the width and the height becomes the lines'.
    void Layout() override;

    void SetText(const Zelk::WideString& text);
    void SetColor(const Zelk::Color& color);
    // Zelk::Text::Format::ALIGN_LEFT, ALIGN_RIGHT or ALIGN_CENTER.
    void SetTextAlignment(int32_t alignment);

    const Zelk::WideString& GetText() const { return m_text; }
    const Zelk::SmartPtr<Zelk::ScreenText>& GetScreenText() const { return m_screenText; }

private:
    Zelk::WideString m_text;
    Zelk::Text::Format m_format; // its font set holds the font
    Zelk::SmartPtr<Zelk::ScreenText> m_screenText;
    bool m_usable;               // the font has glyphs and an image
};

} // namespace ZelkExt

#include "zelk_ext/ui/UILabel.h"

#include "zelk/base/AssetDict.h"
#include "zelk/graphics/text/DrawBit.h"
#include "zelk/graphics/text/FontLoader.h"
#include "zelk/graphics/text/RichString.h"
#include "zelk/graphics/text/Typesetter.h"

namespace Zelk {

// The asset dictionary's font loader is compiled with the labels, its main
// users; the text code's own loader does the work.
FontEx* AssetDict::LoadFont(const NarrowString& name) { return LoadFontEx(name); }

} // namespace Zelk

namespace ZelkExt {

namespace {

const char* const DEFAULT_FONT = "default";

} // namespace

UILabel::UILabel(const UIPoint& position, const Zelk::NarrowString& fontName, Zelk::Color color)
    : UIComponent(position), m_scale(1.0f)
{
    m_font = Zelk::AssetDict::Get<Zelk::FontEx>(fontName);
    PrepareFormat(m_format, m_font, color);
    Layout();
}

UILabel::~UILabel()
{
    m_screenText = nullptr;
    m_format.m_fontSet = nullptr;
    m_font = nullptr;
}

bool UILabel::IsUsable(const Zelk::FontEx* font)
{
    return font && font->GetGlyphCount() > 0 && font->m_image;
}

void UILabel::PrepareFormat(Zelk::Text::Format& format, const Zelk::SmartPtr<Zelk::FontEx>& font,
                            const Zelk::Color& color)
{
    Zelk::SmartPtr<Zelk::Text::FontSet> fonts = new Zelk::Text::FontSet();
    if (font) fonts->AddFont(DEFAULT_FONT, font.Get());
    format.m_fontSet = fonts;
    format.SetFontName(DEFAULT_FONT);
    format.SetColor(color);
}

void UILabel::SetText(const Zelk::WideString& text)
{
    m_text = text;
    Layout();
}

void UILabel::SetColor(const Zelk::Color& color)
{
    // The colour is baked into the laid-out glyphs.
    m_format.SetColor(color);
    Layout();
}

void UILabel::SetScale(float scale)
{
    m_scale = scale;
    Layout();
}

void UILabel::Layout()
{
    if (!IsUsable(m_font.Get())) {
        m_screenText = nullptr;
        SetSize(UISize(0, 0));
        return;
    }
    // Measured without a width limit: only the text's own line feeds break.
    Zelk::SmartPtr<Zelk::RichString> rich = new Zelk::RichString(m_text, m_format);
    Zelk::SmartPtr<Zelk::Text::Typesetter> typesetter = new Zelk::Text::Typesetter();
    const Zelk::Rect box = { 0, 0, Zelk::Text::Typesetter::UNLIMITED_WIDTH, 0 };
    Zelk::Text::DrawBit* run = typesetter->Typeset(*rich, box);
    const int32_t width = Zelk::Text::GlyphRunWidth(run);
    delete[] run;
    const int32_t height = m_font->GetHeight();

    // A line takes the glyph height plus the font's leading offset; a box only
    // the glyph height high would drop the line of a font with a positive
    // leading and show nothing. The label's own size stays one glyph high.
    const int32_t lineHeight = height + (m_font->m_leadingOffset > 0 ? m_font->m_leadingOffset : 0);
    m_screenText = new Zelk::ScreenText(m_format, m_text, Zelk::ScreenText::Box{ width, lineHeight });
    SetSize(UISize(static_cast<int32_t>(static_cast<float>(width) * m_scale),
                   static_cast<int32_t>(static_cast<float>(height) * m_scale)));
}

void UILabel::Render(Zelk::Surface* target)
{
    if (!target || !m_screenText || !IsUsable(m_font.Get())) return;
    Zelk::Surface* page = m_font->m_image.Get();
    const uint8_t saved = page->m_alpha;
    page->m_alpha = static_cast<uint8_t>(GetAbsoluteAlpha() * 255.0f);
    if (m_screenText->GetGlyphs()) {
        const UIPoint at = GetScreenOrigin();
        m_screenText->DrawTransformed(*target, at.x, at.y, 0.0f, m_scale, 0.0f, 0.0f, m_screenText->GetGlyphs());
    }
    page->m_alpha = saved;
}

} // namespace ZelkExt

#pragma once
// What the screen fixtures share: fonts with a glyph 8 x 16 for every
// printable ASCII character (so texts measure 8 pixels a character), and a
// tap at a widget's centre through the touch dispatcher.
#include <cstdint>

#include "UiTestSupport.h"
#include "skirmer/io/InputDispatchers.h"
#include "zelk/graphics/text/FontEx.h"

namespace ScreenTest {

const int GLYPH_WIDTH = 8;
const int GLYPH_HEIGHT = 16;

inline void AsciiFont(const char* name)
{
    Zelk::SmartPtr<Zelk::FontEx> font = new Zelk::FontEx();
    for (uint32_t c = 32; c < 127; ++c)
        font->AddGlyph(c, Zelk::FontEx::Glyph{static_cast<int>(c - 32) * GLYPH_WIDTH, 0, GLYPH_WIDTH, GLYPH_HEIGHT});
    font->m_image = UiTest::MakeSurface(95 * GLYPH_WIDTH, GLYPH_HEIGHT);
    Zelk::g_assetDict->Insert(name, font, true);
}

// A press and release at the widget's centre, delivered on the next flush.
inline void Tap(const ZelkExt::UIComponent* w)
{
    const ZelkExt::UIPoint o = w->GetScreenOrigin();
    const int x = o.x + w->GetWidth() / 2, y = o.y + w->GetHeight() / 2;
    Skirmer::Io::TouchEventDispatcher::Instance()->PushTouchDown(x, y, 0);
    Skirmer::Io::TouchEventDispatcher::Instance()->PushTouchUp(x, y, 0);
}

} // namespace ScreenTest

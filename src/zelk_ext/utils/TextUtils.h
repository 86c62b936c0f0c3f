#pragma once
// Rendering a text into a surface of its own with the platform's text
// engine. This build has none: callers get null and draw the text with the
// engine's bitmap fonts themselves.
#include "zelk/base/NarrowString.h"

namespace Zelk {
class Surface;
namespace Text {
class Format;
}
} // namespace Zelk

namespace ZelkExt {

class TextUtils {
public:
    // A new surface holding text laid out in format within maxWidth pixels
    // (0: one line), or null when the platform cannot render text.
    static Zelk::Surface* RenderTextToSurface(const Zelk::WideString& text, const Zelk::Text::Format* format,
                                              int maxWidth);
};

} // namespace ZelkExt

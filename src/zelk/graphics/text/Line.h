#pragma once
// A line of laid-out text: the words placed on it, measured as a whole.
#include <cstdint>
#include <vector>

#include "zelk/base/RefCounter.h"
#include "zelk/graphics/text/Word.h"

namespace Zelk {
namespace Text {

class Line : public RefCounter {
public:
    Line() : m_height(-1), m_width(-1) {}
    ~Line() override {}

    // Sum of the words' measured widths.
    void MeasureWidth();
    // The tallest word; 0 for a line without words.
    void MeasureHeight(FontEx* font);
    // Measures every word's width with the same first flag and sums them.
    void MeasureWords(bool first);
    // The last word's last format; null for a line without words.
    Format* GetLastFormat() const;
    // Aligns the line in box by its last character's alignment and writes the
    // words' glyphs while the width budget lasts.
    void Draw(DrawBitIt& cursor, const Rect& box, FontEx* font) const;

    std::vector<SmartPtr<Word>> m_words;
    int32_t m_height;
    int32_t m_width;
};

} // namespace Text
} // namespace Zelk

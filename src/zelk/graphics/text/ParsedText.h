#pragma once
// The working state of one typesetter call: the words in text order, the
// lines they were broken into, and the root format (the first non-empty
// run's, or the leading space's after collapsing). It also keeps every run
// format copy alive until the call ends, so the root and the formats of
// words dropped by trimming stay valid.
#include <cstdint>
#include <list>
#include <vector>

#include "zelk/base/RefCounter.h"
#include "zelk/base/WeakRefCounter.h"
#include "zelk/graphics/text/Line.h"

namespace Zelk {
namespace Text {

struct ParsedText {
    std::vector<SmartPtr<Line>> lines;
    std::list<SmartPtr<Word>> words;
    WeakPtr<Format> root;
    std::vector<SmartPtr<Format>> formats;

    // The live root format, or null.
    Format* GetRoot() const;
    // Characters of the words on lines (break words and words dropped at
    // line ends do not count).
    int32_t GetCharacterCount() const;
    // The format of the last character of the last word; the list must hold
    // a non-empty last word.
    Format* GetLastFormat() const;
    // True when only one run contributed characters, or the root's font set
    // holds a single font.
    bool IsSingleFont() const;
};

} // namespace Text
} // namespace Zelk

#pragma once
// The working state of one typesetter call: the words in text order, the
// lines they were broken into, and the root format (the first non-empty
// run's, or the leading space's after collapsing). It also keeps every run
// format copy alive until the call ends, so the root and the formats of
// words dropped by trimming stay valid.
#include <cstdint>
#include <deque>
#include <vector>

#include "zelk/base/RefCounter.h"
#include "zelk/base/WeakRefCounter.h"
#include "zelk/graphics/text/Line.h"

namespace Zelk {
namespace Text {

struct ParsedText {
    // The characters and words parsed from the runs, allocated a chunk at a
    // time instead of one by one. Each holds one reference of its own, so the
    // handles in words and lines never free it; declared first, so they go
    // last, after every word and line that refers to them (words before the
    // characters they hold).
    std::deque<Character> characters;
    std::deque<Word> wordStore;
    std::vector<SmartPtr<Line>> lines;
    // The words as parsed; the tails cut off words too long for a line live
    // only on the lines they went to.
    std::vector<SmartPtr<Word>> words;
    WeakPtr<Format> root;
    std::vector<SmartPtr<Format>> formats;

    ParsedText() {}
    ParsedText(const ParsedText&) = delete;
    ParsedText& operator=(const ParsedText&) = delete;

    // A character or an empty word owned by the parsed text (see characters).
    Character* NewCharacter(uint32_t code, Format* format);
    Word* NewWord();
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

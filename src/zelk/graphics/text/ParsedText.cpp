/*
 * Creates characters and words inside the parsed text's own stores and answers questions about the
 * result.
 */
#include "zelk/graphics/text/ParsedText.h"

#include "zelk/graphics/text/FontSet.h"

namespace Zelk {
namespace Text {

Character* ParsedText::NewCharacter(uint32_t code, Format* format)
{
    characters.emplace_back(code, format);
    Character* c = &characters.back();
    // The added reference stands for the store's ownership, so a smart pointer letting go does not
    // bring the count to zero.
    c->AddRef();
    return c;
}

Word* ParsedText::NewWord()
{
    wordStore.emplace_back();
    Word* word = &wordStore.back();
    word->AddRef();
    return word;
}

Format* ParsedText::GetRoot() const
{
    return root.Peek();
}

int32_t ParsedText::GetCharacterCount() const
{
    int32_t count = 0;
    // Counts only characters in words placed on lines.
    for (const SmartPtr<Line>& line : lines)
        for (const SmartPtr<Word>& word : line->m_words) count += static_cast<int32_t>(word->m_characters.size());
    return count;
}

Format* ParsedText::GetLastFormat() const
{
    return words.empty() ? nullptr : words.back()->GetLastFormat();
}

bool ParsedText::IsSingleFont() const
{
    const Format* r = GetRoot();
    if (!r) return true;
    // A root without child formats counts as single font, whatever its font set holds.
    if (r->m_child.IsEmpty()) return true;
    return r->m_fontSet && r->m_fontSet->GetFontCount() == 1;
}

} // namespace Text
} // namespace Zelk

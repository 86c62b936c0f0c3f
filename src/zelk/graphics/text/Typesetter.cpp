#include "zelk/graphics/text/Typesetter.h"

#include <algorithm>

#include "zelk/graphics/text/FontEx.h"
#include "zelk/graphics/text/RichString.h"

namespace Zelk {
namespace Text {

namespace {

enum CharClass { CLASS_ORDINARY, CLASS_BLANK, CLASS_BREAK };

CharClass Classify(uint32_t c)
{
    if (c == 0x20 || c == 0x09) return CLASS_BLANK;
    if (c == 0x0D || c == 0x0A) return CLASS_BREAK;
    return CLASS_ORDINARY;
}

bool IsIdeographic(uint32_t c)
{
    return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF);
}

} // namespace

DrawBit* Typesetter::Typeset(const RichString& text, const Rect& box)
{
    ParsedText parsed;
    for (const RichString::Run& run : text.GetRuns()) ParseRun(parsed, run.text, run.format);
    if (parsed.words.empty()) return NewEmptyGlyphRun();

    bool singleFont = parsed.IsSingleFont();
    SmartPtr<Format> spacingFormat = parsed.GetLastFormat();
    NormalizeWhitespace(parsed);

    FontEx* font = nullptr;
    const Format* root = parsed.GetRoot();
    if (singleFont && root && root->m_fontSet) font = root->m_fontSet->GetFont(root->m_fontName);

    bool first = true;
    for (const SmartPtr<Word>& word : parsed.words) {
        word->MeasureWidth(first, font);
        first = false;
    }
    BreakLines(parsed, box.width);
    for (const SmartPtr<Line>& line : parsed.lines) {
        line->MeasureWidth();
        line->MeasureHeight(font);
    }
    return Place(parsed, box, font, spacingFormat.Get());
}

DrawBit* Typesetter::Place(ParsedText& parsed, const Rect& box, FontEx* font, const Format* spacingFormat)
{
    int32_t count = parsed.GetCharacterCount();
    DrawBit* run = new DrawBit[static_cast<size_t>(count) + 1];
    DrawBitIt cursor(run, count + 1);
    int64_t spacing = spacingFormat ? spacingFormat->GetLineSpacing() : 0;
    Rect working = box;
    int64_t y = box.y;

    if (box.height == 0) {
        for (const SmartPtr<Line>& line : parsed.lines) {
            if (y >= 0) {
                working.y = static_cast<int32_t>(y);
                line->Draw(cursor, working, font);
            }
            y += line->m_height + spacing;
        }
        return run;
    }

    int64_t budget = box.height;
    if (!parsed.lines.empty()) {
        int64_t total = static_cast<int64_t>(parsed.lines.size() - 1) * spacing;
        for (const SmartPtr<Line>& line : parsed.lines) total += line->m_height;
        int64_t free = box.height - total;
        // A text that starts with a line break has no format on its first
        // line; the root format decides then.
        const Format* first = parsed.lines.front()->GetLastFormat();
        if (!first) first = parsed.GetRoot();
        int32_t alignment = first ? first->GetVerticalAlignment() : Format::VALIGN_TOP;
        if (alignment == Format::VALIGN_CENTER) y += free / 2;
        else if (alignment == Format::VALIGN_BOTTOM) y += free;
        budget = std::min<int64_t>(total, box.height);
    }
    for (const SmartPtr<Line>& line : parsed.lines) {
        if (budget < line->m_height) break;
        if (y >= 0) {
            working.y = static_cast<int32_t>(y);
            line->Draw(cursor, working, font);
            budget -= line->m_height + spacing;
        }
        y += line->m_height + spacing;
    }
    return run;
}

void Typesetter::ParseRun(ParsedText& parsed, const WideString& text, const Format& format)
{
    if (text.empty()) return;
    SmartPtr<Format> copy = new Format(format);
    parsed.formats.push_back(copy);

    Format* root = parsed.GetRoot();
    if (!root) {
        parsed.root = copy;
        if (!copy->m_fontSet || !copy->m_fontSet->HasDefaultFont()) copy->m_fontSet = m_fontSet;
    } else {
        root->m_child = copy;
        copy->m_parent = root;
        copy->InheritFontSet();
    }

    if (parsed.words.empty()) parsed.words.push_back(parsed.NewWord());
    // Each pass takes the characters that go into one word: a word never
    // mixes blanks, breaks and other characters, and two ideographs next to
    // each other are two words. A run's first characters may continue the
    // previous run's last word.
    const size_t count = text.size();
    bool previousIdeographic = false;
    size_t i = 0;
    while (i < count) {
        Word* last = parsed.words.back().Get();
        CharClass kind = Classify(text[i]);
        bool ideographic = IsIdeographic(text[i]);
        if (!last->m_characters.empty()
            && ((ideographic && previousIdeographic) || kind != Classify(last->m_characters.back()->m_code))) {
            parsed.words.push_back(parsed.NewWord());
            last = parsed.words.back().Get();
        }
        size_t end = i + 1;
        while (end < count && Classify(text[end]) == kind && !(ideographic && IsIdeographic(text[end]))) {
            ideographic = IsIdeographic(text[end]);
            ++end;
        }
        last->m_characters.reserve(last->m_characters.size() + (end - i));
        for (size_t k = i; k < end; ++k) last->m_characters.push_back(parsed.NewCharacter(text[k], copy.Get()));
        previousIdeographic = ideographic;
        i = end;
    }
}

void Typesetter::NormalizeWhitespace(ParsedText& parsed)
{
    const Format* root = parsed.GetRoot();
    uint32_t mode = root ? root->GetWhitespace() : Format::WHITESPACE_TRIM_COLLAPSE;
    std::vector<SmartPtr<Word>>& words = parsed.words;
    if (mode != Format::WHITESPACE_COLLAPSE && mode != Format::WHITESPACE_KEEP) {
        size_t leading = 0;
        while (leading < words.size() && words[leading]->IsBlank()) ++leading;
        words.erase(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(leading));
        while (!words.empty() && words.back()->IsBlank()) words.pop_back();
    }
    if (mode < Format::WHITESPACE_TRIM) {
        for (auto it = words.begin(); it != words.end(); ++it) {
            if (!(*it)->IsBlank()) continue;
            Character* space = parsed.NewCharacter(0x20, nullptr);
            (*it)->CollapseTo(space);
            if (it == words.begin()) parsed.root = space->m_format;
        }
    }
}

void Typesetter::BreakLines(ParsedText& parsed, int32_t width)
{
    std::vector<SmartPtr<Line>>& lines = parsed.lines;
    lines.clear();
    lines.push_back(new Line());
    int64_t used = 0;
    // A word too long for a line is cut; its tail is taken next, before the
    // following word, and may be cut again on the next line.
    size_t next = 0;
    SmartPtr<Word> tail;
    for (;;) {
        SmartPtr<Word> current;
        if (tail) {
            current = tail;
            tail = SmartPtr<Word>();
        } else if (next < parsed.words.size()) {
            current = parsed.words[next++];
        } else {
            break;
        }
        Word* word = current.Get();
        Line* line = lines.back().Get();
        if (word->IsBreak()) {
            if (!line->m_words.empty() && line->m_words.back()->IsBlank()) line->m_words.pop_back();
            lines.push_back(new Line());
            used = 0;
        } else if (used + word->m_width > width) {
            if (line->m_words.empty()) {
                int32_t room = static_cast<int32_t>(width - used);
                if (!word->CanSplit(room)) room = word->m_characters.front()->m_width;
                tail = word->Split(room);
                line->m_words.push_back(current);
                lines.push_back(new Line());
                used = 0;
            } else {
                if (line->m_words.back()->IsBlank()) line->m_words.pop_back();
                lines.push_back(new Line());
                if (!word->IsBlank()) {
                    lines.back()->m_words.push_back(current);
                    used = word->m_width;
                } else {
                    used = 0;
                }
            }
        } else {
            line->m_words.push_back(current);
            used += word->m_width;
        }
    }
    if (lines.back()->m_words.empty()) lines.pop_back();
}

DrawBit* Typesetter::TypesetWithFont(const WideString& text, const Rect& box, FontEx* font)
{
    SmartPtr<FontSet> set = new FontSet();
    set->AddFont("default", font);
    Format format;
    format.m_fontSet = set;
    format.SetFontName("default");
    RichString rich(text, format);
    return Typeset(rich, box);
}

DrawBit* Typesetter::TypesetWithFontName(const WideString& text, const Rect& box, const NarrowString& fontName)
{
    Format format;
    format.m_fontSet = m_fontSet;
    format.SetFontName(fontName);
    RichString rich(text, format);
    return Typeset(rich, box);
}

DrawBit* Typesetter::TypesetWithDefaultFont(const WideString& text, const Rect& box)
{
    return TypesetWithFontName(text, box, m_fontSet ? m_fontSet->GetDefaultName() : NarrowString());
}

void Typesetter::AddFont(const NarrowString& name, FontEx* font)
{
    if (!m_fontSet) m_fontSet = new FontSet();
    m_fontSet->AddFont(name, font);
}

DrawBit* Typesetter::TypesetPlain(const WideString& text, const FontEx* font)
{
    if (!font) return NewEmptyGlyphRun();
    DrawBit* run = new DrawBit[text.size() + 1];
    int32_t x = 0;
    int32_t y = 0;
    uint32_t previous = 0;
    DrawBit* bit = run;
    for (char32_t c : text) {
        x -= font->GetKerning(previous, c);
        const FontEx::Glyph* glyph = font->GetChar(c);
        bit->x = x;
        bit->y = y;
        bit->page = font->m_image;
        bit->rect = Rect{glyph->x, glyph->y, glyph->width, glyph->height};
        ++bit;
        if (c != U'\n') {
            x += glyph->width;
            previous = c;
        } else {
            previous = 0;
            x = 0;
            y += font->m_leadingOffset + glyph->height;
        }
    }
    return run;
}

DrawBit* Typesetter::TypesetPlainWithFontName(const WideString& text, const NarrowString& fontName)
{
    return TypesetPlain(text, m_fontSet ? m_fontSet->GetFont(fontName) : nullptr);
}

DrawBit* Typesetter::TypesetPlainWithDefaultFont(const WideString& text)
{
    return TypesetPlainWithFontName(text, m_fontSet ? m_fontSet->GetDefaultName() : NarrowString());
}

int32_t MeasureTextWidth(const WideString& text, const FontEx* font)
{
    if (!font) return 0;
    int32_t width = 0;
    uint32_t previous = 0;
    for (char32_t c : text) {
        width += font->GetChar(c)->width - font->GetKerning(previous, c);
        previous = c;
    }
    return width;
}

} // namespace Text
} // namespace Zelk

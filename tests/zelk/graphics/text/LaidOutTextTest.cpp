// Characters, words and lines: measuring with kerning and letter spacing,
// splitting, collapsing blanks, drawing with alignment and width budgets.
#include <gtest/gtest.h>

#include "TextTestSupport.h"
#include "zelk/graphics/text/Line.h"
#include "zelk/graphics/text/ParsedText.h"
#include "zelk/graphics/text/Word.h"

using Zelk::Rect;
using Zelk::SmartPtr;
using Zelk::Text::Character;
using Zelk::Text::DrawBit;
using Zelk::Text::DrawBitIt;
using Zelk::Text::Format;
using Zelk::Text::Line;
using Zelk::Text::Word;

namespace {

// A font of two glyphs: 'p' 5 wide and 'q' 6 wide, kerning (p, q) 1.
SmartPtr<Zelk::FontEx> PqFont()
{
    // Starts from the shared test font and fixes the two widths, so the sums in the tests can be
    // done by hand.
    SmartPtr<Zelk::FontEx> font = TextTest::MakeFont();
    font->m_glyphs['p'].width = 5;
    font->m_glyphs['q'].width = 6;
    // Distances are subtracted from the pen position: 1 pulls 'q' one pixel to the left. The pair
    // (' ', 'p') below matters only to a word measured as following a space.
    font->AddKerning('p', 'q', 1);
    font->AddKerning(' ', 'p', 2);
    return font;
}

SmartPtr<Word> MakeWord(const char* text, Format* format)
{
    SmartPtr<Word> word = new Word();
    // The cast keeps bytes above 127 from turning into negative codes. The characters are not
    // measured here; tests call MeasureWidth before relying on widths.
    for (const char* c = text; *c; ++c) word->m_characters.push_back(new Character(static_cast<uint8_t>(*c), format));
    return word;
}

} // namespace

TEST(Word, MeasureWithKerningAndLetterSpacing)
{
    SmartPtr<Zelk::FontEx> font = PqFont();
    SmartPtr<Format> format = new Format();
    format->SetLetterSpacing(2);
    SmartPtr<Word> word = MakeWord("pq", format.Get());
    // Measured as the first word of a line. Letter spacing follows each glyph, the last one
    // included, so the sum is 5 + 2 + 6 + 2 - 1 = 14.
    word->MeasureWidth(true, font.Get());
    EXPECT_EQ(5 + 6 - 1 + 2 * 2, word->m_width);
    word->MeasureWidth(false, font.Get());  // against a space: kerning (' ', 'p')
    EXPECT_EQ(14 - 2, word->m_width);
    word->UpdateWidth();                    // no kerning at all
    EXPECT_EQ(15, word->m_width);
}

TEST(Word, DrawAdvancesByWidthAndSpacing)
{
    SmartPtr<Zelk::FontEx> font = PqFont();
    SmartPtr<Format> format = new Format();
    format->SetLetterSpacing(2);
    SmartPtr<Word> word = MakeWord("pq", format.Get());
    word->MeasureWidth(true, font.Get());
    // One element more than the word has glyphs, so the test can see that nothing is written past
    // the second.
    DrawBit run[3];
    DrawBitIt cursor(run, 3);
    // The first glyph is drawn at 10 and moves the pen by 5 + 2 to 17; kerning then sets the
    // second at 16.
    word->Draw(cursor, Rect{10, 7, 100, 0}, true, font.Get());
    EXPECT_EQ(10, run[0].x);
    EXPECT_EQ(16, run[1].x);  // pen at 17, pulled back 1
    EXPECT_EQ(7, run[1].y);
    EXPECT_FALSE(run[2].page);

    // A spacing of -10 never moves the pen; only kerning does.
    format->SetLetterSpacing(-10);
    DrawBit packed[3];
    DrawBitIt c2(packed, 3);
    // The word is not measured again: Draw takes the letter spacing from the format as it stands
    // now. The advance of 5 - 10 is held at 0, so the pen stays at 10 and kerning puts 'q' at 9.
    word->Draw(c2, Rect{10, 0, 100, 0}, true, font.Get());
    EXPECT_EQ(10, packed[0].x);
    EXPECT_EQ(9, packed[1].x);

    // Out of budget after the first glyph.
    DrawBit cut[3];
    DrawBitIt c3(cut, 3);
    format->SetLetterSpacing(0);
    // The rectangle's third value is the width budget. The first glyph uses up all 5, which leaves
    // no room for the second.
    word->Draw(c3, Rect{0, 0, 5, 0}, true, font.Get());
    EXPECT_TRUE(cut[0].page);
    EXPECT_FALSE(cut[1].page);
}

TEST(Word, SplitAndCanSplit)
{
    SmartPtr<Zelk::FontEx> font = TextTest::MakeFont();  // letters 5 wide
    SmartPtr<Format> format = new Format();
    format->SetLetterSpacing(1);
    SmartPtr<Word> word = MakeWord("abcd", format.Get());
    word->MeasureWidth(true, font.Get());
    // Four letters of 5 with a spacing of 1 each: 4 * 6 = 24.
    EXPECT_EQ(24, word->m_width);
    // Splitting needs room for at least the first glyph, so 4 is too little and 5 is enough. At 24
    // the whole word fits and there is nothing to split; an empty word never splits.
    EXPECT_FALSE(word->CanSplit(4));
    EXPECT_TRUE(word->CanSplit(5));
    EXPECT_FALSE(word->CanSplit(24));
    EXPECT_FALSE(Word().CanSplit(10));

    // Split counts glyph widths without letter spacing. No glyph fits in 3, and all four fit in
    // 20, so both leave the word whole, as does 30.
    for (int32_t width : {3, 20, 30}) {
        EXPECT_FALSE(word->Split(width)) << width;
        EXPECT_EQ(4u, word->m_characters.size());
    }
    // Two glyphs take 10 and a third would make 15, so the cut falls after the second.
    SmartPtr<Word> tail = word->Split(14);
    ASSERT_TRUE(tail);
    EXPECT_EQ(2u, word->m_characters.size());
    EXPECT_EQ(2u, tail->m_characters.size());
    EXPECT_EQ(12, word->m_width);   // glyphs plus letter spacing
    EXPECT_EQ(12, tail->m_width);
    // The link to the tail is weak and has to be locked, so the caller must hold the returned word
    // to keep it alive.
    EXPECT_EQ(tail.Get(), word->m_continuation.Lock().Get());
    EXPECT_EQ('c', tail->m_characters[0]->m_code);
}

TEST(Word, SplittingAgainAndAgainMeasuresEachPieceAsUpdateWidthDoes)
{
    SmartPtr<Zelk::FontEx> font = TextTest::MakeFont();
    SmartPtr<Format> plain = new Format();
    SmartPtr<Format> spaced = new Format();
    spaced->SetLetterSpacing(2);
    // Glyphs of widths 2, 5 and 9; the word's last stretch has letter spacing.
    std::string text;
    // The pattern "iWabW" has widths 2, 9, 5, 5 and 9, so the number of glyphs that fit changes
    // from piece to piece.
    for (int i = 0; i < 120; ++i) text += "iWabW"[i % 5];
    SmartPtr<Word> word = MakeWord(text.substr(0, 70).c_str(), plain.Get());
    // The last 50 characters carry a spacing of 2, so the format changes within the word and the
    // widths set by Split have to take that in.
    for (char c : text.substr(70)) word->m_characters.push_back(new Character(static_cast<uint8_t>(c), spaced.Get()));
    word->MeasureWidth(true, font.Get());

    std::string pieces;
    SmartPtr<Word> rest = word;
    // Each tail is split again until Split returns null because the remainder fits. That last
    // piece never enters the loop body and is added after it.
    for (SmartPtr<Word> tail; (tail = rest->Split(23)); rest = tail) {
        ASSERT_EQ(tail.Get(), rest->m_continuation.Lock().Get());
        // The widths Split stored are saved first, since UpdateWidth overwrites them with a fresh
        // sum over the characters.
        int32_t head = rest->m_width;
        int32_t cut = tail->m_width;
        rest->UpdateWidth();
        tail->UpdateWidth();
        ASSERT_EQ(rest->m_width, head);
        ASSERT_EQ(tail->m_width, cut);
        // Each piece is the longest whose glyphs fit in 23.
        int32_t glyphs = 0;
        for (const SmartPtr<Character>& c : rest->m_characters) {
            pieces += static_cast<char>(c->m_code);
            glyphs += c->m_width;
        }
        pieces += '|';
        ASSERT_LE(glyphs, 23);
        // The next glyph would not have fitted, so no cut falls too early.
        ASSERT_GT(glyphs + tail->m_characters.front()->m_width, 23);
    }
    for (const SmartPtr<Character>& c : rest->m_characters) pieces += static_cast<char>(c->m_code);
    std::string joined;
    for (char c : pieces)
        if (c != '|') joined += c;
    // No character is lost or doubled at a cut.
    EXPECT_EQ(text, joined);
    // "iWab" takes 21 and another W would make 30; "WiW" takes 20 and an a would make 25; "abWi"
    // takes 21 and a W would make 30.
    EXPECT_EQ(pieces.substr(0, 14), "iWab|WiW|abWi|") << pieces;
}

TEST(Word, KindsAndCollapse)
{
    SmartPtr<Format> f1 = new Format();
    SmartPtr<Format> fn = new Format();
    // Puts fn behind f1 in the format chain, which is where the merged format has to be spliced in
    // later.
    fn->InsertBetween(f1.Get(), nullptr);
    f1->SetColor(Zelk::Color(9, 9, 9));
    f1->m_fontSet = new Zelk::Text::FontSet();
    fn->SetLetterSpacing(3);

    EXPECT_TRUE(MakeWord(" \t", f1.Get())->IsBlank());
    EXPECT_TRUE(MakeWord("\r\n", f1.Get())->IsBreak());
    EXPECT_FALSE(MakeWord("a ", f1.Get())->IsBlank());
    // A word without characters passes both tests, so neither may be read as proof that it has
    // content.
    EXPECT_TRUE(Word().IsBlank() && Word().IsBreak());

    SmartPtr<Word> same = MakeWord("  ", f1.Get());
    // All characters share one format, so the collapsed character keeps it and no new format is
    // made.
    same->CollapseTo(new Character(' '));
    ASSERT_EQ(1u, same->m_characters.size());
    EXPECT_EQ(f1.Get(), same->m_characters[0]->m_format.Get());

    SmartPtr<Word> mixed = MakeWord(" ", f1.Get());
    mixed->m_characters.push_back(new Character('\t', fn.Get()));
    // Two formats are involved, so a new one is made that holds the settings of both: colour and
    // font set from f1, letter spacing from fn.
    mixed->CollapseTo(new Character(' '));
    ASSERT_EQ(1u, mixed->m_characters.size());
    Format* merged = mixed->m_characters[0]->m_format.Get();
    ASSERT_NE(f1.Get(), merged);
    EXPECT_EQ(Format::FLAG_COLOR | Format::FLAG_LETTER_SPACING, merged->m_setFlags);
    EXPECT_EQ(3, merged->m_letterSpacing);
    EXPECT_EQ(f1->m_fontSet.Get(), merged->m_fontSet.Get());
    // The merged format now stands between the two, so the chain runs f1, merged, fn.
    EXPECT_EQ(merged, fn->GetParent());
    EXPECT_EQ(f1.Get(), merged->GetParent());
}

TEST(Line, AlignmentOffsets)
{
    SmartPtr<Zelk::FontEx> font = TextTest::MakeFont();
    struct Case {
        int32_t alignment;
        const char* text;   // 5 wide letters, 3 wide spaces
        int32_t firstX;
    };
    // "abcde a" is 6 * 5 + 3 = 33 wide. The 26 letters leave out 'i', which is narrower in this
    // font; at 130 they overflow the 100 and centre to (100 - 130) / 2 = -15. Alignment 9 is none
    // of the named ones and draws like left.
    const Case cases[] = {
        {Format::ALIGN_RIGHT, "abcde a", 100 - 33},
        {Format::ALIGN_CENTER, "abcde a", 33},          // (100 - 33) / 2, truncated
        {Format::ALIGN_CENTER, "abcdefghjklmnopqrstuvwxyzz", -15},  // 130 wide
        {Format::ALIGN_LEFT, "ab", 0},
        {9, "ab", 0},
    };
    for (const Case& c : cases) {
        SmartPtr<Format> format = new Format();
        format->SetAlignment(c.alignment);
        Line line;
        std::string text = c.text;
        size_t space = text.find(' ');
        if (space == std::string::npos) {
            line.m_words.push_back(MakeWord(c.text, format.Get()));
        } else {
            line.m_words.push_back(MakeWord(text.substr(0, space).c_str(), format.Get()));
            line.m_words.push_back(MakeWord(" ", format.Get()));
            line.m_words.push_back(MakeWord(text.substr(space + 1).c_str(), format.Get()));
        }
        bool first = true;
        for (const SmartPtr<Word>& w : line.m_words) {
            // Only the first word is measured as a line start; the others are kerned against a
            // space. This has to precede line.MeasureWidth, which builds on the word widths.
            w->MeasureWidth(first, font.Get());
            first = false;
        }
        line.MeasureWidth();
        std::vector<DrawBit> run(text.size() + 1);
        DrawBitIt cursor(run.data(), static_cast<int32_t>(run.size()));
        line.Draw(cursor, Rect{0, 0, 100, 0}, font.Get());
        EXPECT_EQ(c.firstX, run[0].x) << c.text;
    }
}

TEST(Line, HeightIsTheTallestCharacterWithItsLeading)
{
    // The arguments are leading offset and glyph height, so these fonts measure 0 + 10 = 10 and 4
    // + 10 = 14.
    SmartPtr<Zelk::FontEx> plain = TextTest::MakeFont(0, 10);
    SmartPtr<Zelk::FontEx> raised = TextTest::MakeFont(4, 10);
    SmartPtr<Zelk::Text::FontSet> set = new Zelk::Text::FontSet();
    set->AddFont("plain", plain.Get());
    set->AddFont("raised", raised.Get());
    SmartPtr<Format> a = new Format();
    a->m_fontSet = set;
    SmartPtr<Format> b = new Format();
    b->m_fontSet = set;
    b->SetFontName("raised");

    Line line;
    line.m_words.push_back(MakeWord("ab", a.Get()));
    // No fallback font is needed, as the formats bring their own set. Format a names no font and
    // is measured with "plain".
    line.MeasureHeight(nullptr);
    EXPECT_EQ(10, line.m_height);
    // One raised character within the same word is enough to lift the whole line to 14.
    line.m_words.back()->m_characters.push_back(new Character('c', b.Get()));
    line.MeasureHeight(nullptr);
    EXPECT_EQ(14, line.m_height);
    Line empty;
    empty.MeasureHeight(nullptr);
    EXPECT_EQ(0, empty.m_height);

    // A leading offset that pulls every glyph below 0 measures below 0: the
    // tallest is the least negative, not 0.
    SmartPtr<Zelk::FontEx> sunk = TextTest::MakeFont(-14, 10);
    SmartPtr<Zelk::FontEx> lessSunk = TextTest::MakeFont(-12, 10);
    set->AddFont("sunk", sunk.Get());
    set->AddFont("less", lessSunk.Get());
    SmartPtr<Format> c = new Format();
    c->m_fontSet = set;
    c->SetFontName("sunk");
    SmartPtr<Format> d = new Format();
    d->m_fontSet = set;
    d->SetFontName("less");
    Line low;
    low.m_words.push_back(MakeWord("ab", c.Get()));
    // -14 + 10 = -4 for "sunk"; the word in "less" added further down gives -12 + 10 = -2, and the
    // larger value wins.
    low.MeasureHeight(nullptr);
    EXPECT_EQ(-4, low.m_words.front()->m_height);
    EXPECT_EQ(-4, low.m_height);
    low.m_words.push_back(MakeWord("c", d.Get()));
    low.MeasureHeight(nullptr);
    EXPECT_EQ(-2, low.m_height);
    // With no characters at all the height is 0, although a word that has some may measure below
    // 0.
    SmartPtr<Word> none = new Word();
    none->MeasureHeight(nullptr);
    EXPECT_EQ(0, none->m_height);
}

TEST(ParsedText, CountsAndSingleFont)
{
    SmartPtr<Format> root = new Format();
    root->m_fontSet = new Zelk::Text::FontSet();
    SmartPtr<Zelk::FontEx> f1 = new Zelk::FontEx();
    SmartPtr<Zelk::FontEx> f2 = new Zelk::FontEx();
    root->m_fontSet->AddFont("a", f1.Get());
    root->m_fontSet->AddFont("b", f2.Get());

    Zelk::Text::ParsedText parsed;
    parsed.root = root;
    EXPECT_TRUE(parsed.IsSingleFont());  // one run, two fonts
    SmartPtr<Format> second = new Format();
    // Linking a second format below the root makes a second run. That alone ends the single-font
    // answer, although this format names no font of its own.
    root->m_child = second;
    EXPECT_FALSE(parsed.IsSingleFont());

    SmartPtr<Word> word = MakeWord("abc", root.Get());
    SmartPtr<Word> blank = MakeWord(" ", root.Get());
    SmartPtr<Word> brk = MakeWord("\n", second.Get());
    parsed.words = {word, blank, brk};
    SmartPtr<Line> line = new Line();
    line->m_words = {word, blank};
    parsed.lines.push_back(line);
    // The count follows the lines: 3 + 1 = 4. The line break is listed among the words but in no
    // line, so it does not count.
    EXPECT_EQ(4, parsed.GetCharacterCount());
    EXPECT_EQ(second.Get(), parsed.GetLastFormat());
}

// The typesetter: words, blank handling, line breaks, splitting, ideographs,
// vertical placement, and the plain one-font layout.
#include <gtest/gtest.h>

#include <string>

#include "TextTestSupport.h"
#include "zelk/graphics/text/RichString.h"
#include "zelk/graphics/text/Typesetter.h"

using Zelk::Rect;
using Zelk::RichString;
using Zelk::SmartPtr;
using Zelk::WideString;
using Zelk::Text::Format;
using Zelk::Text::FontSet;
using Zelk::Text::Typesetter;
using TextTest::Narrow;
using TextTest::Places;
using TextTest::OwnedRun;

namespace {

const int32_t UNLIMITED = Typesetter::UNLIMITED_WIDTH;

class TypesetterTest : public ::testing::Test {
protected:
    TypesetterTest() : m_font(TextTest::MakeFont()), m_set(new FontSet())
    {
        m_set->AddFont("default", m_font.Get());
    }

    // A format on the test's font set; whitespace mode and spacings as given.
    Format MakeFormat(uint32_t whitespace = 0) const
    {
        Format f;
        f.m_fontSet = m_set;
        f.SetFontName("default");
        if (whitespace) f.SetWhitespace(whitespace);
        return f;
    }

    Zelk::Text::DrawBit* Lay(const char* text, const Rect& box, uint32_t whitespace = 0)
    {
        RichString rich(WideString(text), MakeFormat(whitespace));
        return m_typesetter.Typeset(rich, box);
    }

    // The lines of a run, as "text|text|...", split where y changes.
    static std::string Lines(const Zelk::Text::DrawBit* run)
    {
        std::string out;
        int32_t y = run->page ? run->y : 0;
        for (; run->page; ++run) {
            if (run->y != y) out += '|';
            y = run->y;
            out += static_cast<char>(run->rect.x);
        }
        return out;
    }

    SmartPtr<Zelk::FontEx> m_font;
    SmartPtr<FontSet> m_set;
    Typesetter m_typesetter;
};

} // namespace

TEST_F(TypesetterTest, EmptyTextsGiveTheTerminatorAlone)
{
    RichString empties(WideString(), MakeFormat());
    empties.Append(WideString(), MakeFormat());
    for (Zelk::Text::DrawBit* bits : {Lay("", Rect{0, 0, 100, 0}), m_typesetter.Typeset(RichString(), Rect{0, 0, 9, 9}),
                                     m_typesetter.Typeset(empties, Rect{0, 0, 9, 9}), Lay("   ", Rect{0, 0, 100, 0})}) {
        OwnedRun run(bits);
        EXPECT_EQ(0u, run.Count());
        EXPECT_EQ(0, Zelk::Text::GlyphRunWidth(run.Get()));
        EXPECT_EQ(0, Zelk::Text::GlyphRunHeight(run.Get()));
    }
}

TEST_F(TypesetterTest, OneLineWithAnEntryPerCharacter)
{
    OwnedRun run(Lay("ab cd", Rect{4, 6, UNLIMITED, 0}));
    ASSERT_EQ(5u, run.Count());
    EXPECT_EQ("ab cd", Narrow(run.Get()));
    const int32_t xs[] = {4, 9, 14, 17, 22};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(xs[i], run[i].x) << i;
        EXPECT_EQ(6, run[i].y);
        EXPECT_EQ(Zelk::Color(0, 0, 0, 255), run[i].color);
        EXPECT_EQ(m_font->m_image.Get(), run[i].page.Get());
    }
    EXPECT_EQ(23, Zelk::Text::GlyphRunWidth(run.Get()));
}

TEST_F(TypesetterTest, WhitespaceModes)
{
    struct Case {
        uint32_t mode;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {0, "  ab  ", "ab"},       {0, "a   b", "a b"},     {0, "a \t b", "a b"},
        {1, "  ab  ", " ab "},     {1, "a   b", "a b"},     {2, "  ab  ", "ab"},
        {2, "a   b", "a   b"},     {3, "  ab  ", "  ab  "}, {3, "a   b", "a   b"},
        {7, "  a  b ", "a  b"},   // unknown modes trim only
    };
    for (const Case& c : cases) {
        OwnedRun run(Lay(c.text, Rect{0, 0, UNLIMITED, 0}, c.mode));
        EXPECT_EQ(c.expected, Narrow(run.Get())) << "mode " << c.mode << " '" << c.text << "'";
    }
}

TEST_F(TypesetterTest, LineBreaks)
{
    struct Case {
        const char* text;
        const char* lines;
    };
    const Case cases[] = {
        {"ab\ncd", "ab|cd"},
        {"ab\r\ncd", "ab|cd"},
        {"ab\n\ncd", "ab|cd"},   // one break word: no empty line between
        {"ab \ncd", "ab|cd"},    // the space before the break goes
        {"ab\n", "ab"},          // no empty last line
    };
    for (const Case& c : cases) {
        OwnedRun run(Lay(c.text, Rect{0, 0, UNLIMITED, 0}));
        EXPECT_EQ(c.lines, Lines(run.Get())) << c.text;
    }
    // Second line one line height (10) lower; a leading break makes an empty
    // first line of height 0 followed by the line spacing.
    OwnedRun two(Lay("ab\ncd", Rect{0, 0, UNLIMITED, 0}));
    EXPECT_EQ(10, two[2].y);
    Format spaced = MakeFormat();
    spaced.SetLineSpacing(4);
    OwnedRun leading(m_typesetter.Typeset(RichString(WideString("\nab\ncd"), spaced), Rect{0, 0, UNLIMITED, 0}));
    ASSERT_EQ(4u, leading.Count());
    EXPECT_EQ(4, leading[0].y);
    EXPECT_EQ(18, leading[2].y);
}

TEST_F(TypesetterTest, WrappingAtTheBoxWidth)
{
    struct Case {
        const char* text;
        int32_t width;
        const char* lines;
    };
    const Case cases[] = {
        {"abc def", 18, "abc|def"},           // the space fits, then leaves the line's end
        {"abc def", 33, "abc def"},           // ends exactly at the width: fits
        {"abc  def", 16, "abc|def"},          // a blank that overflows the line disappears
        {"abcdefgh", 22, "abcd|efgh"},        // cut after the last character that fits
        {"abcdefgh", 12, "ab|cd|ef|gh"},      // cut again on every line
        {"abcdefgh ij", 12, "ab|cd|ef|gh|ij"}, // the last piece comes before the next word
        {"abcd", 3, "a|b|c|d"},               // narrower than one character
        {"W", 4, "W"},                        // one character wider than the box
        // A long word after another moves whole to the next line, not cut;
        // drawing stops once the width budget is spent.
        {"ab abcdefgh", 22, "ab|abcde"},
    };
    for (const Case& c : cases) {
        OwnedRun run(Lay(c.text, Rect{0, 0, c.width, 0}));
        EXPECT_EQ(c.lines, Lines(run.Get())) << c.text << " in " << c.width;
    }
}

TEST_F(TypesetterTest, IdeographsBreakBetweenEachOther)
{
    // U+4E00.. are 10 wide; "a" directly before an ideograph stays with it.
    WideString text = U"a\u4E00\u4E01\u4E02";
    OwnedRun run(m_typesetter.Typeset(RichString(text, MakeFormat()), Rect{0, 0, 25, 0}));
    ASSERT_EQ(4u, run.Count());
    EXPECT_EQ(0, run[0].y);
    EXPECT_EQ(0, run[1].y);   // "a" + first ideograph: 15
    EXPECT_EQ(0, run[2].y);   // 25 exactly
    EXPECT_EQ(10, run[3].y);
    EXPECT_EQ(0, run[3].x);
}

TEST_F(TypesetterTest, VerticalPlacementInABoundedBox)
{
    struct Case {
        int32_t valign;
        const char* text;
        int32_t boxHeight;
        size_t entries;
        int32_t firstY;
    };
    // Four lines of 10 make a 40-pixel block; fifteen make 150.
    const char* four = "a\nb\nc\nd";
    const char* fifteen = "a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl\nm\nn\no";
    const Case cases[] = {
        {0, four, 100, 4, 0},
        {1, four, 100, 4, 30},
        {2, four, 100, 4, 60},
        {1, fifteen, 100, 10, 5},   // starts at -25: three lines skipped, the budget of 100 takes ten
        {0, four, 25, 2, 0},        // the budget holds two lines
    };
    for (const Case& c : cases) {
        Format f = MakeFormat();
        f.SetVerticalAlignment(c.valign);
        OwnedRun run(m_typesetter.Typeset(RichString(WideString(c.text), f), Rect{0, 0, 100, c.boxHeight}));
        ASSERT_EQ(c.entries, run.Count()) << c.valign << " " << c.boxHeight;
        EXPECT_EQ(c.firstY, run[0].y);
    }
    // Unbounded boxes emit every line whose top is not negative.
    OwnedRun above(Lay("a\nb\nc", Rect{0, -15, 100, 0}));
    EXPECT_EQ("c", Narrow(above.Get()));
    EXPECT_EQ(5, above[0].y);
}

TEST_F(TypesetterTest, HorizontalAlignmentByTheLinesLastFormat)
{
    Format right = MakeFormat();
    right.SetAlignment(Format::ALIGN_RIGHT);
    Format centre = MakeFormat();
    centre.SetAlignment(Format::ALIGN_CENTER);
    RichString text(WideString("ab\n"), MakeFormat());
    text.Append(WideString("cd\n"), right).Append(WideString("ef"), centre);
    OwnedRun run(m_typesetter.Typeset(text, Rect{0, 0, 100, 0}));
    ASSERT_EQ(6u, run.Count());
    EXPECT_EQ(0, run[0].x);
    EXPECT_EQ(90, run[2].x);
    EXPECT_EQ(45, run[4].x);
}

TEST_F(TypesetterTest, FormatsAcrossRuns)
{
    SmartPtr<Zelk::FontEx> tall = TextTest::MakeFont(6, 10);
    m_set->AddFont("tall", tall.Get());
    Format first = MakeFormat();
    first.SetColor(Zelk::Color(255, 0, 0));
    first.SetLetterSpacing(1);
    Format second = MakeFormat();
    second.SetFontName("tall");
    second.SetLineSpacing(3);
    RichString text(WideString("ab\n"), first);
    text.Append(WideString("cd"), second);
    OwnedRun run(m_typesetter.Typeset(text, Rect{0, 0, UNLIMITED, 0}));
    ASSERT_EQ(4u, run.Count());
    EXPECT_EQ(Zelk::Color(255, 0, 0), run[0].color);
    EXPECT_EQ(Zelk::Color(255, 0, 0), run[2].color);   // inherited from the first run
    EXPECT_EQ(6, run[1].x);                            // letter spacing 1
    EXPECT_EQ(6, run[3].x);                            // second run inherits it
    // Line spacing from the last character's format; first line 10 high.
    EXPECT_EQ(13, run[2].y);
    EXPECT_EQ(23, Zelk::Text::GlyphRunHeight(run.Get()));
}

TEST_F(TypesetterTest, LaterRunsUseTheFirstRunsFontSet)
{
    SmartPtr<Zelk::FontEx> other = TextTest::MakeFont();
    m_set->AddFont("second", other.Get());  // two fonts: every character looks its font up
    SmartPtr<FontSet> otherSet = new FontSet();
    otherSet->AddFont("default", other.Get());
    Format foreign = MakeFormat();
    foreign.m_fontSet = otherSet;
    RichString text(WideString("a"), MakeFormat());
    text.Append(WideString("b"), foreign);
    OwnedRun run(m_typesetter.Typeset(text, Rect{0, 0, UNLIMITED, 0}));
    ASSERT_EQ(2u, run.Count());
    EXPECT_EQ(m_font->m_image.Get(), run[1].page.Get());
}

TEST_F(TypesetterTest, OwnFontSetAnswersFormatsWithoutOne)
{
    Typesetter own;
    SmartPtr<Zelk::FontEx> font = TextTest::MakeFont();
    own.AddFont("main", font.Get());
    OwnedRun byName(own.TypesetWithFontName(WideString("ab"), Rect{0, 0, 100, 0}, "main"));
    OwnedRun byDefault(own.TypesetWithDefaultFont(WideString("ab"), Rect{0, 0, 100, 0}));
    OwnedRun plain(own.TypesetPlainWithDefaultFont(WideString("ab")));
    for (const OwnedRun* run : {&byName, &byDefault, &plain}) {
        ASSERT_EQ(2u, run->Count());
        EXPECT_EQ(font->m_image.Get(), (*run)[0].page.Get());
    }
    OwnedRun bare(own.Typeset(RichString(WideString("ab"), Format()), Rect{0, 0, 100, 0}));
    EXPECT_EQ(2u, bare.Count());
}

TEST_F(TypesetterTest, KerningAppliesWithinWordsAndAgainstSpaces)
{
    m_font->AddKerning('a', 'b', 2);
    m_font->AddKerning(' ', 'c', 1);
    OwnedRun run(m_typesetter.TypesetWithFont(WideString("ab cd"), Rect{0, 0, UNLIMITED, 0}, m_font.Get()));
    ASSERT_EQ(5u, run.Count());
    EXPECT_EQ(3, run[1].x);    // 5 - 2
    EXPECT_EQ(10, run[3].x);   // after the space at 8 (width 3), pulled 1 closer
}

TEST_F(TypesetterTest, PlainLayoutPlacesEveryCharacter)
{
    SmartPtr<Zelk::FontEx> font = TextTest::MakeFont(2);
    font->AddKerning('a', 'b', 1);
    OwnedRun run(Typesetter::TypesetPlain(WideString("ab\nc"), font.Get()));
    ASSERT_EQ(4u, run.Count());
    EXPECT_EQ(4, run[1].x);
    // The line feed gets an entry drawn with the glyph the font returns for it
    // (the lowest code, space); the next line is 2 + 10 lower, at x 0.
    EXPECT_EQ(' ', run[2].rect.x);
    EXPECT_EQ(9, run[2].x);
    EXPECT_EQ(0, run[3].x);
    EXPECT_EQ(12, run[3].y);
    EXPECT_EQ(Zelk::Color(0, 0, 0, 255), run[3].color);

    EXPECT_EQ(5 + 5 - 1 + 3 + 5, Zelk::Text::MeasureTextWidth(WideString("ab\nc"), font.Get()));
    EXPECT_EQ(0, Zelk::Text::MeasureTextWidth(WideString(), font.Get()));
}

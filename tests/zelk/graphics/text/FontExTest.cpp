// Bitmap font descriptions: reading, faults in the character list, glyph
// and kerning fallbacks, and loading by asset name through the file system.
#include <gtest/gtest.h>

#include <string>

#include "FontMaker.h"
#include "ImageGen.h"
#include "support/TestSupport.h"
#include "zelk/base/AssetDict.h"
#include "zelk/graphics/image/ImageLoader.h"
#include "zelk/graphics/text/FontEx.h"
#include "zelk/graphics/text/FontLoader.h"
#include "zelk/vfs/CachedFile.h"
#include "zelk/vfs/Vfs.h"

using Zelk::FontEx;
using Zelk::SmartPtr;

namespace {

// The stream covers the string's characters without a terminator, so "" gives an empty stream.
bool LoadText(FontEx& font, const std::string& xml)
{
    SmartPtr<Zelk::SeekableStream> stream =
        new Zelk::CachedFile(xml.data(), static_cast<uint32_t>(xml.size()), true);
    return font.Load(stream.Get());
}

// One character element with all the attributes the reader needs; y is 0 in each.
std::string Char(unsigned code, int x, int width, int height)
{
    return "<char code=\"" + std::to_string(code) + "\" x=\"" + std::to_string(x) + "\" y=\"0\" width=\"" +
           std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"/>";
}

// One pair, 65 before 86, and a default of 1 for pairs that are not listed.
const char* const KERNING = "<kerning default=\"1\"><pair left=\"65\" right=\"86\" distance=\"-2\"/></kerning>";

} // namespace

TEST(FontEx, ReadsGlyphsLeadingAndKerning)
{
    FontEx font;
    // Covers number forms as well: a hexadecimal leading offset, a negative x, and a code with a
    // leading zero that would be 66 if it were read as octal. The unknown element at the end must
    // not spoil the load.
    ASSERT_TRUE(LoadText(font, "<font leadingOffset=\"0x3\"><characters>" + Char(65, 0, 7, 12) +
                                   Char(86, 7, 8, 12) + "<char code=\"0102\" x=\"-1\" y=\"0\" width=\"4\" height=\"12\"/>"
                                   "</characters>" + KERNING + "<other/></font>"));
    EXPECT_EQ(3, font.m_leadingOffset);
    ASSERT_EQ(3u, font.GetGlyphCount());
    EXPECT_EQ(7, font.GetChar(65)->width);
    EXPECT_EQ(7, font.GetChar(86)->x);
    EXPECT_EQ(-1, font.GetChar(102)->x);  // "%u" reads codes in decimal
    EXPECT_EQ(12, font.GetHeight());
    EXPECT_EQ(-2, font.GetKerning(65, 86));
    // An unlisted pair takes the default of 1, but a left code of 0 gives 0 and not the default.
    EXPECT_EQ(1, font.GetKerning(65, 65));
    EXPECT_EQ(0, font.GetKerning(0, 65));
}

// A faulty entry ends the list without undoing the glyphs before it, and kerning is still read.
// Differing heights end the whole load at once. The result is false when no glyph was read, even
// though the kerning pair was.
TEST(FontEx, CharacterListFaults)
{
    struct Case {
        const char* what;
        std::string characters;
        bool result;
        size_t glyphs;
        size_t pairs;
    };
    // In the missing width case, code 67 is well formed but comes after the fault, so only one
    // glyph counts. With mixed heights the two glyphs of height 20 stay, yet the load fails and
    // the kerning count is 0.
    const Case cases[] = {
        {"duplicate code keeps the first", Char(65, 0, 7, 12) + Char(65, 50, 9, 12), true, 1, 1},
        {"missing width ends the list, kerning still read",
         Char(65, 0, 7, 12) + "<char code=\"66\" x=\"1\" y=\"0\" height=\"12\"/>" + Char(67, 0, 7, 12), true, 1, 1},
        {"empty value ends the list", "<char code=\"\" x=\"1\" y=\"0\" width=\"3\" height=\"12\"/>", false, 0, 1},
        {"mixed heights stop at once without kerning", Char(65, 0, 7, 20) + Char(66, 0, 7, 20) + Char(67, 0, 7, 24),
         false, 2, 0},
        {"no characters", "", false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FontEx font;
        EXPECT_EQ(c.result, LoadText(font, "<f><characters>" + c.characters + "</characters>" + KERNING + "</f>"));
        EXPECT_EQ(c.glyphs, font.GetGlyphCount());
        EXPECT_EQ(c.pairs, font.GetKerningCount());
    }
    // The counts above cannot tell which duplicate was kept; x can, being 0 for the first and 50
    // for the second.
    FontEx font;
    LoadText(font, "<f><characters>" + Char(65, 0, 7, 12) + Char(65, 50, 9, 12) + "</characters></f>");
    EXPECT_EQ(0, font.GetChar(65)->x);
}

TEST(FontEx, FirstNonZeroHeightIsTheFontHeight)
{
    FontEx font;
    // A zero height fixes nothing; the glyph read before the height is fixed keeps 0.
    EXPECT_TRUE(LoadText(font, "<f><characters>" + Char(65, 0, 7, 0) + Char(66, 0, 7, 14) + Char(67, 0, 7, 14) +
                                   "</characters></f>"));
    // Heights 0, 14 and 14 do not count as mixed, so all three glyphs are kept.
    EXPECT_EQ(3u, font.GetGlyphCount());
    EXPECT_EQ(14, font.GetChar(67)->height);
}

TEST(FontEx, UnreadableDescriptionsLeaveNoGlyphs)
{
    // In turn: an empty stream, elements that are never closed, plain text, and a declaration
    // without a root element.
    for (const char* text : {"", "<font><characters>", "not xml at all", "<?xml version=\"1.0\"?>"}) {
        FontEx font;
        EXPECT_FALSE(LoadText(font, text)) << text;
        EXPECT_EQ(0u, font.GetGlyphCount());
        // A font without glyphs answers an empty glyph and height 0.
        ASSERT_NE(nullptr, font.GetChar(65));
        EXPECT_EQ(0, font.GetChar(65)->width);
        EXPECT_EQ(0, font.GetHeight());
    }
    FontEx font;
    EXPECT_FALSE(font.Load(nullptr));
}

TEST(FontEx, MetricsBeyondAnyTextureRefuseTheFont)
{
    // Each text puts one metric out of range (width, x, height, leading offset, default kerning,
    // pair distance) and keeps the rest ordinary, so a refusal points at that metric. The numbers
    // all fit a signed 32-bit integer, so it takes a range check to refuse them.
    const std::string hostile[] = {
        "<f><characters>" + Char(65, 0, 2147483647, 14) + "</characters></f>",
        "<f><characters>" + Char(65, -99999, 7, 14) + "</characters></f>",
        "<f><characters>" + Char(65, 0, 7, 99999) + "</characters></f>",
        "<f leadingOffset=\"-2147483648\"><characters>" + Char(65, 0, 7, 14) + "</characters></f>",
        "<f><characters>" + Char(65, 0, 7, 14) + "</characters><kerning default=\"2000000000\"/></f>",
        "<f><characters>" + Char(65, 0, 7, 14) +
            "</characters><kerning><pair left=\"65\" right=\"65\" distance=\"-2000000000\"/></kerning></f>",
    };
    for (const std::string& text : hostile) {
        FontEx font;
        EXPECT_FALSE(LoadText(font, text)) << text;
    }
}

TEST(FontEx, GlyphFallbacks)
{
    FontEx letters;
    // Each glyph's x is its own code, so x tells which glyph answered.
    for (uint32_t c = 'A'; c <= 'Z'; ++c) letters.AddGlyph(c, FontEx::Glyph{static_cast<int32_t>(c), 0, 5, 9});
    EXPECT_EQ('A', letters.GetChar('z')->x);  // lowest code
    letters.AddGlyph(FontEx::REPLACEMENT_CHARACTER, FontEx::Glyph{1, 2, 3, 9});
    EXPECT_EQ(1, letters.GetChar('z')->x);    // U+FFFD when the font has it
    EXPECT_EQ('Q', letters.GetChar('Q')->x);
    // Adding a code a second time must not overwrite it, even with an all-zero glyph.
    letters.AddGlyph('Q', FontEx::Glyph{0, 0, 0, 0});
    EXPECT_EQ('Q', letters.GetChar('Q')->x);  // AddGlyph keeps the first
}

TEST(FontEx, ImageNameFollowsTheDescriptionPath)
{
    EXPECT_EQ("fonts/main.@linear", Zelk::FontImageName("fonts/main.xml@linear"));
    EXPECT_EQ("fonts/main.", Zelk::FontImageName("fonts/main.xml"));
    EXPECT_EQ("a@b.@", Zelk::FontImageName("a@b.xml@"));
}

namespace {

// A temporary folder whose "app/native" is the whole file system.
class FontFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestSupport::MakeDirs("app/native/fonts");
        Zelk::Vfs::Init();
        Zelk::Vfs::MountNative("", "", 0);
    }
    // Only one test sets the global dictionary, but clearing it here also covers a test that an
    // assertion ends early.
    void TearDown() override
    {
        Zelk::g_assetDict = nullptr;
        Zelk::Vfs::Shutdown();
    }
    // Paths are relative to the mounted root, so a file is written under the same name the loaders
    // are given.
    static void Put(const std::string& path, const std::string& text)
    {
        TestSupport::WriteFileText("app/native/" + path, text);
    }
    static void PutPng(const std::string& path)
    {
        std::vector<ImageGen::Rgba> pixels(8 * 4, ImageGen::Rgba{255, 255, 255, 255});
        ImageGen::PngOptions options;
        // Colour type 0 is grey, which decodes to the one-byte A8 format that the tests expect of
        // a font page.
        options.colorType = 0;
        ImageGen::Bytes png = ImageGen::MakePng(8, 4, pixels, options);
        TestSupport::WriteFileBytes("app/native/" + path, std::vector<unsigned char>(png.begin(), png.end()));
    }

    TestSupport::ScopedTempDir m_dir;
};

const char* const SMALL_FONT = "<font><characters><char code=\"65\" x=\"0\" y=\"0\" width=\"4\" height=\"4\"/>"
                               "</characters></font>";

} // namespace

TEST_F(FontFiles, LoadsDescriptionAndImageByExtensionSearch)
{
    Put("fonts/small.xml", SMALL_FONT);
    PutPng("fonts/small.png");
    // "@linear" is no part of the file name: the description is opened without it, and it is
    // passed on to the image, whose flags must then be exactly SURFACE_LINEAR.
    SmartPtr<FontEx> font = Zelk::LoadFontEx("fonts/small.xml@linear");
    ASSERT_TRUE(font);
    EXPECT_EQ(1u, font->GetGlyphCount());
    ASSERT_TRUE(font->m_image);
    EXPECT_EQ(8, font->m_image->GetWidth());
    EXPECT_EQ(Zelk::A8, font->m_image->GetPixelData()->m_format);
    EXPECT_EQ(static_cast<uint32_t>(Zelk::SURFACE_LINEAR), font->m_image->m_flags);
}

// The two files fail separately. Without a description there are neither glyphs nor image; without
// an image the glyphs are kept.
TEST_F(FontFiles, MissingFilesGiveAnEmptyFontNotNull)
{
    SmartPtr<FontEx> font = Zelk::LoadFontEx("fonts/none.xml");
    ASSERT_TRUE(font);
    EXPECT_EQ(0u, font->GetGlyphCount());
    EXPECT_FALSE(font->m_image);

    Put("fonts/noimage.xml", SMALL_FONT);
    SmartPtr<FontEx> glyphsOnly = Zelk::LoadFontEx("fonts/noimage.xml");
    EXPECT_EQ(1u, glyphsOnly->GetGlyphCount());
    EXPECT_FALSE(glyphsOnly->m_image);
}

TEST_F(FontFiles, AssetDictionarySharesFontsAndImages)
{
    Zelk::g_assetDict = new Zelk::AssetDict();
    Put("fonts/small.xml", SMALL_FONT);
    PutPng("fonts/small.png");
    // Loaded first and under its full name, so the font has to find this same surface through its
    // own shorter name.
    SmartPtr<Zelk::Surface> image = Zelk::AssetDict::Get<Zelk::Surface>("fonts/small.png");
    ASSERT_TRUE(image);

    SmartPtr<FontEx> a = Zelk::AssetDict::Get<FontEx>("fonts/small.xml");
    SmartPtr<FontEx> b = Zelk::AssetDict::Get<FontEx>("fonts/small.xml");
    ASSERT_TRUE(a);
    EXPECT_EQ(a.Get(), b.Get());
    // The image name "fonts/small." finds the surface already loaded as png.
    EXPECT_EQ(image.Get(), a->m_image.Get());
}

TEST_F(FontFiles, FontMakerOutputLoadsBack)
{
    // Round trip: the description and page image that FontMaker writes must load with the same
    // glyph count, kerning count and page width.
    FontMaker::Font made = FontMaker::MakeBuiltin(2, 1);
    ASSERT_TRUE(FontMaker::Write(made, "app/native/fonts/tiny"));
    SmartPtr<FontEx> font = Zelk::LoadFontEx("fonts/tiny.xml");
    ASSERT_TRUE(font->m_image);
    EXPECT_EQ(made.glyphs.size(), font->GetGlyphCount());
    EXPECT_EQ(made.kerning.size(), font->GetKerningCount());
    EXPECT_EQ(1, font->m_leadingOffset);
    EXPECT_EQ(12, font->GetHeight());
    EXPECT_EQ(2, font->GetKerning('L', 'T'));
    EXPECT_EQ(made.pageWidth, font->m_image->GetWidth());
    EXPECT_EQ(Zelk::A8, font->m_image->GetPixelData()->m_format);
    // U+FFFD stands in for codes the font lacks.
    EXPECT_EQ(font->GetChar(0xFFFD), font->GetChar(0x263A));
}

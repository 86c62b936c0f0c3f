// Screen text: block sizes, the order and colours of what it draws (through
// the recording batcher), and transformed drawing against plain drawing by
// readback on a headless GL context.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "GlTestContext.h"
#include "TextTestSupport.h"
#include "zelk/graphics/batcher/OpenGLBatcher.h"
#include "zelk/graphics/batcher/RecordingBatcher.h"
#include "zelk/graphics/pixeldata/PixelDataGL.h"
#include "zelk/graphics/text/RichString.h"
#include "zelk/graphics/text/ScreenText.h"
#include "zelk/graphics/text/Typesetter.h"

using Zelk::Color;
using Zelk::RichString;
using Zelk::ScreenText;
using Zelk::SmartPtr;
using Zelk::WideString;
using Zelk::Text::Format;

namespace {

// Gives the format a new font set of its own with one font in it. The first name added to a set
// becomes its default, so text finds this font although the format never names one. Colour is the
// one property set here.
Format FontFormat(Zelk::FontEx* font, const Color& color)
{
    Format f;
    f.m_fontSet = new Zelk::Text::FontSet();
    f.m_fontSet->AddFont("default", font);
    f.SetColor(color);
    return f;
}

// Installs a recording batcher as the global one, so that drawing ends up as vertices a test can
// inspect without a GL context. A test draws to m_target and then reads the result through
// Quads().
class ScreenTextDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_rec = new Zelk::RecordingBatcher();
        Zelk::g_batcher = m_rec;
        m_target = new Zelk::Surface(256, 128, Zelk::RGBA8888);
    }
    void TearDown() override
    {
        // The fixture lets go of the target while a batcher is still installed, and only then
        // clears the global.
        m_target = nullptr;
        Zelk::g_batcher = nullptr;
    }

    // Each drawn quad: its left x, top y and vertex colour.
    struct Quad {
        float x;
        float y;
        Color color;
    };
    // Flushes first so that pending geometry reaches the batches, then walks them in recorded
    // order, four vertices to a quad. An index into the result is therefore a position in the
    // drawing order, which the shadow tests rely on.
    std::vector<Quad> Quads()
    {
        m_rec->Flush();
        std::vector<Quad> quads;
        for (const Zelk::RecordingBatcher::Batch& b : m_rec->GetBatches()) {
            // Adding 3 to i, instead of subtracting it from the unsigned size, keeps an empty
            // batch from wrapping round to a huge limit.
            for (size_t i = 0; i + 3 < b.vertices.size(); i += 4) {
                Quad q{b.vertices[i].x, b.vertices[i].y,
                       Color(b.vertices[i].r, b.vertices[i].g, b.vertices[i].b, b.vertices[i].a)};
                // The minimum over the four corners gives the left and top edges whichever corner
                // comes first, even after a rotation has moved them.
                for (size_t k = 1; k < 4; ++k) {
                    q.x = std::min(q.x, b.vertices[i + k].x);
                    q.y = std::min(q.y, b.vertices[i + k].y);
                }
                quads.push_back(q);
            }
        }
        return quads;
    }

    Zelk::RecordingBatcher* m_rec = nullptr;
    SmartPtr<Zelk::Surface> m_target;
};

} // namespace

TEST(ScreenText, BlockSizes)
{
    SmartPtr<Zelk::FontEx> font = TextTest::MakeFont();
    Format format = FontFormat(font.Get(), Color());
    // A box height of 0 leaves the height to the text: two lines of 10 make 20. The width stays
    // the box's 100, although the lines are 10 wide.
    SmartPtr<ScreenText> open = new ScreenText(format, WideString("ab\ncd"), ScreenText::Box{100, 0});
    EXPECT_EQ(100, open->GetWidth());
    EXPECT_EQ(20, open->GetHeight());
    SmartPtr<ScreenText> fixed = new ScreenText(format, WideString("ab\ncd"), ScreenText::Box{100, 50});
    EXPECT_EQ(50, fixed->GetHeight());
    // Going back to height 0 drops the fixed 50 and takes the height from the text again.
    fixed->SetSize(ScreenText::Box{70, 0});
    EXPECT_EQ(70, fixed->GetWidth());
    EXPECT_EQ(20, fixed->GetHeight());

    SmartPtr<ScreenText> line = new ScreenText(font.Get(), WideString("abc"));
    EXPECT_EQ(15, line->GetWidth());
    EXPECT_EQ(10, line->GetHeight());
    // On one line the text needs 5 + 5 + 3 + 5 + 5 = 23 pixels, so at 12 it wraps after "ab". The
    // reported width is the box's 12, not the 10 of the wider line.
    SmartPtr<ScreenText> boxed = new ScreenText(font.Get(), WideString("ab cd"), ScreenText::Box{12, 0});
    EXPECT_EQ(12, boxed->GetWidth());
    EXPECT_EQ(20, boxed->GetHeight());

    SmartPtr<ScreenText> empty = new ScreenText(RichString(WideString(), format), ScreenText::Box{40, 0});
    EXPECT_EQ(40, empty->GetWidth());
    EXPECT_EQ(0, empty->GetHeight());
    SmartPtr<ScreenText> taken = new ScreenText(Zelk::Text::NewEmptyGlyphRun());
    EXPECT_EQ(0, taken->GetWidth());
    EXPECT_EQ(0, taken->GetHeight());
}

TEST_F(ScreenTextDraw, ShadowPassCompletesBeforeColouredGlyphs)
{
    SmartPtr<Zelk::FontEx> font = TextTest::MakeFont();  // alpha-only page
    RichString text(WideString("ab"), FontFormat(font.Get(), Color(255, 0, 0)));
    // Sets a colour and no font set; the appended run takes its font from the first run.
    Format blue;
    blue.SetColor(Color(0, 0, 255));
    text.Append(WideString("c"), blue);
    SmartPtr<ScreenText> st = new ScreenText(text, ScreenText::Box{100, 0});
    st->SetShadow(true);
    st->Draw(*m_target, 10, 20);

    std::vector<Quad> quads = Quads();
    // Three glyphs in two passes: quads 0 to 2 are the shadows and 3 to 5 the glyphs, so the loop
    // pairs i with 3 + i. Each shadow lies one pixel right of and below its glyph.
    ASSERT_EQ(6u, quads.size());
    const float xs[] = {10, 15, 20};
    const Color colors[] = {Color(255, 0, 0), Color(255, 0, 0), Color(0, 0, 255)};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(xs[i] + 1, quads[i].x);
        EXPECT_FLOAT_EQ(21, quads[i].y);
        EXPECT_EQ(Color(0, 0, 0, 255), quads[i].color);
        EXPECT_FLOAT_EQ(xs[i], quads[3 + i].x);
        EXPECT_FLOAT_EQ(20, quads[3 + i].y);
        EXPECT_EQ(colors[i], quads[3 + i].color);
    }
}

TEST_F(ScreenTextDraw, ColourPagesKeepTheirOwnColours)
{
    SmartPtr<Zelk::FontEx> font = TextTest::MakeFont(0, 10, Zelk::RGBA8888);
    SmartPtr<ScreenText> st =
        new ScreenText(FontFormat(font.Get(), Color(255, 0, 0)), WideString("ab"), ScreenText::Box{100, 0});
    st->SetShadow(true);
    st->Draw(*m_target, 0, 0);
    std::vector<Quad> quads = Quads();
    ASSERT_EQ(4u, quads.size());
    EXPECT_EQ(Color(0, 0, 0, 255), quads[0].color);  // the shadow is black on any page
    // White vertices, not the format's red: a page with colours of its own is not tinted, unlike
    // an alpha-only page.
    EXPECT_EQ(Color(255, 255, 255, 255), quads[2].color);
    EXPECT_EQ(Color(255, 255, 255, 255), quads[3].color);
}

TEST_F(ScreenTextDraw, MissingOrInvisibleFirstPageDrawsNothing)
{
    SmartPtr<Zelk::FontEx> font = TextTest::MakeFont();
    SmartPtr<ScreenText> hidden = new ScreenText(font.Get(), WideString("ab"));
    hidden->SetShadow(true);
    // Changed after the text was built, so the page's alpha has to be read when drawing, not when
    // laying out.
    font->m_image->m_alpha = 0;
    hidden->Draw(*m_target, 0, 0);
    hidden->DrawRotated(*m_target, 0, 0, 0.5f, 1.0f, 0, 0);

    SmartPtr<Zelk::FontEx> imageless = TextTest::MakeFont();
    imageless->m_image = nullptr;
    SmartPtr<ScreenText> missing = new ScreenText(imageless.Get(), WideString("ab"));
    missing->SetShadow(true);
    missing->Draw(*m_target, 0, 0);

    SmartPtr<ScreenText> empty = new ScreenText(Zelk::Text::NewEmptyGlyphRun());
    empty->Draw(*m_target, 0, 0);
    // The recorder is read once, after all the draws, so a stray quad from any of them fails here.
    EXPECT_TRUE(Quads().empty());
}

// The shadow offset is added after the rotation. Turned along with the text, (1, 1) would become
// (-1, 1) and put the shadow of b at (39, 56) instead of (41, 56).
TEST_F(ScreenTextDraw, TransformedShadowStaysOnTheTargetAxes)
{
    SmartPtr<Zelk::FontEx> font = TextTest::MakeFont();
    SmartPtr<ScreenText> st = new ScreenText(font.Get(), WideString("ab"));
    st->SetShadow(true);
    // A quarter turn about (0, 0): glyph b (at x 5) lands below the pivot.
    st->DrawRotated(*m_target, 50, 50, 1.5707963f, 1.0f, 0.0f, 0.0f);
    std::vector<Quad> quads = Quads();
    ASSERT_EQ(4u, quads.size());
    // Compared with a tolerance because the angle is a float approximation of a quarter turn.
    EXPECT_NEAR(41, quads[1].x, 1e-3);  // shadow of b: x 50 - 10 + 1
    EXPECT_NEAR(56, quads[1].y, 1e-3);  // y 50 + 5 + 1
    EXPECT_NEAR(40, quads[3].x, 1e-3);
    EXPECT_NEAR(55, quads[3].y, 1e-3);
    EXPECT_EQ(Color(0, 0, 0, 255), quads[0].color);
}

namespace {

// A 16 x 16 alpha page whose glyph cells hold distinct patterns.
SmartPtr<Zelk::FontEx> PatternFont()
{
    SmartPtr<Zelk::MemPixelData> pixels = new Zelk::MemPixelData(16, 16, Zelk::A8);
    // Row 0 is clear at x 0, 5, 10 and 15, row 1 at x 1, 6 and 11, and so on along diagonals, so a
    // glyph sampled one texel off gives different pixels. Rows are addressed through m_pitch,
    // which need not equal the width.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) pixels->GetData()[y * pixels->m_pitch + x] = ((x * 7 + y * 3) % 5) ? 255 : 0;
    SmartPtr<Zelk::FontEx> font = new Zelk::FontEx();
    font->AddGlyph('a', Zelk::FontEx::Glyph{0, 0, 6, 8});
    font->AddGlyph('b', Zelk::FontEx::Glyph{6, 0, 5, 8});
    font->AddGlyph('c', Zelk::FontEx::Glyph{3, 8, 7, 8});
    font->AddKerning('a', 'b', 1);
    font->m_image = new Zelk::Surface(pixels.Get());
    return font;
}

} // namespace

TEST(ScreenTextGl, IdentityTransformDrawsThePlainPixels)
{
    TestSupport::GlTestContext ctx(64, 64);
    ASSERT_TRUE(ctx.IsValid()) << ctx.Error();
    // A static shared by the whole process, so it is set explicitly before the engine starts and
    // the pixel positions do not depend on an earlier value.
    Zelk::OpenGLBatcher::s_renderScale = 1.0f;
    ctx.InitEngine();
    {
        // The inner scope releases the surfaces, font and text before ShutdownEngine runs.
        SmartPtr<Zelk::Surface> display = new Zelk::Surface(ctx.Display());
        SmartPtr<Zelk::FontEx> font = PatternFont();
        Format format = FontFormat(font.Get(), Color(40, 200, 90));
        SmartPtr<ScreenText> st = new ScreenText(format, WideString("abc\ncab"), ScreenText::Box{60, 0});
        st->SetShadow(true);

        display->Clear(Color(20, 20, 20));
        st->Draw(*display, 7, 9);
        // Drawing is batched; without the flush the readback could miss the text.
        Zelk::g_batcher->Flush();
        std::vector<uint8_t> plain = ctx.ReadWindowAll();

        display->Clear(Color(20, 20, 20));
        st->DrawRotated(*display, 7, 9, 0.0f, 1.0f, 0.0f, 0.0f);
        Zelk::g_batcher->Flush();
        std::vector<uint8_t> turned = ctx.ReadWindowAll();

        ASSERT_EQ(plain.size(), turned.size());
        size_t differing = 0;
        // Four bytes a pixel, of which the three colour bytes are compared and alpha is left out.
        for (size_t i = 0; i < plain.size(); i += 4)
            if (std::memcmp(&plain[i], &turned[i], 3) != 0) ++differing;
        EXPECT_EQ(0u, differing);
        // The text did draw: glyph colour and shadow black are both present.
        size_t green = 0;
        size_t black = 0;
        for (size_t i = 0; i < plain.size(); i += 4) {
            if (plain[i] == 40 && plain[i + 1] == 200 && plain[i + 2] == 90) ++green;
            if (plain[i] == 0 && plain[i + 1] == 0 && plain[i + 2] == 0) ++black;
        }
        // Two blank frames would also compare equal, so this keeps the test meaningful. The two
        // lines cover 2 * (48 + 40 + 56) = 288 texels, about four fifths of them set, which leaves
        // the limit ample room.
        EXPECT_GT(green, 50u);
        EXPECT_GT(black, 10u);
    }
    ctx.ShutdownEngine();
}

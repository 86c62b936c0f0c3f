/*
 * Drives the OpenGL batcher and checks the state it reports, the GL calls it makes and the pixels
 * that come back. State setters choose the program and blending, the Add and Reserve calls queue
 * vertices and indices, and the queue is drawn on a flush, on a real state change or when it is
 * full. GlCallCounter is reset after the setup, so that earlier calls are not counted. Fill and
 * Blit set the state and queue a quad; the expected values assume a window 64 pixels high, read
 * with row 0 at the top.
 */
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GlCallCounter.h"
#include "GlTestUtil.h"

using namespace Zelk;
using namespace GlTest;

namespace {

class OpenGLBatcherTest : public GlFixture {};

} // namespace

// The steps run in order on one batcher and each inherits the state the previous one left, so a
// row cannot be moved or removed on its own. Turning texturing back on, for example, returns to
// the alpha-only program because that texture is still bound.
TEST_F(OpenGLBatcherTest, ProgramFollowsTheStateTable)
{
    OpenGLBatcher* b = GlBatcher();
    SmartPtr<PixelDataGL> plain = MakeTexture(1, 1, RGBA8888, { 1, 2, 3, 4 });
    SmartPtr<PixelDataGL> alphaOnly = MakeTexture(1, 1, A8, { 9 });
    SmartPtr<PixelDataGL> colorPart = MakeTexture(1, 1, RGB888, { 1, 2, 3 });
    SmartPtr<PixelDataGL> alphaPart = MakeTexture(1, 1, RGB888, { 0, 0, 0 });
    SmartPtr<PixelDataComposite> composite(new PixelDataComposite(colorPart.Get(), alphaPart.Get()));
    SmartPtr<OpenGLShader> custom(new OpenGLShader(false));
    custom->SetSources(ShaderLibrary::TintVertex, ShaderLibrary::TintFragment);

    // Looked up while the table is built, before the first action runs, so the comparison relies
    // on the program objects staying the same through the state changes.
    auto prog = [&](OpenGLBatcher::BatchProgram p) { return b->GetProgram(p); };
    struct Step {
        const char* what;
        std::function<void()> action;
        OpenGLShader* expected;
    };
    const Step steps[] = {
        { "texturing on, plain texture", [&] { b->SetTexturing(true); b->SetTexture(plain.Get(), 0, 255); },
          prog(OpenGLBatcher::PROGRAM_TEXTURING) },
        { "alpha-only texture", [&] { b->SetTexture(alphaOnly.Get(), 0, 255); },
          prog(OpenGLBatcher::PROGRAM_ALPHA_TEXTURING) },
        { "texturing off", [&] { b->SetTexturing(false); }, prog(OpenGLBatcher::PROGRAM_SOLID) },
        { "texturing on again", [&] { b->SetTexturing(true); }, prog(OpenGLBatcher::PROGRAM_ALPHA_TEXTURING) },
        { "colour key on", [&] { b->SetColorKey(true, 1, 0, 1); }, prog(OpenGLBatcher::PROGRAM_COLOR_KEY) },
        { "plain texture under the key", [&] { b->SetTexture(plain.Get(), 0, 255); },
          prog(OpenGLBatcher::PROGRAM_COLOR_KEY) },
        { "key off, plain texture still bound", [&] { b->SetColorKey(false, 0, 0, 0); },
          prog(OpenGLBatcher::PROGRAM_TEXTURING) },
        { "composite", [&] { b->SetColorKey(true, 1, 0, 1); b->SetTexture(composite.Get(), 0, 255); },
          prog(OpenGLBatcher::PROGRAM_COMPOSITE) },
        { "custom program", [&] { b->SetCustomShader(custom.Get()); }, custom.Get() },
        { "state changes keep the custom program",
          [&] { b->SetTexturing(false); b->SetColorKey(true, 0, 1, 0); }, custom.Get() },
        { "custom program released", [&] { b->SetCustomShader(nullptr); }, prog(OpenGLBatcher::PROGRAM_SOLID) },
        { "key off while untextured", [&] { b->SetColorKey(true, 1, 0, 1); b->SetColorKey(false, 0, 0, 0); },
          prog(OpenGLBatcher::PROGRAM_COLOR_KEY) },
    };
    for (const Step& step : steps) {
        step.action();
        EXPECT_EQ(b->GetCurrentProgram(), step.expected) << step.what;
    }
    // The last row ends with the colour-key program current although the key is off, so the flag
    // is checked apart from the program.
    EXPECT_FALSE(b->IsColorKeyOn());
}

// Texturing and the key are set first, so that binding the composite is what turns the key off.
// The bind also uploads both halves, and the bound name reported is the colour half's.
TEST_F(OpenGLBatcherTest, CompositeBindSwitchesTheColourKeyOff)
{
    OpenGLBatcher* b = GlBatcher();
    SmartPtr<PixelDataGL> colorPart = MakeTexture(1, 1, RGB888, { 1, 2, 3 });
    SmartPtr<PixelDataGL> alphaPart = MakeTexture(1, 1, RGB888, { 0, 0, 0 });
    SmartPtr<PixelDataComposite> composite(new PixelDataComposite(colorPart.Get(), alphaPart.Get()));
    b->SetTexturing(true);
    b->SetColorKey(true, 1, 0, 1);
    b->SetTexture(composite.Get(), 0, 255);
    EXPECT_FALSE(b->IsColorKeyOn());
    EXPECT_TRUE(colorPart->IsUploaded());
    EXPECT_TRUE(alphaPart->IsUploaded());
    EXPECT_EQ(b->GetBoundTexture(), colorPart->GetTextureName());
}

TEST_F(OpenGLBatcherTest, BlendingDecisionTable)
{
    OpenGLBatcher* b = GlBatcher();
    SmartPtr<PixelDataGL> rgb565 = MakeTexture(1, 1, RGB565, { 0, 0 });
    SmartPtr<PixelDataGL> rgba = MakeTexture(1, 1, RGBA8888, { 0, 0, 0, 0 });
    // Blending is on when the alpha argument is below 255, the texture has an alpha channel or the
    // mode is not 0. The last row repeats the first, to show that blending also goes off again
    // after rows that needed it.
    struct Case { PixelDataGL* tex; uint8_t alpha; int mode; bool blend; };
    const Case cases[] = {
        { rgb565.Get(), 255, 0, false },
        { rgb565.Get(), 254, 0, true },
        { rgba.Get(), 255, 0, true },
        { rgb565.Get(), 255, 1, true },
        { rgb565.Get(), 255, 0, false },
    };
    b->SetTexturing(true);
    for (const Case& c : cases) {
        b->SetBlendMode(c.mode);
        b->SetTexture(c.tex, 0, c.alpha);
        EXPECT_EQ(b->IsBlendingOn(), c.blend) << int(c.alpha) << " mode " << c.mode;
        EXPECT_EQ(glIsEnabled(GL_BLEND) == GL_TRUE, c.blend);
    }
    // With no texture in use and mode 0 left from the last row, alpha alone decides: 255 is
    // opaque, 10 blends.
    b->SetTexturing(false);
    b->SetAlpha(255);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    b->SetAlpha(10);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
}

// Alpha 128 weighs the new colour by 128/255. Normal blending gives red 255 x 128/255 = 128 and
// keeps 127 of the blue; additive gives green 128 and leaves blue at 255. The tolerance of 2
// allows for rounding in the blend, while the opaque fill must match exactly.
TEST_F(OpenGLBatcherTest, NormalAndAdditiveBlendingReadBack)
{
    Fill(Display(), All(), 0, 0, 64, 64, Color(0, 0, 255, 255));
    Fill(Display(), All(), 0, 0, 32, 64, Color(255, 0, 0, 128));     // normal over blue
    Fill(Display(), All(), 32, 0, 32, 64, Color(0, 255, 0, 128), 1); // additive over blue
    ExpectNear(Read(10, 10), Pixel{ 128, 0, 127, 0 }, 2, "normal");
    ExpectNear(Read(50, 10), Pixel{ 0, 128, 255, 255 }, 2, "additive");
    Fill(Display(), All(), 0, 0, 64, 8, Color(10, 20, 30, 255));      // opaque: exact
    EXPECT_EQ(Read(5, 5), (Pixel{ 10, 20, 30, 255 }));
}

TEST_F(OpenGLBatcherTest, DisplayScissorIsFlippedToGLRows)
{
    // Position and size counted from the top: columns 4 to 13, rows 2 to 6. GL counts rows from
    // the bottom, so the box starts at 64 - 2 - 5 = 57.
    Rect box = { 4, 2, 10, 5 };
    Fill(Display(), box, 0, 0, 64, 64, Color(255, 255, 255, 255));
    GLint gl[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, gl);
    EXPECT_EQ(gl[0], 4);
    EXPECT_EQ(gl[1], 64 - 2 - 5);
    EXPECT_EQ(gl[2], 10);
    EXPECT_EQ(gl[3], 5);
    EXPECT_EQ(Read(4, 2)[0], 255);   // top-left corner of the box, counted from the top
    EXPECT_EQ(Read(13, 6)[0], 255);  // bottom-right corner
    EXPECT_EQ(Read(14, 6)[0], 0);
    EXPECT_EQ(Read(4, 7)[0], 0);
    // An unflipped box would cover GL rows 2 to 6, which are rows 57 to 61 from the top, and row
    // 58 falls inside that.
    EXPECT_EQ(Read(4, 58)[0], 0);    // where an unflipped box would have been
}

TEST_F(OpenGLBatcherTest, TextureTargetKeepsScissorAndDrawsUpright)
{
    SmartPtr<PixelDataGL> target(new PixelDataGL(16, 16, RGBA8888));
    Rect box = { 0, 0, 16, 4 };
    // A texture target takes the rectangle unflipped, so y stays 0; a flip would have given 16 - 0
    // - 4 = 12.
    Fill(target.Get(), box, 0, 0, 16, 16, Color(255, 0, 0, 255)); // only the top four rows
    GLint gl[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, gl);
    EXPECT_EQ(gl[1], 0);
    EXPECT_EQ(gl[3], 4);
    GlBatcher()->Flush();
    // Texture row 0 is GL's first row.
    EXPECT_EQ(m_ctx.ReadGL(3, 0)[0], 255);
    EXPECT_EQ(m_ctx.ReadGL(3, 8)[0], 0);
    EXPECT_EQ(m_ctx.ReadGL(3, 8)[3], 255); // a new target starts opaque black

    Blit(Display(), All(), target.Get(), 0, 0, 16, 16);
    EXPECT_EQ(Read(3, 1)[0], 255); // drawn back onto the display, the red band is on top
    EXPECT_EQ(Read(3, 12)[0], 0);
}

TEST_F(OpenGLBatcherTest, ScaleWidensTheDisplayRange)
{
    // At scale 2 one window pixel is two units, so the 64-unit square covers 32 pixels a side:
    // pixel 10 is inside and pixel 40 outside.
    ASSERT_TRUE(GlBatcher()->SetScale(2.0f));
    // Logical units now span twice the window; so does the clip rectangle.
    Fill(Display(), Rect{ 0, 0, 128, 128 }, 0, 0, 64, 64, Color(0, 255, 0, 255));
    EXPECT_EQ(Read(10, 10)[1], 255);
    EXPECT_EQ(Read(40, 10)[1], 0);
    EXPECT_EQ(Read(10, 40)[1], 0);
    EXPECT_FALSE(GlBatcher()->SetScale(0.0f));
    ASSERT_TRUE(GlBatcher()->SetScale(1.0f));
}

// The scissor rectangle is in the same units as the drawing: at scale 2 a
// clip of (20, 10, 40, 30) units covers window pixels (10, 5) to (29, 19).
TEST_F(OpenGLBatcherTest, ScissorAtScaleOtherThanOneIsInWindowPixels)
{
    ASSERT_TRUE(GlBatcher()->SetScale(2.0f));
    // Halving gives (10, 5, 20, 15) in window pixels, and the flip puts the box's lower edge at 64
    // - 5 - 15 = 44.
    Fill(Display(), Rect{ 20, 10, 40, 30 }, 0, 0, 128, 128, Color(0, 255, 0, 255));
    GLint gl[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, gl);
    EXPECT_EQ(gl[0], 10);
    EXPECT_EQ(gl[1], 64 - 20);
    EXPECT_EQ(gl[2], 20);
    EXPECT_EQ(gl[3], 15);
    struct Case {
        int x, y;
        bool inside;
    };
    // Two opposite corners must be drawn; the other four points lie one pixel beyond each side, so
    // an error of one pixel shows.
    for (const Case& c : { Case{ 10, 5, true }, Case{ 29, 19, true }, Case{ 9, 5, false }, Case{ 30, 19, false },
                           Case{ 10, 4, false }, Case{ 10, 20, false } })
        EXPECT_EQ(Read(c.x, c.y)[1], c.inside ? 255 : 0) << c.x << "," << c.y;
    ASSERT_TRUE(GlBatcher()->SetScale(1.0f));
}

TEST_F(OpenGLBatcherTest, ColourKeyDiscardsOnlyTheExactKey)
{
    SmartPtr<PixelDataGL> tex = MakeTexture(2, 1, RGB888, { 255, 0, 255, 254, 0, 255 });
    Fill(Display(), All(), 0, 0, 64, 64, Color(0, 0, 40, 255));
    Blit(Display(), All(), tex.Get(), 0, 0, 64, 16, 255, true);
    EXPECT_EQ(Read(10, 8), (Pixel{ 0, 0, 40, 255 }));   // key texel: discarded
    EXPECT_EQ(Read(50, 8), (Pixel{ 254, 0, 255, 255 })); // one step off: drawn
}

TEST_F(OpenGLBatcherTest, CompositeAndAlphaOnlyPrograms)
{
    SmartPtr<PixelDataGL> colorPart = MakeTexture(2, 1, RGB888, { 200, 100, 50, 200, 100, 50 });
    SmartPtr<PixelDataGL> alphaPart = MakeTexture(2, 1, RGB888, { 0, 0, 0, 255, 0, 0 });
    SmartPtr<PixelDataComposite> composite(new PixelDataComposite(colorPart.Get(), alphaPart.Get()));
    Fill(Display(), All(), 0, 0, 64, 64, Color(0, 0, 0, 255));
    Blit(Display(), All(), composite.Get(), 0, 0, 64, 16);
    EXPECT_EQ(Read(10, 8), (Pixel{ 200, 100, 50, 255 })); // inverted coverage red 0: opaque
    EXPECT_EQ(Read(50, 8), (Pixel{ 0, 0, 0, 255 }));      // red 255: transparent

    SmartPtr<PixelDataGL> mask = MakeTexture(1, 1, A8, { 128 });
    Batcher* b = g_batcher.Get();
    b->SetTexturing(true);
    b->SetRenderTarget(Display(), 0);
    b->SetTexture(mask.Get(), 0, 255);
    b->SetColorKey(false, 0, 0, 0);
    // The texture coordinates run to the scale of one texel, which spans the whole 1 by 1 mask.
    // Mask 128 over black then gives blue 255 x 128/255 = 128.
    AddRect(0, 32, 64, 16, Color(0, 0, 255, 255), 0, 0, mask->m_uScale, mask->m_vScale);
    ExpectNear(Read(10, 40), Pixel{ 0, 0, 128, 255 }, 1, "alpha-only texel in vertex colour");
}

// A quad is 4 vertices and 6 indices, so 2730 quads make 10920 and 16380. One more would need
// 16386 indices, past the batch size, so the pending quads are drawn first and the new one starts
// the next batch whole, not split.
TEST_F(OpenGLBatcherTest, QuadAndTriangleLimitsFlushWholePrimitives)
{
    OpenGLBatcher* b = GlBatcher();
    Fill(Display(), All(), 100, 100, 1, 1, Color(1, 1, 1, 255)); // set the state; off screen
    b->Flush();
    GlCallCounter::Reset();
    for (int i = 0; i < 2730; ++i) AddRect(100, 100, 1, 1, Color(1, 1, 1, 255));
    EXPECT_EQ(b->GetPendingIndexCount(), 16380);
    EXPECT_EQ(b->GetPendingVertexCount(), 10920);
    EXPECT_EQ(GlCallCounter::Count("glDrawElements"), 0);
    AddRect(100, 100, 1, 1, Color(1, 1, 1, 255)); // the 2731st quad of the batch
    EXPECT_EQ(GlCallCounter::Count("glDrawElements"), 1);
    EXPECT_EQ(GlCallCounter::LastDrawCount(), 16380);
    EXPECT_EQ(b->GetPendingIndexCount(), 6);
    EXPECT_EQ(b->GetPendingVertexCount(), 4);

    // Triangles fill up to 16383 indices before flushing.
    b->Flush();
    for (int i = 0; i < 2730; ++i) AddRect(100, 100, 1, 1, Color(1, 1, 1, 255));
    Batcher::Vertex t = V(100, 100, 0, 0, Color());
    b->AddTriangle(&t, &t, &t);
    EXPECT_EQ(b->GetPendingIndexCount(), 16383);
    GlCallCounter::Reset();
    b->AddTriangle(&t, &t, &t);
    EXPECT_EQ(GlCallCounter::LastDrawCount(), 16383);
    EXPECT_EQ(b->GetPendingIndexCount(), 3);
    EXPECT_EQ(b->GetPendingVertexCount(), 3);
    b->Flush();
}

TEST_F(OpenGLBatcherTest, ReserveRefusesOversizeAndFlushesWhenFull)
{
    OpenGLBatcher* b = GlBatcher();
    Fill(Display(), All(), 100, 100, 1, 1, Color(1, 1, 1, 255));
    // More than a batch can hold: the refusal returns null pointers, and the quad already queued
    // is neither drawn nor disturbed.
    Batcher::Reservation none = b->Reserve(16385, 0);
    EXPECT_EQ(none.vertices, nullptr);
    EXPECT_EQ(none.indices, nullptr);
    EXPECT_EQ(none.baseIndex, 0);
    EXPECT_EQ(b->GetPendingVertexCount(), 4);

    // With the quad from Fill this makes 2730 quads. Ten more indices would give 16390, so the
    // reservation draws first and its base index restarts at 0.
    for (int i = 0; i < 2729; ++i) AddRect(100, 100, 1, 1, Color(1, 1, 1, 255));
    ASSERT_EQ(b->GetPendingIndexCount(), 16380);
    GlCallCounter::Reset();
    Batcher::Reservation r = b->Reserve(10, 10);
    EXPECT_EQ(GlCallCounter::Count("glDrawElements"), 1);
    EXPECT_EQ(r.baseIndex, 0);
    ASSERT_NE(r.vertices, nullptr);
    for (int i = 0; i < 10; ++i) {
        r.vertices[i] = V(100, 100, 0, 0, Color());
        // Indices count from the start of the batch, not of the reservation, so the caller must
        // add baseIndex.
        r.indices[i] = static_cast<uint16_t>(r.baseIndex + i % 3);
    }
    Batcher::Reservation next = b->Reserve(1, 0);
    EXPECT_EQ(next.baseIndex, 10);
    EXPECT_EQ(next.vertices, r.vertices + 10);
    next.vertices[0] = V(100, 100, 0, 0, Color());
    b->Flush();

    // Vertices alone can fill the batch: a quad after a large vertex-only
    // reservation starts a new batch rather than writing past the array.
    Batcher::Reservation big = b->Reserve(16383, 0);
    ASSERT_NE(big.vertices, nullptr);
    for (int i = 0; i < 16383; ++i) big.vertices[i] = V(100, 100, 0, 0, Color());
    AddRect(100, 100, 1, 1, Color(1, 1, 1, 255));
    EXPECT_EQ(b->GetPendingVertexCount(), 4);
    EXPECT_EQ(b->GetPendingIndexCount(), 6);
}

TEST_F(OpenGLBatcherTest, UnchangedStateMakesNoGLCall)
{
    OpenGLBatcher* b = GlBatcher();
    SmartPtr<PixelDataGL> tex = MakeTexture(1, 1, RGBA8888, { 1, 2, 3, 4 });
    Rect box = { 1, 2, 30, 40 };
    // The values repeat exactly on the second call, and SetTexture and SetAlpha agree on 200, so
    // nothing in the second round counts as a change.
    auto setAll = [&] {
        b->SetCustomShader(nullptr);
        b->SetTexturing(true);
        b->SetRenderTarget(Display(), 0);
        b->SetTexture(tex.Get(), 0, 200);
        b->SetScissor(&box);
        b->SetBlendMode(1);
        b->SetColorKey(true, 1.0f, 0.0f, 1.0f);
        b->SetLineMode(false);
        b->SetAlpha(200);
    };
    setAll();
    AddRect(0, 0, 4, 4, Color(255, 255, 255, 200));
    GlCallCounter::Reset();
    setAll();
    EXPECT_EQ(GlCallCounter::Total(), 0);
    EXPECT_EQ(b->GetPendingIndexCount(), 6); // nothing flushed

    // A real program switch flushes, and the program put in use gets "screen".
    b->SetTexturing(false);
    EXPECT_EQ(GlCallCounter::Count("glDrawElements"), 1);
    EXPECT_EQ(GlCallCounter::Count("glUseProgram"), 1);
    EXPECT_EQ(GlCallCounter::Count("glUniform3f"), 1);
    b->SetTexturing(true);
    EXPECT_EQ(GlCallCounter::Count("glUseProgram"), 2);
    EXPECT_EQ(GlCallCounter::Count("glUniform3f"), 2);

    b->Clear(0.5f, 0, 0, 1);
    EXPECT_EQ(b->GetPendingIndexCount(), 0);
    GlCallCounter::Reset();
    b->Clear(0.5f, 0, 0, 1); // same bytes: only the clear itself
    EXPECT_EQ(GlCallCounter::Count("glClearColor"), 0);
    EXPECT_EQ(GlCallCounter::Count("glClear"), 1);
    b->Flush();
    EXPECT_EQ(GlCallCounter::Count("glDrawElements"), 0); // an empty batch draws nothing
}

TEST_F(OpenGLBatcherTest, ClearDropsPendingGeometry)
{
    Fill(Display(), All(), 0, 0, 64, 64, Color(255, 255, 255, 255));
    GlCallCounter::Reset();
    g_batcher->Clear(0, 0, 1, 1);
    EXPECT_EQ(GlCallCounter::Count("glDrawElements"), 0);
    EXPECT_EQ(Read(20, 20), (Pixel{ 0, 0, 255, 255 }));
}

TEST_F(OpenGLBatcherTest, DestroyingTargetDropsBatchAndDestroyingTextureDrawsIt)
{
    OpenGLBatcher* b = GlBatcher();
    {
        // The batcher does not keep its target alive. When this scope ends the drawing has nowhere
        // left to go, so the batch is dropped and the target pointer is cleared rather than left
        // dangling.
        SmartPtr<PixelDataGL> target(new PixelDataGL(8, 8, RGBA8888));
        Fill(target.Get(), Rect{ 0, 0, 8, 8 }, 0, 0, 8, 8, Color(255, 0, 0, 255));
        GlCallCounter::Reset();
    }
    EXPECT_EQ(GlCallCounter::Count("glDrawElements"), 0);
    EXPECT_EQ(b->GetPendingVertexCount(), 0);
    EXPECT_EQ(b->GetRenderTarget(), nullptr);

    {
        // A texture is the opposite case: the display still needs the pending quad, so the release
        // must draw it before the texture goes.
        SmartPtr<PixelDataGL> tex = MakeTexture(1, 1, RGBA8888, { 0, 255, 0, 255 });
        Blit(Display(), All(), tex.Get(), 0, 0, 64, 64);
        GlCallCounter::Reset();
    }
    EXPECT_EQ(GlCallCounter::Count("glDrawElements"), 1);
    EXPECT_EQ(Read(30, 30), (Pixel{ 0, 255, 0, 255 }));
}

// A composite released while a batch that uses it is pending: both halves
// are still there when the batch draws, so its transparent half stays
// transparent.
TEST_F(OpenGLBatcherTest, ReleasingACompositeDrawsItsPendingBatchWithTheAlphaHalf)
{
    Fill(Display(), All(), 0, 0, 64, 64, Color(0, 0, 255, 255));
    {
        // The halves are temporaries released at the end of this statement, so afterwards the
        // composite is what keeps them alive, and ending the scope releases both together.
        SmartPtr<PixelDataComposite> composite(
            new PixelDataComposite(MakeTexture(2, 1, RGB888, { 200, 100, 50, 200, 100, 50 }).Get(),
                                   MakeTexture(2, 1, RGB888, { 0, 0, 0, 255, 0, 0 }).Get()));
        Blit(Display(), All(), composite.Get(), 0, 0, 64, 16);
        GlCallCounter::Reset();
    }
    EXPECT_EQ(GlCallCounter::Count("glDrawElements"), 1);
    g_batcher->Flush();
    EXPECT_EQ(Read(10, 8), (Pixel{ 200, 100, 50, 255 }));
    EXPECT_EQ(Read(50, 8), (Pixel{ 0, 0, 255, 255 })) << "the alpha half hides the colour";
}

TEST_F(OpenGLBatcherTest, LineStripJoinsEachVertexToThePrevious)
{
    OpenGLBatcher* b = GlBatcher();
    Fill(Display(), All(), 0, 0, 0, 0, Color(255, 255, 255, 255));
    b->SetLineMode(true);
    // Half-unit coordinates pass through pixel centres, so the line falls on row 10 rather than
    // between two rows.
    Batcher::Vertex p0 = V(10.5f, 10.5f, 0, 0, Color(255, 255, 255, 255));
    Batcher::Vertex p1 = V(50.5f, 10.5f, 0, 0, Color(255, 255, 255, 255));
    Batcher::Vertex p2 = V(50.5f, 50.5f, 0, 0, Color(255, 255, 255, 255));
    b->AddLine(&p0, &p1);
    b->AddVertex(&p2);
    EXPECT_EQ(b->GetPendingIndexCount(), 4);
    EXPECT_EQ(Read(30, 10)[0], 255); // P0-P1
    EXPECT_EQ(Read(50, 30)[0], 255); // P1-P2
    // A third vertex joined to the first point instead would draw the diagonal through this pixel.
    EXPECT_EQ(Read(30, 30)[0], 0);
}

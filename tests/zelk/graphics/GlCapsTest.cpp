/*
 * Checks the engine's record of GL capabilities: how Init fills it on a live context, how
 * extension names feed it, and how the compression flags can be forced. The record and the name
 * list are static, so they outlive the test that changed them. Later tests therefore allow for
 * names that are already there, and forced flags have to be released again.
 */
#include <gtest/gtest.h>

#include "GlTestContext.h"
#include "zelk/graphics/batcher/Batcher.h"
#include "zelk/graphics/batcher/OpenGL.h"

using namespace Zelk;

TEST(GlCapsTest, InitFillsTheRecordAndCreatesTheBatcher)
{
    TestSupport::GlTestContext ctx;
    ASSERT_TRUE(ctx.IsValid()) << ctx.Error();
    OpenGL::Init();
    // A reference, so the last check of this test reads the record as it stands after Shutdown.
    const OpenGL::Caps& caps = OpenGL::GetCaps();
    EXPECT_TRUE(caps.fbo);
    EXPECT_TRUE(caps.vbo);
    EXPECT_TRUE(caps.glsl);
    EXPECT_GE(caps.maxTextureSize, 64);
    EXPECT_GE(caps.textureUnits, 2);
    EXPECT_FALSE(OpenGL::GetVendor().empty());
    EXPECT_FALSE(OpenGL::GetRenderer().empty());
    EXPECT_NE(OpenGL::GetVersion().find("OpenGL ES"), NarrowString::npos);
    EXPECT_FALSE(OpenGL::GetExtensions().empty());
    EXPECT_EQ(OpenGL::GetExtensions().count(""), 0u);
    EXPECT_EQ(caps.etc1, OpenGL::HasExtension("GL_OES_compressed_ETC1_RGB8_texture"));
    EXPECT_FALSE(g_batcher.IsNull());
    OpenGL::Shutdown();
    EXPECT_TRUE(g_batcher.IsNull());
    EXPECT_TRUE(caps.glsl) << "the record keeps its values after shutdown";
}

// Needs no GL context, since the names are given as plain text.
TEST(GlCapsTest, ExtensionWordsAndExactNames)
{
    // Mixed, doubled and outer white space must split into words without ever storing an empty
    // one.
    OpenGL::AddExtensions("  GL_test_a\t\tGL_test_b \n GL_EXT_texture_compression_s3tc_vendor_x  ");
    EXPECT_TRUE(OpenGL::HasExtension("GL_test_a"));
    EXPECT_TRUE(OpenGL::HasExtension("GL_test_b"));
    EXPECT_FALSE(OpenGL::HasExtension("GL_test"));
    EXPECT_FALSE(OpenGL::HasExtension("gl_test_a"));
    EXPECT_EQ(OpenGL::GetExtensions().count(""), 0u);
    // A longer vendor name does not stand for the exact one.
    if (!OpenGL::HasExtension("GL_EXT_texture_compression_s3tc")) {
        // Checked only when the exact name is absent, as the driver may have reported it in an
        // earlier test.
        EXPECT_FALSE(OpenGL::GetCaps().dxtc);
    }
    // Null must be accepted as an empty list.
    OpenGL::AddExtensions(nullptr);
    OpenGL::AddExtensions("GL_IMG_texture_compression_pvrtc");
    EXPECT_TRUE(OpenGL::GetCaps().pvrtc) << "flags only turn on as names arrive";
}

// 1 forces a flag on, 0 forces it off, and -1 leaves it to the extension list.
TEST(GlCapsTest, CompressionFlagsCanBeForced)
{
    struct Case { int pvrtc, dxtc, etc1; };
    const Case cases[] = { { 1, 1, 1 }, { 0, 0, 0 }, { 1, 0, 1 }, { 0, 1, 0 } };
    for (const Case& c : cases) {
        OpenGL::ForceCompressionCaps(c.pvrtc, c.dxtc, c.etc1);
        EXPECT_EQ(OpenGL::GetCaps().pvrtc, c.pvrtc == 1);
        EXPECT_EQ(OpenGL::GetCaps().dxtc, c.dxtc == 1);
        EXPECT_EQ(OpenGL::GetCaps().etc1, c.etc1 == 1);
    }
    TestSupport::GlTestContext ctx;
    ASSERT_TRUE(ctx.IsValid()) << ctx.Error();
    // Mixes all three settings, so that one Init shows a forced flag on, a forced flag off and one
    // that follows the extensions.
    OpenGL::ForceCompressionCaps(1, -1, 0);
    OpenGL::Init(); // a forced value survives Init
    EXPECT_TRUE(OpenGL::GetCaps().pvrtc);
    EXPECT_FALSE(OpenGL::GetCaps().etc1);
    EXPECT_EQ(OpenGL::GetCaps().dxtc, OpenGL::HasExtension("GL_EXT_texture_compression_s3tc"));
    // Without this the forced values would carry over into later tests in the same process.
    OpenGL::ForceCompressionCaps(-1, -1, -1);
    OpenGL::Shutdown();
}

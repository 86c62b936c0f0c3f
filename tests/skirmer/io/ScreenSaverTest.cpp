// The screenshot writer on a headless GL context: a 2 x 2 image with four
// known colours, written as PNG from a render target and from the display's
// frame buffer, read back with libpng as 8-bit RGB with the top row first.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "GameStorage.h"
#include "GlTestContext.h"
#include "ServiceFakes.h"
#include "skirmer/io/ScreenSaver.h"
#include "zelk/graphics/batcher/OpenGLBatcher.h"
#include "zelk/graphics/pixeldata/PixelDataGL.h"
#include "zelk/graphics/surface/Surface.h"

using Skirmer::Io::ScreenSaver;

namespace {

const Zelk::Color RED(255, 0, 0), GREEN(0, 255, 0), BLUE(0, 0, 255), WHITE(255, 255, 255);

// Top-left red, top-right green, bottom-left blue, bottom-right white.
void PaintQuadrants(Zelk::Surface& surface)
{
    // The arguments are two corners, not a corner and a size, and the far edge is left out: (1, 0,
    // 2, 1) fills only the pixel at x = 1, y = 0.
    surface.FillRect(0, 0, 1, 1, RED);
    surface.FillRect(1, 0, 2, 1, GREEN);
    surface.FillRect(0, 1, 1, 2, BLUE);
    surface.FillRect(1, 1, 2, 2, WHITE);
}

struct Png {
    // Set only after the last row is read, so false covers both a missing file and one libpng
    // rejects.
    bool read = false;
    png_uint_32 width = 0, height = 0;
    int colorType = -1, bitDepth = 0;
    std::vector<uint8_t> rgb; // top row first, as stored
};

// No libpng transformations are requested, so the bytes keep the file's own layout and the caller
// must check colorType and bitDepth before taking them as RGB.
Png ReadPng(const std::string& path)
{
    Png png;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return png;
    png_structp reader = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(reader);
    // With no error handler given, libpng reports an error by jumping back here. A fresh Png is
    // returned so that nothing from a half-read image reaches the caller.
    if (setjmp(png_jmpbuf(reader))) {
        png_destroy_read_struct(&reader, &info, nullptr);
        std::fclose(file);
        return Png();
    }
    png_init_io(reader, file);
    png_read_info(reader, info);
    png.width = png_get_image_width(reader, info);
    png.height = png_get_image_height(reader, info);
    png.colorType = png_get_color_type(reader, info);
    png.bitDepth = png_get_bit_depth(reader, info);
    // For 2 pixels of 8-bit RGB this is 6 bytes, so rgb holds 12 and row 1 starts at index 6.
    const size_t stride = png_get_rowbytes(reader, info);
    png.rgb.resize(stride * png.height);
    for (png_uint_32 y = 0; y < png.height; ++y) png_read_row(reader, &png.rgb[y * stride], nullptr);
    png_destroy_read_struct(&reader, &info, nullptr);
    std::fclose(file);
    png.read = true;
    return png;
}

class ScreenSaverTest : public ::testing::Test {
protected:
    ScreenSaverTest() : m_context(2, 2) {}
    void SetUp() override
    {
        ASSERT_TRUE(m_context.IsValid()) << m_context.Error();
        // A static outlives each test, so it is set again before the engine starts.
        Zelk::OpenGLBatcher::s_renderScale = 1.0f;
        m_context.InitEngine();
    }
    void TearDown() override { m_context.ShutdownEngine(); }

    TestSupport::GlTestContext m_context;
    SkirmerTest::GameStorage m_storage;
};

TEST_F(ScreenSaverTest, WritesRgbRowsTopFirst)
{
    const std::vector<uint8_t> expected = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    struct Case {
        const char* name;
        bool display;
    };
    for (const Case c : {Case{"render target", false}, Case{"display frame buffer", true}}) {
        SCOPED_TRACE(c.name);
        ScreenSaver saver(2, 2);
        Zelk::SmartPtr<Zelk::Surface> display(new Zelk::Surface(m_context.Display()));
        Zelk::Surface& surface = c.display ? *display : *saver.GetCapture();
        PaintQuadrants(surface);
        const bool written = c.display ? ScreenSaver::WritePng("save/shot.png", surface) : saver.Save("save/shot.png");
        // Both cases write the same file, so going on after a failed second write could compare
        // the first case's image.
        ASSERT_TRUE(written);

        Png png = ReadPng(m_storage.SavePath("shot.png"));
        ASSERT_TRUE(png.read);
        EXPECT_EQ(png.width, 2u);
        EXPECT_EQ(png.height, 2u);
        EXPECT_EQ(png.colorType, PNG_COLOR_TYPE_RGB);
        EXPECT_EQ(png.bitDepth, 8);
        // GL reads rows bottom first, so an image written without flipping would start with blue,
        // 0, 0, 255, instead of red.
        EXPECT_EQ(png.rgb, expected);
    }
}

TEST_F(ScreenSaverTest, NothingIsWrittenWhereNoFileCanBeOpened)
{
    ScreenSaver saver(2, 2);
    // Painted first, so that the missing capture tested below cannot be what makes these saves
    // fail.
    PaintQuadrants(*saver.GetCapture());
    EXPECT_FALSE(saver.Save("nowhere/shot.png"));
    EXPECT_FALSE(saver.Save(nullptr));
    // A capture never drawn to has no frame buffer to read.
    ScreenSaver untouched(2, 2);
    EXPECT_FALSE(untouched.Save("save/untouched.png"));
    // A refused save must not leave an empty or partial file behind either.
    EXPECT_FALSE(SkirmerTest::FileExists(m_storage.SavePath("untouched.png")));
}

} // namespace

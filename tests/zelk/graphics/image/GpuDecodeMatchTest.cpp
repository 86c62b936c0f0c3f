// Where the GL implementation offers S3TC or ETC1 (Mesa's llvmpipe offers
// both), the compressed upload and the software decode must show the same
// picture.
#include <cstdlib>

#include "ImageTestSupport.h"
#include "support/GlTestContext.h"
#include "zelk/graphics/batcher/Batcher.h"

using namespace Zelk;
using namespace ImageTest;
using ImageGen::Bytes;

namespace {

const int SIZE = 16;

Bytes Noise(size_t size, uint32_t seed)
{
    Bytes out(size);
    for (uint8_t& b : out) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(seed >> 24);
    }
    return out;
}

// Differential ETC1 blocks whose second colour leaves 0..31 are undefined;
// such blocks are turned into individual-mode ones.
Bytes EtcNoise(uint32_t seed)
{
    Bytes blocks = Noise(SIZE * SIZE / 2, seed);
    for (size_t at = 0; at < blocks.size(); at += 8) {
        if (!(blocks[at + 3] & 2)) continue;
        for (int c = 0; c < 3; ++c) {
            int base = blocks[at + c] >> 3, delta = blocks[at + c] & 7;
            if (delta & 4) delta -= 8;
            if (base + delta < 0 || base + delta > 31) blocks[at + 3] &= ~2;
        }
    }
    return blocks;
}

class GpuDecodeMatchTest : public ::testing::Test {
protected:
    GpuDecodeMatchTest() : m_ctx(64, 64) {}
    void SetUp() override
    {
        ASSERT_TRUE(m_ctx.IsValid()) << m_ctx.Error();
        m_ctx.InitEngine();
        g_batcher->Clear(0, 0, 0, 1);
    }
    void TearDown() override
    {
        OpenGL::ForceCompressionCaps(-1, -1, -1);
        m_ctx.ShutdownEngine();
    }

    // Draws the surface 1:1 at (x, 0) and returns the window area it covers, RGB.
    Bytes Draw(Surface* s, int x)
    {
        Batcher* b = g_batcher.Get();
        PixelData* texture = s->GetPixelData();
        Rect clip{ 0, 0, 64, 64 };
        b->SetCustomShader(nullptr);
        b->SetTexturing(true);
        b->SetRenderTarget(m_ctx.Display(), 0);
        b->SetTexture(texture, 0, 255);
        b->SetScissor(&clip);
        b->SetBlendMode(0);
        b->SetColorKey(false, 0, 0, 0);
        b->SetLineMode(false);
        float u = SIZE * texture->m_uScale, v = SIZE * texture->m_vScale;
        float x0 = static_cast<float>(x), x1 = x0 + SIZE;
        Batcher::Vertex p0{ x0, 0, 0, 0, 255, 255, 255, 255 }, p1{ x1, 0, u, 0, 255, 255, 255, 255 },
            p2{ x1, SIZE, u, v, 255, 255, 255, 255 }, p3{ x0, SIZE, 0, v, 255, 255, 255, 255 };
        b->AddQuad(&p0, &p1, &p2, &p3);
        b->Flush();
        Bytes out;
        for (int y = 0; y < SIZE; ++y)
            for (int i = 0; i < SIZE; ++i) {
                std::array<uint8_t, 4> px = m_ctx.ReadWindow(x + i, y);
                out.insert(out.end(), { px[0], px[1], px[2] });
            }
        return out;
    }

    // Loads the file once on each path and compares the drawn pictures.
    void Compare(const Bytes& file, bool dxtc, bool etc1, int tolerance)
    {
        OpenGL::ForceCompressionCaps(0, dxtc, etc1);
        SmartPtr<Surface> gpu = Load(file);
        OpenGL::ForceCompressionCaps(0, 0, 0);
        SmartPtr<Surface> software = Load(file);
        ASSERT_FALSE(gpu.IsNull());
        ASSERT_FALSE(software.IsNull());
        ASSERT_TRUE(IsCompressedPixelFormat(gpu->GetPixelData()->m_format)) << "the GPU path keeps the blocks";
        ASSERT_FALSE(IsCompressedPixelFormat(software->GetPixelData()->m_format));
        Bytes a = Draw(gpu.Get(), 0), b = Draw(software.Get(), 32);
        int worst = 0;
        long total = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            int d = std::abs(a[i] - b[i]);
            worst = std::max(worst, d);
            total += d;
        }
        EXPECT_LE(worst, tolerance);
        EXPECT_LE(static_cast<double>(total) / a.size(), tolerance / 4.0) << "mean difference";
    }

    TestSupport::GlTestContext m_ctx;
};

} // namespace

TEST_F(GpuDecodeMatchTest, Etc1)
{
    if (!OpenGL::HasExtension("GL_OES_compressed_ETC1_RGB8_texture")) GTEST_SKIP() << "no ETC1 here";
    Compare(ImageGen::MakePvrV3(SIZE, SIZE, 6, 1, {}, EtcNoise(7)), false, true, 0);
    Compare(ImageGen::MakePvrV2(SIZE, SIZE, 0x36, 4, false, 0, EtcNoise(11)), false, true, 0);
}

TEST_F(GpuDecodeMatchTest, Dxt1AndDxt5)
{
    if (!OpenGL::HasExtension("GL_EXT_texture_compression_s3tc")) GTEST_SKIP() << "no S3TC here";
    // The software decoder interpolates in RGB565 with 10/32 and 21/32 for
    // one and two thirds; the GPU interpolates 8-bit channels exactly.
    Compare(ImageGen::MakeDds(SIZE, SIZE, "DXT1", Noise(SIZE * SIZE / 2, 3)), true, false, 10);
    Compare(ImageGen::MakeDds(SIZE, SIZE, "DXT5", Noise(SIZE * SIZE, 5)), true, false, 10);
}

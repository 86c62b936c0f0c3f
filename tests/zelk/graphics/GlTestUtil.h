#pragma once
// Drawing helpers shared by the GL tests: they drive the batcher the way the
// surface drawing code does (full state, then geometry).
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <vector>

#include "GlTestContext.h"
#include "zelk/graphics/Color.h"
#include "zelk/graphics/batcher/OpenGLBatcher.h"
#include "zelk/graphics/batcher/ShaderLibrary.h"
#include "zelk/graphics/pixeldata/MemPixelData.h"
#include "zelk/graphics/pixeldata/PixelDataGL.h"

namespace GlTest {

using Pixel = std::array<uint8_t, 4>;

inline Zelk::OpenGLBatcher* GlBatcher() { return static_cast<Zelk::OpenGLBatcher*>(Zelk::g_batcher.Get()); }

inline Zelk::Batcher::Vertex V(float x, float y, float u, float v, Zelk::Color c)
{
    return Zelk::Batcher::Vertex{ x, y, u, v, c.r, c.g, c.b, c.a };
}

inline void AddRect(float x, float y, float w, float h, Zelk::Color c,
                    float u0 = 0, float v0 = 0, float u1 = 0, float v1 = 0)
{
    Zelk::Batcher::Vertex a = V(x, y, u0, v0, c), b = V(x + w, y, u1, v0, c),
                          d = V(x + w, y + h, u1, v1, c), e = V(x, y + h, u0, v1, c);
    Zelk::g_batcher->AddQuad(&a, &b, &d, &e);
}

// Untextured rectangle onto target, clipped to clip.
inline void Fill(Zelk::PixelData* target, Zelk::Rect clip, float x, float y, float w, float h,
                 Zelk::Color c, int blendMode = 0)
{
    Zelk::Batcher* b = Zelk::g_batcher.Get();
    b->SetCustomShader(nullptr);
    b->SetTexturing(false);
    b->SetRenderTarget(target, 0);
    b->SetScissor(&clip);
    b->SetBlendMode(blendMode);
    b->SetColorKey(false, 0, 0, 0);
    b->SetLineMode(false);
    b->SetAlpha(c.a);
    AddRect(x, y, w, h, c);
}

// Whole texture drawn at (x, y) scaled to w x h, white, with the given alpha.
inline void Blit(Zelk::PixelData* target, Zelk::Rect clip, Zelk::PixelData* texture, float x, float y,
                 float w, float h, uint8_t alpha = 255, bool colorKey = false)
{
    Zelk::Batcher* b = Zelk::g_batcher.Get();
    b->SetCustomShader(nullptr);
    b->SetTexturing(true);
    b->SetRenderTarget(target, 0);
    b->SetTexture(texture, 0, alpha);
    b->SetScissor(&clip);
    b->SetBlendMode(0);
    if (colorKey)
        b->SetColorKey(true, texture->m_colorKey[0] / 255.0f, texture->m_colorKey[1] / 255.0f,
                       texture->m_colorKey[2] / 255.0f);
    else
        b->SetColorKey(false, 0, 0, 0);
    b->SetLineMode(false);
    AddRect(x, y, w, h, Zelk::Color(255, 255, 255, alpha), 0, 0,
            texture->m_width * texture->m_uScale, texture->m_height * texture->m_vScale);
}

// A GL texture over memory pixels given row by row.
inline Zelk::SmartPtr<Zelk::PixelDataGL> MakeTexture(int w, int h, int32_t format,
                                                     std::initializer_list<uint8_t> bytes)
{
    Zelk::SmartPtr<Zelk::MemPixelData> m(new Zelk::MemPixelData(w, h, format));
    std::vector<uint8_t> data(bytes);
    EXPECT_EQ(data.size(), m->GetByteSize());
    std::copy(data.begin(), data.end(), m->GetData());
    return Zelk::SmartPtr<Zelk::PixelDataGL>(new Zelk::PixelDataGL(m.Get()));
}

// Red, green and blue only: blending writes alpha too, which the display ignores.
inline void ExpectNear(const Pixel& got, const Pixel& want, int tolerance, const char* what)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], want[i], tolerance)
            << what << " channel " << i << ": got (" << int(got[0]) << "," << int(got[1]) << ","
            << int(got[2]) << "," << int(got[3]) << ")";
}

// A fresh headless context with the engine initialised on it.
class GlFixture : public ::testing::Test {
protected:
    static const int SIZE = 64;
    GlFixture() : m_ctx(SIZE, SIZE) {}
    void SetUp() override
    {
        ASSERT_TRUE(m_ctx.IsValid()) << m_ctx.Error();
        Zelk::OpenGLBatcher::s_renderScale = 1.0f;
        m_ctx.InitEngine();
        Zelk::g_batcher->Clear(0, 0, 0, 1);
    }
    void TearDown() override { m_ctx.ShutdownEngine(); }

    Zelk::PixelDataGL* Display() const { return m_ctx.Display(); }
    Zelk::Rect All() const { return Zelk::Rect{ 0, 0, SIZE, SIZE }; }
    Pixel Read(int x, int yFromTop)
    {
        Zelk::g_batcher->Flush();
        return m_ctx.ReadWindow(x, yFromTop);
    }

    TestSupport::GlTestContext m_ctx;
};

} // namespace GlTest

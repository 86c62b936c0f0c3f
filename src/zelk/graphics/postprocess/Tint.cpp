/*
 * Draws a rectangle of one surface onto another as a single textured quad, with each colour
 * channel multiplied by a stored factor. Factors are integers where 255 means 1.0, and they stay
 * in force until the next SetColor. When one exceeds 255, a separate program receives all three as
 * a uniform, since a vertex colour byte cannot hold them; otherwise they travel in the quad's
 * vertices.
 */
#include "zelk/graphics/postprocess/Tint.h"

#include "zelk/graphics/batcher/Batcher.h"
#include "zelk/graphics/batcher/OpenGLShader.h"
#include "zelk/graphics/batcher/ShaderLibrary.h"
#include "zelk/graphics/surface/Surface.h"

namespace Zelk {

namespace {
const int32_t FACTOR_ONE = 255;
}

Tint::Tint() : m_r(FACTOR_ONE), m_g(FACTOR_ONE), m_b(FACTOR_ONE), m_program(new OpenGLShader())
{
    if (GetSupportMask() & SUPPORT_TINT) m_program->SetSources(ShaderLibrary::TintVertex, ShaderLibrary::TintFragment);
}

Tint::~Tint() {}

void Tint::SetColor(float r, float g, float b)
{
    // Leaving out the clamp is what lets Apply detect brightening: 1.5 is stored as 382, above
    // 255, while 0.5 becomes 127.
    m_r = static_cast<int32_t>(r * 255.0f);
    m_g = static_cast<int32_t>(g * 255.0f);
    m_b = static_cast<int32_t>(b * 255.0f);
}

void Tint::Apply(Surface& source, Surface& target, int x, int y, const Rect* sourceRect)
{
    Batcher* batcher = g_batcher.Get();
    PixelData* texture = source.GetPixelData();
    if (!batcher || !texture || !target.GetPixelData()) return;
    Rect rect = sourceRect ? *sourceRect : Rect{ 0, 0, source.GetWidth(), source.GetHeight() };

    // One channel above 255 is enough to move all three factors to the uniform.
    bool brighten = m_r > FACTOR_ONE || m_g > FACTOR_ONE || m_b > FACTOR_ONE;
    if (brighten && (GetSupportMask() & SUPPORT_TINT)) {
        batcher->SetCustomShader(m_program.Get()); // flushes and makes the program current
        m_program->SetUniform3f("vColor", m_r / 255.0f, m_g / 255.0f, m_b / 255.0f);
    } else {
        batcher->SetCustomShader(nullptr);
    }

    batcher->SetTexturing(true);
    batcher->SetRenderTarget(target.GetPixelData(), target.m_flags);
    batcher->SetTexture(texture, source.m_flags, source.m_alpha);
    batcher->SetScissor(&target.m_clipRect);
    batcher->SetBlendMode(Batcher::BLEND_NORMAL);
    // The key is switched off first, so a key set for an earlier source cannot carry over when
    // this one has no colour key flag.
    batcher->SetColorKey(false, 0.0f, 0.0f, 0.0f);
    if (source.m_flags & SURFACE_COLOR_KEY)
        batcher->SetColorKey(true, texture->m_colorKey[0] / 255.0f, texture->m_colorKey[1] / 255.0f,
                             texture->m_colorKey[2] / 255.0f);
    batcher->SetLineMode(false);

    float x0 = static_cast<float>(x + source.m_drawOffset.x);
    float y0 = static_cast<float>(y + source.m_drawOffset.y);
    float x1 = x0 + rect.width;
    float y1 = y0 + rect.height;
    // The source origin places the rectangle inside a shared texture, and the scales turn texels
    // into texture coordinates. With a scale of 1/256, origin 32, rect.x 16 and width 64, u runs
    // from 48/256 = 0.1875 to 112/256 = 0.4375.
    float u0 = (source.m_sourceOrigin.x + rect.x) * texture->m_uScale;
    float v0 = (source.m_sourceOrigin.y + rect.y) * texture->m_vScale;
    float u1 = u0 + rect.width * texture->m_uScale;
    float v1 = v0 + rect.height * texture->m_vScale;
    // Only the low bytes reach the vertex colour; the tint program ignores it.
    uint8_t r = static_cast<uint8_t>(m_r & 0xFF), g = static_cast<uint8_t>(m_g & 0xFF),
            b = static_cast<uint8_t>(m_b & 0xFF);
    Batcher::Vertex a = { x0, y0, u0, v0, r, g, b, 255 };
    Batcher::Vertex c = { x1, y0, u1, v0, r, g, b, 255 };
    Batcher::Vertex d = { x1, y1, u1, v1, r, g, b, 255 };
    Batcher::Vertex e = { x0, y1, u0, v1, r, g, b, 255 };
    batcher->AddQuad(&a, &c, &d, &e);
}

} // namespace Zelk

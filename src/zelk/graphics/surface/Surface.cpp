/*
 * Implements a surface's construction, solid shapes, clearing, 565 conversion and cloning. Drawing
 * goes through the shared batcher: a shape first calls BeginSolid to set the batcher state for
 * this target, then adds quads, triangles or lines in the surface's coordinates. Constructors take
 * the size from the pixel data and open the clip rectangle to all of it. ConvertTo565 instead
 * edits pixels waiting in memory, so it works only before the texture is uploaded.
 */
#include "zelk/graphics/surface/Surface.h"

#include <cmath>
#include <cstring>

#include "zelk/graphics/batcher/Batcher.h"
#include "zelk/graphics/pixeldata/PixelDataGL.h"

namespace Zelk {

namespace {

// 2 pi in single precision: the circle's step angles are computed in floats.
const float FULL_TURN = 6.2831855f;

// Texture coordinates stay 0 because BeginSolid turns texturing off.
Batcher::Vertex SolidVertex(float x, float y, const Color& c)
{
    return Batcher::Vertex{ x, y, 0.0f, 0.0f, c.r, c.g, c.b, c.a };
}

// Sides of the polygon standing for a circle: about 4 x sqrt(radius).
int CircleSegments(float radius)
{
    // Written as a negation so that a NaN radius also gives 0. The result below is truncated:
    // radius 9 gives 12 sides, radius 0.5 gives 2.
    if (!(radius > 0.0f)) return 0;
    return static_cast<int>(std::sqrt(radius) * 4.0f);
}

} // namespace

Surface::Surface()
    : m_flags(0), m_clipRect{ 0, 0, 0, 0 }, m_alpha(255), m_drawOffset{ 0, 0 },
      m_sourceOrigin{ 0, 0 }, m_width(0), m_height(0), m_pieceCount(0), m_pieces(nullptr),
      m_seamOrientation(0)
{
}

Surface::Surface(PixelData* pixelData) : Surface()
{
    if (!pixelData) return;
    if (pixelData->m_kind == PIXELDATA_MEMORY) {
        // Holds a reference while the GL pixel data is built from the memory object, which may
        // have no other owner, and drops it at the end of this block.
        SmartPtr<PixelData> keep(pixelData);
        m_pixelData = new PixelDataGL(pixelData);
    } else if (pixelData->m_kind == PIXELDATA_GL || pixelData->m_kind == PIXELDATA_COMPOSITE) {
        m_pixelData = pixelData;
    } else {
        return;
    }
    m_width = m_pixelData->m_width;
    m_height = m_pixelData->m_height;
    m_clipRect = Rect{ 0, 0, m_width, m_height };
}

Surface::Surface(int width, int height, int format) : Surface()
{
    m_pixelData = new PixelDataGL(width, height, format);
    m_width = m_pixelData->m_width;
    m_height = m_pixelData->m_height;
    m_clipRect = Rect{ 0, 0, m_width, m_height };
}

Surface::~Surface()
{
    delete[] m_pieces;
    m_pieces = nullptr;
    m_pixelData = nullptr;
}

bool Surface::Update(float seconds)
{
    (void)seconds;
    return true;
}

// Sets the whole state a solid shape depends on, since the batcher is shared and an earlier blit
// may have left a shader, texturing or a colour key on. Callers must add no geometry when it
// returns false.
bool Surface::BeginSolid(bool lines, uint8_t alpha)
{
    Batcher* b = g_batcher.Get();
    if (!b || !m_pixelData) return false;
    b->SetCustomShader(nullptr);
    b->SetTexturing(false);
    b->SetRenderTarget(m_pixelData.Get(), m_flags);
    b->SetScissor(&m_clipRect);
    b->SetBlendMode(Batcher::BLEND_NORMAL);
    b->SetColorKey(false, 0.0f, 0.0f, 0.0f);
    b->SetLineMode(lines);
    b->SetAlpha(alpha);
    return true;
}

void Surface::Clear(const Color& color)
{
    Batcher* b = g_batcher.Get();
    if (!b || !m_pixelData) return;
    b->SetRenderTarget(m_pixelData.Get(), m_flags);
    b->SetScissor(&m_clipRect);
    // A 32-bit target is cleared to transparent, every other one to opaque;
    // the colour's own alpha is not used.
    float alpha = m_pixelData->m_format == RGBA8888 ? 0.0f : 1.0f;
    b->Clear(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, alpha);
}

void Surface::Clear(int grey)
{
    // Clamped before the cast, which would otherwise wrap: 300 would become 44 instead of 255.
    uint8_t level = static_cast<uint8_t>(grey < 0 ? 0 : grey > 255 ? 255 : grey);
    Clear(Color(level, level, level));
}

void Surface::FillRect(float x1, float y1, float x2, float y2, const Color& color)
{
    if (!BeginSolid(false, color.a)) return;
    Batcher::Vertex a = SolidVertex(x1, y1, color), b = SolidVertex(x2, y1, color),
                    c = SolidVertex(x2, y2, color), d = SolidVertex(x1, y2, color);
    g_batcher->AddQuad(&a, &b, &c, &d);
}

void Surface::DrawRect(float x1, float y1, float x2, float y2, const Color& color)
{
    if (!BeginSolid(false, color.a)) return;
    // Only x is put in order; y1 must already be the top, or the edge offsets below point the
    // wrong way.
    float xa = x1 < x2 ? x1 : x2;
    float xb = x1 < x2 ? x2 : x1;
    Batcher* batcher = g_batcher.Get();
    // Horizontal edges go round their box from the top-left corner, vertical
    // ones from the bottom-left corner.
    auto horizontal = [&](float left, float right, float top, float bottom) {
        Batcher::Vertex a = SolidVertex(left, top, color), b = SolidVertex(right, top, color),
                        c = SolidVertex(right, bottom, color), d = SolidVertex(left, bottom, color);
        batcher->AddQuad(&a, &b, &c, &d);
    };
    auto vertical = [&](float left, float right, float top, float bottom) {
        Batcher::Vertex a = SolidVertex(left, bottom, color), b = SolidVertex(left, top, color),
                        c = SolidVertex(right, top, color), d = SolidVertex(right, bottom, color);
        batcher->AddQuad(&a, &b, &c, &d);
    };
    // The horizontal edges stop short of the vertical ones, which own the corners, so a
    // translucent colour is not blended twice there. For corners (10.5, 20.5) and (14.5, 23.5),
    // the horizontals span x 11 to 13, and the verticals cover x 10 to 11 and 13 to 14, from y 20
    // to 23.
    horizontal(xa + 0.5f, xb - 1.5f, y1 - 0.5f, y1 + 0.5f);
    horizontal(xa + 0.5f, xb - 1.5f, y2 - 1.5f, y2 - 0.5f);
    vertical(xb - 1.5f, xb - 0.5f, y1 - 0.5f, y2 - 0.5f);
    vertical(xa - 0.5f, xa + 0.5f, y1 - 0.5f, y2 - 0.5f);
}

void Surface::DrawLine(float x1, float y1, float x2, float y2, const Color& color)
{
    if (!BeginSolid(true, color.a)) return;
    Batcher::Vertex a = SolidVertex(x1, y1, color), b = SolidVertex(x2, y2, color);
    g_batcher->AddLine(&a, &b);
}

void Surface::FillCircle(float cx, float cy, float radius, const Color& color)
{
    if (!BeginSolid(false, color.a)) return;
    int segments = CircleSegments(radius);
    // Fewer than three sides enclose no area, so a circle of radius 0.5, with 2 sides, draws
    // nothing.
    if (segments < 3) return;
    float step = FULL_TURN / static_cast<float>(segments);
    // Sine and cosine are computed once; each further corner comes from rotating the previous one
    // by the same step.
    float cs = std::cos(step), sn = std::sin(step);
    Batcher::Vertex first = SolidVertex(cx + radius, cy, color);
    float x = radius * cs, y = radius * sn;
    // A fan around the first corner needs two triangles fewer than the polygon has sides: 12 sides
    // take 10 triangles.
    for (int k = 1; k <= segments - 2; ++k) {
        float nx = x * cs - y * sn, ny = x * sn + y * cs;
        Batcher::Vertex b = SolidVertex(cx + x, cy + y, color), c = SolidVertex(cx + nx, cy + ny, color);
        g_batcher->AddTriangle(&first, &b, &c);
        x = nx;
        y = ny;
    }
}

void Surface::DrawCircle(float cx, float cy, float radius, const Color& color)
{
    if (!BeginSolid(true, color.a)) return;
    // A zero-length line starts the strip; each vertex then adds a segment.
    Batcher::Vertex start = SolidVertex(cx + radius, cy, color);
    g_batcher->AddLine(&start, &start);
    int segments = CircleSegments(radius);
    // Stops before the division below; this happens for radii under 1/16, where 4 x sqrt(radius)
    // truncates to 0.
    if (segments == 0) return;
    float step = FULL_TURN / static_cast<float>(segments);
    float cs = std::cos(step), sn = std::sin(step);
    float x = radius, y = 0.0f;
    // Runs once per side, so the last vertex comes back to the starting point, within rounding,
    // and closes the outline.
    for (int k = 0; k < segments; ++k) {
        float nx = x * cs - y * sn, ny = x * sn + y * cs;
        x = nx;
        y = ny;
        Batcher::Vertex v = SolidVertex(cx + x, cy + y, color);
        g_batcher->AddVertex(&v);
    }
}

void Surface::ConvertTo565()
{
    if (!m_pixelData || m_pixelData->m_kind != PIXELDATA_GL || m_pixelData->m_format != RGB888) return;
    PixelDataGL* gl = static_cast<PixelDataGL*>(m_pixelData.Get());
    PixelDataGL::Source* source = gl->GetSource();
    // The conversion rewrites the pending upload bytes, so it needs them still present and not yet
    // sent to the texture.
    if (gl->IsUploaded() || !source || !source->pixels) return;
    // Format, pitch and the source's GL format change together with the bytes; otherwise the
    // upload would read 16-bit pixels as 24-bit ones.
    gl->m_format = RGB565;
    gl->m_pitch = 2 * gl->m_width;
    PixelDataGL::SetGLFormat(*source, RGB565);
    // In place: the 16-bit pixel i is written at byte 2i, never ahead of the
    // 24-bit pixel i still to be read at byte 3i.
    uint8_t* bytes = source->pixels;
    // Counts the texture's size rather than the image's, so padding texels are converted too.
    size_t count = static_cast<size_t>(source->textureWidth) * source->textureHeight;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* in = bytes + 3 * i;
        // Keeps the top 5, 6 and 5 bits of the channels: (255, 128, 64) gives 0xF800 | 0x0400 |
        // 0x0008 = 0xFC08.
        uint16_t value = static_cast<uint16_t>(((in[0] & 0xF8) << 8) | ((in[1] & 0xFC) << 3) | (in[2] >> 3));
        memcpy(bytes + 2 * i, &value, sizeof(value));
    }
}

// Copies by drawing, so the source's alpha and draw offset are baked into the result, and whatever
// lies outside its clip rectangle stays at the cleared value. The copy itself starts with default
// flags, alpha and offset.
Surface* Surface::Clone()
{
    int32_t format = m_pixelData ? m_pixelData->m_format : RGBA8888;
    // Compressed formats cannot be rendered into.
    if (!IsValidPixelFormat(format) || IsCompressedPixelFormat(format)) format = RGBA8888;
    Surface* copy = new Surface(m_width, m_height, format);
    Batcher* b = g_batcher.Get();
    if (b) {
        b->SetRenderTarget(copy->m_pixelData.Get(), 0);
        b->SetScissor(&copy->m_clipRect);
        // Clearing must come before the blit, which would otherwise blend with undefined contents
        // of the new texture.
        b->Clear(0.0f, 0.0f, 0.0f, format == RGBA8888 ? 0.0f : 1.0f);
        copy->BlitAtOrigin(this, &m_clipRect);
    }
    return copy;
}

} // namespace Zelk

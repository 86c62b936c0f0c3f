/*
 * Turns a source rectangle into textured triangles and hands them to the global batcher. The
 * public calls differ in how they get the matrix, the colour and the blend mode, and they all end
 * in Draw. Draw sets the batcher's state first, then packs the placement into a Transform and
 * emits either one quad or a set of triangles for each visible piece. Geometry is worked out in
 * image coordinates throughout, and Transform::Make alone flips, moves and scales it.
 */
#include "zelk/graphics/triangle/TriangleEngine.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "zelk/graphics/batcher/Batcher.h"
#include "zelk/graphics/surface/Surface.h"

namespace Zelk {

namespace {

// Everything a vertex needs besides its own image point.
struct Transform {
    float m[4];
    float x, y;             // where the pivot lands
    float baseX, baseY;     // draw offset - pivot
    float width, height;    // the source rectangle's size, for flipping
    float rectX, rectY;     // the source rectangle's corner
    uint8_t flip;
    float uScale, vScale;
    Color color;

    // A vertex at image point (ix, iy) with texel (u, v).
    Batcher::Vertex Make(float ix, float iy, float u, float v) const
    {
        // Flipping mirrors a point inside the whole source rectangle, not inside its piece, so
        // flipped pieces also trade places. In a rectangle 10 wide, a point 3 from the left lands
        // 7 from the left while keeping its own texel, which is what mirrors the picture.
        float lx = ix - rectX, ly = iy - rectY;
        if (flip & TriangleEngine::FLIP_HORIZONTAL) lx = width - lx;
        if (flip & TriangleEngine::FLIP_VERTICAL) ly = height - ly;
        // The matrix acts on the distance from the pivot, so the point where a and b are both 0
        // stays put under rotation and scaling and ends up exactly at (x, y).
        float a = baseX + lx, b = baseY + ly;
        return Batcher::Vertex{ m[0] * a + m[1] * b + x, m[2] * a + m[3] * b + y, u * uScale, v * vScale,
                                color.r, color.g, color.b, color.a };
    }
};

void DrawQuad(const Transform& t, const Surface& source, const Rect& r)
{
    // Texel coordinates follow the unflipped corners, shifted by the surface's origin in its
    // texture; Make applies the texture scale afterwards.
    const float left = static_cast<float>(r.x), top = static_cast<float>(r.y);
    const float right = left + r.width, bottom = top + r.height;
    const float u0 = static_cast<float>(source.m_sourceOrigin.x + r.x), u1 = u0 + r.width;
    const float v0 = static_cast<float>(source.m_sourceOrigin.y + r.y), v1 = v0 + r.height;
    Batcher::Vertex a = t.Make(left, top, u0, v0), b = t.Make(right, top, u1, v0),
                    c = t.Make(right, bottom, u1, v1), d = t.Make(left, bottom, u0, v1);
    g_batcher->AddQuad(&a, &b, &c, &d);
}

// The seams of list strictly inside (low, high).
void SeamsInside(const std::vector<uint16_t>& list, int low, int high, std::vector<int>& out)
{
    out.clear();
    for (uint16_t e : list)
        if (e > low && e < high) out.push_back(e);
}

void DrawPiece(const Transform& t, const Surface& source, const Surface::Piece& p, const Rect& r,
               std::vector<int>& first, std::vector<int>& second)
{
    // The visible part: the piece clipped to the source rectangle.
    const int cx = std::max(r.x, static_cast<int>(p.x));
    const int cy = std::max(r.y, static_cast<int>(p.y));
    const int cw = std::min(r.x + r.width, p.x + p.width) - cx;
    const int ch = std::min(r.y + r.height, p.y + p.height) - cy;
    if (cw <= 0 || ch <= 0) return;

    // A nonzero orientation means the seam lists hold x positions along the top and bottom edges;
    // otherwise they hold y positions along the left and right edges.
    const bool axisX = source.m_seamOrientation != 0;
    if (axisX) {
        SeamsInside(p.leadingSplits, cx, cx + cw, first);
        SeamsInside(p.trailingSplits, cx, cx + cw, second);
    } else {
        SeamsInside(p.leadingSplits, cy, cy + ch, first);
        SeamsInside(p.trailingSplits, cy, cy + ch, second);
    }
    const int n = static_cast<int>(first.size()), m = static_cast<int>(second.size());
    // Four corners plus the seams make the vertices. The fans hold n + 1 and m + 1 triangles,
    // hence 3 * (n + m) + 6 indices: n = 2 and m = 1 need 7 vertices and 15 indices. When no room
    // is given, this piece is dropped and the loop in Draw goes on with the next.
    Batcher::Reservation room = g_batcher->Reserve(n + m + 4, 3 * (n + m) + 6);
    if (!room.vertices || !room.indices) return;

    // Texels: image point + texel offset + source origin; a transposed piece
    // runs image x along v and image y along u, both from the piece's corner.
    const float sx = static_cast<float>(source.m_sourceOrigin.x), sy = static_cast<float>(source.m_sourceOrigin.y);
    const float ax = static_cast<float>(p.dx + p.x), ay = static_cast<float>(p.dy + p.y);
    auto vertex = [&](int ix, int iy) {
        float fx = static_cast<float>(ix), fy = static_cast<float>(iy);
        // For a transposed piece with its corner at (100, 50), image point (110, 55) reads the
        // texel 5 along u and 10 along v from the piece's stored corner.
        if (p.rotated)
            return t.Make(fx, fy, sx + ax + (fy - p.y), sy + ay + (fx - p.x));
        return t.Make(fx, fy, sx + p.dx + fx, sy + p.dy + fy);
    };

    const int left = cx, right = cx + cw, top = cy, bottom = cy + ch;
    Batcher::Vertex* v = room.vertices;
    uint16_t* idx = room.indices;
    // The triangles are written with numbers local to this piece; adding the base index makes them
    // point at the reserved vertices.
    const uint16_t b = room.baseIndex;
    auto tri = [&](int i0, int i1, int i2) {
        *idx++ = static_cast<uint16_t>(b + i0);
        *idx++ = static_cast<uint16_t>(b + i1);
        *idx++ = static_cast<uint16_t>(b + i2);
    };
    // Both layouts: two fixed corners, the first seam list, a third corner,
    // the second seam list, the last corner. Axis x: top-left, bottom-left,
    // top seams, top-right, bottom seams, bottom-right. Axis y: top-left,
    // top-right, left seams, bottom-left, right seams, bottom-right.
    const int c0 = 0, c1 = 1, c2 = n + 2, c3 = n + m + 3;
    // The numbering and the two fans below depend on each other. With n = 2 and m = 1 the top or
    // left seams are 2 and 3, the third corner is 4, the opposite seam is 5 and the last corner is
    // 6.
    v[c0] = vertex(left, top);
    v[c3] = vertex(right, bottom);
    if (axisX) {
        v[c1] = vertex(left, bottom);
        v[c2] = vertex(right, top);
        for (int i = 0; i < n; ++i) v[2 + i] = vertex(first[i], top);
        for (int i = 0; i < m; ++i) v[n + 3 + i] = vertex(second[i], bottom);
    } else {
        v[c1] = vertex(right, top);
        v[c2] = vertex(left, bottom);
        for (int i = 0; i < n; ++i) v[2 + i] = vertex(left, first[i]);
        for (int i = 0; i < m; ++i) v[n + 3 + i] = vertex(right, second[i]);
    }
    // A fan from the second corner along the first edge, then one from the
    // third corner along the opposite edge: the quad split on that diagonal.
    for (int k = 0, prev = c0; k <= n; ++k) {
        int next = k < n ? 2 + k : c2;
        tri(prev, c1, next);
        prev = next;
    }
    for (int k = 0, prev = c1; k <= m; ++k) {
        int next = k < m ? n + 3 + k : c3;
        tri(c2, prev, next);
        prev = next;
    }
}

} // namespace

void TriangleEngine::MakeMatrix(float matrix[4], float angle, float scaleX, float scaleY)
{
    // Scaling comes before rotation, so each factor follows the source's own axis. A quarter turn
    // with scales 2 and 1 gives about {0, -1, 2, 0}, which takes (1, 0) to (0, 2).
    const float c = std::cos(angle), s = std::sin(angle);
    matrix[0] = scaleX * c;
    matrix[1] = -scaleY * s;
    matrix[2] = scaleX * s;
    matrix[3] = scaleY * c;
}

void TriangleEngine::Draw(Surface* target, Surface* source, float x, float y, const float matrix[4],
                          float pivotX, float pivotY, uint8_t flip, const Rect& sourceRect, const Color& color,
                          int blendMode)
{
    Batcher* batcher = g_batcher.Get();
    // Tested before any batcher state is touched, so a call that draws nothing leaves the state as
    // it was.
    if (!batcher || !target || !source || !target->m_pixelData || !source->m_pixelData) return;
    PixelData* texture = source->m_pixelData.Get();

    // The batcher is shared by all drawing here, so each setting this draw depends on is set
    // again, including those it switches off. They have to be in place before the first vertices
    // are added.
    batcher->SetCustomShader(nullptr);
    batcher->SetTexturing(true);
    batcher->SetRenderTarget(target->m_pixelData.Get(), target->m_flags);
    batcher->SetTexture(texture, source->m_flags, source->m_alpha);
    batcher->SetScissor(&target->m_clipRect);
    batcher->SetBlendMode(blendMode);
    // The key's bytes are brought to the range 0 to 1. Without the flag the key is switched off,
    // or one set by an earlier draw would carry over.
    if (source->m_flags & SURFACE_COLOR_KEY)
        batcher->SetColorKey(true, texture->m_colorKey[0] / 255.0f, texture->m_colorKey[1] / 255.0f,
                             texture->m_colorKey[2] / 255.0f);
    else
        batcher->SetColorKey(false, 0.0f, 0.0f, 0.0f);
    batcher->SetLineMode(false);

    Transform t;
    std::copy(matrix, matrix + 4, t.m);
    t.x = x;
    t.y = y;
    // Integers become floats before the pivot is subtracted.
    t.baseX = static_cast<float>(source->m_drawOffset.x) - pivotX;
    t.baseY = static_cast<float>(source->m_drawOffset.y) - pivotY;
    // The size and corner come from the source rectangle even when the surface has pieces, because
    // flipping has to work across the whole picture.
    t.width = static_cast<float>(sourceRect.width);
    t.height = static_cast<float>(sourceRect.height);
    t.rectX = static_cast<float>(sourceRect.x);
    t.rectY = static_cast<float>(sourceRect.y);
    t.flip = flip;
    t.uScale = texture->m_uScale;
    t.vScale = texture->m_vScale;
    // The alpha of the color argument is ignored; transparency comes from the source surface.
    t.color = Color(color.r, color.g, color.b, source->m_alpha);

    if (!source->m_pieces || source->m_pieceCount <= 0) {
        DrawQuad(t, *source, sourceRect);
        return;
    }
    // Scratch lists shared by the pieces, so their storage is reused from one piece to the next.
    std::vector<int> first, second;
    for (int i = 0; i < source->m_pieceCount; ++i)
        DrawPiece(t, *source, source->m_pieces[i], sourceRect, first, second);
}

void TriangleEngine::BlitMatrix(Surface* target, Surface* source, float x, float y, const float matrix[4],
                                float pivotX, float pivotY, uint8_t flip, const Rect& sourceRect)
{
    Draw(target, source, x, y, matrix, pivotX, pivotY, flip, sourceRect, Color(255, 255, 255),
         Batcher::BLEND_NORMAL);
}

void TriangleEngine::BlitColored(Surface* target, Surface* source, float x, float y, const float matrix[4],
                                 float pivotX, float pivotY, uint8_t flip, const Rect& sourceRect,
                                 const Color& color)
{
    Draw(target, source, x, y, matrix, pivotX, pivotY, flip, sourceRect, color, Batcher::BLEND_NORMAL);
}

void TriangleEngine::BlitAdditive(Surface* target, Surface* source, float x, float y, const float matrix[4],
                                  float pivotX, float pivotY, uint8_t flip, const Rect& sourceRect,
                                  const Color& color)
{
    Draw(target, source, x, y, matrix, pivotX, pivotY, flip, sourceRect, color, Batcher::BLEND_ADDITIVE);
}

// The matrix lives on this stack frame, which is enough because Draw copies it.
void TriangleEngine::Blit(Surface* target, Surface* source, float x, float y, float angle, float scaleX,
                          float scaleY, float pivotX, float pivotY, uint8_t flip, const Rect& sourceRect)
{
    float m[4];
    MakeMatrix(m, angle, scaleX, scaleY);
    BlitMatrix(target, source, x, y, m, pivotX, pivotY, flip, sourceRect);
}

void TriangleEngine::BlitRotatedColored(Surface* target, Surface* source, float x, float y, float angle,
                                        float scaleX, float scaleY, float pivotX, float pivotY, uint8_t flip,
                                        const Rect& sourceRect, const Color& color)
{
    float m[4];
    MakeMatrix(m, angle, scaleX, scaleY);
    BlitColored(target, source, x, y, m, pivotX, pivotY, flip, sourceRect, color);
}

// Unlike BlitAdditive, this takes no colour and passes white; the source's alpha still applies.
void TriangleEngine::BlitRotatedAdditive(Surface* target, Surface* source, float x, float y, float angle,
                                         float scaleX, float scaleY, float pivotX, float pivotY, uint8_t flip,
                                         const Rect& sourceRect)
{
    float m[4];
    MakeMatrix(m, angle, scaleX, scaleY);
    BlitAdditive(target, source, x, y, m, pivotX, pivotY, flip, sourceRect, Color(255, 255, 255));
}

} // namespace Zelk

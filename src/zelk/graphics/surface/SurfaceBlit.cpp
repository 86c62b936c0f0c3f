// Drawing one surface onto another without transformation, and the atlas
// pieces a source may be made of.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "zelk/base/IOStream.h"
#include "zelk/graphics/batcher/Batcher.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/system/ByteOrder.h"

namespace Zelk {

namespace {

// Takes x and y in target pixels and u and v already multiplied by the texture scale; callers do
// the scaling.
Batcher::Vertex TexturedVertex(float x, float y, float u, float v, const Color& c)
{
    return Batcher::Vertex{ x, y, u, v, c.r, c.g, c.b, c.a };
}

// The source rectangle clipped to the source's pixel data. The clipped
// rectangle is not moved: the destination keeps starting at the blit position.
Rect ClipToPixelData(const Rect& r, const PixelData& data)
{
    // A source x of -5 with width 20 gives left 0 and width 15. Those 15 columns are drawn from
    // the blit position itself, not 5 pixels further right.
    int left = std::max(r.x, 0);
    int top = std::max(r.y, 0);
    // The outer max turns a rectangle wholly outside the pixel data into width 0 instead of a
    // negative width.
    int width = std::max(std::min(r.x + r.width, data.m_width) - left, 0);
    int height = std::max(std::min(r.y + r.height, data.m_height) - top, 0);
    return Rect{ left, top, width, height };
}

// Low byte first: the bytes 0x34, 0x12 give 0x1234. A short read returns false and leaves value
// untouched.
bool ReadU16(IOStream& stream, uint16_t& value)
{
    uint8_t b[2];
    if (!stream.ReadExact(b, 2)) return false;
    value = static_cast<uint16_t>(b[0] | (b[1] << 8));
    return true;
}

// Appends the coordinates of a and b that lie strictly between low and high.
void AddInside(std::vector<uint16_t>& list, int a, int b, int low, int high)
{
    // Both bounds are strict, because a corner that meets the end of an edge needs no split there.
    // With low 0 and high 10, a = 4 is added while b = 10 is not.
    if (a > low && a < high) list.push_back(static_cast<uint16_t>(a));
    if (b > low && b < high) list.push_back(static_cast<uint16_t>(b));
}

} // namespace

// Sets the batcher state a textured blit relies on. After false nothing may be drawn: callers
// dereference g_batcher and the source's pixel data without checking them again.
bool Surface::BeginTextured(Surface& source, int blendMode, bool useColorKey)
{
    Batcher* b = g_batcher.Get();
    if (!b || !m_pixelData || !source.m_pixelData) return false;
    PixelData* texture = source.m_pixelData.Get();
    b->SetCustomShader(nullptr);
    b->SetTexturing(true);
    b->SetRenderTarget(m_pixelData.Get(), m_flags);
    b->SetTexture(texture, source.m_flags, source.m_alpha);
    // Clipping to the target is left to the scissor, so the callers compute quads without looking
    // at the target's clip rectangle.
    b->SetScissor(&m_clipRect);
    b->SetBlendMode(blendMode);
    // The key needs both the caller's wish and the source's flag. The else branch switches it off
    // explicitly, so a key set by an earlier blit does not carry over.
    if (useColorKey && (source.m_flags & SURFACE_COLOR_KEY))
        b->SetColorKey(true, texture->m_colorKey[0] / 255.0f, texture->m_colorKey[1] / 255.0f,
                       texture->m_colorKey[2] / 255.0f);
    else
        b->SetColorKey(false, 0.0f, 0.0f, 0.0f);
    b->SetLineMode(false);
    return true;
}

// Draws the part of each piece that lies inside clipped, one quad per piece. Pieces and clipped
// are both in source coordinates; sx and sy stretch the result on the target. BeginTextured must
// have succeeded first.
void Surface::BlitPieces(Surface& source, float dx, float dy, const Rect& clipped, float sx, float sy)
{
    const PixelData& data = *source.m_pixelData;
    const float us = data.m_uScale, vs = data.m_vScale;
    const Color white(255, 255, 255, source.m_alpha);
    const int right = clipped.x + clipped.width, bottom = clipped.y + clipped.height;
    for (int i = 0; i < source.m_pieceCount; ++i) {
        const Piece& p = source.m_pieces[i];
        int l = std::max(clipped.x, static_cast<int>(p.x));
        int r = std::min(right, p.x + p.width);
        int t = std::max(clipped.y, static_cast<int>(p.y));
        int b = std::min(bottom, p.y + p.height);
        int iw = r - l, ih = b - t;
        // Pieces that lie outside the clipped rectangle, or only touch its edge, have no area to
        // draw.
        if (iw <= 0 || ih <= 0) continue;
        int ax = source.m_sourceOrigin.x + p.atlasX;
        int ay = source.m_sourceOrigin.y + p.atlasY;
        // Offsets are taken from the clipped corner, so that corner lands on dx, dy. With
        // clipped.x 10, l 30, iw 20, sx 2 and dx 0, the quad runs from 40 to 80.
        float x0 = dx + (l - clipped.x) * sx, x1 = dx + (l - clipped.x + iw) * sx;
        float y0 = dy + (t - clipped.y) * sy, y1 = dy + (t - clipped.y + ih) * sy;
        Batcher::Vertex v[4];
        if (!p.rotated) {
            // Moves the overlap's corner from source to atlas coordinates. With ax 100, p.x 30 and
            // l 35 the first column is 105, five texels into the piece.
            float u0 = (ax - p.x + l) * us, v0 = (ay - p.y + t) * vs;
            float u1 = u0 + iw * us, v1 = v0 + ih * vs;
            v[0] = TexturedVertex(x0, y0, u0, v0, white);
            v[1] = TexturedVertex(x1, y0, u1, v0, white);
            v[2] = TexturedVertex(x1, y1, u1, v1, white);
            v[3] = TexturedVertex(x0, y1, u0, v1, white);
        } else {
            // Stored transposed: right on the target walks down the atlas,
            // down on the target walks right.
            float u0 = (ax - p.y + t) * us, v0 = (ay - p.x + l) * vs;
            // The sides swap roles: the overlap's height spans u and its width spans v. A 20 by 10
            // overlap reads 10 texels across and 20 down.
            float u1 = u0 + ih * us, v1 = v0 + iw * vs;
            v[0] = TexturedVertex(x0, y0, u0, v0, white);
            v[1] = TexturedVertex(x1, y0, u0, v1, white);
            v[2] = TexturedVertex(x1, y1, u1, v1, white);
            v[3] = TexturedVertex(x0, y1, u1, v0, white);
        }
        // Corners go in the order top left, top right, bottom right, bottom left, the same as for
        // the single quad in DrawSource.
        g_batcher->AddQuad(&v[0], &v[1], &v[2], &v[3]);
    }
}

// The common path of the four untinted blits. The kind selects blending, color key and placement;
// then the source is drawn either piece by piece or as one quad.
void Surface::DrawSource(BlitKind kind, float x, float y, Surface* source, const Rect* sourceRect)
{
    if (!source) return;
    int blendMode = kind == BLIT_ADDITIVE ? Batcher::BLEND_ADDITIVE : Batcher::BLEND_NORMAL;
    // A stretched blit asks for no color key, even when the source carries the flag.
    if (!BeginTextured(*source, blendMode, kind != BLIT_STRETCHED)) return;
    const PixelData& data = *source->m_pixelData;
    // Without a source rectangle the source's own clip rectangle is used, and it is clipped to the
    // pixel data as well.
    Rect clipped = ClipToPixelData(sourceRect ? *sourceRect : source->m_clipRect, data);

    float dx = x + source->m_drawOffset.x, dy = y + source->m_drawOffset.y;
    float sx = 1.0f, sy = 1.0f;
    float width = static_cast<float>(clipped.width), height = static_cast<float>(clipped.height);
    // The x and y arguments are ignored here; only the source's draw offset places the image.
    if (kind == BLIT_ORIGIN) {
        dx = static_cast<float>(source->m_drawOffset.x);
        dy = static_cast<float>(source->m_drawOffset.y);
    } else if (kind == BLIT_STRETCHED) {
        // Over the target's whole pixel data, whatever its clip rectangle.
        dx = dy = 0.0f;
        // Width and height serve the single quad, sx and sy the pieces. Both describe the same
        // stretch, so a change to one must be made to the other.
        width = static_cast<float>(m_pixelData->m_width);
        height = static_cast<float>(m_pixelData->m_height);
        // The test avoids dividing by zero for an empty rectangle. A source 64 wide on a target
        // 640 wide gets sx = 10.
        if (clipped.width > 0) sx = width / clipped.width;
        if (clipped.height > 0) sy = height / clipped.height;
    }

    // Pieces replace the single quad entirely, so the code below runs only for a source stored as
    // one block.
    if (source->m_pieces && source->m_pieceCount > 0) {
        BlitPieces(*source, dx, dy, clipped, sx, sy);
        return;
    }
    // The source origin shifts the rectangle to its place in the texture before scaling. With a
    // scale of 1/256, clipped.x 16 and origin 48 give u0 = 0.25.
    float u0 = (clipped.x + source->m_sourceOrigin.x) * data.m_uScale;
    float v0 = (clipped.y + source->m_sourceOrigin.y) * data.m_vScale;
    float u1 = u0 + clipped.width * data.m_uScale, v1 = v0 + clipped.height * data.m_vScale;
    const Color white(255, 255, 255, source->m_alpha);
    Batcher::Vertex a = TexturedVertex(dx, dy, u0, v0, white);
    Batcher::Vertex b = TexturedVertex(dx + width, dy, u1, v0, white);
    Batcher::Vertex c = TexturedVertex(dx + width, dy + height, u1, v1, white);
    Batcher::Vertex d = TexturedVertex(dx, dy + height, u0, v1, white);
    g_batcher->AddQuad(&a, &b, &c, &d);
}

void Surface::Blit(float x, float y, Surface* source, const Rect* sourceRect)
{
    DrawSource(BLIT_AT, x, y, source, sourceRect);
}

void Surface::BlitAdditive(float x, float y, Surface* source, const Rect* sourceRect)
{
    DrawSource(BLIT_ADDITIVE, x, y, source, sourceRect);
}

// The zeros passed on are placeholders, since DrawSource replaces them with the draw offset.
void Surface::BlitAtOrigin(Surface* source, const Rect* sourceRect)
{
    DrawSource(BLIT_ORIGIN, 0.0f, 0.0f, source, sourceRect);
}

void Surface::BlitStretched(Surface* source, const Rect* sourceRect)
{
    DrawSource(BLIT_STRETCHED, 0.0f, 0.0f, source, sourceRect);
}

// Works like Blit but builds its own quad, with the tint on all four corners.
void Surface::BlitColored(float x, float y, const Color& color, Surface* source, const Rect* sourceRect)
{
    if (!source || !BeginTextured(*source, Batcher::BLEND_NORMAL, true)) return;
    const PixelData& data = *source->m_pixelData;
    Rect clipped = ClipToPixelData(sourceRect ? *sourceRect : source->m_clipRect, data);
    float dx = x + source->m_drawOffset.x, dy = y + source->m_drawOffset.y;
    float u0 = (clipped.x + source->m_sourceOrigin.x) * data.m_uScale;
    float v0 = (clipped.y + source->m_sourceOrigin.y) * data.m_vScale;
    float u1 = u0 + clipped.width * data.m_uScale, v1 = v0 + clipped.height * data.m_vScale;
    // Only red, green and blue come from color. Opacity is the source's m_alpha, so color.a has no
    // effect.
    const Color tint(color.r, color.g, color.b, source->m_alpha);
    Batcher::Vertex a = TexturedVertex(dx, dy, u0, v0, tint);
    Batcher::Vertex b = TexturedVertex(dx + clipped.width, dy, u1, v0, tint);
    Batcher::Vertex c = TexturedVertex(dx + clipped.width, dy + clipped.height, u1, v1, tint);
    Batcher::Vertex d = TexturedVertex(dx, dy + clipped.height, u0, v1, tint);
    g_batcher->AddQuad(&a, &b, &c, &d);
}

// Earlier pieces are discarded, not carried over, along with their split lists. The fields are
// reset before the new allocation, so a throwing new leaves an empty surface and no dangling
// pointer.
void Surface::SetPieceCount(int count)
{
    delete[] m_pieces;
    m_pieces = nullptr;
    m_pieceCount = 0;
    if (count <= 0) return;
    m_pieces = new Piece[count];
    m_pieceCount = count;
}

void Surface::SetPiece(int index, const Piece& piece)
{
    if (index < 0 || index >= m_pieceCount) return;
    m_pieces[index] = piece;
}

// Finds where the corners of one piece fall inside the edge of a neighbour and records those
// coordinates as splits. It reads the pieces' final positions, so set them all first.
void Surface::BuildPieceSeams()
{
    for (int i = 0; i < m_pieceCount; ++i) {
        Piece& a = m_pieces[i];
        const int li = a.x, ti = a.y, ri = a.x + a.width, bi = a.y + a.height;
        // Each pair is visited once, which is why both sides are tested and both pieces' lists are
        // filled.
        for (int j = i + 1; j < m_pieceCount; ++j) {
            Piece& b = m_pieces[j];
            const int lj = b.x, tj = b.y, rj = b.x + b.width, bj = b.y + b.height;
            size_t before = a.leadingSplits.size() + a.trailingSplits.size() + b.leadingSplits.size() +
                            b.trailingSplits.size();
            auto grown = [&]() {
                return a.leadingSplits.size() + a.trailingSplits.size() + b.leadingSplits.size() +
                       b.trailingSplits.size() != before;
            };
            // Overlap along the edge needs no test, as AddInside adds nothing for disjoint spans.
            // If a covers rows 0 to 100 and b rows 40 to 100, a gets a split at 40 and b gets
            // none.
            if (rj == li) { // b on the left of a
                AddInside(a.leadingSplits, tj, bj, ti, bi);
                AddInside(b.trailingSplits, ti, bi, tj, bj);
            }
            if (ri == lj) { // b on the right of a
                AddInside(a.trailingSplits, tj, bj, ti, bi);
                AddInside(b.leadingSplits, ti, bi, tj, bj);
            }
            // 0 stands for splits between pieces side by side, 1 for stacked ones. The last pair
            // that adds a split decides; without splits the value stays as it was.
            if (grown()) m_seamOrientation = 0;
            before = a.leadingSplits.size() + a.trailingSplits.size() + b.leadingSplits.size() +
                     b.trailingSplits.size();
            if (bj == ti) { // b above a
                AddInside(a.leadingSplits, lj, rj, li, ri);
                AddInside(b.trailingSplits, li, ri, lj, rj);
            }
            if (bi == tj) { // b below a
                AddInside(a.trailingSplits, lj, rj, li, ri);
                AddInside(b.leadingSplits, li, ri, lj, rj);
            }
            if (grown()) m_seamOrientation = 1;
        }
        // Piece a has now met all others, earlier ones as b and later ones as j, so its lists are
        // complete. Two neighbours may share a corner, hence the removal of duplicates.
        for (std::vector<uint16_t>* list : { &a.leadingSplits, &a.trailingSplits }) {
            std::sort(list->begin(), list->end());
            list->erase(std::unique(list->begin(), list->end()), list->end());
        }
    }
}

// Reads a little-endian 32-bit count, then x, y, width and height as 16-bit values per piece. On
// failure the surface keeps its present pieces.
bool Surface::ReadPieces(IOStream& stream)
{
    uint8_t countBytes[4];
    if (!stream.ReadExact(countBytes, 4)) return false;
    uint32_t count = ReadLe32(countBytes);
    // Read before allocating: a damaged count must not reserve memory for
    // pieces the stream does not hold.
    std::vector<Piece> read;
    for (uint32_t i = 0; i < count; ++i) {
        Piece p;
        if (!ReadU16(stream, p.x) || !ReadU16(stream, p.y) || !ReadU16(stream, p.width) ||
            !ReadU16(stream, p.height))
            return false;
        // Keeps the size within int for the SetPieceCount call below.
        if (read.size() >= static_cast<size_t>(INT32_MAX)) return false;
        read.push_back(p);
    }
    // Replaces the old pieces only after the whole list was read. A count of 0 succeeds and clears
    // them.
    SetPieceCount(static_cast<int>(read.size()));
    for (size_t i = 0; i < read.size(); ++i) m_pieces[i] = read[i];
    return true;
}

} // namespace Zelk

#pragma once
// A drawable image or render target. Every 2D drawing call of the engine is a
// method of the target surface; the surface sets the batcher state it needs
// and adds its geometry.
#include <cstdint>
#include <vector>

#include "zelk/base/RefCounter.h"
#include "zelk/base/WeakRefCounter.h"
#include "zelk/graphics/Color.h"
#include "zelk/graphics/Rect.h"
#include "zelk/graphics/pixeldata/PixelData.h"

namespace Zelk {

class IOStream;

enum SurfaceFlags : uint32_t {
    SURFACE_COLOR_KEY = 1,      // texels of the pixel data's key colour are not drawn
    SURFACE_LINEAR = 2,         // linear filtering
    SURFACE_MIPMAP = 4,         // mipmaps
    SURFACE_MIPMAP_LINEAR = 8,  // mipmaps, linear between levels
    SURFACE_WRAP_REPEAT = 16,   // repeating texture wrap
};

class Surface : public RefCounter, public WeakRefCounter {
public:
    // One part of an atlas image: a rectangle of the surface whose pixels lie
    // elsewhere in the pixel data, possibly stored transposed.
    struct Piece {
        uint16_t x = 0;
        uint16_t y = 0;
        uint16_t width = 0;
        uint16_t height = 0;
        int32_t atlasX = 0;  // where the piece's pixels start, relative to the source origin
        int32_t atlasY = 0;
        int32_t dx = 0;      // atlasX - x and atlasY - y: the piece's texel offset
        int32_t dy = 0;
        uint8_t rotated = 0; // image x runs along the texture's v axis
        // Ascending seam coordinates: top and bottom edge when the surface's
        // seam orientation is 1, else left and right edge.
        std::vector<uint16_t> leadingSplits;
        std::vector<uint16_t> trailingSplits;
    };

    // An empty surface for deriving classes: no pixel data, no pieces, clip
    // rectangle, offset and origin 0; flags, alpha and size left to the caller.
    Surface();
    // A surface over pixel data: memory pixels are wrapped in a new GL pixel
    // data, GL and composite pixel data are held as they are, anything else
    // leaves the surface empty.
    explicit Surface(PixelData* pixelData);
    // An off-screen render target of width x height in the pixel format.
    Surface(int width, int height, int format);
    ~Surface() override;

    // Advances animated surfaces; a plain surface does nothing and returns true.
    virtual bool Update(float seconds);

    // Drawing onto this surface. Coordinates are floats in the target's
    // units (logical pixels on the display, texels on a render target), y
    // downwards; everything is clipped to m_clipRect. A surface without pixel
    // data, or a call without a batcher, draws nothing.

    // Clears the clip rectangle to the colour's red, green and blue; a 32-bit
    // target becomes transparent, any other opaque. Pending drawing into the
    // cleared area is dropped.
    void Clear(const Color& color);
    void Clear(int grey);
    // Rectangle between two opposite corners, alpha-blended.
    void FillRect(float x1, float y1, float x2, float y2, const Color& color);
    // One-unit outline; called with pixel centres it covers the edge pixels
    // of the box, x1 and x2 in either order, y1 the top and y2 the bottom.
    void DrawRect(float x1, float y1, float x2, float y2, const Color& color);
    void DrawLine(float x1, float y1, float x2, float y2, const Color& color);
    void DrawVLine(float x, float y1, float y2, const Color& color) { DrawLine(x, y1, x, y2, color); }
    void DrawHLine(float x1, float x2, float y, const Color& color) { DrawLine(x1, y, x2, y, color); }
    // Inscribed regular polygon of about 4 x sqrt(radius) sides.
    void FillCircle(float cx, float cy, float radius, const Color& color);
    void DrawCircle(float cx, float cy, float radius, const Color& color);

    // A 24-bit image not yet uploaded is stored as RGB565 instead.
    void ConvertTo565();
    // A new render-target surface (count 0) holding a copy of this one.
    Surface* Clone();

    // Blits: draw a rectangle of source (in the source's own coordinates; null
    // for its clip rectangle) onto this surface, with the source's alpha and
    // draw offset. Pieced sources draw the pieces that meet the rectangle.
    void Blit(float x, float y, Surface* source, const Rect* sourceRect);
    void BlitAdditive(float x, float y, Surface* source, const Rect* sourceRect);
    // At the source's draw offset alone.
    void BlitAtOrigin(Surface* source, const Rect* sourceRect);
    // Over the whole of this surface's pixel data; no colour key.
    void BlitStretched(Surface* source, const Rect* sourceRect);
    // Multiplied by the colour's red, green and blue (its alpha is not used);
    // pieces are ignored.
    void BlitColored(float x, float y, const Color& color, Surface* source, const Rect* sourceRect);

    // Replaces the pieces by count empty ones.
    void SetPieceCount(int count);
    // Copies piece (lists included) into slot index, which must be below the count.
    void SetPiece(int index, const Piece& piece);
    // Records, for every pair of pieces that share an edge, where the corners
    // of each fall strictly inside the other's edge; run after the last SetPiece.
    void BuildPieceSeams();
    void FinishPieces() { BuildPieceSeams(); }
    // Replaces the pieces by those of stream: a 32-bit little-endian count,
    // then x, y, width and height as 16-bit little-endian values per piece.
    // False (pieces unchanged) when the stream ends early.
    bool ReadPieces(IOStream& stream);

    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    PixelData* GetPixelData() const { return m_pixelData.Get(); }

    uint32_t m_flags;
    SmartPtr<PixelData> m_pixelData;
    Rect m_clipRect;          // scissor rectangle when drawing onto this surface
    uint8_t m_alpha;          // opacity when this surface is drawn (255 opaque)
    IntPoint m_drawOffset;    // added to the destination of every blit of this surface
    IntPoint m_sourceOrigin;  // top-left of the surface's pixels inside the pixel data
    int32_t m_width;
    int32_t m_height;
    int32_t m_pieceCount;
    Piece* m_pieces;          // owned; null without pieces
    uint8_t m_seamOrientation;

private:
    enum BlitKind { BLIT_AT, BLIT_ADDITIVE, BLIT_ORIGIN, BLIT_STRETCHED };

    // Batcher state of the untextured primitives; false when nothing can be drawn.
    bool BeginSolid(bool lines, uint8_t alpha);
    // Batcher state of the blits; false when nothing can be drawn.
    bool BeginTextured(Surface& source, int blendMode, bool useColorKey);
    void BlitPieces(Surface& source, float dx, float dy, const Rect& clipped, float sx, float sy);
    void DrawSource(BlitKind kind, float x, float y, Surface* source, const Rect* sourceRect);

    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
};

} // namespace Zelk

#pragma once
// A drawable image or render target. Every 2D drawing call of the engine is a
// method of the target surface; the surface sets the batcher state it needs
// and adds its geometry.
#include <cstdint>
#include <vector>

#include "zelk/base/RefCounter.h"
#include "zelk/base/WeakRefCounter.h"
#include "zelk/graphics/Rect.h"
#include "zelk/graphics/pixeldata/PixelData.h"

namespace Zelk {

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
    ~Surface() override;

    // Advances animated surfaces; a plain surface does nothing and returns true.
    virtual bool Update(float seconds);

    // Replaces the pieces by count empty ones.
    void SetPieceCount(int count);
    // Copies piece (lists included) into slot index, which must be below the count.
    void SetPiece(int index, const Piece& piece);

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
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
};

} // namespace Zelk

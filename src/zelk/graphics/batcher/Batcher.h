#pragma once
// The one path from 2D drawing code to the graphics API. Drawing code puts
// the batcher into the state it needs, then appends primitives; consecutive
// primitives with the same state are drawn with one indexed call. State
// setters flush pending primitives before the state really changes and do
// nothing when it does not.
#include <cstdint>

#include "zelk/base/RefCounter.h"
#include "zelk/graphics/Rect.h"

namespace Zelk {

class PixelData;
class OpenGLShader;

class Batcher : public RefCounter {
public:
    // Also the GPU vertex layout: 20 bytes, attribute 0 position, 1 texture
    // coordinate, 2 colour (normalised bytes).
    struct Vertex {
        float x;  // target pixels, origin top left
        float y;  // growing downwards
        float u;  // normalised texture coordinates
        float v;
        uint8_t r, g, b, a;
    };

    // Raw room handed out by Reserve; all zero when refused.
    struct Reservation {
        Vertex* vertices;
        uint16_t* indices;
        uint16_t baseIndex; // index of the first reserved vertex within the batch
    };

    enum BlendMode {
        BLEND_NORMAL = 0,   // source alpha, one minus source alpha
        BLEND_ADDITIVE = 1, // source alpha, one
    };

    static const int MAX_VERTICES = 16384;
    static const int MAX_INDICES = 16384;

    Batcher() : m_renderTarget(nullptr) {}
    ~Batcher() override {}

    // Binds texture (uploading it first with the owning surface's flags) and
    // decides blending from its alpha bits, alpha and the blend mode.
    virtual void SetTexture(PixelData* texture, uint32_t flags, uint8_t alpha) = 0;
    // Sends what follows to target (the display or a texture).
    virtual void SetRenderTarget(PixelData* target, uint32_t flags) = 0;
    virtual void SetBlendMode(int mode) = 0;
    // Texels equal to (r, g, b) (0 to 1) are discarded while enabled.
    virtual void SetColorKey(bool enable, float r, float g, float b) = 0;
    // {x, y, width, height} in target pixels, top-left origin.
    virtual void SetScissor(const Rect* rect) = 0;
    virtual void SetTexturing(bool textured) = 0;
    virtual void SetLineMode(bool lines) = 0;
    // Blending for untextured geometry.
    virtual void SetAlpha(uint8_t alpha) = 0;
    // Draws the pending primitives; an empty batch draws nothing.
    virtual void Flush() = 0;
    // Called before data's GL objects are deleted: drops the batch when data
    // is the render target, draws it when data is the bound texture.
    virtual void Invalidate(PixelData* data) = 0;
    // Drops the pending primitives and clears the target inside the scissor box.
    virtual void Clear(float r, float g, float b, float a) = 0;
    // Appends one vertex; joined to the previous vertex of the batch by an index pair.
    virtual void AddVertex(const Vertex* v) = 0;
    virtual void AddLine(const Vertex* a, const Vertex* b) = 0;
    virtual void AddTriangle(const Vertex* a, const Vertex* b, const Vertex* c) = 0;
    // Four vertices around the quad: triangles (a, b, c) and (a, c, d).
    virtual void AddQuad(const Vertex* a, const Vertex* b, const Vertex* c, const Vertex* d) = 0;
    // Room for vertexCount vertices and indexCount indices, which the caller
    // fills before the next batcher call.
    virtual Reservation Reserve(int vertexCount, int indexCount) = 0;
    // Factor between logical display coordinates and physical pixels.
    virtual bool SetScale(float scale) { (void)scale; return false; }
    // Draws with a caller's program until called with null. Every surface
    // drawing operation starts with a null call.
    virtual void SetCustomShader(OpenGLShader* program) { (void)program; }

    // The pixel data given to the last SetRenderTarget.
    PixelData* GetRenderTarget() const { return m_renderTarget; }

protected:
    PixelData* m_renderTarget;
};

// The process-wide batcher: empty until OpenGL::Init, empty again after
// OpenGL::Shutdown.
extern SmartPtr<Batcher> g_batcher;

} // namespace Zelk

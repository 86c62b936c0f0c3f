#pragma once
// The OpenGL ES 2.0 batcher. Vertices and 16-bit indices of one batch are
// collected in client memory and drawn with one glDrawElements. The GL state
// it sets is mirrored, so unchanged state costs no GL call, and every change
// that would alter how pending geometry is drawn flushes first. The shader
// program follows from the state; the uniform "screen" maps the engine's
// top-left 2D coordinates onto the current target.
#include <cstdint>

#include "zelk/graphics/batcher/Batcher.h"
#include "zelk/graphics/batcher/OpenGLShader.h"

namespace Zelk {

class PixelDataGL;
class Surface;

class OpenGLBatcher : public Batcher {
public:
    enum BatchProgram {
        PROGRAM_COLOR_KEY,
        PROGRAM_TEXTURING,
        PROGRAM_COMPOSITE,
        PROGRAM_ALPHA_TEXTURING,
        PROGRAM_SOLID,
        PROGRAM_DEBUG,
        PROGRAM_COUNT,
    };

    // Needs a current GL context and a filled capability record.
    OpenGLBatcher();
    ~OpenGLBatcher() override;

    // Uploads the surface's texture now, as its first draw would (with the
    // surface's flags), and binds back the texture that was bound, so a
    // batch in progress is not disturbed. For frames that have time to spare
    // (loading screens): the first frame that draws the surface then finds it
    // uploaded. Only while the OpenGL batcher is the current one (a GL
    // context exists); false when nothing was uploaded (no surface or pixel
    // data, pixel data of another kind, already uploaded).
    static bool UploadAhead(const Surface* surface);

    void SetTexture(PixelData* texture, uint32_t flags, uint8_t alpha) override;
    void SetRenderTarget(PixelData* target, uint32_t flags) override;
    void SetBlendMode(int mode) override;
    void SetColorKey(bool enable, float r, float g, float b) override;
    void SetScissor(const Rect* rect) override;
    void SetTexturing(bool textured) override;
    void SetLineMode(bool lines) override;
    void SetAlpha(uint8_t alpha) override;
    void Flush() override;
    void Invalidate(PixelData* data) override;
    void Clear(float r, float g, float b, float a) override;
    void AddVertex(const Vertex* v) override;
    void AddLine(const Vertex* a, const Vertex* b) override;
    void AddTriangle(const Vertex* a, const Vertex* b, const Vertex* c) override;
    void AddQuad(const Vertex* a, const Vertex* b, const Vertex* c, const Vertex* d) override;
    Reservation Reserve(int vertexCount, int indexCount) override;
    bool SetScale(float scale) override;
    void SetCustomShader(OpenGLShader* program) override;
    // The same as SetCustomShader.
    void ForceProgram(OpenGLShader* program) { SetCustomShader(program); }

    OpenGLShader* GetProgram(BatchProgram which) const { return m_programs[which].Get(); }
    OpenGLShader* GetCurrentProgram() const { return m_currentProgram; }
    int GetPendingVertexCount() const { return m_vertexCount; }
    int GetPendingIndexCount() const { return static_cast<int>(m_indexWrite - m_indexArray); }
    bool IsBlendingOn() const { return m_blendingOn; }
    bool IsColorKeyOn() const { return m_colorKeyOn; }
    uint32_t GetBoundTexture() const { return m_boundTexture; }
    uint32_t GetBoundFramebuffer() const { return m_boundFramebuffer; }

    // Display scale shared by the engine (1.0 until SetScale) and its reciprocal.
    static float s_renderScale;
    static float s_invRenderScale;

private:
    OpenGLBatcher(const OpenGLBatcher&) = delete;
    OpenGLBatcher& operator=(const OpenGLBatcher&) = delete;

    // The window's own framebuffer is the display target.
    static bool IsDisplayFramebuffer(uint32_t fb) { return fb == 0; }

    void SelectProgram(OpenGLShader* program);
    void SetViewport(int width, int height, uint32_t fb, OpenGLShader* program);
    // The program texturing calls for: alpha-only, composite or plain.
    OpenGLShader* TexturedProgram() const;
    // The program the whole state calls for (colour key first).
    OpenGLShader* StateProgram() const;
    void UpdateBlending(bool needed);
    void Discard();
    // Flushes when the batch cannot take vertexCount more vertices or
    // indexCount more indices.
    void MakeRoom(int vertexCount, int indexCount);

    Vertex* m_vertexArray;
    Vertex* m_vertexWrite;
    uint16_t* m_indexArray;
    uint16_t* m_indexWrite;
    uint16_t m_vertexCount;

    uint32_t m_boundTexture; // a composite's colour half
    uint32_t m_boundAlphaTexture; // a composite's alpha half, else 0
    uint32_t m_boundFramebuffer;
    int m_blendMode;
    bool m_blendingOn;
    bool m_compositeBound;
    bool m_colorKeyOn;
    bool m_alphaTextureBound;
    float m_colorKey[3];
    uint8_t m_clearColor[4];
    Rect m_scissorBox;
    int32_t m_targetHeight;
    int32_t m_targetWidth;
    bool m_texturing;
    bool m_lineMode;
    bool m_shadersAvailable;

    SmartPtr<OpenGLShader> m_programs[PROGRAM_COUNT];
    OpenGLShader* m_currentProgram;
    bool m_overrideOn;
    uint32_t m_programInUse;
    int32_t m_viewportWidth;
    int32_t m_viewportHeight;
    float m_viewportScale;
};

} // namespace Zelk

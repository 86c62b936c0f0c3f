#pragma once
// A batcher that draws nothing: it keeps the batching contract (flush on a
// real state change, on a full batch and on Flush) and records every call
// and every flushed batch with its state, so drawing code can be checked
// without a GL context. Install it in g_batcher for tests.
#include <string>
#include <vector>

#include "zelk/graphics/batcher/Batcher.h"

namespace Zelk {

class RecordingBatcher : public Batcher {
public:
    // The state a batch was drawn with.
    struct State {
        PixelData* texture = nullptr;
        uint32_t textureFlags = 0;
        uint8_t textureAlpha = 255;
        PixelData* target = nullptr;
        uint32_t targetFlags = 0;
        int blendMode = 0;
        bool colorKey = false;
        float key[3] = { 0.0f, 0.0f, 0.0f };
        Rect scissor = { 0, 0, 0, 0 };
        bool texturing = false;
        bool lineMode = false;
        uint8_t alpha = 255;
        OpenGLShader* customShader = nullptr;
    };

    struct Batch {
        State state;
        std::vector<Vertex> vertices;
        std::vector<uint16_t> indices;
    };

    RecordingBatcher();
    ~RecordingBatcher() override;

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

    // Flushed batches, oldest first.
    const std::vector<Batch>& GetBatches() const { return m_batches; }
    // Every call, one line each ("SetBlendMode 1", "Flush", "Clear 0 0 0 1" ...).
    const std::vector<std::string>& GetLog() const { return m_log; }
    const State& GetState() const { return m_state; }
    int GetPendingVertexCount() const { return m_vertexCount; }
    int GetPendingIndexCount() const { return m_indexCount; }
    float GetScale() const { return m_scale; }
    // Forgets batches and log; the state and the pending batch stay.
    void ClearRecord();

private:
    void Change();                        // a state change: flush what is pending
    void MakeRoom(int vertexCount, int indexCount);
    void Log(const std::string& line) { m_log.push_back(line); }

    State m_state;
    Vertex* m_vertices;
    uint16_t* m_indices;
    int m_vertexCount;
    int m_indexCount;
    float m_scale;
    std::vector<Batch> m_batches;
    std::vector<std::string> m_log;
};

} // namespace Zelk

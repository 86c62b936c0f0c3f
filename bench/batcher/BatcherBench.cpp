// Quads per second through the batcher against the same quads drawn with
// one hand-written glDrawElements per frame. Both write their vertices each
// frame, draw on a headless Mesa context and wait for the draw to finish;
// the ratio BatcherQuads / BaselineDirectDrawElements is the batcher's cost.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "GlTestContext.h"
#include "zelk/graphics/Rect.h"
#include "zelk/graphics/batcher/OpenGLBatcher.h"
#include "zelk/graphics/batcher/OpenGLShader.h"
#include "zelk/graphics/pixeldata/PixelDataGL.h"

namespace {

using Zelk::Batcher;

const int SIZE = 256;

// Places an 8 x 8 quad inside the target: the remainder is at most 247, so the far edge is at most
// 255. Quad 40 lands at x = 280 % 248 = 32 and y = 520 % 248 = 24. Positions repeat after 248
// quads, so larger counts overdraw. The corners run around the edge, an order the baseline's
// indices rely on.
void MakeQuad(int i, Batcher::Vertex* out)
{
    float x = static_cast<float>((i * 7) % (SIZE - 8));
    float y = static_cast<float>((i * 13) % (SIZE - 8));
    const Batcher::Vertex corners[4] = {
        { x, y, 0, 0, 255, 255, 255, 255 },
        { x + 8, y, 1, 0, 255, 255, 255, 255 },
        { x + 8, y + 8, 1, 1, 255, 255, 255, 255 },
        { x, y + 8, 0, 1, 255, 255, 255, 255 },
    };
    for (int k = 0; k < 4; ++k) out[k] = corners[k];
}

struct Scene {
    // Declared first, so it is constructed before the other members and destroyed after them.
    TestSupport::GlTestContext ctx{ SIZE, SIZE };
    Zelk::SmartPtr<Zelk::PixelDataGL> texture;
    Zelk::Rect all{ 0, 0, SIZE, SIZE };

    Scene()
    {
        ctx.InitEngine();
        texture = new Zelk::PixelDataGL(8, 8, Zelk::RGBA8888);
    }
    ~Scene()
    {
        // Released by hand while the engine is still up; left to the member's own destructor, it
        // would go only after ShutdownEngine.
        texture = nullptr;
        ctx.ShutdownEngine();
    }
    // The full state a surface blit sets before each quad.
    void SetState()
    {
        Batcher* b = Zelk::g_batcher.Get();
        b->SetCustomShader(nullptr);
        b->SetTexturing(true);
        b->SetRenderTarget(ctx.Display(), 0);
        b->SetTexture(texture.Get(), 0, 255);
        b->SetScissor(&all);
        b->SetBlendMode(0);
        b->SetColorKey(false, 0, 0, 0);
        b->SetLineMode(false);
    }
};

void BatcherQuads(benchmark::State& state)
{
    Scene scene;
    if (!scene.ctx.IsValid()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    const int quads = static_cast<int>(state.range(0));
    Batcher* b = Zelk::g_batcher.Get();
    Batcher::Vertex v[4];
    for (auto _ : state) {
        for (int i = 0; i < quads; ++i) {
            // Repeated for each quad although nothing changes, so the cost of the batcher's state
            // calls is part of the result.
            scene.SetState();
            MakeQuad(i, v);
            b->AddQuad(&v[0], &v[1], &v[2], &v[3]);
        }
        // Flush must come before glFinish, which waits only for commands already issued to GL.
        b->Flush();
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * quads);
}
BENCHMARK(BatcherQuads)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BaselineDirectDrawElements(benchmark::State& state)
{
    Scene scene;
    if (!scene.ctx.IsValid()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    scene.SetState(); // same program, texture, target and blending
    // The baseline binds no program, texture or target of its own, so it draws with the state this
    // leaves behind.
    Zelk::g_batcher->Flush();
    const int quads = static_cast<int>(state.range(0));
    std::vector<Batcher::Vertex> vertices(static_cast<size_t>(quads) * 4);
    std::vector<uint16_t> indices(static_cast<size_t>(quads) * 6);
    // The attribute pointers below refer straight into this vector's memory, so it must not be
    // resized once they are set.
    const char* base = reinterpret_cast<const char*>(vertices.data());
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Batcher::Vertex), base);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Batcher::Vertex), base + 8);
    // Position takes bytes 0 to 7, texture coordinates 8 to 15 and colour 16 to 19; GL_TRUE scales
    // a colour byte of 255 to 1.0. The offsets must follow the layout of Batcher::Vertex.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Batcher::Vertex), base + 16);
    for (auto _ : state) {
        for (int i = 0; i < quads; ++i) {
            MakeQuad(i, &vertices[static_cast<size_t>(i) * 4]);
            // 16-bit indices reach 65535, which allows at most 16384 quads per draw; 2000 quads
            // end at index 7999.
            uint16_t n = static_cast<uint16_t>(i * 4);
            uint16_t* idx = &indices[static_cast<size_t>(i) * 6];
            // Two triangles sharing the diagonal from corner 0 to corner 2. Quad 2 has n = 8 and
            // gives 8, 9, 10 and 8, 10, 11.
            idx[0] = n; idx[1] = n + 1; idx[2] = n + 2; idx[3] = n; idx[4] = n + 2; idx[5] = n + 3;
        }
        glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_SHORT, indices.data());
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * quads);
}
BENCHMARK(BaselineDirectDrawElements)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace

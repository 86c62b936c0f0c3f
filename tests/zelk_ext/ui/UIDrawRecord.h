#pragma once
// Drawing fixtures for the widget tests: surfaces over bare pixel data (no
// GL), a recording batcher installed as the engine's batcher, and the
// recorded geometry read back as one rectangle per quad.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "zelk/graphics/batcher/RecordingBatcher.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk_ext/ui/UIComponent.h"

namespace UITest {

using Zelk::SmartPtr;

// A width x height surface over pixel data of the same size; the pixel data
// only carries its texture scales.
inline SmartPtr<Zelk::Surface> MakeSurface(int width, int height)
{
    SmartPtr<Zelk::Surface> s = new Zelk::Surface();
    SmartPtr<Zelk::PixelData> data = new Zelk::PixelData();
    data->m_width = width;
    data->m_height = height;
    data->m_format = Zelk::RGBA8888;
    data->m_uScale = 1.0f / static_cast<float>(width);
    data->m_vScale = 1.0f / static_cast<float>(height);
    s->m_pixelData = data;
    s->m_width = width;
    s->m_height = height;
    s->m_clipRect = Zelk::Rect{ 0, 0, width, height };
    s->m_alpha = 255;
    s->m_flags = 0;
    return s;
}

// One recorded quad.
struct Quad {
    Zelk::PixelData* texture; // null for untextured fills
    uint8_t textureAlpha;
    float left, top, right, bottom;
    float texelLeft, texelTop;     // source texel under the quad's top-left corner
    float texelWidth, texelHeight; // source texels covered
    bool mirroredX;                // texels run right to left
    bool mirroredY;
    Zelk::Color color;             // of the first vertex
};

// Installs a recording batcher while it lives.
class DrawRecord {
public:
    DrawRecord() : m_batcher(new Zelk::RecordingBatcher()) { Zelk::g_batcher = m_batcher.Get(); }
    ~DrawRecord() { Zelk::g_batcher = nullptr; }
    DrawRecord(const DrawRecord&) = delete;
    DrawRecord& operator=(const DrawRecord&) = delete;

    // Every quad drawn since the last call, in drawing order.
    std::vector<Quad> Take()
    {
        m_batcher->Flush();
        std::vector<Quad> quads;
        for (const Zelk::RecordingBatcher::Batch& batch : m_batcher->GetBatches()) {
            for (size_t i = 0; i + 3 < batch.vertices.size(); i += 4) quads.push_back(ToQuad(batch, &batch.vertices[i]));
        }
        m_batcher->ClearRecord();
        return quads;
    }

    Zelk::RecordingBatcher& Batcher() { return *m_batcher; }

private:
    static Quad ToQuad(const Zelk::RecordingBatcher::Batch& batch, const Zelk::Batcher::Vertex* v)
    {
        Quad q;
        q.texture = batch.state.texturing ? batch.state.texture : nullptr;
        q.textureAlpha = batch.state.textureAlpha;
        q.left = q.right = v[0].x;
        q.top = q.bottom = v[0].y;
        const Zelk::Batcher::Vertex* topLeft = &v[0];
        const Zelk::Batcher::Vertex* bottomRight = &v[0];
        for (int k = 1; k < 4; ++k) {
            q.left = std::min(q.left, v[k].x);
            q.right = std::max(q.right, v[k].x);
            q.top = std::min(q.top, v[k].y);
            q.bottom = std::max(q.bottom, v[k].y);
            if (v[k].x <= topLeft->x && v[k].y <= topLeft->y) topLeft = &v[k];
            if (v[k].x >= bottomRight->x && v[k].y >= bottomRight->y) bottomRight = &v[k];
        }
        float us = 1.0f, vs = 1.0f;
        if (q.texture) {
            us = q.texture->m_uScale;
            vs = q.texture->m_vScale;
        }
        q.mirroredX = bottomRight->u < topLeft->u;
        q.mirroredY = bottomRight->v < topLeft->v;
        q.texelLeft = topLeft->u / us;
        q.texelTop = topLeft->v / vs;
        q.texelWidth = (bottomRight->u - topLeft->u) / us * (q.mirroredX ? -1.0f : 1.0f);
        q.texelHeight = (bottomRight->v - topLeft->v) / vs * (q.mirroredY ? -1.0f : 1.0f);
        q.color = Zelk::Color(v[0].r, v[0].g, v[0].b, v[0].a);
        return q;
    }

    SmartPtr<Zelk::RecordingBatcher> m_batcher;
};

// "x,y wxh" of a quad, rounded, for readable comparisons.
inline std::string Box(const Quad& q)
{
    auto r = [](float f) { return std::to_string(static_cast<int>(f + (f < 0 ? -0.5f : 0.5f))); };
    return r(q.left) + "," + r(q.top) + " " + r(q.right - q.left) + "x" + r(q.bottom - q.top);
}

// A 320 x 240 target with a recording batcher: Draw renders a widget onto it
// and hands back the quads drawn.
class WidgetCanvas {
protected:
    SmartPtr<Zelk::Surface> m_target = MakeSurface(320, 240);
    DrawRecord m_record;

    std::vector<Quad> Draw(ZelkExt::UIComponent& widget)
    {
        widget.Render(m_target.Get());
        return m_record.Take();
    }
};

} // namespace UITest

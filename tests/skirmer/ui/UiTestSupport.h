#pragma once
// Fixtures for the game's widgets: a fresh asset dictionary holding blank
// surfaces of chosen sizes under the names the widgets ask for, and a font
// with digits so labels measure their texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <algorithm>
#include <vector>

#include "zelk/base/AssetDict.h"
#include "zelk/graphics/batcher/RecordingBatcher.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/graphics/text/FontEx.h"

namespace UiTest {

// A width x height surface over stand-in pixel data of the same size.
inline Zelk::SmartPtr<Zelk::Surface> MakeSurface(int width, int height)
{
    Zelk::SmartPtr<Zelk::Surface> s = new Zelk::Surface();
    Zelk::SmartPtr<Zelk::PixelData> data = new Zelk::PixelData();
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

// Owns the asset dictionary for one test.
class Assets {
public:
    Assets() { Zelk::g_assetDict = new Zelk::AssetDict(); }
    ~Assets() { Zelk::g_assetDict = nullptr; }
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;

    Zelk::SmartPtr<Zelk::Surface> Image(const char* name, int width, int height)
    {
        return Zelk::g_assetDict->Insert(name, MakeSurface(width, height), true);
    }
    // Glyphs 8 x 16 for the digits, ' ', '/', ':' and '-', over an image.
    void Font(const char* name)
    {
        Zelk::SmartPtr<Zelk::FontEx> font = new Zelk::FontEx();
        const std::string glyphs = "0123456789 /:-";
        for (size_t i = 0; i < glyphs.size(); ++i)
            font->AddGlyph(static_cast<uint32_t>(glyphs[i]), Zelk::FontEx::Glyph{ static_cast<int>(i) * 8, 0, 8, 16 });
        font->m_image = MakeSurface(128, 16);
        Zelk::g_assetDict->Insert(name, font, true);
    }
};

// Installs a recording batcher while it lives and hands back each quad drawn
// as its bounding box "left,top wxh", rounded.
class QuadRecord {
public:
    QuadRecord() : m_batcher(new Zelk::RecordingBatcher()) { Zelk::g_batcher = m_batcher.Get(); }
    ~QuadRecord() { Zelk::g_batcher = nullptr; }
    QuadRecord(const QuadRecord&) = delete;
    QuadRecord& operator=(const QuadRecord&) = delete;

    std::vector<std::string> Take()
    {
        m_batcher->Flush();
        std::vector<std::string> boxes;
        auto r = [](float f) { return std::to_string(static_cast<int>(f + (f < 0 ? -0.5f : 0.5f))); };
        for (const Zelk::RecordingBatcher::Batch& batch : m_batcher->GetBatches()) {
            for (size_t i = 0; i + 3 < batch.vertices.size(); i += 4) {
                const Zelk::Batcher::Vertex* v = &batch.vertices[i];
                float l = v[0].x, t = v[0].y, rr = v[0].x, b = v[0].y;
                for (int k = 1; k < 4; ++k) {
                    l = std::min(l, v[k].x);
                    t = std::min(t, v[k].y);
                    rr = std::max(rr, v[k].x);
                    b = std::max(b, v[k].y);
                }
                boxes.push_back(r(l) + "," + r(t) + " " + r(rr - l) + "x" + r(b - t));
            }
        }
        m_batcher->ClearRecord();
        return boxes;
    }

private:
    Zelk::SmartPtr<Zelk::RecordingBatcher> m_batcher;
};

} // namespace UiTest

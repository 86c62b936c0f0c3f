/*
 * Records what the overlay draws and turns the record back into text, lines and rectangles that a
 * test can compare. SetUp puts a fresh batcher and overlay into the engine's globals, the test
 * renders onto m_target, and the readers then search the batches. All of them go through
 * Batches(), which flushes first so that pending geometry is included. The record keeps growing,
 * so a test that renders twice calls ClearRecord in between. TearDown resets the globals for the
 * next test.
 */
#pragma once
// A debug overlay drawing into a recording batcher, with helpers that read
// back what was drawn: the glyphs of the built-in font as text, and lines and
// filled rectangles by colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "zelk/application/DebugOverlay.h"
#include "zelk/graphics/Color.h"
#include "zelk/graphics/batcher/RecordingBatcher.h"
#include "zelk/graphics/pixeldata/MemPixelData.h"
#include "zelk/graphics/surface/Surface.h"

// For a line these are its two ends in drawing order; for a rectangle they are left, top, right
// and bottom.
struct Segment {
    float x0, y0, x1, y1;
};

struct Glyph {
    float x, y;
    unsigned char code;
};

class OverlayRecordingTest : public ::testing::Test {
protected:
    static constexpr int WIDTH = 1024;
    static constexpr int HEIGHT = 600;

    void SetUp() override
    {
        Zelk::DebugOverlay::s_consoleEnabled = false;
        Zelk::g_debugOverlayException = false;
        m_batcher = new Zelk::RecordingBatcher();
        Zelk::g_batcher = m_batcher;
        Zelk::DebugOverlay::Create();
        m_overlay = Zelk::DebugOverlay::GetInstance();
        Zelk::SmartPtr<Zelk::MemPixelData> pixels(new Zelk::MemPixelData(WIDTH, HEIGHT, Zelk::RGBA8888));
        m_target = new Zelk::Surface(pixels.Get());
    }

    void TearDown() override
    {
        m_target = nullptr;
        Zelk::g_debugOverlay = nullptr;
        Zelk::g_batcher = nullptr;
        Zelk::DebugOverlay::s_consoleEnabled = false;
        Zelk::g_debugOverlayException = false;
    }

    const std::vector<Zelk::RecordingBatcher::Batch>& Batches()
    {
        m_batcher->Flush();
        return m_batcher->GetBatches();
    }

    // Every glyph quad of the overlay's font, in drawing order.
    std::vector<Glyph> Glyphs()
    {
        std::vector<Glyph> glyphs;
        Zelk::PixelData* font = m_overlay->GetFont()->GetPixelData();
        for (const auto& batch : Batches()) {
            // Text in another font, icons and untextured shapes are left out by comparing the
            // texture with the overlay's own font.
            if (!batch.state.texturing || batch.state.texture != font) continue;
            for (size_t i = 0; i + 3 < batch.vertices.size(); i += 4) {
                const auto& v = batch.vertices[i];
                // Texture coordinates are turned back into font pixels, with 0.5 added so that
                // float error cannot drop into the cell before. Cells are 6x8, 85 to a row,
                // starting at code 32: pixel (276, 8) is column 46 of row 1, so 32 + 85 + 46 =
                // 163.
                int cx = static_cast<int>(v.u / font->m_uScale + 0.5f) / 6;
                int cy = static_cast<int>(v.v / font->m_vScale + 0.5f) / 8;
                glyphs.push_back(Glyph{ v.x, v.y, static_cast<unsigned char>(32 + cy * 85 + cx) });
            }
        }
        return glyphs;
    }

    // The run of glyphs drawn 6 pixels apart from (x, y) onwards.
    std::string TextAt(float x, float y)
    {
        // Keyed by x, so a glyph drawn later at the same place replaces the earlier one.
        std::map<float, unsigned char> row;
        for (const Glyph& g : Glyphs())
            if (g.y == y) row[g.x] = g.code;
        std::string text;
        // Positions are compared exactly and the first gap ends the run. With no glyph at (x, y)
        // the result is empty.
        for (float at = x; row.count(at); at += 6) text.push_back(static_cast<char>(row[at]));
        return text;
    }

    static bool SameColour(const Zelk::Batcher::Vertex& v, const Zelk::Color& c)
    {
        return v.r == c.r && v.g == c.g && v.b == c.b && v.a == c.a;
    }

    std::vector<Segment> Lines(const Zelk::Color& colour)
    {
        std::vector<Segment> lines;
        for (const auto& batch : Batches()) {
            if (!batch.state.lineMode) continue;
            for (size_t i = 0; i + 1 < batch.indices.size(); i += 2) {
                // Lines are stored as index pairs, and the first end alone decides the colour.
                const auto& a = batch.vertices[batch.indices[i]];
                const auto& b = batch.vertices[batch.indices[i + 1]];
                if (SameColour(a, colour)) lines.push_back(Segment{ a.x, a.y, b.x, b.y });
            }
        }
        return lines;
    }

    // Untextured quads of a colour as {left, top, right, bottom}.
    std::vector<Segment> Quads(const Zelk::Color& colour)
    {
        std::vector<Segment> quads;
        for (const auto& batch : Batches()) {
            if (batch.state.texturing || batch.state.lineMode) continue;
            for (size_t i = 0; i + 3 < batch.vertices.size(); i += 4) {
                const auto* v = &batch.vertices[i];
                if (!SameColour(v[0], colour)) continue;
                // Taking the extremes makes the result independent of the order in which the
                // corners were recorded.
                float l = std::min({ v[0].x, v[1].x, v[2].x, v[3].x }), r = std::max({ v[0].x, v[1].x, v[2].x, v[3].x });
                float t = std::min({ v[0].y, v[1].y, v[2].y, v[3].y }), b = std::max({ v[0].y, v[1].y, v[2].y, v[3].y });
                quads.push_back(Segment{ l, t, r, b });
            }
        }
        return quads;
    }

    Zelk::SmartPtr<Zelk::RecordingBatcher> m_batcher;
    Zelk::DebugOverlay* m_overlay = nullptr;
    Zelk::SmartPtr<Zelk::Surface> m_target;
};

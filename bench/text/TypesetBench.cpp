// Typesetting a two-run paragraph into a box: time and heap allocations per
// layout, against the plain one-line layout of the same text as baseline.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>

#include "zelk/graphics/pixeldata/MemPixelData.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/graphics/text/FontEx.h"
#include "zelk/graphics/text/RichString.h"
#include "zelk/graphics/text/Typesetter.h"

namespace {

std::atomic<uint64_t> g_allocations{0};

} // namespace

// The engine routes operator new to malloc; the bench links with
// --wrap=malloc so every heap block the engine asks for is counted here.
extern "C" void* __real_malloc(size_t size);
extern "C" void* __wrap_malloc(size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __real_malloc(size);
}

namespace {

using Zelk::SmartPtr;

SmartPtr<Zelk::FontEx> MakeFont()
{
    SmartPtr<Zelk::FontEx> font = new Zelk::FontEx();
    for (uint32_t c = 0x20; c < 0x7F; ++c)
        font->AddGlyph(c, Zelk::FontEx::Glyph{static_cast<int32_t>(c % 16) * 8, static_cast<int32_t>(c / 16) * 12,
                                              c == ' ' ? 4 : 6 + static_cast<int32_t>(c % 3), 12});
    font->AddKerning('A', 'V', 1);
    font->AddKerning('T', 'o', 1);
    font->m_leadingOffset = 2;
    font->m_image = new Zelk::Surface(new Zelk::MemPixelData(128, 96, Zelk::A8));
    return font;
}

const char* const FIRST_RUN =
    "The caravan reached Tarnwick at dusk, when the lamps along the old wall were lit one by one and the "
    "market stalls folded their awnings. ";
const char* const SECOND_RUN =
    "Nobody at the gate asked where the travellers had come from; the guards only counted the wagons, "
    "wrote a number on a slate and waved them through into the lower town.";

struct Paragraph {
    SmartPtr<Zelk::FontEx> font = MakeFont();
    SmartPtr<Zelk::Text::FontSet> set = new Zelk::Text::FontSet();
    Zelk::RichString text;
    Zelk::WideString plain;

    Paragraph()
    {
        set->AddFont("default", font.Get());
        Zelk::Text::Format body;
        body.m_fontSet = set;
        body.SetFontName("default");
        body.SetLineSpacing(3);
        Zelk::Text::Format accent = body;
        accent.SetColor(Zelk::Color(200, 40, 40));
        accent.SetLetterSpacing(1);
        text.Append(Zelk::WideString(FIRST_RUN), body).Append(Zelk::WideString(SECOND_RUN), accent);
        plain = Zelk::WideString(FIRST_RUN) + Zelk::WideString(SECOND_RUN);
    }
};

void ReportAllocations(benchmark::State& state, uint64_t before)
{
    state.counters["allocs/layout"] = benchmark::Counter(
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations()));
}

void BM_TypesetParagraphInBox(benchmark::State& state)
{
    Paragraph p;
    const Zelk::Rect box = {0, 0, 320, static_cast<int32_t>(state.range(0))};
    int64_t glyphs = 0;
    uint64_t before = g_allocations.load();
    for (auto _ : state) {
        Zelk::Text::Typesetter typesetter;
        Zelk::Text::DrawBit* run = typesetter.Typeset(p.text, box);
        for (const Zelk::Text::DrawBit* b = run; b->page; ++b) ++glyphs;
        delete[] run;
    }
    // Not DoNotOptimize on the run pointer: this library version's asm
    // constraint for it is miscompiled by g++ at -O1; the count uses the run.
    benchmark::DoNotOptimize(glyphs);
    ReportAllocations(state, before);
    state.counters["glyphs/layout"] = benchmark::Counter(static_cast<double>(glyphs) / state.iterations());
}
BENCHMARK(BM_TypesetParagraphInBox)->Arg(0)->Arg(60);

// Baseline: the same characters placed glyph after glyph, no words or lines.
void BM_PlainLayoutBaseline(benchmark::State& state)
{
    Paragraph p;
    int64_t glyphs = 0;
    uint64_t before = g_allocations.load();
    for (auto _ : state) {
        Zelk::Text::DrawBit* run = Zelk::Text::Typesetter::TypesetPlain(p.plain, p.font.Get());
        glyphs += run[0].x + run[1].x;
        delete[] run;
    }
    benchmark::DoNotOptimize(glyphs);
    ReportAllocations(state, before);
}
BENCHMARK(BM_PlainLayoutBaseline);

} // namespace

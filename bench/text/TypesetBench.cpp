// Typesetting a two-run paragraph into a box: time and heap allocations per
// layout, against the plain one-line layout of the same text as baseline.
// Long texts (prose, and one word without spaces) of 1, 10 and 100 KiB: the
// ratio vs_plain_throughput is the typesetter's characters per second over
// the plain layout's for the same text (above 1 is faster), and
// throughput_100KiB_vs_1KiB is characters per second at 100 KiB over those at
// 1 KiB (1 for a layout linear in the text, below 1 when it is worse).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>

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

// Best of three runs, in seconds.
double BestTime(const std::function<void()>& run)
{
    double best = 1e30;
    for (int i = 0; i < 3; ++i) {
        auto start = std::chrono::steady_clock::now();
        run();
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

// Prose made of the paragraph's sentences, or one word of letters.
struct LongText {
    Paragraph p;
    Zelk::RichString text;
    Zelk::WideString plain;

    LongText(size_t size, bool oneWord)
    {
        std::string bytes;
        const std::string prose = std::string(FIRST_RUN) + SECOND_RUN + " ";
        while (bytes.size() < size) bytes += oneWord ? static_cast<char>('a' + bytes.size() * 7 % 26) : prose[bytes.size() % prose.size()];
        plain = Zelk::WideString(bytes.c_str());
        Zelk::Text::Format body;
        body.m_fontSet = p.set;
        body.SetFontName("default");
        text.Append(plain, body);
    }

    int64_t Layout() const
    {
        Zelk::Text::Typesetter typesetter;
        Zelk::Text::DrawBit* run = typesetter.Typeset(text, Zelk::Rect{0, 0, 320, 0});
        int64_t glyphs = 0;
        for (const Zelk::Text::DrawBit* b = run; b->page; ++b) ++glyphs;
        delete[] run;
        return glyphs;
    }

    int64_t Plain() const
    {
        Zelk::Text::DrawBit* run = Zelk::Text::Typesetter::TypesetPlain(plain, p.font.Get());
        int64_t x = run[0].x + run[plain.size() - 1].x;
        delete[] run;
        return x;
    }
};

void BM_TypesetLongText(benchmark::State& state)
{
    LongText text(static_cast<size_t>(state.range(1)), state.range(0) != 0);
    int64_t glyphs = 0;
    for (auto _ : state) glyphs += text.Layout();
    benchmark::DoNotOptimize(glyphs);
    state.SetItemsProcessed(state.iterations() * state.range(1));
    int64_t sink = 0;
    double engine = BestTime([&] { sink += text.Layout(); });
    double baseline = BestTime([&] { sink += text.Plain(); });
    benchmark::DoNotOptimize(sink);
    state.counters["vs_plain_throughput"] = baseline / engine;
}
// Argument 0: prose, 1: one word without spaces; then the size in bytes.
BENCHMARK(BM_TypesetLongText)
    ->ArgsProduct({{0, 1}, {1 << 10, 10 << 10, 100 << 10}})
    ->Unit(benchmark::kMillisecond);

void BM_TypesetScaling(benchmark::State& state)
{
    bool oneWord = state.range(0) != 0;
    LongText small(1 << 10, oneWord);
    LongText large(100 << 10, oneWord);
    int64_t sink = 0;
    for (auto _ : state) sink += large.Layout();
    double smallTime = BestTime([&] {
        for (int i = 0; i < 100; ++i) sink += small.Layout();
    });
    double largeTime = BestTime([&] { sink += large.Layout(); });
    benchmark::DoNotOptimize(sink);
    state.counters["throughput_100KiB_vs_1KiB"] = smallTime / largeTime;
}
BENCHMARK(BM_TypesetScaling)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

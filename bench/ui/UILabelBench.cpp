// A label taking a new text: it lays the text out twice (once to measure,
// once into its screen text). Baseline: the screen text alone, laid out
// once in a box of the measured size.
#include <benchmark/benchmark.h>

#include "zelk/base/AssetDict.h"
#include "zelk/graphics/pixeldata/MemPixelData.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/graphics/text/FontEx.h"
#include "zelk/graphics/text/ScreenText.h"
#include "zelk_ext/ui/UILabel.h"

namespace {

using Zelk::SmartPtr;

const char* const FONT = "fonts/bench.xml@linear";
const Zelk::WideString TEXTS[2] = { U"Gold 1250  Gems 37  Energy 5/5", U"Gold 1315  Gems 36  Energy 4/5" };

// A font entered in the dictionary under FONT, so labels find it by name.
struct Fixture {
    SmartPtr<Zelk::FontEx> font = new Zelk::FontEx();

    Fixture()
    {
        for (uint32_t c = 0x20; c < 0x7F; ++c)
            font->AddGlyph(c, Zelk::FontEx::Glyph{ static_cast<int32_t>(c % 16) * 8, static_cast<int32_t>(c / 16) * 12,
                                                   c == ' ' ? 4 : 6 + static_cast<int32_t>(c % 3), 12 });
        font->AddKerning('G', 'o', 1);
        font->m_image = new Zelk::Surface(new Zelk::MemPixelData(128, 96, Zelk::A8));
        Zelk::g_assetDict = new Zelk::AssetDict();
        Zelk::g_assetDict->Insert(FONT, font, true);
    }
    ~Fixture() { Zelk::g_assetDict = nullptr; }
};

void BM_ScreenTextOnly(benchmark::State& state)
{
    Fixture fixture;
    ZelkExt::UILabel label(ZelkExt::UIPoint(), FONT, Zelk::Color());
    label.SetText(TEXTS[0]);
    Zelk::Text::Format format;
    ZelkExt::UILabel::PrepareFormat(format, fixture.font, Zelk::Color());
    const Zelk::ScreenText::Box box = { label.GetWidth(), label.GetHeight() };
    size_t i = 0;
    for (auto _ : state) {
        SmartPtr<Zelk::ScreenText> text = new Zelk::ScreenText(format, TEXTS[i++ & 1], box);
        benchmark::DoNotOptimize(text->GetGlyphs());
    }
}
BENCHMARK(BM_ScreenTextOnly);

void BM_LabelSetText(benchmark::State& state)
{
    Fixture fixture;
    ZelkExt::UILabel label(ZelkExt::UIPoint(), FONT, Zelk::Color());
    size_t i = 0;
    for (auto _ : state) {
        label.SetText(TEXTS[i++ & 1]);
        benchmark::DoNotOptimize(label.GetWidth());
    }
}
BENCHMARK(BM_LabelSetText);

} // namespace

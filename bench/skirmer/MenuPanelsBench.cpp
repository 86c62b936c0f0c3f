// The menu panels' costs per use. A quest panel refilled with a mission
// builds its whole line anew (lists, labels, pictures, two layouts); the
// baseline sets the same five texts on labels that already exist, the least
// a refill could cost. The banner's frame is timed over whole notice cycles
// (sliding frames move the box and lay it out, the others only count down).
#include <benchmark/benchmark.h>

#include "skirmer/common/FontConstants.h"
#include "skirmer/ui/NotificationBanner.h"
#include "skirmer/ui/QuestPanel.h"
#include "zelk/base/AssetDict.h"
#include "zelk/graphics/pixeldata/MemPixelData.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/graphics/text/FontEx.h"
#include "zelk_ext/ui/UILabel.h"

namespace {

using Zelk::SmartPtr;

// The fonts and pictures the panels open, entered in the dictionary.
struct Fixture {
    Fixture()
    {
        Zelk::g_assetDict = new Zelk::AssetDict();
        SmartPtr<Zelk::FontEx> font = new Zelk::FontEx();
        for (uint32_t c = 0x20; c < 0x7F; ++c)
            font->AddGlyph(c, Zelk::FontEx::Glyph{ static_cast<int32_t>(c % 16) * 8,
                                                   static_cast<int32_t>(c / 16) * 12, 7, 12 });
        font->m_image = new Zelk::Surface(new Zelk::MemPixelData(128, 96, Zelk::A8));
        for (const char* name : { Skirmer::FontConstants::PAUSE_SMALL_FONT, Skirmer::FontConstants::SUMMARY_REWARD_FONT })
            Zelk::g_assetDict->Insert(name, font, true);
        const char* images[] = { "ui/game/menu/green_V.@linear", "quest.png", "coin.png",
                                 "ui/game/store/corner.png@linear", "ui/game/hud/achievement.png@linear" };
        for (const char* name : images)
            Zelk::g_assetDict->Insert(name, SmartPtr<Zelk::Surface>(new Zelk::Surface(new Zelk::MemPixelData(24, 24, Zelk::RGBA8888))), true);
    }
    ~Fixture() { Zelk::g_assetDict = nullptr; }
};

Skirmer::Ui::QuestRecord Mission(int n)
{
    Skirmer::Ui::QuestRecord quest;
    quest.name = "q";
    quest.pending.push_back({ n & 1 ? U"Kill 12 rats in the cellar" : U"Find the old well", U"3/12", "quest.png" });
    quest.awards = { { U"250", "coin.png" }, { U"3", "coin.png" } };
    return quest;
}

void BM_QuestLabelsOnly(benchmark::State& state)
{
    Fixture fixture;
    ZelkExt::UILabel* labels[5];
    for (ZelkExt::UILabel*& label : labels)
        label = new ZelkExt::UILabel(ZelkExt::UIPoint(), Skirmer::FontConstants::PAUSE_SMALL_FONT, Zelk::Color());
    const Skirmer::Ui::QuestRecord quests[2] = { Mission(0), Mission(1) };
    size_t i = 0;
    for (auto _ : state) {
        const Skirmer::Ui::QuestRecord& quest = quests[i++ & 1];
        labels[0]->SetText(quest.pending[0].briefing);
        labels[1]->SetText(U"Reward:");
        labels[2]->SetText(quest.awards[0].summary);
        labels[3]->SetText(quest.awards[1].summary);
        labels[4]->SetText(quest.pending[0].summary);
        benchmark::DoNotOptimize(labels[0]->GetWidth());
    }
    for (ZelkExt::UILabel* label : labels) delete label;
}
BENCHMARK(BM_QuestLabelsOnly);

void BM_QuestPanelRefill(benchmark::State& state)
{
    Fixture fixture;
    Skirmer::Ui::QuestPanel panel;
    panel.SetSize(ZelkExt::UISize(400, 0));
    const Skirmer::Ui::QuestRecord quests[2] = { Mission(0), Mission(1) };
    size_t i = 0;
    for (auto _ : state) {
        panel.SetQuest(&quests[i++ & 1]);
        benchmark::DoNotOptimize(panel.GetWidth());
    }
}
BENCHMARK(BM_QuestPanelRefill);

// One frame at 40 frames a second, averaged over whole cycles.
void BM_BannerFrame(benchmark::State& state)
{
    Fixture fixture;
    ZelkExt::UIPanel owner(ZelkExt::UIPoint(0, 0), ZelkExt::UISize(1024, 600));
    Skirmer::Ui::Notification* banner = new Skirmer::Ui::Notification(&owner);
    owner.AddChild(banner);
    for (auto _ : state) {
        if (banner->QueueSize() == 0)
            banner->Push(SmartPtr<Skirmer::Ui::Notification::NotificationData>(
                new Skirmer::Ui::Notification::QuestNotificationData("quest.png", L"Kill 12 rats", 1)));
        owner.Update(0.025f);
        benchmark::DoNotOptimize(banner->GetOffset());
    }
}
BENCHMARK(BM_BannerFrame);

} // namespace

// One frame of a scrolling list of rows: the scrolled view moving its
// content (two offsets and one position notification down the tree) against
// moving the list and laying it out again, as a view without its own
// placement would. The ratio ScrollerFrame / BaselineRelayoutFrame is the
// scroller's cost per frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "zelk_ext/ui/UIList.h"
#include "zelk_ext/ui/UIPanel.h"
#include "zelk_ext/uix/UIXScrolledComponent.h"

namespace {

using ZelkExt::UIPoint;
using ZelkExt::UISize;

class Leaf : public ZelkExt::UIComponent {
public:
    explicit Leaf(const UISize& size) : UIComponent(UIPoint(), size) {}
    void Reserved() override {}
    void Render(Zelk::Surface*) override {}
};

// A list of rows, each a panel holding two leaves.
ZelkExt::UIList* MakeRows(int count)
{
    ZelkExt::UIList* rows = new ZelkExt::UIList();
    rows->SetSpacing(ZelkExt::UIList::SPACING_FIXED, 8);
    for (int i = 0; i < count; ++i) {
        ZelkExt::UIPanel* row = new ZelkExt::UIPanel();
        row->AddChild(new Leaf(UISize(200, 40)));
        Leaf* badge = new Leaf(UISize(20, 20));
        badge->SetAlignment(ZelkExt::UIAlignment(ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_END), false);
        row->AddChild(badge);
        rows->AddChild(row);
    }
    return rows;
}

void ScrollerFrame(benchmark::State& state)
{
    ZelkExt::UIXScrolledComponent view;
    view.SetSize(UISize(200, 400));
    view.SetContent(MakeRows(static_cast<int>(state.range(0))), true);
    float target = 0.0f;
    for (auto _ : state) {
        // A new target every frame keeps the content moving.
        target = target < -1000.0f ? 0.0f : target - 7.0f;
        view.ScrollTo(ZelkExt::UIXVector(0.0f, target), true);
        view.Update(0.025f);
        benchmark::DoNotOptimize(view.GetScrollOffset());
    }
}
BENCHMARK(ScrollerFrame)->Arg(20)->Arg(200);

void BaselineRelayoutFrame(benchmark::State& state)
{
    ZelkExt::UIPanel view(UIPoint(), UISize(200, 400));
    ZelkExt::UIList* rows = MakeRows(static_cast<int>(state.range(0)));
    view.AddChild(rows);
    int y = 0;
    for (auto _ : state) {
        y = y < -1000 ? 0 : y - 7;
        rows->SetPosition(UIPoint(0, y));
        rows->Layout();
        benchmark::DoNotOptimize(rows->GetChildren().back()->GetAbsoluteOrigin());
    }
}
BENCHMARK(BaselineRelayoutFrame)->Arg(20)->Arg(200);

} // namespace

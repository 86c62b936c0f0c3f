// A panel holding a list and a progress bar, drawn on a headless GL context
// and compared with a checked-in screenshot. A pixel matches when red, green
// and blue each differ by at most GOLDEN_TOLERANCE. Run with
// TARNWICK_UPDATE_GOLDEN=1 to rewrite the screenshot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "GlTestContext.h"
#include "GoldenImage.h"
#include "zelk/graphics/batcher/OpenGLBatcher.h"
#include "zelk/graphics/pixeldata/MemPixelData.h"
#include "zelk/graphics/pixeldata/PixelDataGL.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk_ext/ui/UIList.h"
#include "zelk_ext/ui/UIPanel.h"
#include "zelk_ext/ui/UIProgressBar.h"

namespace {

using Zelk::Color;
using Zelk::SmartPtr;
using Zelk::Surface;
using ZelkExt::UIList;
using ZelkExt::UIPanel;
using ZelkExt::UIPoint;
using ZelkExt::UIProgressBar;
using ZelkExt::UISize;

const int GOLDEN_TOLERANCE = 3;

// A filled rectangle at the widget's screen rectangle.
class Swatch : public ZelkExt::UIComponent {
public:
    Swatch(const UISize& size, const Color& color) : UIComponent(UIPoint(), size), m_color(color) {}
    void Reserved() override {}
    void Render(Surface* target) override
    {
        UIPoint at = GetScreenOrigin();
        target->FillRect(static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.x + m_width),
                         static_cast<float>(at.y + m_height), m_color);
    }
    Color m_color;
};

// 8 x 10: two opaque white columns, then transparent, so the bar's colour
// shows between the stripes.
SmartPtr<Surface> StripeTile()
{
    SmartPtr<Zelk::MemPixelData> m(new Zelk::MemPixelData(8, 10, Zelk::RGBA8888));
    uint8_t* p = m->GetData();
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 8; ++x, p += 4) p[0] = p[1] = p[2] = p[3] = x < 2 ? 255 : 0;
    return SmartPtr<Surface>(new Surface(m.Get()));
}

TEST(UIGolden, PanelWithListAndProgressBar)
{
    TestSupport::GlTestContext context(96, 64);
    ASSERT_TRUE(context.IsValid()) << context.Error();
    Zelk::OpenGLBatcher::s_renderScale = 1.0f;
    context.InitEngine();
    {
        SmartPtr<Surface> display(new Surface(context.Display()));
        display->Clear(Color(0, 0, 64));

        // Three swatches stacked 4 apart, aligned start, centre and end
        // across a list 40 wide; under them a bar at 55 %, 80 x 10.
        UIPanel panel(UIPoint(8, 8));
        UIList* list = new UIList();
        list->SetSpacing(UIList::SPACING_FIXED, 4);
        list->AddChild(new Swatch(UISize(40, 8), Color(220, 60, 40)));
        Swatch* centre = new Swatch(UISize(24, 8), Color(60, 200, 80));
        centre->SetHorizontalAlignment(ZelkExt::ALIGN_CENTER, false);
        list->AddChild(centre);
        Swatch* end = new Swatch(UISize(32, 8), Color(80, 120, 240));
        end->SetHorizontalAlignment(ZelkExt::ALIGN_END, false);
        list->AddChild(end);
        panel.AddChild(list);
        UIProgressBar* bar = new UIProgressBar(UIPoint(0, 36), UISize(80, 4), Color(240, 150, 30));
        bar->SetBackgroundColor(Color(70, 70, 70));
        bar->SetBarImage(StripeTile(), true);
        bar->SetProgress(0.55f);
        panel.AddChild(bar);
        ASSERT_EQ(panel.GetSize(), UISize(80, 46)) << "the image made the bar 10 high";

        panel.Render(display.Get());
        Zelk::g_batcher->Flush();

        // The layout as pixels: the centred swatch starts at 8 + 8, the bar's
        // last, cut stripe tile at 8 + 40, its end at 8 + 44.
        auto red = [&](int x, int y) { return context.ReadWindow(x, y)[0]; };
        EXPECT_EQ(red(15, 20), 0);
        EXPECT_EQ(red(16, 20), 60);
        EXPECT_EQ(red(8 + 40, 50), 255) << "stripe of the cut tile";
        EXPECT_EQ(red(8 + 43, 50), 240) << "bar colour";
        EXPECT_EQ(red(8 + 44, 50), 70) << "background beyond the bar";

        EXPECT_TRUE(TestSupport::MatchesGolden(context, std::string(UI_GOLDEN_DIR) + "/panel_list_progress.png",
                                               GOLDEN_TOLERANCE));
    }
    context.ShutdownEngine();
}

} // namespace

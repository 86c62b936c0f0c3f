/*
 * Builds a fixed tree of widgets under one root panel, then forwards updates, drawing and touches
 * to that root. The constructor makes the whole tree once and hangs a tracing functor on the
 * widgets it names. Events come back through those functors, which turn them into trace lines.
 */
#include "skirmer/WidgetGallery.h"

#include <string>

#include "platform/Platform.h"
#include "zelk/graphics/Color.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk_ext/ui/UIList.h"
#include "zelk_ext/uix/UIXScrolledComponent.h"

namespace Skirmer {

namespace {

// Writes one trace line per delivered event.
class TraceFunctor : public ZelkExt::UIFunctor {
public:
    explicit TraceFunctor(const char* name) : m_name(name) {}
    void operator()(ZelkExt::UIComponent*, int event, int, const ZelkExt::UIPoint*) override
    {
        // Tested first so that no string is built while tracing is off.
        if (Platform::Tracing()) Platform::Trace("ui " + m_name + " " + ZelkExt::UIComponent::EventName(event));
    }

private:
    std::string m_name;
};

// A filled rectangle in one colour, faded by the widget's absolute alpha.
class Swatch : public ZelkExt::UIComponent {
public:
    Swatch(const ZelkExt::UISize& size, const Zelk::Color& color) : UIComponent(ZelkExt::UIPoint(), size), m_color(color) {}
    void Reserved() override {}
    void Render(Zelk::Surface* target) override
    {
        // Asks for the place on the screen, not the widget's own position, because swatches sit
        // inside lists and the scroller.
        ZelkExt::UIPoint at = GetScreenOrigin();
        Zelk::Color color = m_color;
        // Fades a copy, so the stored colour does not darken from frame to frame. The cast drops
        // the fraction: an alpha of 255 at half strength gives 127.
        color.a = static_cast<uint8_t>(GetAbsoluteAlpha() * color.a);
        target->FillRect(static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.x + m_width),
                         static_cast<float>(at.y + m_height), color);
    }

private:
    Zelk::Color m_color;
};

const ZelkExt::UIPoint ROOT_POSITION(256, 16);
// The width of 64 leaves 16 pixels before the scroller, which starts at 80.
const ZelkExt::UISize SWATCH_SIZE(64, 32);
const int SWATCH_GAP = 8;

// The scroller beside the swatches and the rows it scrolls.
const ZelkExt::UIPoint SCROLLER_POSITION(80, 0);
const ZelkExt::UISize SCROLLER_SIZE(96, 72);
// Five rows of 24 and four gaps of 8 make 152, against 72 visible in the scroller, which leaves 80
// to scroll.
const ZelkExt::UISize ROW_SIZE(80, 24);
const int ROW_GAP = 8;
// The constructor's loop takes its count from this array and uses the same index for the colours,
// so a new name needs a colour too.
const char* const ROW_NAMES[] = {"row-0", "row-1", "row-2", "row-3", "row-4"};
const Zelk::Color ROW_COLORS[] = {Zelk::Color(240, 200, 60), Zelk::Color(60, 180, 220), Zelk::Color(200, 90, 200),
                                  Zelk::Color(90, 200, 140), Zelk::Color(230, 130, 70)};

} // namespace

WidgetGallery::WidgetGallery() : m_root(new ZelkExt::UIPanel(ROOT_POSITION))
{
    ZelkExt::UIList* swatches = new ZelkExt::UIList();
    swatches->SetSpacing(ZelkExt::UIList::SPACING_FIXED, SWATCH_GAP);
    Swatch* red = new Swatch(SWATCH_SIZE, Zelk::Color(220, 60, 40));
    Swatch* green = new Swatch(SWATCH_SIZE, Zelk::Color(60, 200, 80));
    swatches->AddChild(red);
    swatches->AddChild(green);
    m_root->AddChild(swatches);
    Trace(*red, "swatch-red");
    Trace(*green, "swatch-green");

    ZelkExt::UIList* rows = new ZelkExt::UIList();
    rows->SetSpacing(ZelkExt::UIList::SPACING_FIXED, ROW_GAP);
    for (int i = 0; i < static_cast<int>(sizeof ROW_NAMES / sizeof ROW_NAMES[0]); ++i) {
        ZelkExt::UIPanel* row = new ZelkExt::UIPanel();
        row->AddChild(new Swatch(ROW_SIZE, ROW_COLORS[i]));
        rows->AddChild(row);
        // The functor goes on the panel, not on the swatch inside it.
        Trace(*row, ROW_NAMES[i]);
    }
    ZelkExt::UIXScrolledComponent* scroller = new ZelkExt::UIXScrolledComponent();
    scroller->SetPosition(SCROLLER_POSITION);
    scroller->SetSize(SCROLLER_SIZE);
    scroller->SetContent(rows, true);
    m_root->AddChild(scroller);
    Trace(*scroller, "scroller");
}

void WidgetGallery::Trace(ZelkExt::UIComponent& widget, const char* name)
{
    // One functor can serve all the events, since the event number arrives with the call and only
    // the name is stored.
    Zelk::SmartPtr<ZelkExt::UIFunctor> functor(new TraceFunctor(name));
    for (int event = 0; event < ZelkExt::UIComponent::EVENT_COUNT; ++event) widget.SetCallback(event, functor);
}

void WidgetGallery::Update(float seconds) { m_root->Update(seconds); }

void WidgetGallery::Render(Zelk::Surface& target)
{
    // The root has no parent in this tree, so its own flag is tested here; clearing it hides the
    // whole gallery.
    if (m_root->m_visible) m_root->Render(&target);
}

void WidgetGallery::TouchDown(int x, int y, int id)
{
    // The coordinates go in unchanged, without subtracting the root's (256, 16). The point lives
    // only for this call, so a widget that needs it later has to copy it.
    ZelkExt::UIPoint p(x, y);
    m_root->OnTouchDown(&p, id);
}

void WidgetGallery::TouchUp(int x, int y, int id)
{
    ZelkExt::UIPoint p(x, y);
    m_root->OnTouchUp(&p, id);
}

void WidgetGallery::TouchMove(int x, int y, int id)
{
    ZelkExt::UIPoint p(x, y);
    m_root->OnTouchMove(&p, id);
}

} // namespace Skirmer

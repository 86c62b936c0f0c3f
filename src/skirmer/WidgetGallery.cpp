#include "skirmer/WidgetGallery.h"

#include <string>

#include "platform/Platform.h"
#include "zelk/graphics/Color.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk_ext/ui/UIList.h"

namespace Skirmer {

namespace {

// Writes one trace line per delivered event.
class TraceFunctor : public ZelkExt::UIFunctor {
public:
    explicit TraceFunctor(const char* name) : m_name(name) {}
    void operator()(ZelkExt::UIComponent*, int event, int, const ZelkExt::UIPoint*) override
    {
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
        ZelkExt::UIPoint at = GetScreenOrigin();
        Zelk::Color color = m_color;
        color.a = static_cast<uint8_t>(GetAbsoluteAlpha() * color.a);
        target->FillRect(static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.x + m_width),
                         static_cast<float>(at.y + m_height), color);
    }

private:
    Zelk::Color m_color;
};

const ZelkExt::UIPoint ROOT_POSITION(256, 16);
const ZelkExt::UISize SWATCH_SIZE(64, 32);
const int SWATCH_GAP = 8;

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
}

void WidgetGallery::Trace(ZelkExt::UIComponent& widget, const char* name)
{
    Zelk::SmartPtr<ZelkExt::UIFunctor> functor(new TraceFunctor(name));
    for (int event = 0; event < ZelkExt::UIComponent::EVENT_COUNT; ++event) widget.SetCallback(event, functor);
}

void WidgetGallery::Update(float seconds) { m_root->Update(seconds); }

void WidgetGallery::Render(Zelk::Surface& target)
{
    if (m_root->m_visible) m_root->Render(&target);
}

void WidgetGallery::TouchDown(int x, int y, int id)
{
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

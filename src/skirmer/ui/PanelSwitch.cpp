/*
 * Switches between pages with a column of radio buttons and animates both vertically.
 * SetCurrentPanel chooses the enabled, visible page, StartSlide and StartListSlide prepare the
 * motions, and Update advances them. StartSlide takes whichever page is current, so the page must
 * be set first. Slides and buttons are paired by index.
 */
#include "skirmer/ui/PanelSwitch.h"

namespace Skirmer {
namespace Ui {

using ZelkExt::UIPoint;

const float PanelSwitch::PAGE_SLIDE_SECONDS = 0.5f;
const float PanelSwitch::ITEM_SLIDE_STEP_SECONDS = 0.25f;

void PanelSwitch::Slide::Start(bool slideIn, float from, float to, float duration)
{
    slidingIn = slideIn;
    if (slideIn) in.Start(from, to, duration);
    else out.Start(from, to, duration);
}

bool PanelSwitch::Slide::Update(float dt) { return slidingIn ? in.Update(dt) : out.Update(dt); }

float PanelSwitch::Slide::Value() const { return slidingIn ? in.m_value : out.m_value; }

PanelSwitch::PanelSwitch()
    : ZelkExt::UIXRadioGroup(0), m_currentPanel(nullptr), m_slidingPanel(nullptr), m_screenHeight(0)
{
    SetOrientation(VERTICAL);
}

PanelSwitch::~PanelSwitch() = default;

// A positive m_screenHeight takes precedence over the queried size. A result of 0 leaves a page
// slide no distance to cover.
int PanelSwitch::ScreenHeight() const
{
    if (m_screenHeight > 0) return m_screenHeight;
    int32_t width = 0, height = 0;
    return ZelkExt::UIComponent::ScreenSize(width, height) ? height : 0;
}

void PanelSwitch::AddPanel(ZelkExt::UIXImageButton* button)
{
    if (!button) return;
    m_items.push_back(button);
    AddButton(button);
}

void PanelSwitch::SetCurrentPanel(ZelkExt::UIComponent* page)
{
    // The old page is switched off first, so setting the same page again still leaves it enabled.
    if (m_currentPanel) {
        m_currentPanel->SetEnabled(false);
        m_currentPanel->m_visible = 0;
    }
    m_currentPanel = page;
    if (page) {
        page->SetEnabled(true);
        page->m_visible = 1;
    }
}

void PanelSwitch::StartSlide(bool in, bool reverse)
{
    const float height = static_cast<float>(ScreenHeight());
    const float sign = reverse ? -1.0f : 1.0f;
    m_pageSlide.reset();
    // An interrupted slide would otherwise leave its page displaced.
    if (m_slidingPanel) m_slidingPanel->SetPosition(UIPoint(0, 0));
    m_slidingPanel = m_currentPanel;
    m_pageSlide.reset(new Slide());
    // With a height of 768, a reversed slide in runs from -768 to 0.
    if (in) m_pageSlide->Start(true, sign * height, 0.0f, PAGE_SLIDE_SECONDS);
    else m_pageSlide->Start(false, 0.0f, sign * height, PAGE_SLIDE_SECONDS);
}

void PanelSwitch::StartListSlide(int in, bool reverse)
{
    m_itemSlides.clear();
    const float distance = 2.0f * static_cast<float>(ScreenHeight()) * (reverse ? -1.0f : 1.0f);
    const size_t count = m_items.size();
    for (size_t i = 0; i < count; ++i) {
        // Later buttons finish sooner: with four buttons and in = 1, the first takes 1.25 seconds
        // and the last 0.5; with in = 0, 1.0 and 0.25.
        const float duration = (static_cast<float>(count) + static_cast<float>(in) - static_cast<float>(i)) *
                               ITEM_SLIDE_STEP_SECONDS;
        // The present offset serves as the resting end, so a slide in needs the buttons at their
        // resting offsets beforehand.
        const float place = static_cast<float>(m_items[i]->GetAlignmentOffset().y);
        std::unique_ptr<Slide> slide(new Slide());
        if (in) slide->Start(true, distance, place, duration);
        else slide->Start(false, place, distance, duration);
        m_itemSlides.push_back(std::move(slide));
    }
}

void PanelSwitch::Update(float dt)
{
    for (size_t i = 0; i < m_items.size() && i < m_itemSlides.size(); ++i) {
        if (!m_itemSlides[i]->Update(dt)) continue;
        m_items[i]->SetAlignmentOffset(UIPoint(0, static_cast<int>(m_itemSlides[i]->Value())));
        m_items[i]->Layout();
    }
    // The null test comes last, so the slide's time advances even without a current page.
    if (m_pageSlide && m_pageSlide->Update(dt) && m_currentPanel)
        m_currentPanel->SetPosition(UIPoint(0, static_cast<int>(m_pageSlide->Value())));
}

} // namespace Ui
} // namespace Skirmer

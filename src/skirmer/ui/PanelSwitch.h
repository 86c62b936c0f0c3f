#pragma once
// The tab column of the menu screens: a radio group of image buttons, one per
// page, and the page shown now. Choosing a page hides the old one and shows
// the new one; StartSlide slides the page in from a screen height away, and
// StartListSlide slides the buttons in one after the other.
#include <memory>
#include <vector>

#include "pellux/math/Interpolator.h"
#include "zelk_ext/uix/UIXImageButton.h"
#include "zelk_ext/uix/UIXRadioGroup.h"

namespace Skirmer {
namespace Ui {

class PanelSwitch : public ZelkExt::UIXRadioGroup {
public:
    static const float PAGE_SLIDE_SECONDS;
    static const float ITEM_SLIDE_STEP_SECONDS;

    PanelSwitch();
    ~PanelSwitch() override;

    void Reserved() override {}
    // Advances the running slides; the children are not updated.
    void Update(float dt) override;

    // Appends a tab button (owned by the group; the first one starts
    // selected).
    void AddPanel(ZelkExt::UIXImageButton* button);
    // Hides and disables the current page, shows and enables page. The pages
    // are not owned: they live in the screen's own tree.
    void SetCurrentPanel(ZelkExt::UIComponent* page);
    ZelkExt::UIComponent* GetCurrentPanel() const { return m_currentPanel; }

    // Slides the current page in from (or out to) a screen height below,
    // above when reverse. A page still sliding jumps to its place first.
    void StartSlide(bool in, bool reverse);
    // Slides every button in from (or out to) two screen heights away; the
    // last button arrives first.
    void StartListSlide(int in, bool reverse);

    // The height slides are measured in; 0 (the default) asks the display.
    void SetScreenHeight(int height) { m_screenHeight = height; }
    const std::vector<ZelkExt::UIXImageButton*>& GetItems() const { return m_items; }

private:

    // One running slide, in either easing form.
    struct Slide {
        bool slidingIn = true;
        Pellux::Math::EaseOutInterpolator<float> in;
        Pellux::Math::EaseInInterpolator<float> out;
        void Start(bool slideIn, float from, float to, float duration);
        bool Update(float dt);
        float Value() const;
    };

    int ScreenHeight() const;

    ZelkExt::UIComponent* m_currentPanel;
    std::vector<ZelkExt::UIXImageButton*> m_items;
    std::vector<std::unique_ptr<Slide>> m_itemSlides;
    std::unique_ptr<Slide> m_pageSlide;
    ZelkExt::UIComponent* m_slidingPanel;
    int m_screenHeight;
};

} // namespace Ui
} // namespace Skirmer

#pragma once
// Base of the small modal screens: a popup darkens everything below it and
// shows one centred frame with a title, an optional picture, a wrapped
// message and the buttons its derived screen supplies. The base builds,
// lays out, routes touches to, draws and closes the widget tree; a derived
// popup gives its texts and buttons and what the buttons do.
//
// A popup leaves the stack by queuing a pop on its machine from its next
// update after RequestClose; it sends no game event.
#include <string>

#include "skirmer/game_states/WidgetScreen.h"
#include "skirmer/io/EventsFwd.h"
#include "zelk/base/NarrowString.h"
#include "zelk/graphics/Color.h"
#include "zelk_ext/ui/UIPanel.h"
#include "zelk_ext/uix/UIFunctor.h"

namespace ZelkExt {
class UIComponent;
class UIImage;
class UILabel;
class UIList;
class UIXImageLabelButton;
class UIXTextArea;
} // namespace ZelkExt

namespace Skirmer {

namespace Ui {
class Popup;
}

// Puts the decimal text of value into every "$(" name ")" of text (the name
// matched exactly, case included); returns how many were replaced.
int SubstituteNumber(Zelk::WideString& text, const std::string& name, int value);

class GameStatePopup : public WidgetScreen<ZelkExt::UIPanel> {
public:
    GameStatePopup();
    ~GameStatePopup() override;

    // Registers the touch handler, builds a fresh tree (reading the title
    // and message again) and clears a pending close. Derived popups call
    // this first.
    void OnEnter(ScreenHost* host, Machine& machine, const int& previous) override;
    // Updates the tree, then turns a requested close into one pop request.
    void Update(ScreenHost* host, Machine& machine, int dt) override;
    // Unregisters the touch handler; derived popups call this last.
    // Darkens the whole target, then draws the tree.
    void Render(Zelk::Surface& target) override;
    // Lays the tree out for a screen of width x height; nothing before the
    // tree exists.
    void OnResize(int width, int height) override;
    // Closes the popup; a popup that must stay overrides it.
    void OnBackKey() override;
    // Down, up and move go to the tree (true); other types are not passed.
    bool OnEvent(const Io::TouchEvent& event) override;

    virtual void RequestClose();

    // Change the shown texts after the build; before it they are lost.
    void SetTitleText(const Zelk::WideString& text);
    void SetMessageText(const Zelk::WideString& text);
    // Shows the named image between the title and the message.
    void SetImage(const std::string& name);

    // The click sound of every popup button.
    static void PlayClick();

    // The dimming drawn over the screens below.
    static const Zelk::Color SHADE_COLOR;

protected:
    virtual Zelk::WideString GetTitle() = 0;
    virtual Zelk::WideString GetMessage() = 0;
    // Creates the popup's buttons inside panel.
    virtual void BuildButtons(ZelkExt::UIPanel* panel) = 0;
    virtual void BuildWidgets();

    // The button every popup uses: caption looked up by id, normal and
    // pressed image, callback on click and on release outside.
    static ZelkExt::UIXImageLabelButton* MakeButton(const Zelk::NarrowString& captionId, const char* image,
                                                   const char* pressedImage, const ZelkExt::UIAlignment& alignment,
                                                   const Zelk::SmartPtr<ZelkExt::UIFunctor>& callback);
private:
    void DeleteTree();

    Ui::Popup* m_frame;
    ZelkExt::UIList* m_contentList;
    ZelkExt::UIPanel* m_titlePanel;
    ZelkExt::UIPanel* m_imagePanel;
    ZelkExt::UIPanel* m_messagePanel;
    ZelkExt::UIPanel* m_buttonPanel;
    ZelkExt::UILabel* m_titleLabel;
    ZelkExt::UIXTextArea* m_messageArea;
    ZelkExt::UIImage* m_image;
    bool m_closeRequested;
};

// The callback of a popup's buttons: the click sound, then the popup's
// OnButton with the button's id.
template <class Screen>
class PopupButtonCallback : public ZelkExt::UIFunctor {
public:
    PopupButtonCallback(Screen* screen, int id) : m_screen(screen), m_id(id) {}
    void operator()(ZelkExt::UIComponent*, int, int, const ZelkExt::UIPoint*) override
    {
        GameStatePopup::PlayClick();
        m_screen->OnButton(m_id);
    }

private:
    Screen* m_screen;
    int m_id;
};

} // namespace Skirmer

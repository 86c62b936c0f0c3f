#pragma once
// Base of the one-button notices shown over the play screen: a portrait
// beside a header, an ornament and a message, and a "yay" button, in a popup
// centred in the area below the HUD's top bar. The tree is built on every
// entry and deleted on exit. A derived notice gives its texts and portrait
// and records, on entry, that it has been shown.
#include "skirmer/game_states/WidgetScreen.h"
#include "zelk_ext/ui/UIGrid.h"

namespace ZelkExt {
class UIComponent;
class UIXTextArea;
} // namespace ZelkExt

namespace Skirmer {
namespace Ui {
class Hud;
}

class GameStateNotice : public WidgetScreen<ZelkExt::UIGrid> {
public:
    GameStateNotice(const char* portrait, const char* headerId, const char* textId);

    void OnEnter(ScreenHost* host, Machine& machine, const int& previous) override;
    void OnExit(ScreenHost* host, Machine& machine, const int& next) override;
    void OnBackKey() override;

    void Close();
    void OnYayButton();
    ZelkExt::UIComponent* GetButton() const { return m_button; }
    ZelkExt::UIXTextArea* GetMessage() const { return m_message; }

protected:
    // What the showing changes for good; runs after the tree is built.
    virtual void OnShown() = 0;

private:
    void BuildUi();

    const char* m_portrait;
    const char* m_headerId;
    const char* m_textId;
    ZelkExt::UIComponent* m_button;
    ZelkExt::UIXTextArea* m_message;
};

} // namespace Skirmer

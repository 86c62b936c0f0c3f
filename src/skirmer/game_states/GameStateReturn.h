#pragma once
// Screen 13: the popup over the play screen that asks whether to leave the
// adventure for the village. Yes closes it and starts the return; no and the
// back key only close it. The popup is built anew on every entry.
#include "skirmer/game_states/WidgetScreen.h"
#include "zelk_ext/ui/UIPanel.h"

namespace ZelkExt {
class UIXImageLabelButton;
}

namespace Skirmer {
namespace Ui {
class VirtualPad;
}

class GameStateReturn : public WidgetScreen<ZelkExt::UIPanel> {
public:
    void OnEnter(ScreenHost* host, Machine& machine, const int& previous) override;
    void OnExit(ScreenHost* host, Machine& machine, const int& next) override;
    void OnBackKey() override { OnNo(); }

    void OnYes();
    void OnNo();

private:
    void BuildUi();

    Ui::VirtualPad* m_pad = nullptr;
    ZelkExt::UIXImageLabelButton* m_yes = nullptr;
    ZelkExt::UIXImageLabelButton* m_no = nullptr;
};

} // namespace Skirmer

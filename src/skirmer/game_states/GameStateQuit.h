#pragma once
// Screen 20: the confirmation that ends the game, pushed by the back key in
// the village. Yes saves the progress, the settings and the missions and
// asks the application to quit; no and the back key close it. The popup is
// built on the first entry and kept.
#include "skirmer/game_states/WidgetScreen.h"
#include "zelk_ext/ui/UIGrid.h"

namespace ZelkExt {
class UIXImageLabelButton;
}

namespace Skirmer {

class GameStateQuit : public WidgetScreen<ZelkExt::UIGrid> {
public:
    GameStateQuit();

    void OnEnter(ScreenHost* host, Machine& machine, const int& previous) override;
    void OnBackKey() override { Close(); }

    // Pops the top screen.
    void Close();
    // Saves all three branches, then asks the application to quit.
    void Quit();
    // Yes was chosen: the program is on its way out, its saves made.
    bool HasQuit() const { return m_quit; }

private:
    void BuildUi();

    ZelkExt::UIXImageLabelButton* m_yes = nullptr;
    ZelkExt::UIXImageLabelButton* m_no = nullptr;
    bool m_quit = false;
};

} // namespace Skirmer

#pragma once
// Screen 20: the confirmation that ends the game, pushed by the back key in
// the village. Yes saves the progress, the settings and the missions and
// asks the application to quit; no and the back key close it. The popup is
// built on the first entry and kept.
#include "skirmer/game_states/GameState.h"
#include "skirmer/io/EventDispatchers.h"

namespace ZelkExt {
class UIGrid;
class UIXImageLabelButton;
} // namespace ZelkExt

namespace Skirmer {
namespace Ui {
class Hud;
}

class GameStateQuit : public GameState, public Io::TouchEventHandler {
public:
    GameStateQuit();
    ~GameStateQuit() override;

    void OnEnter(AppStateGame* game, Machine& machine, const int& previous) override;
    void Update(AppStateGame* game, Machine& machine, int dtMs) override;
    void OnExit(AppStateGame* game, Machine& machine, const int& next) override;
    void Render(Zelk::Surface& target) override;
    void OnResize(int width, int height) override;
    void OnBackKey() override { Close(); }
    bool OnEvent(const Io::TouchEvent& event) override;

    // Pops the top screen.
    void Close();
    // Saves all three branches, then asks the application to quit.
    void Quit();

    ZelkExt::UIGrid* GetRoot() const { return m_root; }
    ZelkExt::UIXImageLabelButton* GetYes() const { return m_yes; }
    ZelkExt::UIXImageLabelButton* GetNo() const { return m_no; }

private:
    void BuildUi();

    Ui::Hud* m_hud = nullptr;
    ZelkExt::UIGrid* m_root = nullptr;
    ZelkExt::UIXImageLabelButton* m_yes = nullptr;
    ZelkExt::UIXImageLabelButton* m_no = nullptr;
};

} // namespace Skirmer

#pragma once
// Screen 13: the popup over the play screen that asks whether to leave the
// adventure for the village. Yes closes it and starts the return; no and the
// back key only close it. The popup is built anew on every entry.
#include "skirmer/game_states/GameState.h"
#include "skirmer/io/EventDispatchers.h"

namespace ZelkExt {
class UIPanel;
class UIXImageLabelButton;
} // namespace ZelkExt

namespace Skirmer {
namespace Ui {
class Hud;
class VirtualPad;
} // namespace Ui

class GameStateReturn : public GameState, public Io::TouchEventHandler {
public:
    GameStateReturn();
    ~GameStateReturn() override;

    void OnEnter(AppStateGame* game, Machine& machine, const int& previous) override;
    void Update(AppStateGame* game, Machine& machine, int dtMs) override;
    void OnExit(AppStateGame* game, Machine& machine, const int& next) override;
    void Render(Zelk::Surface& target) override;
    void OnResize(int width, int height) override;
    void OnBackKey() override { OnNo(); }
    bool OnEvent(const Io::TouchEvent& event) override;

    void OnYes();
    void OnNo();

    ZelkExt::UIPanel* GetRoot() const { return m_root; }
    ZelkExt::UIXImageLabelButton* GetYes() const { return m_yes; }
    ZelkExt::UIXImageLabelButton* GetNo() const { return m_no; }

private:
    void BuildUi();

    Ui::Hud* m_hud = nullptr;
    Ui::VirtualPad* m_pad = nullptr;
    ZelkExt::UIPanel* m_root = nullptr;
    ZelkExt::UIXImageLabelButton* m_yes = nullptr;
    ZelkExt::UIXImageLabelButton* m_no = nullptr;
};

} // namespace Skirmer

#pragma once
// A debug screen that draws a few shapes through the engine and shows the
// widget gallery, handing it the frame's touches, so runs of the program
// exercise the graphics and the widget kit.
#include "skirmer/WidgetGallery.h"
#include "skirmer/game_states/GameState.h"
#include "skirmer/io/EventDispatchers.h"

namespace Skirmer {

class GalleryScreen : public GameState, public Io::TouchEventHandler {
public:
    GalleryScreen();

    void OnEnter(AppStateGame* game, Machine& machine, const int& previous) override;
    void Update(AppStateGame* game, Machine& machine, int dt) override;
    void OnExit(AppStateGame* game, Machine& machine, const int& next) override;
    void OnCovered(AppStateGame* game, Machine& machine, const int& pushed) override;
    void OnUncovered(AppStateGame* game, Machine& machine, const int& popped) override;
    void Render(Zelk::Surface& target) override;
    void OnResize(int, int) override {}
    bool OnEvent(const Io::TouchEvent& event) override;

private:
    WidgetGallery m_gallery;
};

} // namespace Skirmer

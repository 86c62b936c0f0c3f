#pragma once
// A debug screen that draws a few shapes through the engine and shows the
// widget gallery, handing it the frame's touches, so runs of the program
// exercise the graphics and the widget kit.
#include <memory>

#include "skirmer/game_states/GameState.h"
#include "skirmer/io/EventHandlers.h"

namespace Skirmer {

// What the gallery screen shows over its shapes and drives with the touches.
// The program's widget gallery is one; it lives above the screens, so the
// program hands its maker down to the screen table (GalleryViewMaker).
class GalleryView {
public:
    virtual ~GalleryView() = default;
    virtual void Update(float seconds) = 0;
    virtual void Render(Zelk::Surface& target) = 0;
    virtual void TouchDown(int x, int y, int id) = 0;
    virtual void TouchUp(int x, int y, int id) = 0;
    virtual void TouchMove(int x, int y, int id) = 0;
};

// Makes the view a new gallery screen shows.
typedef std::unique_ptr<GalleryView> (*GalleryViewMaker)();

class GalleryScreen : public GameState, public Io::TouchEventHandler {
public:
    // Shows the view over the shapes; null: the screen draws its shapes alone.
    explicit GalleryScreen(std::unique_ptr<GalleryView> view = nullptr);
    ~GalleryScreen() override;

    void OnEnter(ScreenHost* host, Machine& machine, const int& previous) override;
    void Update(ScreenHost* host, Machine& machine, int dt) override;
    void OnExit(ScreenHost* host, Machine& machine, const int& next) override;
    void OnCovered(ScreenHost* host, Machine& machine, const int& pushed) override;
    void OnUncovered(ScreenHost* host, Machine& machine, const int& popped) override;
    void Render(Zelk::Surface& target) override;
    void OnResize(int, int) override {}
    bool OnEvent(const Io::TouchEvent& event) override;

private:
    std::unique_ptr<GalleryView> m_view;
};

} // namespace Skirmer

#pragma once
// Base of every screen and popup of the game-state machine: the machine's
// operations plus drawing, resizing, focus and the back key. A screen lives
// across many enter and exit cycles.
#include "pellux/patterns/State.h"
#include "pellux/patterns/StateMachine.h"

namespace Zelk {
class Surface;
}

namespace Skirmer {

class ScreenHost;

class GameState : public Pellux::Patterns::State<ScreenHost, int> {
public:
    ~GameState() override {}
    void OnExit(ScreenHost*, Machine&, const int&) override {}
    virtual void Render(Zelk::Surface& target) = 0;
    virtual void OnResize(int width, int height) = 0;
    virtual void OnFocusChanged(bool focused) { (void)focused; }
    virtual void OnBackKey() {}
};

// The machine of the screens; the tutorial's machine has the same type and
// holds TutorialState steps.
typedef Pellux::Patterns::StateMachine<ScreenHost, int> GameStateMachine;

} // namespace Skirmer

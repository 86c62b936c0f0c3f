#pragma once
// Base of the tutorial steps. They share the game state's owner with the
// screens but not the screen base: the game state draws the current step
// over every screen and tells it about resizes.
#include "pellux/patterns/State.h"
#include "pellux/patterns/StateMachine.h"

namespace Zelk {
class Surface;
}

namespace Skirmer {

class AppStateGame;

class TutorialState : public Pellux::Patterns::State<AppStateGame, int> {
public:
    ~TutorialState() override {}
    virtual void Render(Zelk::Surface& target) = 0;
    virtual void OnResize(int width, int height) { (void)width; (void)height; }
};

} // namespace Skirmer

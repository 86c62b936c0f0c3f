#pragma once
// Base of the application's top-level states: the machine's operations plus
// drawing, resizing and focus.
#include "pellux/patterns/State.h"
#include "pellux/patterns/StateMachine.h"

namespace Zelk {
class Surface;
}

namespace Skirmer {

class SkirmerApplication;

class AppState : public Pellux::Patterns::State<SkirmerApplication, int> {
public:
    ~AppState() override {}
    void OnExit(SkirmerApplication*, Machine&, const int&) override {}
    virtual void Render(Zelk::Surface& target) = 0;
    virtual void OnResize(int width, int height) = 0;
    virtual void OnFocusChanged(bool focused) { (void)focused; }
    // The program is ending in order (the quit prompt, a closed window, a
    // signal, a frame limit): the last saves of the state, made before the
    // states are torn down.
    virtual void KeepAtEnd() {}
    // The state has asked for a change of its own (a screen's) that its
    // next update carries out.
    virtual bool HasChangeDue() const { return false; }
};

typedef Pellux::Patterns::StateMachine<SkirmerApplication, int> AppStateMachine;

} // namespace Skirmer

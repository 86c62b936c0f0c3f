#pragma once
// What the screens and the tutorial's steps ask of the application state
// that runs them, the one owner their machines hand to every call: the other
// screens of the machine, which screen and which tutorial step are current,
// and the play screen's virtual pad. Screens change screens by requests on
// their machine or by game events, never through the host.
namespace Skirmer {

class GameState;

class ScreenHost {
public:
    virtual ~ScreenHost() = default;

    // The screen registered under id; null when there is none.
    virtual GameState* GetState(int id) const = 0;
    // The id of the screen on top of the machine; -1 without one.
    virtual int GetCurrentStateId() const = 0;
    // The id of the running tutorial step; -1 while no tutorial runs.
    virtual int GetCurrentTutorialStateId() const = 0;
    // Shows or hides the play screen's virtual pad; nothing without one.
    virtual void SetVirtualPadVisible(bool visible) = 0;
};

} // namespace Skirmer

#pragma once
// Stands in for a screen or tutorial step that is not built yet: it draws
// its name in the debug font and lets input pass. The level loading screen's
// stand-in goes on to the play screen at its first update, as the real one
// does once its level has loaded.
#include <string>

#include "skirmer/game_states/GameState.h"
#include "skirmer/game_states/tutorial_states/TutorialState.h"

namespace Skirmer {

class PlaceholderScreen : public GameState {
public:
    PlaceholderScreen(int id, const std::string& name);

    void OnEnter(ScreenHost*, Machine&, const int&) override {}
    void Update(ScreenHost* host, Machine& machine, int dt) override;
    void Render(Zelk::Surface& target) override;
    void OnResize(int width, int height) override;

private:
    int m_id;
    std::string m_label;
};

class PlaceholderTutorialStep : public TutorialState {
public:
    PlaceholderTutorialStep(int id, const std::string& name);

    void OnEnter(ScreenHost*, Machine&, const int&) override {}
    void Update(ScreenHost*, Machine&, int) override {}
    void OnExit(ScreenHost*, Machine&, const int&) override {}
    void Render(Zelk::Surface& target) override;

private:
    std::string m_label;
};

} // namespace Skirmer

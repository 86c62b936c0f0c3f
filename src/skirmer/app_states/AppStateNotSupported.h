#pragma once
// Application state 0, for displays too small for the game: it stays and
// shows nothing but black until its own screen is built.
#include "skirmer/app_states/AppState.h"

namespace Skirmer {

class AppStateNotSupported : public AppState {
public:
    void OnEnter(SkirmerApplication* app, AppStateMachine& machine, const int& previous) override;
    void Update(SkirmerApplication* app, AppStateMachine& machine, int dt) override;
    void Render(Zelk::Surface&) override {}
    void OnResize(int, int) override {}
};

} // namespace Skirmer

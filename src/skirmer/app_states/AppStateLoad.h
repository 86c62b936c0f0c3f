#pragma once
// Application state 1. Reads the saved settings and the configuration, then
// goes on to the new-version check. The loading screen with its loader thread
// and start-up adverts completes it.
#include "skirmer/app_states/AppState.h"

namespace Skirmer {

class AppStateLoad : public AppState {
public:
    void OnEnter(SkirmerApplication* app, AppStateMachine& machine, const int& previous) override;
    void Update(SkirmerApplication* app, AppStateMachine& machine, int dt) override;
    void Render(Zelk::Surface&) override {}
    void OnResize(int, int) override {}
};

} // namespace Skirmer

#pragma once
// Application state 2. Goes on to the intro; the comparison of the
// downloaded version with the built-in one completes it.
#include "skirmer/app_states/AppState.h"

namespace Skirmer {

class AppStateNewVersion : public AppState {
public:
    void OnEnter(SkirmerApplication* app, AppStateMachine& machine, const int& previous) override;
    void Update(SkirmerApplication* app, AppStateMachine& machine, int dt) override;
    void Render(Zelk::Surface&) override {}
    void OnResize(int, int) override {}
};

} // namespace Skirmer

#pragma once
// Application state 3. Plays the intro movie when the application directory
// holds one (a touch skips it, the engine sees to that) and goes on to the
// game once it has ended.
#include "skirmer/app_states/AppState.h"

namespace Skirmer {

class AppStateIntro : public AppState {
public:
    void OnEnter(SkirmerApplication* app, AppStateMachine& machine, const int& previous) override;
    void Update(SkirmerApplication* app, AppStateMachine& machine, int dt) override;
    void Render(Zelk::Surface&) override {}
    void OnResize(int, int) override {}
};

} // namespace Skirmer

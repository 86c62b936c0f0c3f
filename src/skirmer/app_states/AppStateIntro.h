#pragma once
// Application state 3. Plays the intro movie when the application directory
// holds one (a touch skips it, the engine sees to that) and goes on to the
// game once it has ended.
#include "skirmer/app_states/AppState.h"

namespace Skirmer {

class AppStateIntro : public AppState {
public:
    // The movie for game scales of 0.5 or less, and for larger ones.
    static const char* const MOVIE_SMALL;
    static const char* const MOVIE_LARGE;

    void OnEnter(SkirmerApplication* app, AppStateMachine& machine, const int& previous) override;
    void Update(SkirmerApplication* app, AppStateMachine& machine, int dt) override;
    void Render(Zelk::Surface& target) override;
    void OnResize(int, int) override {}
};

} // namespace Skirmer

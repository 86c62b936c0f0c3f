#pragma once
// Application state 0, for displays too small for the game: a message and a
// quit button, and no way on.
#include <memory>

#include "skirmer/app_states/AppState.h"
#include "skirmer/app_states/StartupDialog.h"
#include "skirmer/io/EventHandlers.h"

namespace Skirmer {

class AppStateNotSupported : public AppState, public Io::TouchEventHandler {
public:
    static const char* const SOUND_LIBRARY; // "sounds/library.xml"
    static const char* const SOUND_GROUP;   // "game-common"

    // Registers for touches for the state's whole life.
    AppStateNotSupported();
    ~AppStateNotSupported() override;

    void OnEnter(SkirmerApplication* app, AppStateMachine& machine, const int& previous) override;
    void Update(SkirmerApplication*, AppStateMachine&, int) override {}
    void OnExit(SkirmerApplication* app, AppStateMachine& machine, const int& next) override;
    void Render(Zelk::Surface& target) override;
    void OnResize(int width, int height) override;
    bool OnEvent(const Io::TouchEvent& touch) override;

    // The screen for a display of that size.
    void CreateDialog(int width, int height);
    StartupDialog* GetDialog() { return m_dialog.get(); }

private:
    std::unique_ptr<StartupDialog> m_dialog;
};

} // namespace Skirmer

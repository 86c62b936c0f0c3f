#pragma once
// Application state 2: compares the version published on the data server
// with the built-in one. When the published one is newer it shows a dialog
// offering the store page (update and quit), with a continue button unless
// the update is mandatory; otherwise, or once the player continues, it goes
// on to the intro (state 3).
#include <memory>
#include <string>

#include "skirmer/app_states/AppState.h"
#include "skirmer/app_states/StartupDialog.h"
#include "skirmer/io/EventHandlers.h"

namespace Skirmer {

class AppStateNewVersion : public AppState, public Io::TouchEventHandler {
public:
    enum ButtonId { BUTTON_CONTINUE = 0, BUTTON_UPDATE = 1 };

    static const char* const BUILT_IN_VERSION; // "1.0.0"
    static const char* const VERSION_KEY;      // "/app-version/value"
    static const char* const MANDATORY_KEY;    // "/app-version/mandatory"
    // The game's page in the platform's application store (a build setting).
    static std::string s_storeUrl;

    // Registers for touches for the state's whole life.
    AppStateNewVersion();
    ~AppStateNewVersion() override;

    void OnEnter(SkirmerApplication* app, AppStateMachine& machine, const int& previous) override;
    void Update(SkirmerApplication* app, AppStateMachine& machine, int dt) override;
    void OnExit(SkirmerApplication* app, AppStateMachine& machine, const int& next) override;
    void Render(Zelk::Surface& target) override;
    void OnResize(int width, int height) override;
    bool OnEvent(const Io::TouchEvent& touch) override;

    // The downloaded version document into the registry; nothing without one.
    static void LoadAppVersion();
    // The published version is newer than the built-in one: the first of
    // (major, minor, patch) that differs is greater.
    static bool IsNewVersionAvailable();
    // "1.2.3" into its numbers; a number that does not read, and all after
    // it, are 0.
    static void ParseVersion(const std::string& text, int& major, int& minor, int& patch);
    // (major, minor, patch) of published after those of builtIn.
    static bool IsNewer(const std::string& published, const std::string& builtIn);

    // The dialog for a display of that size, as the registry describes the
    // update.
    void CreateDialog(int width, int height);
    StartupDialog* GetDialog() { return m_dialog.get(); }
    bool IsWaiting() const { return m_waiting; }
    void Continue() { m_waiting = false; }

private:
    std::unique_ptr<StartupDialog> m_dialog;
    bool m_waiting;
};

} // namespace Skirmer

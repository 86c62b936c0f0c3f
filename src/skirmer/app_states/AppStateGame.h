#pragma once
// Application state 4, where the game runs: the game-state machine of the
// screens and the tutorial machine of the tutorial steps, the switchboard
// that turns screen game events into requests of those machines, and the
// forwarding of frames, the back key, focus and resizes to the screens. To
// the screens and steps it is their ScreenHost.
#include <string>

#include "anime_studio/AnimeBridge.h"
#include "skirmer/app_states/AppState.h"
#include "skirmer/game_states/GalleryScreen.h"
#include "skirmer/game_states/GameState.h"
#include "skirmer/game_states/ScreenHost.h"
#include "skirmer/game_states/tutorial_states/TutorialState.h"
#include "skirmer/io/EventHandlers.h"
#include "skirmer/io/ScreenIds.h"

namespace Skirmer {

class AppStateGame : public AppState,
                     public ScreenHost,
                     public Io::GameEventHandler,
                     public Io::KeyEventHandler {
public:
    // makeGalleryView: what the gallery screen shows with --gallery (null:
    // its shapes alone).
    explicit AppStateGame(GalleryViewMaker makeGalleryView = nullptr);
    ~AppStateGame() override;

    void OnEnter(SkirmerApplication* app, AppStateMachine& machine, const int& previous) override;
    void Update(SkirmerApplication* app, AppStateMachine& machine, int dt) override;
    void OnExit(SkirmerApplication* app, AppStateMachine& machine, const int& next) override;
    void Render(Zelk::Surface& target) override;
    void OnResize(int width, int height) override;
    void OnFocusChanged(bool focused) override;
    void KeepAtEnd() override;
    bool HasChangeDue() const override { return m_screens.HasRequestDue(); }

    bool OnEvent(const Io::GameEvent& event) override { return OnGameEvent(event); }
    bool OnEvent(const Io::KeyEvent& event) override { return OnKeyEvent(event); }
    bool OnGameEvent(const Io::GameEvent& event);
    bool OnKeyEvent(const Io::KeyEvent& event);

    int GetCurrentStateId() const override { return m_screens.GetCurrentId(); }
    GameState* GetCurrentState() const;
    GameState* GetState(int id) const override;
    int GetCurrentTutorialStateId() const override { return m_tutorial.GetCurrentId(); }
    void SetVirtualPadVisible(bool visible) override;

    // The level the loading screen loads next; it goes to the loading screen.
    void LoadLevel(const char* path, int flags, int arg);
    void ReloadLevel();
    const std::string& GetPendingLevel() const { return m_level; }
    int GetPendingLevelFlags() const { return m_levelFlags; }
    int GetPendingLevelArg() const { return m_levelArg; }

    bool IsPauseAllowed() const { return m_pauseAllowed; }
    GameStateMachine& GetMachine() { return m_screens; }
    GameStateMachine& GetTutorialMachine() { return m_tutorial; }

    // Registration without the rest of entering: the screens and steps of
    // the table, then the two handlers. Entering does this.
    void RegisterAll();
    void Teardown();
    // True from RegisterAll until Teardown: the screens and the tutorial
    // are live (the tutorial village's load hands them its monster and exit).
    bool IsRegistered() const { return m_registered; }

private:
    void InstallBridge();
    void ReleaseBridge();

    GameStateMachine m_screens;
    GameStateMachine m_tutorial;
    bool m_pauseAllowed;
    bool m_registered;
    std::string m_level;
    int m_levelFlags;
    int m_levelArg;
    // Screen 34's flag: it holds a restored product, until it closes.
    bool m_restoredHoldsItem;
    // The animation drawing bridge this state installed on entry (through
    // the camera, so creatures stand where they are in the world), released
    // by the teardown.
    AnimeStudio::AnimeBridge::AbstractApi* m_bridge;
    GalleryViewMaker m_makeGalleryView;
};

} // namespace Skirmer

#pragma once
// The game's application object: start-up wires the engine services, the
// game's singletons and the audio mixer; the application machine runs the
// five top-level states (0 not supported, 1 load, 2 new version, 3 intro,
// 4 game); every frame flushes input, updates the states and draws at no
// more than 40 frames a second; shut-down takes it all down again in
// reverse.
#include <chrono>
#include <string>
#include <vector>

#include "skirmer/FrameLimiter.h"
#include "skirmer/app_states/AppState.h"
#include "zelk/application/doruvori/DoruvoriApplication.h"

namespace Zelk {
class RegistryKey;
class NarrowString;
} // namespace Zelk

namespace Skirmer {

class SkirmerApplication : public Zelk::DoruvoriApplication {
public:
    enum StateId {
        STATE_NOT_SUPPORTED = 0,
        STATE_LOAD = 1,
        STATE_NEW_VERSION = 2,
        STATE_INTRO = 3,
        STATE_GAME = 4,
    };
    // Displays whose smaller side is below this start in the not-supported state.
    static const int SCREEN_HEIGHT_LOW = 320;
    static const char* const MUSIC_VOLUME_KEY; // "/settings/musicVolume"
    static const char* const SOUND_VOLUME_KEY; // "/settings/soundVolume"

    explicit SkirmerApplication(FrameLimiter::Clock& clock = FrameLimiter::SystemClock());
    ~SkirmerApplication() override;

    void OnStartup() override;
    void OnShutdown() override;
    void OnKeyDown(int key) override;
    void OnKeyUp(int key) override;
    void OnFocusChanged(bool focused) override;
    void Update(float seconds) override;
    void Render(Zelk::Surface& target) override;
    void OnResize(int width, int height) override;
    void OnTouchDown(int x, int y, int id) override;
    void OnTouchUp(int x, int y, int id) override;
    void OnTouchMove(int x, int y, int id) override;

    // Platform touch ids to the game's pointers: 256 to 511 become -1, the
    // rest their signed remainder of 10.
    static int MapTouchId(int id);
    // A frame time kept within 0.001 to 0.1 seconds.
    static float ClampFrameTime(float seconds);
    // The first state for a display of that size.
    static int FirstState(int width, int height);

    // The singletons, created in the start-up order where missing, and
    // deleted in the reverse order; each step's name is appended to the log.
    void CreateSingletons();
    void DeleteSingletons();
    const std::vector<std::string>& GetSingletonLog() const { return m_singletonLog; }

    // Registers the five states and requests the first one for the size.
    void RegisterStates(int width, int height);
    void UnregisterStates();

    AppStateMachine& GetMachine() { return m_machine; }
    // The milliseconds the last Update handed the states.
    unsigned int GetLastStepMs() const { return m_lastStepMs; }

private:
    // A state, or the current state's screen, has asked for another, to be
    // carried out at the next update.
    bool ChangeRequested() const;
    // Writes the saves still owed at the run's orderly end.
    void SaveOwed();
    // Ends what OnStartup began, threads first, all but the content mounts.
    void StopGame();
    // Whether content read from the pack did not check out against its
    // digest (changed, unreadable, not hashed); the first time, the run is ended with the start-up's message and status 1,
    // a quit already asked for or not.
    bool EndIfContentDamaged();
    // Whether a save could not be checked against its digest; the first
    // time, the run is ended with the save manager's message and status 1.
    bool EndIfSaveUnchecked();

    static void OnMusicVolumeChanged(void* user, const Zelk::NarrowString& path, Zelk::RegistryKey* key);
    static void OnSoundVolumeChanged(void* user, const Zelk::NarrowString& path, Zelk::RegistryKey* key);

    AppStateMachine m_machine;
    FrameLimiter m_limiter;
    unsigned int m_lastStepMs;
    bool m_started;
    bool m_damageReported = false;
    bool m_uncheckedReported = false;
    std::vector<std::string> m_singletonLog;
    // The wall time between updates, traced at shutdown as the run's frame time.
    std::chrono::steady_clock::time_point m_lastFrame;
    double m_frameMsSum = 0.0;
    double m_frameMsWorst = 0.0;
    int m_frameCount = -1;
};

} // namespace Skirmer

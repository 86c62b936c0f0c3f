#pragma once
// Application state 1: the start-up loading screen. It registers the data
// synchronisation tasks, starts a loader thread that fills the game's
// singletons (font atlases and fonts, the sound library and its groups, the
// weather fetch, the data synchronisation, the saved gifts, progress and
// missions, the creature database), and meanwhile reads the configuration
// and the settings and may show one start-up advert. When both are over it
// asks for state 2, the new-version check. It draws the logo with three
// pulsing dots below it.
//
// Advert phases: 0 not entered, 1 interstitial requested, 2 interstitial
// showing, 3 "launch" content requested, 4 content showing, 5 adverts over.
// Requests (1 and 3) give up after ten seconds; showing (2 and 4) lasts
// until the service reports it closed.
#include <pthread.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "skirmer/app_states/AppState.h"
#include "zelk/base/RefCounter.h"

namespace Zelk {
class Surface;
}

namespace Skirmer {

class AppStateLoad : public AppState {
public:
    // The advert services the state asks. States: 0 nothing on screen, 2 on
    // screen, 3 nothing to show, anything else still working.
    class Adverts {
    public:
        virtual ~Adverts() {}
        // Adverts are not switched off in the settings.
        virtual bool AdsEnabled() = 0;
        // A banner service exists and adverts are enabled.
        virtual bool CanShowAds() = 0;
        // Loads the banner and keeps it hidden.
        virtual void PrepareBanner() = 0;
        virtual void ShowContent(const char* placement) = 0;
        virtual int GetContentState() = 0;
        virtual void CancelContent() = 0;
        virtual void ShowInterstitial() = 0;
        virtual int GetInterstitialState() = 0;
        virtual void CancelInterstitial() = 0;
    };
    // One named piece of the loader thread's work. The steps of one lane
    // run in their order; the lanes run side by side, the data lane and the
    // screens' lane on threads of their own, so decoding the fonts' pictures
    // waits neither for the sounds and the saves nor for the screens' and
    // the first village's atlases.
    // A step may leave atlases whose textures the main thread uploads in the
    // logo's frames, where it has time to spare, rather than in the first
    // frame that draws them: handOver gives their dictionary names (null:
    // the step hands nothing over).
    enum Lane { LANE_PICTURES = 0, LANE_DATA = 1, LANE_SCREENS = 2, LANE_COUNT = 3 };
    struct LoaderStep {
        const char* name;
        void (*run)();
        int lane;
        const std::vector<std::string>& (*handOver)();
    };

    enum Phase {
        PHASE_NONE = 0,
        PHASE_INTERSTITIAL_REQUESTED = 1,
        PHASE_INTERSTITIAL_SHOWING = 2,
        PHASE_CONTENT_REQUESTED = 3,
        PHASE_CONTENT_SHOWING = 4,
        PHASE_DONE = 5,
    };

    static const char* const LOGO;                // "ui/raw/logo.raw.@linear"
    static const char* const LAUNCH_PLACEMENT;    // "launch"
    // The weather service's hosts and keys: "weather-echo-host", "weather-feed-host",
    // "weather-api-key" and "weather-feed-key" under this branch.
    static const char* const SERVICES_BRANCH;     // "/configuration/services"
    static const float ADVERT_LIMIT_SECONDS;      // 10
    // The loader thread's stack: room for XML, Lua, PNG and Ogg decoding,
    // larger under the sanitizers.
    static const size_t LOADER_STACK_SIZE;

    // adverts: null means no advert service, so the adverts are over at once.
    explicit AppStateLoad(std::unique_ptr<Adverts> adverts = std::unique_ptr<Adverts>());
    // Joins the loader thread; once entered, also unloads the font atlases
    // and saves the settings (the application deletes its states at exit).
    ~AppStateLoad() override;

    void OnEnter(SkirmerApplication* app, AppStateMachine& machine, const int& previous) override;
    void Update(SkirmerApplication* app, AppStateMachine& machine, int dt) override;
    void OnExit(SkirmerApplication* app, AppStateMachine& machine, const int& next) override;
    void Render(Zelk::Surface& target) override;
    void OnResize(int, int) override {}

    // Adds the data synchronisation tasks, in their registration order.
    static void RegisterSyncTasks();
    // The loader thread's steps in order.
    static const std::vector<LoaderStep>& LoaderSteps();
    // Runs every loader step on the calling thread, in list order.
    static void RunLoaderSteps();
    // Runs the steps of one lane on the calling thread; after each step its
    // atlases join the ones waiting for their upload.
    static void RunLane(int lane);

    void StartLoading();
    void StopLoading();
    // The loader thread's body: the picture lane here while the other lanes
    // run on threads of their own, then the joins, then the loading screen's
    // atlas named, then the loading flag cleared.
    void LoadResources();
    void SetAdPhase(int phase);

    // In runs keyed to frame numbers (a script, a frame limit) the last
    // phase waits for the loader thread instead of polling it, so the
    // hand-over comes at the same frame on every machine.
    void SetWaitForLoader(bool wait) { m_waitForLoader = wait; }

    int GetPhase() const { return m_phase; }
    float GetAdvertTimer() const { return m_advertTimer; }
    bool IsLoading() const { return m_loading.load(); }
    bool IsPlayhavenFirst() const { return m_playhavenFirst; }
    float GetElapsed() const { return m_elapsed; }
    void SetPlayhavenFirst(bool first) { m_playhavenFirst = first; }

    // The dots' unit u for a logo of that width; the dots sit 10u apart with
    // radius u to 2u.
    static int DotUnit(int logoWidth);
    // The radius of dot k (0 to 2) after t seconds.
    static float DotRadius(int unit, int k, float t);

private:
    static void* LoadingThreadEntry(void* state);
    void JoinLoader();
    int NextAfterInterstitial() const { return m_playhavenFirst ? PHASE_DONE : PHASE_CONTENT_REQUESTED; }
    int NextAfterContent() const { return m_playhavenFirst ? PHASE_INTERSTITIAL_REQUESTED : PHASE_DONE; }

    struct LoaderThread {
        pthread_t handle;
        bool joined = false;
    };
    std::unique_ptr<LoaderThread> m_thread;
    // Set by the main thread before the loader starts, cleared by the loader
    // as its last step; polled by the main thread each frame.
    std::atomic<bool> m_loading;
    int m_phase;
    float m_advertTimer;
    float m_elapsed;
    bool m_playhavenFirst;
    bool m_waitForLoader;
    Zelk::SmartPtr<Zelk::Surface> m_logo;
    std::unique_ptr<Adverts> m_adverts;
};

} // namespace Skirmer

/*
 * Drives the application from platform events and the clock. Init needs the window already set,
 * then Run alternates between draining the event queue and stepping one frame, and HandleEvent
 * sorts each event by its domain into navigator, screen or renderer handling. The handlers do not
 * end the loop or a movie skip themselves: they set flags, which Run reads after the drain and
 * HandleRenderer reads at a later renderer event. Changes of activity reach both the application
 * base and the current movie player.
 */
#include "zelk/application/doruvori/DoruvoriApplication.h"

#include "platform/Platform.h"
#include "platform/WindowSystem.h"
#include "zelk/application/GameClock.h"
#include "zelk/application/doruvori/DoruvoriMoviePlayer.h"
#include "zelk/application/doruvori/DoruvoriTime.h"
#include "zelk/base/KeyCode.h"
#include "zelk/graphics/doruvori/DoruvoriDisplay.h"

namespace Zelk {

DoruvoriApplication* DoruvoriApplication::s_instance = nullptr;

DoruvoriApplication::DoruvoriApplication(uint32_t flags)
    : AbstractApp(flags), m_quitRequested(0), m_movieSkipRequested(0), m_context(nullptr), m_window(nullptr)
{
    s_instance = this;
}

DoruvoriApplication::~DoruvoriApplication()
{
    // Cleared only if it still points here, so destroying an older application leaves a newer
    // one's pointer alone.
    if (s_instance == this) s_instance = nullptr;
}

void DoruvoriApplication::Quit() { m_quitRequested = 1; }

bool DoruvoriApplication::OpenUrl(const WideString& url) { return Platform::NavigatorInvoke(NarrowString(url)); }

bool DoruvoriApplication::Init()
{
    Platform::SetWindowProperty(m_window, Platform::WINDOW_PROPERTY_IDLE_MODE, 1);
    // Under a fixed step the game's clock moves with the frames from the
    // start, so what start-up reads repeats too.
    if (Platform::GetOptions().frameMs > 0) GameClock::Fix();
    else GameClock::Release();
    Display* display = DoruvoriDisplay::CreateDisplay();
    if (!display) return false;
    SetDisplay(display);
    // Start-up runs only once the display is set, so it can already use it.
    OnStartup();
    return true;
}

void DoruvoriApplication::Run()
{
    uint64_t previous = GetTimeMs();
    for (;;) {
        Platform::Event event;
        while (Platform::GetEvent(event)) HandleEvent(event);
        // Checked between the drain and the step, so a quit found among the pending events ends
        // the loop without another frame.
        if (m_quitRequested) return;
        uint64_t now = GetTimeMs();
        // A clock set back wraps to a huge value; the game clamps its frame time.
        float elapsed = static_cast<float>(now - previous) * 0.001f;
        previous = now;
        // A fixed step makes a scripted run play the same on any machine.
        const int fixedMs = Platform::GetOptions().frameMs;
        if (fixedMs > 0) {
            elapsed = static_cast<float>(fixedMs) * 0.001f;
            // The clock moves before the step, so the frame sees the time that includes its own
            // share: with 20 ms, elapsed is 0.02 and the clock is 20 ms further on.
            GameClock::Advance(static_cast<uint32_t>(fixedMs));
        }
        Step(elapsed);
    }
}

void DoruvoriApplication::Shutdown() { OnShutdown(); }

void DoruvoriApplication::HandleEvent(const Platform::Event& event)
{
    switch (event.domain) {
    case Platform::DOMAIN_NAVIGATOR: HandleNavigator(event); break;
    case Platform::DOMAIN_SCREEN: HandleScreen(event); break;
    case Platform::DOMAIN_RENDERER: HandleRenderer(event); break;
    default: break;
    }
}

void DoruvoriApplication::HandleNavigator(const Platform::Event& event)
{
    switch (event.code) {
    case Platform::NAVIGATOR_EXIT:
        m_quitRequested = 1;
        break;
    case Platform::NAVIGATOR_WINDOW_STATE:
        // Any window state other than fullscreen counts as inactive, and so pauses the movie too.
        Activate(event.value == Platform::WINDOW_FULLSCREEN);
        break;
    case Platform::NAVIGATOR_ORIENTATION_CHECK:
        Platform::OrientationCheckResponse(event, true);
        break;
    case Platform::NAVIGATOR_ORIENTATION:
        // A display that cannot be rebuilt leaves the current one in place.
        if (Display* display = DoruvoriDisplay::CreateDisplay()) SetDisplay(display);
        break;
    case Platform::NAVIGATOR_WINDOW_ACTIVE:
        Activate(true);
        break;
    case Platform::NAVIGATOR_WINDOW_INACTIVE:
        Activate(false);
        break;
    default:
        break;
    }
}

void DoruvoriApplication::Activate(bool active)
{
    SetActive(active);
    // The cast is unchecked: the movie player held by the base has to be a DoruvoriMoviePlayer or
    // null.
    DoruvoriMoviePlayer* player = static_cast<DoruvoriMoviePlayer*>(GetMoviePlayer());
    if (!player) return;
    if (active) player->Resume();
    else player->Pause();
}

void DoruvoriApplication::HandleScreen(const Platform::Event& event)
{
    bool touch = event.code == Platform::SCREEN_TOUCH || event.code == Platform::SCREEN_MOVE ||
                 event.code == Platform::SCREEN_RELEASE;
    // Only notes the wish to skip; the player is stopped in HandleRenderer, which gets it from the
    // event. The touch still goes on to the application below.
    if (touch && !IsMovieFinished()) m_movieSkipRequested = 1;
    switch (event.code) {
    case Platform::SCREEN_TOUCH:
        TouchDown(event.x, event.y, event.touchId);
        break;
    case Platform::SCREEN_MOVE:
        TouchMove(event.x, event.y, event.touchId);
        break;
    case Platform::SCREEN_RELEASE:
        TouchUp(event.x, event.y, event.touchId);
        break;
    case Platform::SCREEN_KEY:
        // A keyboard delivers whole presses; the application sees both halves.
        if (event.value == Platform::KEYBOARD_BACK) {
            KeyDown(KEY_BACK);
            KeyUp(KEY_BACK);
        }
        break;
    case Platform::SCREEN_WINDOW_CREATED:
        // The movie's video window: above the application's, and shown.
        if (event.window) {
            Platform::SetWindowProperty(event.window, Platform::WINDOW_PROPERTY_ZORDER, 1);
            Platform::SetWindowProperty(event.window, Platform::WINDOW_PROPERTY_VISIBLE, 1);
            Platform::FlushContext(m_context);
        }
        break;
    default:
        break;
    }
}

void DoruvoriApplication::HandleRenderer(const Platform::Event& event)
{
    // A stopped renderer ends the movie; any other renderer event does so only while a skip is
    // pending.
    if (event.code != Platform::RENDERER_STOPPED && !m_movieSkipRequested) return;
    DoruvoriMoviePlayer* player = static_cast<DoruvoriMoviePlayer*>(event.userData);
    // The user data is the player's own pointer, given to RequestEvents in
    // DoruvoriMoviePlayer::Play.
    if (!player) return;
    player->Stop(true);
    // Cleared with the movie it was meant for, or the next movie would end at its first renderer
    // event.
    m_movieSkipRequested = 0;
}

} // namespace Zelk

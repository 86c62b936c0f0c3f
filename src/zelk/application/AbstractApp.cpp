/*
 * Drives one application object through its frames and its input. Step drops a finished movie
 * player, gives time to the debug overlay and to Update, and DrawFrame then renders between the
 * surface's Begin and End. Touches and keys share one gate: they are dropped while paused, go to
 * the overlay while its crash screen or console is up, and otherwise reach the On... operations.
 * SetActive writes the pause flag that Step and the input methods test. The globals and the
 * joystick list are file-level state that the constructor fills and the destructor empties.
 */
#include "zelk/application/AbstractApp.h"

#include <clocale>

#include "zelk/application/DebugOverlayHooks.h"
#include "zelk/application/GlobalServices.h"
#include "zelk/application/MoviePlayerInterface.h"
#include "zelk/application/doruvori/DoruvoriMoviePlayer.h"
#include "zelk/base/KeyCode.h"
#include "zelk/graphics/batcher/Batcher.h"
#include "zelk/graphics/doruvori/DoruvoriDisplay.h"
#include "zelk/graphics/doruvori/DoruvoriSurface.h"
#include "zelk/graphics/pixeldata/PixelDataGL.h"
#include "zelk/system/AllocPool.h"

namespace Zelk {

AbstractApp* AbstractApp::s_application = nullptr;

namespace {

SmartPtr<AppGlobals> s_appGlobals;
std::vector<SmartPtr<Joystick>> s_joysticks;

// Ids the application sees without FLAG_WIDE_TOUCH_IDS; the console takes
// only these too.
const int MAX_NARROW_TOUCH_ID = 255;
// The key under Escape opens and closes the debug console.
const int KEY_CONSOLE_TOGGLE = KEY_TILDE;
const int TOUCH_DOWN = 0;
const int TOUCH_UP = 1;
const int TOUCH_MOVE = 2;

} // namespace

AbstractApp::AbstractApp(uint32_t flags)
    : m_flags(flags), m_reservedByte(0), m_paused(0), m_reservedWords{0, 0, 0}, m_screenSizes(nullptr)
{
    s_appGlobals = new AppGlobals();
    s_joysticks.push_back(SmartPtr<Joystick>(new Accelerometer()));
    setlocale(LC_CTYPE, "en_GB.utf-8");
    s_application = this;
    // The one pool allocator of the process. It is given no pools, so every
    // block still comes from the heap; a second application reuses it.
    if (!AllocPool::s_instance) new AllocPool();
}

AbstractApp::~AbstractApp()
{
    // Cleared first, so code that runs during the teardown finds no application instead of a
    // half-destroyed one.
    s_application = nullptr;
    ReleaseGlobalServices();
    g_debugOverlay = nullptr;
    s_appGlobals = nullptr;
    s_joysticks.clear();
    if (m_screenSizes) {
        // The list has no stored length; the null entry that SetDisplay puts last ends the loop.
        for (ScreenRecord** record = m_screenSizes; *record; ++record) delete *record;
        delete[] m_screenSizes;
        m_screenSizes = nullptr;
    }
    // The display goes last, so the movie player is let go while the application still holds the
    // display.
    m_batcherFreeze = nullptr;
    m_moviePlayer = nullptr;
    m_secondHandle = nullptr;
    m_display = nullptr;
}

int32_t AbstractApp::GetGlobalValue() { return s_appGlobals ? s_appGlobals->m_value : 0; }

NarrowString& AbstractApp::GetGlobalFirst()
{
    // The result is a reference, so the fallback string must outlive the call and is therefore
    // static.
    static NarrowString empty;
    return s_appGlobals ? s_appGlobals->m_first : empty;
}

NarrowString& AbstractApp::GetGlobalSecond()
{
    static NarrowString empty;
    return s_appGlobals ? s_appGlobals->m_second : empty;
}

const std::vector<SmartPtr<Joystick>>& AbstractApp::GetJoysticks() { return s_joysticks; }

void AbstractApp::Step(float seconds)
{
    // Comes before the pause test, so a finished movie is released even while the application is
    // paused.
    if (m_moviePlayer && m_moviePlayer->IsFinished()) m_moviePlayer = nullptr;
    if (m_paused) return;
    DebugOverlayHooks* overlay = g_debugOverlay.Get();
    if (overlay) overlay->Update(seconds);
    // The overlay gets real seconds and the application scaled ones: at a skew of 0.5 a 0.02 s
    // frame advances Update by 0.01 s. With the console or crash screen up Update stands still,
    // but the frame is still drawn.
    if (!overlay || !(overlay->IsConsoleEnabled() || g_debugOverlayException)) Update(seconds * g_timeSkew);
    DrawFrame();
}

void AbstractApp::DrawFrame()
{
    // A counted reference keeps the surface alive until End, even if Render changes the display.
    SmartPtr<Surface> surface;
    if (m_display) surface = m_display->m_surface;
    // The display surface of this platform is always a DoruvoriSurface.
    DoruvoriSurface* target = static_cast<DoruvoriSurface*>(surface.Get());
    // When Begin fails nothing is drawn and End is not called; the texture purge below still runs.
    if (target && target->Begin()) {
        Render(*target);
        // Drawn after Render so that the overlay lies on top of the application's picture.
        if (g_debugOverlay) g_debugOverlay->Render(*target);
        PostRender(*target);
        target->End();
    }
    surface = nullptr;
    if (m_flags & FLAG_PURGE_TEXTURES) PixelDataGL::PurgeDeleted();
}

void AbstractApp::DispatchTouch(int kind, int x, int y, int id)
{
    if (m_paused) return;
    if (DebugOverlayHooks* overlay = g_debugOverlay.Get()) {
        if (g_debugOverlayException) {
            if (kind == TOUCH_DOWN) g_debugOverlayException = false; // a tap dismisses the crash screen
            // Moves and releases are swallowed too, and the dismissing tap itself never reaches
            // the application.
            return;
        }
        // Ids outside 0 to 255 pass by an open console: with FLAG_WIDE_TOUCH_IDS, id 300 goes on
        // to the application's handler.
        if (overlay->IsConsoleEnabled() && id >= 0 && id <= MAX_NARROW_TOUCH_ID) {
            if (kind == TOUCH_DOWN) overlay->ConsoleTouchDown(x, y, id);
            else if (kind == TOUCH_UP) overlay->ConsoleTouchUp(x, y, id);
            else overlay->ConsoleTouchMove(x, y, id);
            return;
        }
    }
    if (id > MAX_NARROW_TOUCH_ID && !(m_flags & FLAG_WIDE_TOUCH_IDS)) return;
    if (kind == TOUCH_DOWN) OnTouchDown(x, y, id);
    else if (kind == TOUCH_UP) OnTouchUp(x, y, id);
    else OnTouchMove(x, y, id);
}

void AbstractApp::TouchDown(int x, int y, int id) { DispatchTouch(TOUCH_DOWN, x, y, id); }
void AbstractApp::TouchUp(int x, int y, int id) { DispatchTouch(TOUCH_UP, x, y, id); }
void AbstractApp::TouchMove(int x, int y, int id) { DispatchTouch(TOUCH_MOVE, x, y, id); }

void AbstractApp::KeyDown(int key)
{
    if (m_paused) return;
    if (DebugOverlayHooks* overlay = g_debugOverlay.Get()) {
        if (g_debugOverlayException) {
            g_debugOverlayException = false;
            return;
        }
        if (key == KEY_CONSOLE_TOGGLE) {
            bool open = !overlay->IsConsoleEnabled();
            overlay->SetConsoleEnabled(open);
            SuspendSound(MIXER_PAUSE_CONSOLE, open); // no sound while the console is open
            return;
        }
        if (overlay->IsConsoleEnabled()) {
            overlay->ConsoleKeyDown(key);
            return;
        }
    }
    OnKeyDown(key);
}

void AbstractApp::KeyUp(int key)
{
    if (m_paused) return;
    if (DebugOverlayHooks* overlay = g_debugOverlay.Get()) {
        // The toggle key's release is swallowed like its press, so the application sees neither
        // half.
        if (g_debugOverlayException || key == KEY_CONSOLE_TOGGLE) return;
        if (overlay->IsConsoleEnabled()) {
            overlay->ConsoleKeyUp(key);
            return;
        }
    }
    OnKeyUp(key);
}

void AbstractApp::SetActive(bool active)
{
    // With the flag set m_paused is left alone and keeps the 0 from the constructor.
    if (!(m_flags & FLAG_UPDATE_WHILE_INACTIVE)) m_paused = active ? 0 : 1;
    SuspendSound(MIXER_PAUSE_INACTIVE, !active);
    // Told last, so the handler already sees the new pause state.
    OnFocusChanged(active);
}

void AbstractApp::SetDisplay(Display* display)
{
    m_display = display;
    // The list is built once, for the first display that is not null; later calls only swap
    // m_display.
    if (m_screenSizes || !display) return;
    ScreenRecord* screen = new ScreenRecord{0, 0, 0};
    // A display without a surface is recorded as 0 by 0 until Resize supplies a size.
    if (Surface* surface = display->m_surface.Get()) {
        screen->width = surface->GetWidth();
        screen->height = surface->GetHeight();
    }
    m_screenSizes = new ScreenRecord*[2]{screen, nullptr};
}

void AbstractApp::Resize(int width, int height)
{
    if (m_screenSizes) {
        for (ScreenRecord** record = m_screenSizes; *record; ++record) {
            // The record made by SetDisplay has id 0, so it follows the resize.
            if ((*record)->id == 0 || (*record)->id == 256) {
                (*record)->width = width;
                (*record)->height = height;
            }
        }
    }
    OnResize(width, height);
}

bool AbstractApp::PlayMovie(const NarrowString& file)
{
    SmartPtr<DoruvoriMoviePlayer> player(new DoruvoriMoviePlayer());
    // Stored before Play, so GetMoviePlayer already returns this player while it starts. The local
    // reference keeps it alive for the call even if the member is replaced meanwhile.
    m_moviePlayer = player;
    return player->Play(file);
}

// Having no player counts as finished, which also covers the time after Step has dropped it.
bool AbstractApp::IsMovieFinished() const { return !m_moviePlayer || m_moviePlayer->IsFinished(); }

void AbstractApp::SetScale(float scale)
{
    if (g_batcher) g_batcher->SetScale(scale);
}

void AbstractApp::FreezeBatcher() { m_batcherFreeze = new BatcherFreeze(); }

} // namespace Zelk

// The application base: the frame step, pausing, touch and key dispatch with
// and without the debug overlay, the display and its screen list, and what
// the destructor releases.
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "zelk/application/TimeSkew.h"
#include "zelk/base/Registry.h"
#include "zelk/base/TextDict.h"
#include "zelk/graphics/doruvori/DoruvoriDisplay.h"
#include "zelk/sound/mixer/Mixer.h"

#include <cstdlib>

namespace {

using namespace AppTest;
using Zelk::AbstractApp;
// Calls the application's frame step, focus, touch, key and display methods directly and compares
// the recorded calls with the expected order. Globals steer the outcome: the time skew scales
// updates, while the debug overlay and its exception flag decide whether input and updates reach
// the application. The overlay records into a list owned by the test and the application into its
// own, so tests that join the two get overlay calls first, whatever the order in time.
typedef std::vector<std::string> Calls;

typedef AppFixture FrameStep;

// The elapsed time is multiplied by the skew: 0.04 at skew 0.5 gives 0.02. Skew 0 does not skip
// the update; it still runs once, with a time of 0.
TEST_F(FrameStep, UpdateGetsElapsedTimeTimesSkewThenRenders)
{
    Display();
    struct Case {
        float skew, elapsed, expected;
    };
    const Case cases[] = {{1.0f, 0.04f, 0.04f}, {0.5f, 0.04f, 0.02f}, {0.0f, 0.1f, 0.0f}, {2.0f, 0.25f, 0.5f}};
    for (const Case& c : cases) {
        Zelk::g_timeSkew = c.skew;
        // Both lists grow with every step, so they are emptied to let the checks see one frame
        // only.
        m_app->calls.clear();
        m_app->updates.clear();
        m_app->Step(c.elapsed);
        ASSERT_EQ(m_app->updates.size(), 1u);
        EXPECT_FLOAT_EQ(m_app->updates[0], c.expected) << "skew " << c.skew;
        EXPECT_EQ(m_app->calls, (Calls{"update", "render", "post-render"}));
    }
}

TEST_F(FrameStep, RenderedFrameReachesTheScreen)
{
    Display();
    m_app->clear[0] = 1.0f;
    m_app->Step(0.01f);
    EXPECT_EQ(Platform::FramesPresented(), 1);
    // The clear component set to 1.0 comes out as ff in the traced colour, so the line shows that
    // the drawn content reached the swap, not merely that a swap happened.
    EXPECT_TRUE(Traced("swap 1 ff0000ff"));
}

// Display() is not called, so there is nothing to draw on: the step updates and then leaves out
// both render and post-render.
TEST_F(FrameStep, WithoutDisplayOnlyUpdates)
{
    m_app->Step(0.01f);
    EXPECT_EQ(m_app->calls, (Calls{"update"}));
    EXPECT_EQ(Platform::FramesPresented(), 0);
}

// Input that arrives while inactive is dropped, not kept for later: after reactivation the list
// goes on with "focus 1" and the frame, without old touches or keys.
TEST_F(FrameStep, InactiveAppNeitherUpdatesRendersNorTakesInput)
{
    Display();
    m_app->SetActive(false);
    EXPECT_TRUE(m_app->IsPaused());
    m_app->Step(0.01f);
    m_app->TouchDown(1, 1, 0);
    m_app->TouchMove(1, 1, 0);
    m_app->TouchUp(1, 1, 0);
    m_app->KeyDown(5);
    m_app->KeyUp(5);
    EXPECT_EQ(m_app->calls, (Calls{"focus 0"}));
    EXPECT_EQ(Platform::FramesPresented(), 0);

    m_app->SetActive(true);
    m_app->Step(0.01f);
    EXPECT_EQ(m_app->calls, (Calls{"focus 0", "focus 1", "update", "render", "post-render"}));
}

// Builds its own application because the flag is given to the constructor. The flag keeps IsPaused
// false, so updates and touches go on, while the focus change is still reported.
TEST(FrameStepFlags, UpdateWhileInactiveKeepsRunningButStillReportsFocus)
{
    AppTest::RecordingApp* app = new AppTest::RecordingApp(AbstractApp::FLAG_GAME | AbstractApp::FLAG_UPDATE_WHILE_INACTIVE);
    // Owns the application; the plain pointer is valid only while this lives.
    Zelk::SmartPtr<AppTest::RecordingApp> hold(app);
    app->SetActive(false);
    EXPECT_FALSE(app->IsPaused());
    app->Step(0.01f);
    app->TouchDown(0, 0, 1);
    EXPECT_EQ(app->calls, (Calls{"focus 0", "update", "down 1"}));
}

// One touch sent under one set of conditions. The expected list has the overlay's calls before the
// application's, and crashAfter is the exception flag wanted once the touch is done.
struct TouchCase {
    const char* name;
    uint32_t flags;
    bool overlay, consoleOpen, crash;
    int kind; // 0 down, 1 up, 2 move
    int id;
    Calls expected;
    bool crashAfter;
};

// The rows fix the order of the checks. A crash screen swallows every touch, even with the console
// open, and only a down dismisses it. Next an open console takes ids up to 255. What remains goes
// to the application, where ids from 256 up are dropped unless the wide flag is set; so 300 passes
// an open console and arrives only in the wide case.
TEST_F(FrameStep, TouchDispatch)
{
    const uint32_t WIDE = AbstractApp::FLAG_GAME | AbstractApp::FLAG_WIDE_TOUCH_IDS;
    const TouchCase cases[] = {
        {"plain", AbstractApp::FLAG_GAME, false, false, false, 0, 0, {"down 0"}, false},
        {"id 255", AbstractApp::FLAG_GAME, false, false, false, 2, 255, {"move 255"}, false},
        {"id 300 dropped", AbstractApp::FLAG_GAME, false, false, false, 0, 300, {}, false},
        {"id 256 dropped", AbstractApp::FLAG_GAME, false, false, false, 1, 256, {}, false},
        {"id 300 wide", WIDE, false, false, false, 0, 300, {"down 300"}, false},
        {"overlay closed", AbstractApp::FLAG_GAME, true, false, false, 1, 3, {"up 3"}, false},
        {"console takes", AbstractApp::FLAG_GAME, true, true, false, 0, 3, {"console-down 3"}, false},
        {"console move", AbstractApp::FLAG_GAME, true, true, false, 2, 3, {"console-move 3"}, false},
        {"console skips 300", AbstractApp::FLAG_GAME, true, true, false, 0, 300, {}, false},
        {"console skips 300 wide", WIDE, true, true, false, 0, 300, {"down 300"}, false},
        {"crash dismissed by down", AbstractApp::FLAG_GAME, true, false, true, 0, 0, {}, false},
        {"crash kept by move", AbstractApp::FLAG_GAME, true, false, true, 2, 0, {}, true},
        {"crash kept by up", AbstractApp::FLAG_GAME, true, true, true, 1, 0, {}, true},
    };
    for (const TouchCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start(0, c.flags);
        Calls calls;
        if (c.overlay) {
            RecordingOverlay* overlay = new RecordingOverlay(calls);
            overlay->consoleOpen = c.consoleOpen;
            Zelk::g_debugOverlay = overlay;
        }
        // Set in every row, true or false, so that a crash kept by one row cannot leak into the
        // next.
        Zelk::g_debugOverlayException = c.crash;
        if (c.kind == 0) m_app->TouchDown(7, 8, c.id);
        else if (c.kind == 1) m_app->TouchUp(7, 8, c.id);
        else m_app->TouchMove(7, 8, c.id);
        calls.insert(calls.end(), m_app->calls.begin(), m_app->calls.end());
        EXPECT_EQ(calls, c.expected);
        EXPECT_EQ(Zelk::g_debugOverlayException, c.crashAfter);
    }
}

// Key 30 toggles the console and is recorded by neither side, in either direction. Other keys go
// to the application while the console is closed and to the console while it is open.
TEST_F(FrameStep, KeyDispatchWithOverlay)
{
    Calls calls;
    RecordingOverlay* overlay = new RecordingOverlay(calls);
    Zelk::g_debugOverlay = overlay;
    m_app->KeyDown(5);
    m_app->KeyUp(5);
    m_app->KeyDown(30); // opens the console; nothing reaches the application
    EXPECT_TRUE(overlay->consoleOpen);
    m_app->KeyUp(30);
    m_app->KeyDown(6);
    m_app->KeyUp(6);
    m_app->KeyDown(30);
    EXPECT_FALSE(overlay->consoleOpen);
    Zelk::g_debugOverlayException = true;
    // As with touches, only the down half dismisses the crash screen, and the key that does so is
    // used up by it.
    m_app->KeyUp(7); // dropped, the crash screen stays
    EXPECT_TRUE(Zelk::g_debugOverlayException);
    m_app->KeyDown(7); // dismisses it, dropped
    EXPECT_FALSE(Zelk::g_debugOverlayException);
    calls.insert(calls.end(), m_app->calls.begin(), m_app->calls.end());
    // Key 5 was pressed first, yet the console's entries lead, because the application's list was
    // appended to the overlay's.
    EXPECT_EQ(calls, (Calls{"console-key-down 6", "console-key-up 6", "key-down 5", "key-up 5"}));
}

TEST_F(FrameStep, ConsoleOrCrashScreenHoldUpdatesButNotRendering)
{
    Display();
    Calls calls;
    RecordingOverlay* overlay = new RecordingOverlay(calls);
    Zelk::g_debugOverlay = overlay;
    m_app->Step(0.01f);
    EXPECT_EQ(m_app->calls, (Calls{"update", "render", "post-render"}));
    EXPECT_EQ(calls, (Calls{"overlay-update", "overlay-render"}));

    // Pass 0 opens the console without a crash and pass 1 sets the crash without the console, so
    // each is shown to hold updates by itself. The overlay goes on updating and rendering in both.
    for (int crash = 0; crash < 2; ++crash) {
        overlay->consoleOpen = !crash;
        Zelk::g_debugOverlayException = crash != 0;
        m_app->calls.clear();
        calls.clear();
        m_app->Step(0.01f);
        EXPECT_EQ(m_app->calls, (Calls{"render", "post-render"}));
        EXPECT_EQ(calls, (Calls{"overlay-update", "overlay-render"}));
    }
}

// The list is made with the first display and then kept. Setting another display returns the same
// pointer, and Resize writes the new size into the existing entry, so a pointer taken earlier
// reads 800x480.
TEST_F(FrameStep, SecondDisplayKeepsTheFirstScreenList)
{
    EXPECT_EQ(m_app->GetScreenSizes(), nullptr);
    Display();
    Zelk::ScreenRecord* const* screens = m_app->GetScreenSizes();
    ASSERT_TRUE(screens && screens[0]);
    EXPECT_EQ(screens[0]->id, 0);
    EXPECT_EQ(screens[0]->width, 1024);
    EXPECT_EQ(screens[0]->height, 600);
    // A null entry ends the list; no count is given, so readers must stop there.
    EXPECT_EQ(screens[1], nullptr);

    Zelk::Display* first = m_app->GetDisplay();
    m_app->SetDisplay(Zelk::DoruvoriDisplay::CreateDisplay());
    EXPECT_NE(m_app->GetDisplay(), first);
    EXPECT_EQ(m_app->GetScreenSizes(), screens);
    EXPECT_EQ(screens[0]->width, 1024);

    m_app->Resize(800, 480);
    EXPECT_EQ(screens[0]->width, 800);
    EXPECT_EQ(screens[0]->height, 480);
    EXPECT_EQ(m_app->calls, (Calls{"resize 800x480"}));
}

// Fills the globals first and then drops the application, whose destructor must clear them along
// with its own static pointers and the joystick list.
TEST_F(FrameStep, DestructorReleasesTheGlobalServices)
{
    bool overlayGone = false;
    Calls calls;
    Zelk::g_debugOverlay = new RecordingOverlay(calls, &overlayGone);
    Zelk::g_registry = new Zelk::Registry();
    Zelk::g_textDict = new Zelk::TextDict();
    EXPECT_EQ(AbstractApp::s_application, m_app.Get());
    EXPECT_EQ(Zelk::DoruvoriApplication::s_instance, m_app.Get());
    EXPECT_EQ(AbstractApp::GetJoysticks().size(), 1u);
    // Runs the destructor, so no other reference to the application may be held at this point.
    m_app = nullptr;
    EXPECT_TRUE(overlayGone);
    EXPECT_FALSE(Zelk::g_registry);
    EXPECT_FALSE(Zelk::g_textDict);
    EXPECT_EQ(AbstractApp::s_application, nullptr);
    EXPECT_EQ(Zelk::DoruvoriApplication::s_instance, nullptr);
    EXPECT_TRUE(AbstractApp::GetJoysticks().empty());
}

// Inactivity shows as 1 in the pause flags and an open console as 2, so the mixer can tell the two
// reasons apart.
TEST_F(FrameStep, InactivityAndTheConsoleSuspendTheSoundAndTheMixerGoesWithTheApp)
{
    setenv("TARNWICK_SOUND", "null", 1); // no sound device in tests
    Zelk::g_mixer = new Zelk::Mixer(Zelk::AudioFormat{1, 44100}, Zelk::MixerSettings{4096, 4});
    Zelk::g_mixer->SetSuspended(false);
    m_app->SetActive(false);
    EXPECT_EQ(Zelk::g_mixer->GetPauseFlags(), 1u);
    m_app->SetActive(true);
    EXPECT_EQ(Zelk::g_mixer->GetPauseFlags(), 0u);

    Calls calls;
    RecordingOverlay* overlay = new RecordingOverlay(calls);
    Zelk::g_debugOverlay = overlay;
    m_app->KeyDown(30);
    EXPECT_EQ(Zelk::g_mixer->GetPauseFlags(), 2u) << "console open";
    // The same key closes the console again, which must take its flag back to 0.
    m_app->KeyDown(30);
    EXPECT_EQ(Zelk::g_mixer->GetPauseFlags(), 0u);

    m_app = nullptr;
    EXPECT_FALSE(Zelk::g_mixer);
}

} // namespace

// The platform application: event translation, the event loop, opening
// URLs and the intro movie's life through the application base.
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "platform/GlSurface.h"
#include "platform/MediaRenderer.h"
#include "support/TestSupport.h"
#include "zelk/application/doruvori/DoruvoriMoviePlayer.h"
#include "zelk/base/KeyCode.h"
#include "zelk/graphics/doruvori/DoruvoriDisplay.h"

namespace {

using namespace AppTest;
// Sends hand-built platform events to the application and checks how it answers. An event goes
// straight in through HandleEvent, or is queued with PostEvent and delivered by Pump or Run.
// Results are read from the application's recorded calls, the platform's trace lines, and its
// counters of frames, surfaces and renderers. The movie tests also put a file on disk and follow
// one player from PlayMovie, through renderer events that carry it as userData, to the Step that
// releases it.
typedef std::vector<std::string> Calls;

typedef AppFixture PlatformApp;

// Start gives each row a new application, so its call list holds only what that row's event
// caused.
TEST_F(PlatformApp, NavigatorEventsActivateDeactivateAndQuit)
{
    struct Case {
        int code, value;
        bool paused;
        Calls calls;
    };
    // The fullscreen and active rows expect "focus 1" although a fresh application is not paused,
    // as the ignored events show, so activation is reported even when nothing was paused.
    // Thumbnail and invisible both count as inactive.
    const Case cases[] = {
        {Platform::NAVIGATOR_WINDOW_STATE, Platform::WINDOW_THUMBNAIL, true, {"focus 0"}},
        {Platform::NAVIGATOR_WINDOW_STATE, Platform::WINDOW_INVISIBLE, true, {"focus 0"}},
        {Platform::NAVIGATOR_WINDOW_STATE, Platform::WINDOW_FULLSCREEN, false, {"focus 1"}},
        {Platform::NAVIGATOR_WINDOW_INACTIVE, 0, true, {"focus 0"}},
        {Platform::NAVIGATOR_WINDOW_ACTIVE, 0, false, {"focus 1"}},
        {Platform::NAVIGATOR_INVOKE, 0, false, {}},
        {Platform::NAVIGATOR_SWIPE_DOWN, 0, false, {}},
        {Platform::NAVIGATOR_LOW_MEMORY, 0, false, {}},
        {Platform::NAVIGATOR_BACK, 0, false, {}},
        {99, 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code * 100 + c.value);
        Start(0);
        m_app->HandleEvent(Navigator(c.code, c.value));
        EXPECT_EQ(m_app->IsPaused(), c.paused);
        EXPECT_EQ(m_app->calls, c.calls);
        EXPECT_FALSE(m_app->IsQuitRequested());
    }
    // The last row has just checked that this application has no quit request, so the flag can
    // only come from this event.
    m_app->HandleEvent(Navigator(Platform::NAVIGATOR_EXIT));
    EXPECT_TRUE(m_app->IsQuitRequested());
}

// The device's back key (a desktop's Escape) arrives as a whole press; the
// navigator's own back stays ignored above, as the tablet's shell sends it.
TEST_F(PlatformApp, TheBackKeyReachesTheApplicationAsAPress)
{
    Start(0);
    Platform::Event key;
    key.domain = Platform::DOMAIN_SCREEN;
    key.code = Platform::SCREEN_KEY;
    key.value = Platform::KEYBOARD_BACK;
    m_app->HandleEvent(key);
    key.value = 77; // a key the platform does not know
    m_app->HandleEvent(key);
    const std::string down = "key-down " + std::to_string(Zelk::KEY_BACK);
    const std::string up = "key-up " + std::to_string(Zelk::KEY_BACK);
    // One event must give both halves of the press, because no release event is sent. The unknown
    // key adds neither.
    EXPECT_EQ(m_app->calls, (Calls{down, up}));
}

// The angle is not checked for sense: -90 and 45 are accepted like the quarter turns, and the
// answer repeats the angle as it came.
TEST_F(PlatformApp, OrientationChecksAreAlwaysAccepted)
{
    for (int angle : {0, 90, 180, 270, -90, 45}) {
        m_app->HandleEvent(Navigator(Platform::NAVIGATOR_ORIENTATION_CHECK, angle));
        EXPECT_TRUE(Traced("orientation-check-response " + std::to_string(angle) + " accept")) << angle;
    }
}

// A turn by 90 degrees replaces the Display object but keeps its surface object, which changes
// from 1024x600 to 600x1024.
TEST_F(PlatformApp, OrientationChangeRebuildsTheDisplay)
{
    Display();
    // After the pump this pointer is only compared, not followed, since the display it names has
    // been replaced.
    Zelk::Display* before = m_app->GetDisplay();
    Zelk::Surface* surface = before->m_surface.Get();
    Platform::PostEvent(Navigator(Platform::NAVIGATOR_ORIENTATION, 90));
    Pump();
    Zelk::Display* after = m_app->GetDisplay();
    ASSERT_TRUE(after);
    EXPECT_NE(after, before);
    EXPECT_EQ(after->m_surface.Get(), surface) << "one display surface, rebuilt";
    EXPECT_EQ(surface->GetWidth(), 600);
    EXPECT_EQ(surface->GetHeight(), 1024);
    EXPECT_EQ(after->GetOrientation(), 15);
    // A count of one shows that the old GL surface went away and was not left beside the new one.
    EXPECT_EQ(Platform::LiveGlSurfaceCount(), 1);
    // No frame was drawn before this, so exactly one presented frame proves that the rebuilt
    // display can draw.
    m_app->Step(0.01f);
    EXPECT_EQ(Platform::FramesPresented(), 1);
}

TEST_F(PlatformApp, TouchesReachTheApplication)
{
    Platform::PostEvent(Screen(Platform::SCREEN_TOUCH, 1, 2, 0));
    Platform::PostEvent(Screen(Platform::SCREEN_MOVE, 3, 4, 0));
    Platform::PostEvent(Screen(Platform::SCREEN_RELEASE, 5, 6, 0));
    // Id 300 lies above the 255 limit for narrow touch ids, so this touch must leave no "down 300"
    // in the list.
    Platform::PostEvent(Screen(Platform::SCREEN_TOUCH, 1, 2, 300));
    Pump();
    EXPECT_EQ(m_app->calls, (Calls{"down 0", "move 0", "up 0"}));
    EXPECT_FALSE(m_app->IsMovieSkipRequested()) << "no movie plays";
}

// Creating the child window queues its own event, so the test posts none. Pump delivers it, and
// the application then raises and shows the window.
TEST_F(PlatformApp, CreatedWindowIsRaisedAndShown)
{
    Platform::Window* child = Platform::CreateChildWindow("ZelkApplication");
    ASSERT_TRUE(child);
    Pump();
    EXPECT_EQ(child->GetProperty(Platform::WINDOW_PROPERTY_ZORDER, 0), 1);
    EXPECT_EQ(child->GetProperty(Platform::WINDOW_PROPERTY_VISIBLE, 0), 1);
    EXPECT_TRUE(Traced("flush-context"));
    Platform::Event nothing = Screen(Platform::SCREEN_WINDOW_CREATED, 0, 0, 0);
    // Nothing is asserted afterwards; returning from the call is the check.
    m_app->HandleEvent(nothing); // no window: ignored
}

// The movie tests put their player in userData. Without it the event names no player to stop, and
// an application that has played nothing goes on reporting its movie as finished.
TEST_F(PlatformApp, RendererEventWithoutUserDataIsIgnored)
{
    Platform::Event event;
    event.domain = Platform::DOMAIN_RENDERER;
    event.code = Platform::RENDERER_STOPPED;
    m_app->HandleEvent(event);
    EXPECT_TRUE(m_app->IsMovieFinished());
}

// Quits on the first update.
void QuitOnUpdate(RecordingApp& app) { app.Quit(); }

// All three touches must come before "update". Quit inside that update does not cut the frame
// short: render and post-render still follow, and only then does the loop end.
TEST_F(PlatformApp, RunHandlesEveryPendingEventBeforeTheNextFrame)
{
    Display();
    m_app->onUpdate = QuitOnUpdate;
    m_app->touchDelayMs = 30; // handling events takes time that the first frame sees
    for (int id = 0; id < 3; ++id) Platform::PostEvent(Screen(Platform::SCREEN_TOUCH, 0, 0, id));
    m_app->Run();
    EXPECT_EQ(m_app->calls, (Calls{"down 0", "down 1", "down 2", "update", "render", "post-render"}));
    ASSERT_EQ(m_app->updates.size(), 1u);
    // Three touches of 30 ms make 90 ms, and 0.085 leaves 5 ms of slack for timers. The upper
    // bound rules out a time that was not counted from about the start of the loop, such as an
    // absolute clock value.
    EXPECT_GE(m_app->updates[0], 0.085f);
    EXPECT_LT(m_app->updates[0], 5.0f);
}

// The exit event does not empty the queue. The touch behind it is still handled, hence "down 2",
// but no frame starts.
TEST_F(PlatformApp, QuitAmongPendingEventsEndsTheLoopBeforeAnyFrame)
{
    Display();
    Platform::PostEvent(Screen(Platform::SCREEN_TOUCH, 0, 0, 1));
    Platform::PostEvent(Navigator(Platform::NAVIGATOR_EXIT));
    Platform::PostEvent(Screen(Platform::SCREEN_TOUCH, 0, 0, 2));
    m_app->Run();
    EXPECT_EQ(m_app->calls, (Calls{"down 1", "down 2"}));
    EXPECT_EQ(Platform::FramesPresented(), 0);
}

TEST_F(PlatformApp, OpenUrlHandsUtf8ToTheNavigator)
{
    EXPECT_TRUE(m_app->OpenUrl(Zelk::WideString(U"https://example.org/caf\u00e9")));
    ASSERT_EQ(Platform::InvokedUrls().size(), 1u);
    // U+00E9 becomes the two UTF-8 bytes C3 A9.
    EXPECT_EQ(Platform::InvokedUrls()[0], "https://example.org/caf\xc3\xa9");
    EXPECT_FALSE(m_app->OpenUrl(Zelk::WideString(U"-rf")));
    // A new application on a platform whose invoke fails: a well-formed address now returns false
    // because of the navigator, not because of its text.
    Start(Platform::FAIL_INVOKE);
    EXPECT_FALSE(m_app->OpenUrl(Zelk::WideString(U"https://example.org")));
}

// Gives each movie test an intro.mp4 under app/native in its own directory, where the player looks
// up a bare file name. The content is just the text "movie", which is enough for Play to succeed
// here.
class MovieApp : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        ASSERT_TRUE(TestSupport::MakeDirs(m_dir.Path() + "/app/native"));
        ASSERT_TRUE(TestSupport::WriteFileText(m_dir.Path() + "/app/native/intro.mp4", "movie"));
    }
    // Exists before SetUp and is destroyed after TearDown, so the movie file is there for the
    // whole test.
    TestSupport::ScopedTempDir m_dir;
};

// A failed PlayMovie still leaves its player in place, already finished. The next Step is what
// drops it, so callers must not take a remaining player as a sign that a movie runs.
TEST_F(MovieApp, MissingMovieFailsAndIsReleasedOnTheNextStep)
{
    EXPECT_TRUE(m_app->IsMovieFinished());
    EXPECT_FALSE(m_app->PlayMovie("missing.mp4"));
    EXPECT_TRUE(m_app->IsMovieFinished());
    EXPECT_TRUE(m_app->GetMoviePlayer());
    m_app->Step(0.01f);
    EXPECT_FALSE(m_app->GetMoviePlayer());
    EXPECT_EQ(Platform::MediaRenderer::LiveContextCount(), 0);
}

// Skipping takes two stages. The touch only sets a request, and the next renderer event carries it
// out, whatever state it reports: PLAYING is used here, which by itself would not end the movie.
TEST_F(MovieApp, TouchDuringMovieReachesTheAppAndStopsItOnTheNextRendererEvent)
{
    Display();
    ASSERT_TRUE(m_app->PlayMovie("intro.mp4"));
    EXPECT_TRUE(Traced("renderer input-attach file://" + m_dir.Path() + "/app/native/intro.mp4"));
    EXPECT_FALSE(m_app->IsMovieFinished());
    m_app->HandleEvent(Screen(Platform::SCREEN_TOUCH, 4, 4, 0));
    EXPECT_TRUE(m_app->IsMovieSkipRequested());
    // The touch that asks for the skip is not swallowed; the application gets it like any other.
    EXPECT_EQ(m_app->calls, (Calls{"down 0"}));
    EXPECT_FALSE(m_app->IsMovieFinished()) << "the movie stops with the renderer's next event";

    Platform::Event status;
    status.domain = Platform::DOMAIN_RENDERER;
    status.code = Platform::RENDERER_PLAYING;
    status.userData = m_app->GetMoviePlayer();
    m_app->HandleEvent(status);
    EXPECT_TRUE(m_app->IsMovieFinished());
    // The request ends with the movie, so it cannot carry over and skip the next one.
    EXPECT_FALSE(m_app->IsMovieSkipRequested());
    m_app->Step(0.01f);
    EXPECT_FALSE(m_app->GetMoviePlayer());
    EXPECT_EQ(Platform::MediaRenderer::LiveContextCount(), 0);
}

// Both events carry the same player and differ only in code, so the stopped state alone ends the
// movie.
TEST_F(MovieApp, StatusWithoutSkipKeepsPlayingStoppedStateEndsIt)
{
    ASSERT_TRUE(m_app->PlayMovie("intro.mp4"));
    Platform::Event event;
    event.domain = Platform::DOMAIN_RENDERER;
    event.code = Platform::RENDERER_PLAYING;
    event.userData = m_app->GetMoviePlayer();
    m_app->HandleEvent(event);
    EXPECT_FALSE(m_app->IsMovieFinished());
    event.code = Platform::RENDERER_STOPPED;
    m_app->HandleEvent(event);
    EXPECT_TRUE(m_app->IsMovieFinished());
}

TEST_F(MovieApp, DeactivationPausesTheMovieActivationResumesIt)
{
    ASSERT_TRUE(m_app->PlayMovie("intro.mp4"));
    // Counted after PlayMovie, so speed lines traced while starting do not spoil the difference of
    // two.
    int before = TraceCount("renderer speed");
    m_app->HandleEvent(Navigator(Platform::NAVIGATOR_WINDOW_INACTIVE));
    m_app->HandleEvent(Navigator(Platform::NAVIGATOR_WINDOW_ACTIVE));
    ASSERT_EQ(TraceCount("renderer speed"), before + 2);
    std::vector<std::string> speeds;
    for (const std::string& line : Platform::TraceLines())
        if (line.compare(0, 14, "renderer speed") == 0) speeds.push_back(line);
    // The count check above guarantees at least two entries, so size() - 2 stays in range. Pausing
    // sets speed 0 and resuming sets 1000.
    EXPECT_EQ(speeds[speeds.size() - 2], "renderer speed 0");
    EXPECT_EQ(speeds.back(), "renderer speed 1000");
}

TEST_F(MovieApp, MovieShortEnoughEndsByItselfInTheLoop)
{
    Start(0, Zelk::AbstractApp::FLAG_GAME, 50);
    Display();
    ASSERT_TRUE(m_app->PlayMovie("intro.mp4"));
    // No event is posted by hand; Pump has to deliver what the renderer reports. With 1 ms of
    // sleep per pass the loop gives up after roughly two seconds at the earliest.
    for (int i = 0; i < 2000 && !m_app->IsMovieFinished(); ++i) {
        Pump();
        usleep(1000);
    }
    EXPECT_TRUE(m_app->IsMovieFinished());
    m_app->Step(0.01f);
    EXPECT_FALSE(m_app->GetMoviePlayer());
}

TEST_F(MovieApp, ReplacingAPlayingMovieLeavesNoRendererBehind)
{
    ASSERT_TRUE(m_app->PlayMovie("intro.mp4"));
    ASSERT_TRUE(m_app->PlayMovie("intro.mp4"));
    EXPECT_EQ(Platform::MediaRenderer::LiveContextCount(), 1);
    Pump(); // status events of the first player must not reach it
    // Destroys the application with the second movie still playing, so its destructor has to close
    // both the context and the connection.
    m_app = nullptr;
    EXPECT_EQ(Platform::MediaRenderer::LiveContextCount(), 0);
    EXPECT_EQ(Platform::MediaRenderer::LiveConnectionCount(), 0);
}

// Uses a player without PlayMovie. Stop(false) leaves it unfinished and Stop(true) ends it; from
// then on stop, pause and resume send nothing to the renderer.
TEST_F(MovieApp, PlayerStopAndPauseAfterStop)
{
    Zelk::SmartPtr<Zelk::DoruvoriMoviePlayer> player(new Zelk::DoruvoriMoviePlayer());
    ASSERT_TRUE(player->Play("intro.mp4"));
    player->Stop(false);
    EXPECT_FALSE(player->IsFinished());
    player->Stop(true);
    EXPECT_TRUE(player->IsFinished());
    int stops = TraceCount("renderer stop");
    player->Stop(true);
    EXPECT_EQ(TraceCount("renderer stop"), stops);
    int speeds = TraceCount("renderer speed");
    player->Pause();
    player->Resume();
    EXPECT_EQ(TraceCount("renderer speed"), speeds);
    // The player object is still held here, so the context was closed by Stop and not by the
    // destructor.
    EXPECT_EQ(Platform::MediaRenderer::LiveContextCount(), 0);
}

TEST_F(MovieApp, FailedPlayClosesEverything)
{
    Zelk::SmartPtr<Zelk::DoruvoriMoviePlayer> player(new Zelk::DoruvoriMoviePlayer());
    // The constructor already opens a context, before any Play, so a failing Play has something to
    // close.
    EXPECT_EQ(Platform::MediaRenderer::LiveContextCount(), 1);
    EXPECT_FALSE(player->Play("missing.mp4"));
    EXPECT_TRUE(player->IsFinished());
    // No earlier movie ran in this test, so the plain total works: both detached outputs belong to
    // this failure.
    EXPECT_EQ(TraceCount("renderer output-detach"), 2);
    EXPECT_EQ(Platform::MediaRenderer::LiveContextCount(), 0);
    EXPECT_EQ(Platform::MediaRenderer::LiveConnectionCount(), 0);
    EXPECT_FALSE(player->Play("intro.mp4")) << "closed for good";
}

} // namespace

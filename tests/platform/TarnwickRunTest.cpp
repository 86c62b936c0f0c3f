// Scripted runs of the real program: headless with timed input, failure
// injection for the exit codes, and a window under Xvfb.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "XvfbServer.h"
#include "support/TestSupport.h"

#include <X11/Xlib.h>

namespace {

typedef std::vector<std::string> Lines;

bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// How to start the program and when to stop it.
struct Launch {
    Lines args;
    std::string display;   // empty: no DISPLAY at all
    Lines env;             // added to the environment
    std::string output;    // where stdout and stderr go (empty: inherited)
    std::string trace;     // with stopWhen: the trace file to watch
    // Sends SIGTERM once this holds for the trace lines written so far.
    std::function<bool(const Lines&)> stopWhen;
    // Called in place of SIGTERM when set (another way to end the run).
    std::function<void()> stopBy;
};

// Runs program as launch says; returns its exit status (minus the signal's
// number when a signal ended it), or -1000 when it did not exit within the
// time limit (it is killed then) or stalled at its frame limit.
int RunProgram(const std::string& program, const Launch& launch)
{
    TestSupport::ProgramLaunch start;
    start.args = {program};
    start.args.insert(start.args.end(), launch.args.begin(), launch.args.end());
    start.env = {launch.display.empty() ? "DISPLAY" : "DISPLAY=" + launch.display};
    // Save files go to the test's working directory, never the user's.
    char cwd[4096];
    start.env.push_back(getcwd(cwd, sizeof(cwd)) ? std::string("XDG_DATA_HOME=") + cwd + "/xdg" : "XDG_DATA_HOME");
    // Sound goes nowhere unless a test chooses: no sound device is opened,
    // whatever the machine has.
    bool soundChosen = false;
    for (const std::string& e : launch.env) soundChosen |= e.compare(0, 15, "TARNWICK_SOUND=") == 0;
    if (!soundChosen) start.env.push_back("TARNWICK_SOUND=null");
    start.env.insert(start.env.end(), launch.env.begin(), launch.env.end());
    start.output = launch.output;
    const pid_t pid = TestSupport::StartProgram(start);
    if (pid <= 0) return -2000;
    bool stopped = false;
    const TestSupport::ProgramEnd end = TestSupport::WaitProgram(pid, 120000, [&] {
        if (!stopped && launch.stopWhen && launch.stopWhen(TestSupport::ReadFileLines(launch.trace))) {
            if (launch.stopBy) launch.stopBy();
            else kill(pid, SIGTERM);
            stopped = true;
        }
    });
    switch (end.how) {
    case TestSupport::ProgramEnd::EXITED: return end.code;
    case TestSupport::ProgramEnd::SIGNALLED: return -end.code;
    case TestSupport::ProgramEnd::TIMED_OUT:
    case TestSupport::ProgramEnd::STALLED: return -1000;
    default: return -2000;
    }
}
// Index of the first line at or after from starting with prefix; -1 when none.
int Find(const Lines& lines, const std::string& prefix, int from = 0)
{
    for (int i = from; i < static_cast<int>(lines.size()); ++i)
        if (StartsWith(lines[i], prefix)) return i;
    return -1;
}

int CountBetween(const Lines& lines, const std::string& prefix, int from, int to)
{
    int count = 0;
    for (int i = from; i < to && i < static_cast<int>(lines.size()); ++i)
        if (StartsWith(lines[i], prefix)) ++count;
    return count;
}

class TarnwickRun : public ::testing::Test {
protected:
    // Runs tarnwick headless in the temporary directory with script and the
    // extra arguments, without a frame limit unless extra sets one; keeps the
    // trace in m_trace and what it printed in m_output.
    int Run(const std::string& script, Lines extra = Lines(), const std::string& display = std::string(),
            std::function<bool(const Lines&)> stopWhen = nullptr)
    {
        Launch launch;
        launch.trace = m_dir.Path() + "/trace.txt";
        launch.args = {"--trace", launch.trace, "--frames", "0"};
        if (!script.empty()) {
            EXPECT_TRUE(TestSupport::WriteFileText(m_dir.Path() + "/script.txt", script));
            launch.args.push_back("--script");
            launch.args.push_back(m_dir.Path() + "/script.txt");
        }
        if (display.empty()) launch.args.push_back("--headless");
        launch.args.insert(launch.args.end(), extra.begin(), extra.end());
        launch.display = display;
        launch.stopWhen = stopWhen;
        return Start(launch);
    }

    int Start(Launch& launch)
    {
        launch.output = m_dir.Path() + "/output.txt";
        int status = RunProgram(TestSupport::BinaryDir() + "/tarnwick", launch);
        m_trace = TestSupport::ReadFileLines(m_dir.Path() + "/trace.txt");
        m_output = TestSupport::ReadFileText(launch.output);
        return status;
    }

    bool Printed(const std::string& text) const { return m_output.find(text) != std::string::npos; }

    // A resources folder with the built archive and an intro movie file.
    bool MovieResources()
    {
        const std::string native = m_dir.Path() + "/app/native";
        return TestSupport::MakeDirs(native) && TestSupport::WriteFileText(native + "/intro.mp4", "movie") &&
               symlink((TestSupport::BinaryDir() + "/app/native/res.pak").c_str(), (native + "/res.pak").c_str()) == 0;
    }

    std::string Dump() const
    {
        std::string all;
        for (const std::string& l : m_trace)
            if (!StartsWith(l, "swap")) all += l + "\n";
        return all;
    }

    TestSupport::ScopedTempDir m_dir;
    Lines m_trace;
    std::string m_output;
};

TEST_F(TarnwickRun, ScriptedExitEndsWithZeroAfterClosingEverything)
{
    ASSERT_EQ(Run("100 exit\n"), 0) << Dump();
    int exit = Find(m_trace, "event navigator exit");
    ASSERT_GE(exit, 0) << Dump();
    EXPECT_GT(CountBetween(m_trace, "swap", 0, exit), 0) << "frames ran before the exit";
    EXPECT_EQ(CountBetween(m_trace, "swap", exit, static_cast<int>(m_trace.size())), 0);
    EXPECT_GE(Find(m_trace, "window-property 80 1 main"), 0) << "kept awake";
    EXPECT_GE(Find(m_trace, "gl-surface destroy", exit), 0);
    EXPECT_EQ(m_trace.back(), "destroy-context");
}

TEST_F(TarnwickRun, FrameLimitEndsTheRunWithASummary)
{
    ASSERT_EQ(Run("", {"--frames", "3"}), 0) << Dump();
    EXPECT_EQ(CountBetween(m_trace, "swap", 0, static_cast<int>(m_trace.size())), 3);
    EXPECT_TRUE(Printed("tarnwick: headless run ended after 3 frames in ")) << m_output;
    EXPECT_TRUE(Printed("s; frames were drawn off-screen; trace in " + m_dir.Path() + "/trace.txt\n")) << m_output;
}

TEST_F(TarnwickRun, PendingEventsAreHandledTogetherAndAQuitAmongThemEndsTheLoop)
{
    ASSERT_EQ(Run("100 touch 1 1 0\n100 move 2 2 0\n100 release 3 3 0\n"
                  "300 inactive\n300 exit\n300 active\n"),
              0)
        << Dump();
    int touch = Find(m_trace, "event screen touch");
    int release = Find(m_trace, "event screen release");
    ASSERT_GE(touch, 0);
    ASSERT_GT(release, touch);
    EXPECT_EQ(CountBetween(m_trace, "swap", touch, release), 0) << "one batch, no frame inside it";
    int inactive = Find(m_trace, "event navigator inactive");
    ASSERT_GT(inactive, release);
    EXPECT_EQ(m_trace[inactive + 1], "event navigator exit 2 0");
    EXPECT_EQ(m_trace[inactive + 2], "event navigator active 10 0") << "events after the quit are still handled";
    EXPECT_EQ(CountBetween(m_trace, "swap", inactive, static_cast<int>(m_trace.size())), 0)
        << "no frame after the quit";
}

TEST_F(TarnwickRun, DeactivationStopsFramesUntilActivation)
{
    // Frames stop while inactive, so the reactivations are timed; frame lines
    // never overtake the lines above them.
    ASSERT_EQ(Run("frame 2 inactive\n300 active\nframe 4 window-state thumbnail\n600 window-state fullscreen\n"
                  "frame 6 exit\n"),
              0)
        << Dump();
    int inactive = Find(m_trace, "event navigator inactive");
    int active = Find(m_trace, "event navigator active");
    int thumbnail = Find(m_trace, "event navigator window-state 3 1");
    int fullscreen = Find(m_trace, "event navigator window-state 3 0");
    ASSERT_TRUE(inactive >= 0 && active > inactive && thumbnail > active && fullscreen > thumbnail) << Dump();
    EXPECT_EQ(CountBetween(m_trace, "swap", inactive, active), 0);
    EXPECT_GT(CountBetween(m_trace, "swap", active, thumbnail), 0);
    EXPECT_EQ(CountBetween(m_trace, "swap", thumbnail, fullscreen), 0);
    EXPECT_GT(CountBetween(m_trace, "swap", fullscreen, static_cast<int>(m_trace.size())), 0);
}

TEST_F(TarnwickRun, OrientationChangeKeepsTheLandscapeDisplay)
{
    // The game keeps its display to landscape at its first angle whichever
    // way the device turns, so the drawable it has still fits: nothing is
    // built again and frames go on. (A display allowed to turn is rebuilt
    // before its next frame; the display's own tests show that.)
    for (const std::string angle : {"90", "180"}) {
        SCOPED_TRACE(angle);
        ASSERT_EQ(Run("frame 2 orientation-check " + angle + "\nframe 2 orientation " + angle + "\nframe 4 exit\n"), 0)
            << Dump();
        EXPECT_GE(Find(m_trace, "orientation-check-response " + angle + " accept"), 0);
        int change = Find(m_trace, "event navigator orientation 8 " + angle);
        ASSERT_GE(change, 0) << Dump();
        EXPECT_EQ(Find(m_trace, "gl-surface rebuild", change), -1) << Dump();
        EXPECT_EQ(Find(m_trace, "window-buffer-size 600x1024", change), -1) << "the buffers stay landscape";
        EXPECT_GT(CountBetween(m_trace, "swap", change, static_cast<int>(m_trace.size())), 0) << "frames go on";
    }
}

TEST_F(TarnwickRun, TouchDuringTheMovieReachesTheApplicationAndSkipsTheMovie)
{
    ASSERT_TRUE(MovieResources());
    // The renderer reports on its own clock; the run ends once it has been
    // stopped and a frame has followed the release, however long that takes.
    auto done = [](const Lines& trace) {
        int release = Find(trace, "event screen release");
        return Find(trace, "renderer stop-events") >= 0 && release >= 0 && Find(trace, "swap", release) >= 0;
    };
    ASSERT_EQ(Run("after \"renderer play\" 3 touch 5 5 0\n+3 release 5 5 0\n",
                  {"--movie-ms", "600000", "--resources", m_dir.Path() + "/app/native"}, std::string(), done),
              0)
        << Dump();
    int play = Find(m_trace, "renderer play");
    ASSERT_GE(play, 0) << Dump();
    EXPECT_GE(Find(m_trace, "window-property 54 1 child", play), 0) << "the video window is raised";
    EXPECT_GE(Find(m_trace, "window-property 51 1 child", play), 0);
    int touch = Find(m_trace, "event screen touch");
    int release = Find(m_trace, "event screen release");
    ASSERT_GT(touch, play);
    int stop = Find(m_trace, "renderer stop-events", touch);
    EXPECT_GT(stop, touch);
    EXPECT_EQ(stop, Find(m_trace, "event renderer", touch) + 1) << "stopped with the renderer's next event";
    EXPECT_EQ(Find(m_trace, "renderer stop-events"), stop) << "not stopped before the touch";
    // The game goes on drawing, cleared to black, while the movie stops;
    // once it is released the game's own screens may draw at any frame.
    ASSERT_GE(Find(m_trace, "swap", touch), 0);
    EXPECT_TRUE(m_trace[Find(m_trace, "swap", touch)].find("000000ff") != std::string::npos) << Dump();
    EXPECT_GE(Find(m_trace, "swap", release), 0);
}

// The widget gallery stands in for the play screen: the game reaches it at
// its fifth frame (load, new version, intro, game with the loading screen,
// then play), so the scripts start at frame 6; touches are queued as they
// come and delivered at the start of the next frame. Two swatches stacked
// at (256, 16) and (256, 56), 64 x 32 each; every delivered event is a "ui"
// trace line.
TEST_F(TarnwickRun, ScriptedTouchesReachTheWidgetGallery)
{
    ASSERT_EQ(Run("frame 6 touch 270 30 0\nframe 6 move 280 70 0\nframe 6 release 280 70 0\n"
                  "frame 7 touch 320 88 4\nframe 7 release 320 88 4\n"
                  "frame 8 touch 270 30 12\nframe 8 exit\n",
                  {"--gallery"}),
              0)
        << Dump();
    Lines ui;
    for (const std::string& line : m_trace)
        if (StartsWith(line, "ui swatch-")) ui.push_back(line);
    EXPECT_EQ(ui, (Lines{"ui swatch-red down-inside", "ui swatch-green down-outside", "ui swatch-red drag-exit",
                         "ui swatch-green drag-enter", "ui swatch-red release-outside", "ui swatch-green up-inside",
                         "ui swatch-red down-outside", "ui swatch-green down-inside", "ui swatch-red up-outside",
                         "ui swatch-green click"}))
        << Dump();
    int release = Find(m_trace, "event screen release");
    ASSERT_GE(release, 0);
    EXPECT_GT(Find(m_trace, "ui swatch-red release-outside"), release) << "delivered after the event";
}

// The gallery's scroller at (336, 16), 96 x 72, shows rows 24 high and 8
// apart from y 16. A drag from y 84 to 4 scrolls the rows up by the whole
// range of 80 pixels, cancelling the press on row-2 (the drag's outcome does
// not depend on frame times: the release only glides further into the end).
// A tap at y 44 lands on row-3 once the rows are within 12 pixels of the
// end, which takes at most three frames; the tap waits ten.
TEST_F(TarnwickRun, ScriptedDragScrollsTheGalleryAndATapClicksTheRowBelow)
{
    ASSERT_EQ(Run("frame 6 touch 380 84 0\nframe 7 move 380 80 0\nframe 8 move 380 40 0\nframe 9 move 380 4 0\n"
                  "frame 10 release 380 4 0\nframe 20 touch 380 44 1\nframe 21 release 380 44 1\nframe 22 exit\n",
                  {"--gallery"}),
              0)
        << Dump();
    Lines rows, scroller;
    for (const std::string& line : m_trace) {
        if (StartsWith(line, "ui row-")) rows.push_back(line.substr(3));
        if (StartsWith(line, "ui scroller ")) scroller.push_back(line.substr(12));
    }
    EXPECT_EQ(rows, (Lines{"row-0 down-outside", "row-1 down-outside", "row-2 down-inside", "row-3 down-outside",
                           "row-4 down-outside",
                           // Still within the drag threshold: the rows see the move.
                           "row-0 drag-outside", "row-1 drag-outside", "row-2 drag-inside", "row-3 drag-outside",
                           "row-4 drag-outside",
                           // A drag: every row's touch is cancelled, and row-2 gets no click.
                           "row-0 up-outside", "row-1 up-outside", "row-2 release-outside", "row-3 up-outside",
                           "row-4 up-outside",
                           // The tap after the scroll.
                           "row-0 down-outside", "row-1 down-outside", "row-2 down-outside", "row-3 down-inside",
                           "row-4 down-outside", "row-0 up-outside", "row-1 up-outside", "row-2 up-outside",
                           "row-3 click", "row-4 up-outside"}))
        << Dump();
    EXPECT_EQ(scroller, (Lines{"down-inside", "drag-inside", "drag-inside", "drag-exit", "release-outside",
                               "down-inside", "click"}))
        << Dump();
}

// The gallery's card at (256, 104): its text button is 72 x 20 at (300, 168).
// A tap on it clicks; a tap beside it reaches it as a touch outside.
TEST_F(TarnwickRun, ScriptedTapClicksTheGalleryButton)
{
    ASSERT_EQ(Run("frame 6 touch 320 178 0\nframe 6 release 320 178 0\nframe 7 touch 390 178 0\n"
                  "frame 7 release 390 178 0\nframe 8 exit\n",
                  {"--gallery"}),
              0)
        << Dump();
    Lines ui;
    for (const std::string& line : m_trace)
        if (StartsWith(line, "ui button-")) ui.push_back(line);
    EXPECT_EQ(ui, (Lines{"ui button-press down-inside", "ui button-press click", "ui button-press down-outside",
                         "ui button-press up-outside"}))
        << Dump();
}

// The gallery's image button is 56 x 20 at (440, 16), its radio buttons
// 16 x 16 from (440, 44), 4 apart; the page indicator under the scroller
// traces each page it turns to. A drag over the scroller's whole range turns
// the indicator to the middle page and then the last; taps then press the
// image button and select the second radio button (another finger).
TEST_F(TarnwickRun, ScriptedRunScrollsTheGalleryAndPressesItsImageButtons)
{
    ASSERT_EQ(Run("frame 6 touch 380 84 0\nframe 7 move 380 80 0\nframe 8 move 380 40 0\nframe 9 move 380 4 0\n"
                  "frame 10 release 380 4 0\nframe 20 touch 460 26 0\nframe 21 release 460 26 0\n"
                  "frame 22 touch 470 52 1\nframe 23 release 470 52 1\nframe 24 exit\n",
                  {"--gallery"}),
              0)
        << Dump();
    Lines ui;
    for (const std::string& line : m_trace) {
        const bool kit = StartsWith(line, "ui image-button ") || StartsWith(line, "ui radio-") ||
                         StartsWith(line, "ui pages ") || StartsWith(line, "ui scroller ");
        // Touches that stay outside a widget reach it too; they say nothing here.
        const bool outside = line.size() >= 7 && line.compare(line.size() - 7, 7, "outside") == 0;
        if (kit && !outside) ui.push_back(line.substr(3));
    }
    EXPECT_EQ(ui, (Lines{"scroller down-inside", "scroller drag-inside", "scroller drag-inside", "pages page-1",
                         "scroller drag-exit", "pages page-2", "image-button down-inside", "image-button click",
                         "radio-1 down-inside", "radio-1 click"}))
        << Dump();
    // Each press reaches the widgets in the frame after its event, before
    // that frame's swap, and after the scroll reached the last page.
    int press = Find(m_trace, "event screen touch 100 460 26 0");
    ASSERT_GE(press, 0) << Dump();
    int down = Find(m_trace, "ui image-button down-inside", press);
    EXPECT_GE(down, 0);
    EXPECT_LT(down, Find(m_trace, "swap", press));
    int page = Find(m_trace, "ui pages page-2");
    EXPECT_GE(page, 0);
    EXPECT_LT(page, press);
    int release = Find(m_trace, "event screen release 102 470 52 1");
    ASSERT_GE(release, 0) << Dump();
    int click = Find(m_trace, "ui radio-1 click", release);
    EXPECT_GE(click, 0);
    EXPECT_LT(click, Find(m_trace, "swap", release));
}

TEST_F(TarnwickRun, MovieEndsByItself)
{
    ASSERT_TRUE(MovieResources());
    // Ended by SIGTERM once the renderer has stopped, however long that takes.
    auto stopped = [](const Lines& trace) { return Find(trace, "renderer stop-events") >= 0; };
    ASSERT_EQ(Run("", {"--movie-ms", "100", "--resources", m_dir.Path() + "/app/native"}, std::string(), stopped), 0)
        << Dump();
    int ended = Find(m_trace, "event renderer state 2");
    ASSERT_GE(ended, 0) << Dump();
    EXPECT_EQ(m_trace[ended + 1], "renderer stop-events");
    EXPECT_GT(Find(m_trace, "signal"), ended) << "the signal ends the run in order";
    EXPECT_TRUE(Printed("tarnwick: headless run ended after ")) << m_output;
}

TEST_F(TarnwickRun, FailuresGiveTheirExitCodes)
{
    struct Case {
        Lines args;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {{"--fail", "navigator"}, 255, "tarnwick: the navigator's events could not be requested (--fail navigator)"},
        {{"--fail", "context"}, 1, "tarnwick: the graphics context could not be made (--fail context)"},
        {{"--fail", "window"}, 1, "tarnwick: the window could not be made (--fail window)"},
        {{"--fail", "group"}, 1, "tarnwick: the window could not join its window group (--fail group)"},
        {{"--fail", "gl"}, 1, "tarnwick: the display could not be made: GL did not start (--fail gl)"},
        {{"--bogus"}, 2, "tarnwick: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        EXPECT_EQ(Run("0 exit\n", c.args), c.status);
        EXPECT_EQ(CountBetween(m_trace, "swap", 0, static_cast<int>(m_trace.size())), 0);
        EXPECT_TRUE(Printed(c.says)) << m_output;
    }
    EXPECT_EQ(Run("0 jump\n"), 2) << "a bad script";
    EXPECT_TRUE(Printed("line 1: unknown event 'jump'")) << m_output;
}

// A save folder that cannot hold saves used to let the game play on and
// save nothing; the start ends with one message and status 2 instead.
TEST_F(TarnwickRun, AnUnusableSaveFolderEndsTheStart)
{
    const std::string file = m_dir.Path() + "/a-file";
    ASSERT_TRUE(TestSupport::WriteFileText(file, "not a folder"));
    std::string deep = m_dir.Path();
    while (deep.size() < 4200) deep += "/folder";
    const struct {
        std::string folder;
        const char* says;
    } cases[] = {
        {file, "is not a folder"},
        {deep, "has too long a path"},
        {m_dir.Path() + "/" + std::string(300, 'n'), "a name too long"},
        {file + "/saves", "cannot be made"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        EXPECT_EQ(Run("0 exit\n", {"--save-dir", c.folder}), 2);
        EXPECT_TRUE(Printed(c.says)) << m_output;
        EXPECT_TRUE(Printed("--save-dir DIR")) << m_output;
        EXPECT_EQ(CountBetween(m_trace, "swap", 0, static_cast<int>(m_trace.size())), 0);
    }
    EXPECT_EQ(TestSupport::ReadFileText(file), "not a folder");
}

TEST_F(TarnwickRun, WindowOpensAndSwapsUnderXvfb)
{
    if (!XvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed";
    XvfbServer server;
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start: " << server.Failure();
    ASSERT_EQ(Run("", {"--x11", "--frames", "3", "--no-launch-urls"}, server.Display()), 0) << Dump();
    EXPECT_GE(Find(m_trace, "context x11"), 0) << Dump();
    EXPECT_GE(Find(m_trace, "gl-surface create 1024x600"), 0);
    EXPECT_EQ(CountBetween(m_trace, "swap", 0, static_cast<int>(m_trace.size())), 3);
    EXPECT_GE(Find(m_trace, "swap 3 000000ff"), 0);
}

// A window that goes away without the close request (destroyed by another
// client, or with the whole server) ends the run in order, at once, instead
// of leaving the program drawing into nothing.
TEST_F(TarnwickRun, AWindowThatGoesAwayEndsTheRun)
{
    if (!XvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed";
    const auto swapped = [](const Lines& lines) { return CountBetween(lines, "swap", 0, static_cast<int>(lines.size())) >= 5; };
    struct Case {
        const char* what;
        std::function<void(XvfbServer&)> end;
    } cases[] = {
        {"destroyed by another client",
         [](XvfbServer& server) {
             Display* other = XOpenDisplay(server.Display().c_str());
             if (!other) return;
             ::Window root = 0, parent = 0, *children = nullptr;
             unsigned int count = 0;
             if (XQueryTree(other, DefaultRootWindow(other), &root, &parent, &children, &count) && count > 0)
                 XDestroyWindow(other, children[count - 1]);
             if (children) XFree(children);
             XCloseDisplay(other);
         }},
        {"the server gone", [](XvfbServer& server) { server.Stop(); }},
    };
    // A server of its own for each case, both started first: a display
    // number just given up is not handed out again at once.
    XvfbServer servers[2];
    for (size_t i = 0; i < 2; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        XvfbServer& server = servers[i];
        ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start: " << server.Failure();
        Launch launch;
        launch.trace = m_dir.Path() + "/trace.txt";
        launch.args = {"--trace", launch.trace, "--frames", "0", "--x11", "--no-launch-urls"};
        launch.display = server.Display();
        // Mesa's X11 side may keep the reply to a request about the drawable
        // that vanished under it: a leak in the X client library, not ours.
        const std::string suppressions = m_dir.Path() + "/lsan.txt";
        TestSupport::WriteFileText(suppressions, "leak:libxcb.so\n");
        launch.env = {"LSAN_OPTIONS=suppressions=" + suppressions};
        launch.stopWhen = swapped;
        launch.stopBy = [&]() { c.end(server); };
        const int status = Start(launch);
        // Where several test servers share the machine, a display number
        // handed out may still be another's; the window itself is the
        // business of WindowOpensAndSwapsUnderXvfb.
        if (status == 1 && Printed("cannot open X display")) continue;
        EXPECT_EQ(status, 0) << m_output << Dump();
        const int exit = Find(m_trace, "event navigator exit");
        ASSERT_GE(exit, 0) << Dump();
        EXPECT_LE(CountBetween(m_trace, "swap", exit, static_cast<int>(m_trace.size())), 1) << "no drawing on after it";
    }
}

TEST_F(TarnwickRun, WithoutADisplayTheChoiceFallsBackToHeadless)
{
    Launch quiet;
    quiet.args = {"--trace", m_dir.Path() + "/trace.txt", "--frames", "1"};
    ASSERT_EQ(Start(quiet), 0);
    EXPECT_GE(Find(m_trace, "context headless"), 0);
    EXPECT_FALSE(Printed("running headless")) << "no display was asked for: " << m_output;
    EXPECT_TRUE(Printed("headless run ended after 1 frames")) << m_output;

    EXPECT_EQ(Run("", {"--x11"}, std::string()), 1) << "a window was asked for and cannot be had";
    EXPECT_TRUE(Printed("tarnwick: --x11: DISPLAY is not set\n")) << m_output;
}

TEST_F(TarnwickRun, UnreachableDisplaySaysSoAndRunsHeadlessForTheDefaultFrames)
{
    struct stat info;
    if (stat("/tmp/.X11-unix/X99", &info) == 0) GTEST_SKIP() << "display :99 exists here";
    Launch launch;
    launch.args = {"--trace", m_dir.Path() + "/trace.txt"};
    launch.display = ":99";
    ASSERT_EQ(Start(launch), 0) << m_output;
    EXPECT_TRUE(Printed("tarnwick: cannot open X display \":99\"; running headless for 400 frames")) << m_output;
    EXPECT_EQ(CountBetween(m_trace, "swap", 0, static_cast<int>(m_trace.size())), 400);
    EXPECT_TRUE(Printed("headless run ended after 400 frames")) << m_output;

    // The user's own limit holds; an explicit window request fails and says why.
    launch.args = {"--trace", m_dir.Path() + "/trace.txt", "--frames", "2"};
    ASSERT_EQ(Start(launch), 0) << m_output;
    EXPECT_TRUE(Printed("running headless for 2 frames")) << m_output;
    launch.args = {"--trace", m_dir.Path() + "/trace.txt", "--x11"};
    EXPECT_EQ(Start(launch), 1);
    EXPECT_TRUE(Printed("tarnwick: --x11: cannot open X display \":99\"\n")) << m_output;
}

TEST_F(TarnwickRun, FilesThatAreNotRegularAndUnknownSoundSettingsAreRefused)
{
    ASSERT_TRUE(TestSupport::MakeDirs(m_dir.Path() + "/dir"));
    ASSERT_EQ(mkfifo((m_dir.Path() + "/fifo").c_str(), 0600), 0);
    struct Case {
        Lines args;
        Lines env;
        std::string says;
    } cases[] = {
        {{"--script", "."}, {}, "tarnwick: script . is a directory"},
        {{"--script", "/dev/null"}, {}, "tarnwick: script /dev/null is not a regular file"},
        {{"--trace", m_dir.Path() + "/dir"}, {}, "is a directory"},
        {{"--trace", m_dir.Path() + "/fifo"}, {}, "tarnwick: trace " + m_dir.Path() + "/fifo is not a regular file"},
        {{"--trace", m_dir.Path() + "/nowhere/trace.txt"}, {}, "tarnwick: cannot write trace"},
        {{"--shot", m_dir.Path() + "/nowhere/shot.ppm,0,swap"}, {}, "tarnwick: --shot: cannot write"},
        {{"--frames", "1"}, {"TARNWICK_SOUND=speakers"},
         "tarnwick: TARNWICK_SOUND=speakers is not a sound output; use auto, alsa, null, wav:<path> or wavfast:<path>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        Launch launch;
        launch.args = c.args;
        launch.args.push_back("--headless");
        launch.env = c.env;
        EXPECT_EQ(Start(launch), 2);
        EXPECT_TRUE(Printed(c.says)) << m_output;
    }
}

// A trace or a picture the run cannot write (here: beyond a file size limit,
// as on a full disk) is no longer lost in silence: the run ends with a
// message and a status other than 0.
TEST_F(TarnwickRun, OutputLostDuringTheRunEndsItWithAnError)
{
    const std::string program = TestSupport::BinaryDir() + "/tarnwick";
    // Files of at most two blocks of 512 bytes; writes beyond fail instead of
    // ending the process.
    const std::string limited = "ulimit -f 2; trap '' XFSZ; exec \"$@\"";
    Launch trace;
    trace.args = {"-c", limited, "sh", program, "--headless", "--frames", "20", "--trace", m_dir.Path() + "/trace.txt"};
    trace.output = m_dir.Path() + "/output.txt";
    EXPECT_EQ(RunProgram("/bin/sh", trace), 1);
    m_output = TestSupport::ReadFileText(trace.output);
    EXPECT_TRUE(Printed("tarnwick: cannot write trace " + m_dir.Path() + "/trace.txt")) << m_output;

    Launch shot = trace;
    shot.args = {"-c", limited, "sh", program, "--headless", "--frames", "5", "--shot",
                 m_dir.Path() + "/shot.ppm,1,initialize"};
    EXPECT_EQ(RunProgram("/bin/sh", shot), 1);
    m_output = TestSupport::ReadFileText(shot.output);
    EXPECT_TRUE(Printed("tarnwick: cannot write shot " + m_dir.Path() + "/shot.ppm")) << m_output;
}

} // namespace

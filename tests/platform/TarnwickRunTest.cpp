// Scripted runs of the real program: headless with timed input, failure
// injection for the exit codes, and a window under Xvfb.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "XvfbServer.h"
#include "support/TestSupport.h"

extern char** environ;

namespace {

typedef std::vector<std::string> Lines;

// Runs program with args and the environment changed by display (empty:
// no DISPLAY at all); returns its exit status, or -1000 when it did not exit
// within the time limit (it is killed then).
int RunProgram(const std::string& program, const Lines& args, const std::string& display)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "DISPLAY=", 8) != 0) env.push_back(*e);
    if (!display.empty()) env.push_back("DISPLAY=" + display);
    std::vector<char*> envp, argv;
    for (std::string& e : env) envp.push_back(&e[0]);
    envp.push_back(nullptr);
    std::string name = program;
    argv.push_back(&name[0]);
    Lines copy = args;
    for (std::string& a : copy) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return -2000;
    for (int waited = 0; waited < 120000; waited += 10) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1000;
}


bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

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
    // extra arguments; keeps the trace in m_trace.
    int Run(const std::string& script, Lines extra = Lines(), const std::string& display = std::string())
    {
        Lines args = {"--trace", m_dir.Path() + "/trace.txt"};
        if (!script.empty()) {
            EXPECT_TRUE(TestSupport::WriteFileText(m_dir.Path() + "/script.txt", script));
            args.push_back("--script");
            args.push_back(m_dir.Path() + "/script.txt");
        }
        if (display.empty()) args.push_back("--headless");
        args.insert(args.end(), extra.begin(), extra.end());
        int status = RunProgram(TestSupport::BinaryDir() + "/tarnwick", args, display);
        m_trace = TestSupport::ReadFileLines(m_dir.Path() + "/trace.txt");
        return status;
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

TEST_F(TarnwickRun, FrameLimitEndsTheRun)
{
    ASSERT_EQ(Run("", {"--frames", "3"}), 0) << Dump();
    EXPECT_EQ(CountBetween(m_trace, "swap", 0, static_cast<int>(m_trace.size())), 3);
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
    ASSERT_EQ(Run("100 inactive\n400 active\n800 window-state thumbnail\n1100 window-state fullscreen\n1400 exit\n"), 0)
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

TEST_F(TarnwickRun, OrientationChangeRebuildsTheDisplay)
{
    ASSERT_EQ(Run("100 orientation-check 90\n100 orientation 90\n400 exit\n"), 0) << Dump();
    EXPECT_GE(Find(m_trace, "orientation-check-response 90 accept"), 0);
    int change = Find(m_trace, "event navigator orientation 8 90");
    ASSERT_GE(change, 0);
    int rebuild = Find(m_trace, "gl-surface rebuild", change);
    ASSERT_GT(rebuild, change) << Dump();
    EXPECT_EQ(m_trace[rebuild], "gl-surface rebuild 600x1024");
    EXPECT_LT(rebuild, Find(m_trace, "swap", change)) << "rebuilt before the next frame";
    EXPECT_GT(CountBetween(m_trace, "swap", change, static_cast<int>(m_trace.size())), 0) << "frames go on";
}

TEST_F(TarnwickRun, TouchDuringTheMovieReachesTheApplicationAndSkipsTheMovie)
{
    ASSERT_TRUE(TestSupport::MakeDirs(m_dir.Path() + "/app/native"));
    ASSERT_TRUE(TestSupport::WriteFileText(m_dir.Path() + "/app/native/intro.mp4", "movie"));
    ASSERT_EQ(Run("300 touch 5 5 0\n900 release 5 5 0\n1100 exit\n", {"--movie-ms", "600000"}), 0) << Dump();
    int play = Find(m_trace, "renderer play");
    ASSERT_GE(play, 0) << Dump();
    EXPECT_GE(Find(m_trace, "window-property 54 1 child", play), 0) << "the video window is raised";
    EXPECT_GE(Find(m_trace, "window-property 51 1 child", play), 0);
    int touch = Find(m_trace, "event screen touch");
    int release = Find(m_trace, "event screen release");
    ASSERT_GT(touch, play);
    int stop = Find(m_trace, "renderer stop-events", touch);
    EXPECT_GT(stop, touch);
    EXPECT_LT(stop, release) << "stopped with the renderer's next event";
    EXPECT_EQ(Find(m_trace, "renderer stop-events"), stop) << "not stopped before the touch";
    // The stand-in application clears to blue while a touch is held.
    EXPECT_GE(Find(m_trace, "swap", touch), 0);
    EXPECT_TRUE(m_trace[Find(m_trace, "swap", touch)].find("0000ffff") != std::string::npos) << Dump();
    EXPECT_TRUE(m_trace[Find(m_trace, "swap", release)].find("000000ff") != std::string::npos);
}

// The stand-in's widget gallery: two swatches stacked at (256, 16) and
// (256, 56), 64 x 32 each; every delivered event is a "ui" trace line.
TEST_F(TarnwickRun, ScriptedTouchesReachTheWidgetGallery)
{
    ASSERT_EQ(Run("100 touch 270 30 0\n100 move 280 70 0\n100 release 280 70 0\n"
                  "200 touch 320 88 4\n200 release 320 88 4\n"
                  "300 touch 270 30 12\n300 exit\n"),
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
    EXPECT_EQ(m_trace[release + 1], "ui swatch-red release-outside") << "delivered as the event is handled";
}

// The gallery's card at (336, 16): its text button is 72 x 20 at (380, 80).
// A tap on it clicks; a tap beside it reaches it as a touch outside.
TEST_F(TarnwickRun, ScriptedTapClicksTheGalleryButton)
{
    ASSERT_EQ(Run("100 touch 400 90 0\n100 release 400 90 0\n200 touch 470 90 0\n200 release 470 90 0\n300 exit\n"), 0)
        << Dump();
    Lines ui;
    for (const std::string& line : m_trace)
        if (StartsWith(line, "ui button-")) ui.push_back(line);
    EXPECT_EQ(ui, (Lines{"ui button-press down-inside", "ui button-press click", "ui button-press down-outside",
                         "ui button-press up-outside"}))
        << Dump();
}

TEST_F(TarnwickRun, MovieEndsByItself)
{
    ASSERT_TRUE(TestSupport::MakeDirs(m_dir.Path() + "/app/native"));
    ASSERT_TRUE(TestSupport::WriteFileText(m_dir.Path() + "/app/native/intro.mp4", "movie"));
    ASSERT_EQ(Run("1500 exit\n", {"--movie-ms", "100"}), 0) << Dump();
    int stopped = Find(m_trace, "event renderer state 2");
    ASSERT_GE(stopped, 0) << Dump();
    EXPECT_EQ(m_trace[stopped + 1], "renderer stop-events");
}

TEST_F(TarnwickRun, FailuresGiveTheirExitCodes)
{
    struct Case {
        Lines args;
        int status;
    };
    const Case cases[] = {
        {{"--fail", "navigator"}, 255}, // exit(-1)
        {{"--fail", "context"}, 1},
        {{"--fail", "window"}, 1},
        {{"--fail", "group"}, 1},
        {{"--fail", "gl"}, 1},
        {{"--bogus"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        EXPECT_EQ(Run("0 exit\n", c.args), c.status);
        EXPECT_EQ(CountBetween(m_trace, "swap", 0, static_cast<int>(m_trace.size())), 0);
    }
    EXPECT_EQ(Run("0 jump\n"), 2) << "a bad script";
}

TEST_F(TarnwickRun, WindowOpensAndSwapsUnderXvfb)
{
    if (!XvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed";
    XvfbServer server;
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    ASSERT_EQ(Run("", {"--x11", "--frames", "3", "--no-launch-urls"}, server.Display()), 0) << Dump();
    EXPECT_GE(Find(m_trace, "context x11"), 0) << Dump();
    EXPECT_GE(Find(m_trace, "gl-surface create 1024x600"), 0);
    EXPECT_EQ(CountBetween(m_trace, "swap", 0, static_cast<int>(m_trace.size())), 3);
    EXPECT_GE(Find(m_trace, "swap 3 000000ff"), 0);
}

TEST_F(TarnwickRun, WithoutADisplayTheChoiceFallsBackToHeadless)
{
    Lines args = {"--trace", m_dir.Path() + "/trace.txt", "--frames", "1"};
    ASSERT_EQ(RunProgram(TestSupport::BinaryDir() + "/tarnwick", args, std::string()), 0);
    EXPECT_GE(Find(TestSupport::ReadFileLines(m_dir.Path() + "/trace.txt"), "context headless"), 0);
    EXPECT_EQ(Run("", {"--x11"}, std::string()), 1) << "a window was asked for and cannot be had";
}

} // namespace

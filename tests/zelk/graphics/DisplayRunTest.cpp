// The real program with the real display: a headless run, and a window under
// Xvfb whose frame (shapes drawn through the engine) is read back from the X
// server while the program runs.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "XvfbServer.h"
#include "support/TestSupport.h"

namespace {

typedef std::vector<std::string> Lines;

// A running tarnwick with its own environment.
class Program {
public:
    Program(const Lines& args, const std::string& display)
    {
        TestSupport::ProgramLaunch launch;
        launch.args = {TestSupport::BinaryDir() + "/tarnwick"};
        launch.args.insert(launch.args.end(), args.begin(), args.end());
        launch.env = {display.empty() ? "DISPLAY" : "DISPLAY=" + display};
        // Save files go to the test's working directory, never the user's.
        char cwd[4096];
        launch.env.push_back(getcwd(cwd, sizeof(cwd)) ? std::string("XDG_DATA_HOME=") + cwd + "/xdg"
                                                      : "XDG_DATA_HOME");
        m_pid = TestSupport::StartProgram(launch);
        if (m_pid < 0) m_pid = 0;
    }
    ~Program()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    bool Started() const { return m_pid > 0; }
    // Asks the program to end in order (it treats SIGTERM as a quit request).
    void Terminate()
    {
        if (m_pid > 0) kill(m_pid, SIGTERM);
    }
    // Exit status, or -1000 when the program did not end within the limit
    // (it is killed then) or stalled at its frame limit.
    int Wait(int limitMs = 60000)
    {
        if (m_pid <= 0) return -1000;
        const TestSupport::ProgramEnd end = TestSupport::WaitProgram(m_pid, limitMs, [] {});
        m_pid = 0;
        if (end.how == TestSupport::ProgramEnd::TIMED_OUT || end.how == TestSupport::ProgramEnd::STALLED)
            return -1000;
        return end.how == TestSupport::ProgramEnd::EXITED ? end.code : -end.code;
    }

private:
    pid_t m_pid = 0;
};


int Count(const Lines& lines, const std::string& prefix)
{
    int n = 0;
    for (const std::string& l : lines) n += l.compare(0, prefix.size(), prefix) == 0;
    return n;
}

bool Has(const Lines& lines, const std::string& line)
{
    for (const std::string& l : lines)
        if (l == line) return true;
    return false;
}

struct Rgb {
    int r, g, b;
};

} // namespace

TEST(DisplayRun, HeadlessRunDrawsThroughTheRealDisplay)
{
    TestSupport::ScopedTempDir dir;
    Program program({ "--headless", "--trace", dir.Path() + "/trace.txt", "--frames", "4" }, std::string());
    ASSERT_TRUE(program.Started());
    ASSERT_EQ(program.Wait(), 0);
    Lines trace = TestSupport::ReadFileLines(dir.Path() + "/trace.txt");
    EXPECT_TRUE(Has(trace, "window-property 48 544 main")) << "usage set by the display surface";
    EXPECT_TRUE(Has(trace, "window-buffer-size 1024x600"));
    EXPECT_TRUE(Has(trace, "gl-surface create 1024x600 rgb565"));
    EXPECT_EQ(Count(trace, "swap"), 4);
    // Frame-keyed runs are deterministic up to the game: the loading state
    // hands over in its frame and the intro clears to black.
    EXPECT_TRUE(Has(trace, "swap 3 000000ff")) << "the intro clears the centre to black";
    EXPECT_TRUE(Has(trace, "gl-surface destroy"));
}

TEST(DisplayRun, WindowUnderXvfbShowsTheShapesOfAFrame)
{
    if (!XvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed";
    XvfbServer server;
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start: " << server.Failure();
    TestSupport::ScopedTempDir dir;
    std::string tracePath = dir.Path() + "/trace.txt";
    // The window stays until the test has read it, however slowly frames come.
    Program program({ "--x11", "--gallery", "--no-launch-urls", "--trace", tracePath, "--frames", "0" },
                    server.Display());
    ASSERT_TRUE(program.Started());

    // Wait until the game's gallery screen (which draws the shapes) has
    // presented a few frames, then read the screen.
    bool framed = false;
    for (int waited = 0; waited < 60000 && !framed; waited += 20) {
        Lines trace = TestSupport::ReadFileLines(tracePath);
        int shown = -1;
        for (int i = 0; i < static_cast<int>(trace.size()) && shown < 0; ++i)
            if (trace[i] == "game screen 1") shown = i;
        framed = shown >= 0 && Count(Lines(trace.begin() + shown, trace.end()), "swap") >= 2;
        if (!framed) usleep(20000);
    }
    ASSERT_TRUE(framed) << TestSupport::ReadFileText(tracePath);
    Display* x = XOpenDisplay(server.Display().c_str());
    ASSERT_TRUE(x);
    XImage* image = XGetImage(x, DefaultRootWindow(x), 0, 0, 1024, 600, AllPlanes, ZPixmap);
    ASSERT_TRUE(image);
    auto at = [&](int px, int py) {
        unsigned long v = XGetPixel(image, px, py);
        return Rgb{ static_cast<int>((v & image->red_mask) >> 16), static_cast<int>((v & image->green_mask) >> 8),
                    static_cast<int>(v & image->blue_mask) };
    };
    struct Probe {
        int x, y;
        Rgb want;
        const char* what;
    };
    const Probe probes[] = {
        { 60, 40, { 255, 0, 0 }, "filled rectangle" },
        { 16, 16, { 255, 0, 0 }, "its top-left pixel" },
        { 112, 40, { 0, 0, 0 }, "right of it" },
        { 128, 40, { 255, 255, 255 }, "outline, left edge" },
        { 175, 16, { 255, 255, 255 }, "outline, top edge" },
        { 223, 60, { 255, 255, 255 }, "outline, right edge" },
        { 175, 50, { 0, 0, 0 }, "inside the outline" },
        { 64, 160, { 0, 255, 0 }, "disc centre" },
        { 64, 190, { 0, 255, 0 }, "inside the disc" },
        { 64, 205, { 0, 0, 0 }, "below the disc" },
        { 120, 240, { 255, 255, 0 }, "line" },
        { 120, 242, { 0, 0, 0 }, "below the line" },
        { 512, 300, { 0, 0, 0 }, "centre: the clear colour" },
    };
    for (const Probe& p : probes) {
        Rgb got = at(p.x, p.y);
        // 16-bit buffers lose the low bits of each channel.
        EXPECT_NEAR(got.r, p.want.r, 8) << p.what;
        EXPECT_NEAR(got.g, p.want.g, 8) << p.what;
        EXPECT_NEAR(got.b, p.want.b, 8) << p.what;
    }
    XDestroyImage(image);
    XCloseDisplay(x);
    program.Terminate();
    EXPECT_EQ(program.Wait(), 0) << "ends in order on SIGTERM";
}

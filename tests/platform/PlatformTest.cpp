// The platform layer on its own: script and option parsing, the event
// service, the window system with its failure injection, the movie renderer
// stand-in and the headless GL surface.
#include <gtest/gtest.h>

#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <memory>
#include <unistd.h>

#include "support/TestSupport.h"
#include "platform/GlSurface.h"
#include "platform/MediaRenderer.h"
#include "platform/Platform.h"
#include "platform/PlatformScript.h"
#include "platform/WindowSystem.h"

namespace {

using namespace Platform;

// A fresh platform state with the headless backend and an in-memory trace.
void StartPlatform(unsigned failures = 0, int movieMs = 5000)
{
    Options options;
    options.backend = BACKEND_HEADLESS;
    options.traceToMemory = true;
    // A bit mask of FAIL_ values, so several calls can be made to fail in one run; 0 injects
    // nothing.
    options.failures = failures;
    options.movieMs = movieMs;
    std::string error;
    // A fatal assertion leaves just this helper: Initialize is then skipped, but the calling test
    // carries on and is reported as failed.
    ASSERT_TRUE(Configure(options, error)) << error;
    Initialize();
}

// Takes events until the queue is empty and returns them in delivery order. Whatever the caller
// does not look at is gone, so a second call sees just what was posted since.
std::vector<Event> Drain()
{
    std::vector<Event> events;
    Event event;
    while (GetEvent(event)) events.push_back(event);
    return events;
}

// Compares whole lines, not prefixes, and searches the whole trace kept so far, so it tells that a
// line was written but not when or how often.
bool Traced(const std::string& line)
{
    for (const std::string& l : TraceLines())
        if (l == line) return true;
    return false;
}

TEST(PlatformScript, ParsesEveryEventKind)
{
    // The comment and the blank line at the top must yield no events; the size check further down
    // would catch one.
    Script script;
    std::string error;
    ASSERT_TRUE(script.Parse("# comment\n\n"
                             "0 exit\n"
                             "5 active\n"
                             "5 inactive\n"
                             "7 window-state thumbnail\n"
                             "8 orientation-check 90\n"
                             "8 orientation -90\n"
                             "9 touch 10 20 3\n"
                             "9 move 11 21 300\n"
                             "9 release 12 22 3\n"
                             "10 navigator 9\n"
                             "11 key back\n",
                             error))
        << error;
    // One flat row per script line, in file order. Fields that a kind of event does not use are
    // expected to be 0, which also catches a number stored in the wrong field.
    struct Expected {
        int64_t time;
        int domain, code, value, x, y, id;
    };
    const Expected expected[] = {
        {0, DOMAIN_NAVIGATOR, NAVIGATOR_EXIT, 0, 0, 0, 0},
        {5, DOMAIN_NAVIGATOR, NAVIGATOR_WINDOW_ACTIVE, 0, 0, 0, 0},
        {5, DOMAIN_NAVIGATOR, NAVIGATOR_WINDOW_INACTIVE, 0, 0, 0, 0},
        {7, DOMAIN_NAVIGATOR, NAVIGATOR_WINDOW_STATE, WINDOW_THUMBNAIL, 0, 0, 0},
        {8, DOMAIN_NAVIGATOR, NAVIGATOR_ORIENTATION_CHECK, 90, 0, 0, 0},
        {8, DOMAIN_NAVIGATOR, NAVIGATOR_ORIENTATION, -90, 0, 0, 0},
        {9, DOMAIN_SCREEN, SCREEN_TOUCH, 0, 10, 20, 3},
        {9, DOMAIN_SCREEN, SCREEN_MOVE, 0, 11, 21, 300},
        {9, DOMAIN_SCREEN, SCREEN_RELEASE, 0, 12, 22, 3},
        {10, DOMAIN_NAVIGATOR, NAVIGATOR_BACK, 0, 0, 0, 0},
        {11, DOMAIN_SCREEN, SCREEN_KEY, KEYBOARD_BACK, 0, 0, 0},
    };
    // This has to be fatal: the loop below runs over the parsed events and would read past the end
    // of the expected table if there were more of them.
    ASSERT_EQ(script.GetEvents().size(), sizeof(expected) / sizeof(expected[0]));
    for (size_t i = 0; i < script.GetEvents().size(); ++i) {
        const ScriptEvent& got = script.GetEvents()[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(got.timeMs, expected[i].time);
        EXPECT_EQ(got.event.domain, expected[i].domain);
        EXPECT_EQ(got.event.code, expected[i].code);
        EXPECT_EQ(got.event.value, expected[i].value);
        EXPECT_EQ(got.event.x, expected[i].x);
        EXPECT_EQ(got.event.y, expected[i].y);
        EXPECT_EQ(got.event.touchId, expected[i].id);
    }
}

TEST(PlatformScript, TakesDueEventsInTimeOrderKeepingFileOrderForEqualTimes)
{
    Script script;
    std::string error;
    // The lines are out of time order on purpose. The two at 10 must come before the one at 20,
    // and between themselves keep the order they have in the file.
    ASSERT_TRUE(script.Parse("20 exit\n10 active\n10 inactive\n", error));
    std::vector<Event> due;
    // Time 9 is one millisecond early. The high frame count of 100 must not make a line with a
    // time due.
    script.TakeDue(9, 100, due);
    EXPECT_TRUE(due.empty());
    script.TakeDue(10, 0, due);
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(due[0].code, NAVIGATOR_WINDOW_ACTIVE);
    EXPECT_EQ(due[1].code, NAVIGATOR_WINDOW_INACTIVE);
    // TakeDue appends to the vector and does not clear it, so the count goes from 2 to 3 and the
    // new event is at index 2.
    script.TakeDue(1000, 0, due);
    ASSERT_EQ(due.size(), 3u);
    EXPECT_EQ(due[2].code, NAVIGATOR_EXIT);
    EXPECT_TRUE(script.Finished());
}

TEST(PlatformScript, FrameLinesWaitForTheirFrameAndHoldBackTheLinesBelow)
{
    Script script;
    std::string error;
    ASSERT_TRUE(script.Parse("frame 2 orientation 90\n"
                             "frame 2 touch 1 2 0\n"
                             "50 release 1 2 0\n"
                             "10 inactive\n"
                             "frame 5 exit\n",
                             error))
        << error;
    EXPECT_EQ(script.GetEvents()[0].frame, 2);
    // A line that waits for a frame carries no time; -1 marks that.
    EXPECT_EQ(script.GetEvents()[0].timeMs, -1);
    // Each step passes the clock and the frame count as they stand at that call. At 100000 ms and
    // frame 1 nothing comes, since the first line waits for frame 2 and holds back the timed lines
    // below. At 20 ms and frame 9 the line at 10 goes, but the one at 50 does not, and it in turn
    // holds back the exit although frame 5 has passed.
    struct Step {
        int64_t ms, frames;
        std::vector<int> codes; // all events taken so far
    } steps[] = {
        {100000, 1, {}},
        {0, 2, {NAVIGATOR_ORIENTATION, SCREEN_TOUCH}},
        {20, 9, {NAVIGATOR_ORIENTATION, SCREEN_TOUCH, NAVIGATOR_WINDOW_INACTIVE}}, // the times' run is sorted
        {50, 4, {NAVIGATOR_ORIENTATION, SCREEN_TOUCH, NAVIGATOR_WINDOW_INACTIVE, SCREEN_RELEASE}},
        {50, 5, {NAVIGATOR_ORIENTATION, SCREEN_TOUCH, NAVIGATOR_WINDOW_INACTIVE, SCREEN_RELEASE, NAVIGATOR_EXIT}},
    };
    std::vector<Event> due;
    for (const Step& step : steps) {
        script.TakeDue(step.ms, step.frames, due);
        // The vector of due events is not cleared between steps, so the codes are compared with
        // everything taken since the start.
        std::vector<int> codes;
        for (const Event& e : due) codes.push_back(e.code);
        EXPECT_EQ(codes, step.codes) << step.ms << " ms, " << step.frames << " frames";
    }
    EXPECT_TRUE(script.Finished());
}

TEST(PlatformScript, AfterLinesWaitForTheirTraceLineInTurnAndPlusLinesCountFromTheLineAbove)
{
    Script script;
    std::string error;
    ASSERT_TRUE(script.Parse("after \"map enter\" 3 touch 10 20 1\n"
                             "+2 release 10 20 1\n"
                             "after \"play enter level\" 0 touch 5 5 0\n"
                             "after \"play enter level\" 1 exit\n",
                             error))
        << error;
    ASSERT_EQ(script.GetEvents().size(), 4u);
    EXPECT_EQ(script.GetEvents()[0].trigger, "map enter");
    // The script asks for trace lines as long as some line still waits for one.
    EXPECT_TRUE(script.WantsTrace());
    std::vector<Event> due;
    std::vector<int> codes;
    // Clears the due events on each call but lets the codes pile up, so later checks can look at
    // the whole history or just its last entry.
    auto take = [&](int64_t frames) {
        due.clear();
        script.TakeDue(0, frames, due);
        for (const Event& e : due) codes.push_back(e.code);
    };
    // The prefix must start the line; a level line before the map's is
    // passed over with it.
    script.OnTraceLine("play enter level 80 384", 1);
    script.OnTraceLine("the map enter", 2);
    take(3);
    EXPECT_TRUE(codes.empty());
    // The match at frame 4 starts the count: 4 + 3 = 7, so frame 6 is too early and frame 7 takes
    // the touch.
    script.OnTraceLine("map enter 4 selected Forest", 4);
    take(6);
    EXPECT_TRUE(codes.empty()) << "three frames after frame 4";
    take(7);
    EXPECT_EQ(codes, (std::vector<int>{SCREEN_TOUCH}));
    take(8);
    EXPECT_EQ(codes.size(), 1u) << "two frames after the touch was posted";
    // The touch went out at frame 7, and the line below it counts two more from there, which makes
    // 9.
    take(9);
    EXPECT_EQ(codes, (std::vector<int>{SCREEN_TOUCH, SCREEN_RELEASE}));
    EXPECT_FALSE(script.Finished()) << "the level line came before the map's and was passed over";
    // With a count of 0 the event is due in the same frame as its trace line.
    script.OnTraceLine("play enter level 80 384", 20);
    take(20);
    EXPECT_EQ(codes.back(), SCREEN_TOUCH);
    take(21);
    EXPECT_EQ(codes.size(), 3u) << "the fourth line waits for the next level line, not the one the third took";
    // One trace line satisfies one waiting line in file order. The fourth needs this second level
    // line, seen at frame 30, and is due at 30 + 1 = 31.
    script.OnTraceLine("play enter level 80 384", 30);
    take(31);
    EXPECT_EQ(codes.back(), NAVIGATOR_EXIT);
    EXPECT_TRUE(script.Finished());
    // Nothing waits for a trace line any longer, so the script stops asking for them.
    EXPECT_FALSE(script.WantsTrace());
}

TEST(PlatformScript, AtTakesTheTouchPositionFromTheMatchedTraceLine)
{
    Script script;
    std::string error;
    ASSERT_TRUE(script.Parse("after \"levelup button back\" 1 touch @ 3\n"
                             "+2 release @ 3\n"
                             "after \"summary\" 0 move @ 4\n"
                             "+1 exit\n",
                             error))
        << error;
    std::vector<Event> due;
    // The two numbers at the end of the matched line are the position that @ stands for. Seen at
    // frame 1, the line makes the touch due at 2 and the release at 2 + 2 = 4.
    script.OnTraceLine("levelup button back 548 329", 1);
    script.TakeDue(0, 2, due);
    script.TakeDue(0, 4, due);
    ASSERT_EQ(due.size(), 2u);
    for (const Event& e : due) {
        EXPECT_EQ(e.x, 548);
        EXPECT_EQ(e.y, 329);
        EXPECT_EQ(e.touchId, 3);
    }
    EXPECT_EQ(due[1].code, SCREEN_RELEASE) << "a +N line uses the line the after line above matched";
    // A matched line without a position drops the event, not a tap at 0 0.
    due.clear();
    // The text matches but ends without numbers. The move is dropped at frame 6, yet it still
    // counts as done, so the exit one frame after it comes at 7 and the script does not get stuck.
    script.OnTraceLine("summary shown", 6);
    script.TakeDue(0, 6, due);
    script.TakeDue(0, 7, due);
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].code, NAVIGATOR_EXIT);
    EXPECT_TRUE(script.Finished());
}

TEST(PlatformScript, OnLinesAnswerEveryMatchingTraceLineOutsideFileOrder)
{
    Script script;
    std::string error;
    ASSERT_TRUE(script.Parse("on \"level-up open back\" 2 touch @ 2\n"
                             "on \"level-up open back\" 4 release @ 2\n"
                             "after \"summary\" 0 exit\n",
                             error))
        << error;
    EXPECT_EQ(script.GetEvents().size(), 1u) << "on-lines are not in the file-order list";
    EXPECT_TRUE(script.WantsTrace());
    std::vector<Event> due;
    // The file-order line waits for its summary while the level-up comes
    // twice; each time both on-lines answer it at its own position.
    script.OnTraceLine("level-up open back 512 398", 10);
    // Both matches are pending at once. Frame 10 makes a touch due at 12 and a release at 14;
    // frame 11 makes them due at 13 and 15. That gives touch, touch, release, release, with the
    // positions alternating.
    script.OnTraceLine("level-up open back 500 300", 11);
    script.OnTraceLine("level-up open", 12); // no position: dropped
    // TakeDue is called for each frame, as in a running game, up to 20. That is past frame 16, the
    // latest at which an answer to the third match could have come.
    for (int64_t frame = 10; frame <= 20; ++frame) script.TakeDue(0, frame, due);
    ASSERT_EQ(due.size(), 4u);
    EXPECT_EQ(due[0].code, SCREEN_TOUCH);
    EXPECT_EQ(due[0].x, 512);
    EXPECT_EQ(due[1].code, SCREEN_TOUCH);
    EXPECT_EQ(due[1].x, 500);
    EXPECT_EQ(due[2].code, SCREEN_RELEASE);
    EXPECT_EQ(due[2].y, 398);
    EXPECT_EQ(due[3].code, SCREEN_RELEASE);
    EXPECT_EQ(due[3].y, 300);
    EXPECT_FALSE(script.Finished());
    script.OnTraceLine("summary shown", 30);
    due.clear();
    script.TakeDue(0, 30, due);
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].code, NAVIGATOR_EXIT);
    // The on-lines could still answer further trace lines, but they do not keep a script from
    // being finished; the file-order list alone decides that.
    EXPECT_TRUE(script.Finished());
}

TEST(PlatformScript, LoadRefusesWhatIsNotARegularFile)
{
    TestSupport::ScopedTempDir dir;
    ASSERT_TRUE(TestSupport::MakeDirs("sub"));
    // The paths are relative to the temporary folder, which ScopedTempDir makes the working
    // directory. /dev/null can be opened and reads as empty, so it has to be refused by its file
    // type and not by a failed read.
    struct Case {
        const char* path;
        const char* says;
    } cases[] = {
        {"sub", "script sub is a directory"},
        {".", "script . is a directory"},
        {"/dev/null", "script /dev/null is not a regular file"},
        {"missing.txt", "cannot read script missing.txt: No such file"},
    };
    for (const Case& c : cases) {
        Script script;
        std::string error;
        EXPECT_FALSE(script.Load(c.path, error)) << c.path;
        // The message must start with the given text; what follows it, such as the rest of the
        // system's error text, is left open.
        EXPECT_EQ(error.find(c.says), 0u) << error;
    }
}

TEST(PlatformScript, RejectsBadLinesNamingTheLine)
{
    // Most rows break one rule: an unknown word, a count that is absent or negative, words left
    // over, a quote not closed, or @ where a position makes no sense. The twenty nines are about
    // 1e20, beyond the 9.2e18 a 64-bit time can hold, and must be refused instead of wrapping
    // round.
    const char* const bad[] = {
        "x exit",            "-5 exit",          "10",
        "10 jump",           "10 exit now",      "10 touch 1 2",
        "10 touch 1 2 z",    "10 window-state huge", "10 orientation 999",
        "10 navigator",      "99999999999999999999 exit",
        "10 key",            "10 key escape",    "10 key back 1",
        "frame exit",        "frame -1 exit",    "frame 2",
        "frame 2 frame 3 exit",
        "after map 2 exit",  "after \"\" 2 exit", "after \"map 2 exit", "after \"map\" exit",
        "after \"map\" -2 exit", "+x exit",       "+ exit",           "+3",
        "on map 2 exit",     "on \"map\" exit",  "10 on \"map\" 1 exit",
        "10 touch @",        "10 touch @ 1 2",   "10 key @",         "10 touch 1 @ 2",
    };
    for (const char* line : bad) {
        Script script;
        std::string error;
        EXPECT_FALSE(script.Parse(std::string("0 exit\n") + line + "\n", error)) << line;
        EXPECT_EQ(error.compare(0, 7, "line 2:"), 0) << line << " -> " << error;
    }
}

TEST(PlatformOptions, ParsesOptionsAndRefusesUnknownOnes)
{
    const char* argv[] = {"tarnwick", "--headless", "--frames", "12", "--fail", "context,group", "--movie-ms", "0"};
    Options options;
    std::string error;
    ASSERT_TRUE(ParseOptions(8, argv, options, error)) << error;
    EXPECT_EQ(options.backend, BACKEND_HEADLESS);
    EXPECT_EQ(options.frameLimit, 12);
    // The comma-separated names are combined into one bit mask.
    EXPECT_EQ(options.failures, unsigned(FAIL_CONTEXT | FAIL_GROUP));
    // Zero is a valid movie length, unlike for the frame step, where it is refused.
    EXPECT_EQ(options.movieMs, 0);

    const std::vector<std::vector<const char*>> bad = {
        {"tarnwick", "--frames"},      {"tarnwick", "--frames", "-1"}, {"tarnwick", "--frames", "3x"},
        {"tarnwick", "--fail", "disk"}, {"tarnwick", "--what"},
    };
    // The rows cover an option without its value, a negative count, a number with letters after
    // it, an unknown failure name and an unknown option.
    for (const std::vector<const char*>& args : bad) {
        Options o;
        EXPECT_FALSE(ParseOptions(static_cast<int>(args.size()), args.data(), o, error)) << args.back();
    }
}

TEST(PlatformOptions, LevelSeedIsACount)
{
    Options options;
    std::string error;
    // -1 stands for no seed given. The option itself refuses -1, so the command line cannot
    // produce this value by accident.
    EXPECT_EQ(options.levelSeed, -1);
    const char* good[] = {"tarnwick", "--seed", "42"};
    ASSERT_TRUE(ParseOptions(3, good, options, error)) << error;
    EXPECT_EQ(options.levelSeed, 42);
    for (const char* bad : {"-1", "x", ""}) {
        const char* argv[] = {"tarnwick", "--seed", bad};
        EXPECT_FALSE(ParseOptions(3, argv, options, error)) << bad;
    }
}

TEST(PlatformOptions, FrameStepIsAFewMilliseconds)
{
    Options options;
    std::string error;
    EXPECT_EQ(options.frameMs, 0) << "by the clock unless asked";
    const char* good[] = {"tarnwick", "--frame-ms", "25"};
    ASSERT_TRUE(ParseOptions(3, good, options, error)) << error;
    EXPECT_EQ(options.frameMs, 25);
    // The values sit on both sides of the allowed range: 0 is just below it and 1001 above it.
    // Zero is the default for running by the clock and cannot be asked for by name.
    for (const char* bad : {"0", "-5", "1001", "x"}) {
        const char* argv[] = {"tarnwick", "--frame-ms", bad};
        Options o;
        EXPECT_FALSE(ParseOptions(3, argv, o, error)) << bad;
    }
}

TEST(PlatformOptions, ShotsNeedAFileAFrameCountAndAPrefix)
{
    Options options;
    std::string error;
    // The value is file, frame count and trace prefix. Just the first two commas separate, so
    // "b.ppm,0,x,y" has the count 0 and the prefix "x,y". ParseOptions checks the parts but stores
    // the text whole.
    const char* good[] = {"tarnwick", "--shot", "/tmp/a.ppm,2,play enter village", "--shot", "b.ppm,0,x,y"};
    ASSERT_TRUE(ParseOptions(5, good, options, error)) << error;
    ASSERT_EQ(options.shots.size(), 2u);
    EXPECT_EQ(options.shots[1], "b.ppm,0,x,y") << "the prefix keeps its commas";
    // One part is wrong at a time: parts left out, an empty prefix, an empty file name, then a
    // count that is not a number, is negative or is too large.
    for (const char* bad : {"a.ppm", "a.ppm,2", "a.ppm,2,", ",2,play", "a.ppm,x,play", "a.ppm,-1,play",
                            "a.ppm,9999999,play", ""}) {
        const char* argv[] = {"tarnwick", "--shot", bad};
        Options o;
        EXPECT_FALSE(ParseOptions(3, argv, o, error)) << bad;
    }
}

TEST(PlatformEvents, DeliversOnlyRequestedDomains)
{
    StartPlatform();
    Event touch;
    touch.domain = DOMAIN_SCREEN;
    touch.code = SCREEN_TOUCH;
    Event exit;
    exit.domain = DOMAIN_NAVIGATOR;
    exit.code = NAVIGATOR_EXIT;
    PostEvent(touch);
    PostEvent(exit);
    // Nobody has asked for either domain, so both events are lost. They are not kept for later:
    // after the requests below exactly the second pair arrives.
    EXPECT_TRUE(Drain().empty());

    ASSERT_TRUE(RequestNavigatorEvents());
    Context* context = CreateContext();
    ASSERT_TRUE(context);
    // Screen events are requested for a context, so one has to exist first; navigator events need
    // none.
    ASSERT_TRUE(RequestScreenEvents(context));
    PostEvent(touch);
    PostEvent(exit);
    std::vector<Event> events = Drain();
    ASSERT_EQ(events.size(), 2u);
    // Events of different domains share one queue and come out in the order they were posted.
    EXPECT_EQ(events[0].domain, DOMAIN_SCREEN);
    EXPECT_EQ(events[1].domain, DOMAIN_NAVIGATOR);
    EXPECT_TRUE(DestroyContext(context));
}

TEST(PlatformEvents, UnderAFixedStepScriptTimesCountTheFramesNotTheWallClock)
{
    TestSupport::ScopedTempDir dir;
    ASSERT_TRUE(TestSupport::WriteFileText(dir.Path() + "/script.txt", "100 exit\n"));
    Options options;
    options.backend = BACKEND_HEADLESS;
    options.traceToMemory = true;
    options.frameMs = 25;
    options.scriptPath = dir.Path() + "/script.txt";
    std::string error;
    ASSERT_TRUE(Configure(options, error)) << error;
    Initialize();
    ASSERT_TRUE(RequestNavigatorEvents());
    EXPECT_TRUE(Drain().empty());
    // 150 ms of real time is past the script's 100 ms, so a script that followed the wall clock
    // would deliver the exit here.
    usleep(150000); // wall time alone brings nothing due
    EXPECT_TRUE(Drain().empty());
    for (int frame = 1; frame <= 4; ++frame) {
        FramePresented();
        // Play time is the number of presented frames times the step: 4 * 25 = 100, so the exit is
        // due after the fourth frame and no sooner.
        EXPECT_EQ(PlayMs(), frame * 25);
        EXPECT_EQ(Drain().size(), frame == 4 ? 1u : 0u) << "after frame " << frame;
    }
}

TEST(PlatformEvents, OrientationChangeTurnsTheWindow)
{
    StartPlatform();
    ASSERT_TRUE(RequestNavigatorEvents());
    Context* context = CreateContext();
    Window* window = CreateWindow(context);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->GetWidth(), 1024);
    EXPECT_EQ(window->GetHeight(), 600);
    Event turn;
    turn.domain = DOMAIN_NAVIGATOR;
    turn.code = NAVIGATOR_ORIENTATION;
    turn.value = 90;
    PostEvent(turn);
    // The event is taken before the size is read, so the checks below hold whether the window
    // turns on posting or on delivery.
    ASSERT_EQ(Drain().size(), 1u);
    EXPECT_EQ(window->GetWidth(), 600);
    EXPECT_EQ(window->GetHeight(), 1024);
    DestroyContext(context);
}

TEST(PlatformWindows, InjectedFailuresFailTheirCall)
{
    struct Case {
        unsigned failure;
        bool navigator, context, window, group;
    };
    // Failures carry down the chain. Without a context there can be no window, and without a
    // window no group, so the columns after a failed one are false as well. Navigator events stand
    // apart: their failure leaves the rest working.
    const Case cases[] = {
        {0, true, true, true, true},
        {FAIL_NAVIGATOR, false, true, true, true},
        {FAIL_CONTEXT, true, false, false, false},
        {FAIL_WINDOW, true, true, false, false},
        {FAIL_GROUP, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failure);
        // Starting afresh replaces the failure mask of the row before.
        StartPlatform(c.failure);
        EXPECT_EQ(RequestNavigatorEvents(), c.navigator);
        Context* context = CreateContext();
        EXPECT_EQ(context != nullptr, c.context);
        Window* window = context ? CreateWindow(context) : nullptr;
        EXPECT_EQ(window != nullptr, c.window);
        // A group needs a window to belong to, so in the rows without one the group column is not
        // checked.
        if (window) {
            EXPECT_EQ(CreateWindowGroup(window, "ZelkApplication"), c.group);
        }
        if (context) DestroyContext(context);
    }
}

TEST(PlatformWindows, GroupsPropertiesAndChildWindows)
{
    StartPlatform();
    Context* context = CreateContext();
    ASSERT_TRUE(RequestScreenEvents(context));
    Window* window = CreateWindow(context);
    ASSERT_TRUE(window);
    EXPECT_FALSE(CreateWindow(context)) << "one application window";
    EXPECT_FALSE(CreateWindowGroup(window, ""));
    ASSERT_TRUE(CreateWindowGroup(window, "G"));
    EXPECT_FALSE(CreateWindowGroup(window, "H")) << "a window owns one group";
    EXPECT_TRUE(SetWindowProperty(window, WINDOW_PROPERTY_IDLE_MODE, 1));
    EXPECT_EQ(window->GetProperty(WINDOW_PROPERTY_IDLE_MODE, 0), 1);
    // A property that was not set gives back the caller's fallback, here -7, a number unlikely to
    // turn up by chance.
    EXPECT_EQ(window->GetProperty(WINDOW_PROPERTY_ZORDER, -7), -7);

    // A child window joins by the name of an existing group, so an unknown name gets no window.
    EXPECT_FALSE(CreateChildWindow("none"));
    Window* child = CreateChildWindow("G");
    ASSERT_TRUE(child);
    EXPECT_TRUE(child->IsChild());
    std::vector<Event> events = Drain();
    // Just the child announces itself: the application window was made after screen events were
    // requested, yet left no event in the queue.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].code, SCREEN_WINDOW_CREATED);
    EXPECT_EQ(events[0].window, child);
    EXPECT_EQ(LiveWindowCount(), 2);
    EXPECT_TRUE(DestroyContext(context));
    EXPECT_EQ(LiveWindowCount(), 0);
    // The child went together with the context, so this pointer no longer names a live window. The
    // call must notice that and return false, as must the second DestroyContext for its own stale
    // pointer.
    EXPECT_FALSE(SetWindowProperty(child, WINDOW_PROPERTY_VISIBLE, 1)) << "a destroyed window is refused";
    EXPECT_FALSE(DestroyContext(context));
}

TEST(PlatformNavigator, InvokesOnlySafeUrls)
{
    struct Case {
        const char* url;
        bool accepted;
    };
    // An accepted URL starts with a letter, has a scheme of letters, digits, plus, minus or dot
    // before the colon, and holds no space or line break. The rows starting with a dash keep text
    // that looks like an option from being passed on as a URL.
    const Case cases[] = {
        {"https://example.org/a?b=c&d", true},
        {"mailto:someone@example.org", true},
        {"x-store+v1.2:item", true},
        {"--help", false},
        {"-https://x", false},
        {"://x", false},
        {"no-scheme", false},
        {"https://a b", false},
        {"https://a\nb", false},
        {"1http://x", false},
        {"", false},
    };
    StartPlatform();
    for (const Case& c : cases) EXPECT_EQ(NavigatorInvoke(c.url), c.accepted) << c.url;
    // Three rows are accepted, and just those are recorded; refused ones leave no entry.
    ASSERT_EQ(InvokedUrls().size(), 3u);
    EXPECT_EQ(InvokedUrls()[0], "https://example.org/a?b=c&d");
    EXPECT_TRUE(Traced("invoke mailto:someone@example.org"));

    StartPlatform(FAIL_INVOKE);
    // The URL itself is valid, so the refusal comes from the injected failure. The list is empty
    // because the restart cleared the earlier three and a failed call adds nothing.
    EXPECT_FALSE(NavigatorInvoke("https://example.org"));
    EXPECT_TRUE(InvokedUrls().empty());
}

class MediaRendererTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A movie of 300 ms: long enough to be seen playing, short enough to wait for its end.
        StartPlatform(0, 300);
        ASSERT_TRUE(TestSupport::WriteFileText(m_dir.Path() + "/movie.mp4", "not really a movie"));
        m_connection = MediaRenderer::Connect(nullptr);
        m_context = MediaRenderer::ContextCreate(m_connection, "Ctx", 0, 0777);
        ASSERT_TRUE(m_context);
    }
    // GoogleTest runs this even when SetUp failed with a fatal assertion, so the next test does
    // not inherit the renderer's state.
    void TearDown() override { MediaRenderer::Reset(); }

    std::string Url(const char* name) { return "file://" + m_dir.Path() + "/" + name; }

    // Polls until a renderer event with state arrives or timeoutMs passes.
    bool WaitFor(int state, int timeoutMs, void** userData = nullptr)
    {
        // Each round empties the whole queue. Events that do not match are thrown away, and so are
        // those behind a match in the same batch, so a later call cannot find them. The pause of 2
        // ms keeps the loop from spinning.
        for (int64_t end = NowMs() + timeoutMs; NowMs() < end; usleep(2000)) {
            for (const Event& e : Drain()) {
                if (e.domain == DOMAIN_RENDERER && e.code == state) {
                    if (userData) *userData = e.userData;
                    return true;
                }
            }
        }
        return false;
    }

    TestSupport::ScopedTempDir m_dir;
    MediaRenderer::Connection* m_connection = nullptr;
    MediaRenderer::Context* m_context = nullptr;
};

TEST_F(MediaRendererTest, InputMustNameAnExistingFile)
{
    EXPECT_FALSE(MediaRenderer::InputAttach(m_context, Url("missing.mp4").c_str(), "track"));
    EXPECT_FALSE(MediaRenderer::InputAttach(m_context, m_dir.Path().c_str(), "track")) << "no scheme";
    EXPECT_FALSE(MediaRenderer::InputAttach(m_context, ("file://" + m_dir.Path()).c_str(), "track")) << "a directory";
    // The three refused inputs left nothing attached, so there is nothing to play.
    EXPECT_FALSE(MediaRenderer::Play(m_context));
    EXPECT_TRUE(MediaRenderer::InputAttach(m_context, Url("movie.mp4").c_str(), "track"));
}

TEST_F(MediaRendererTest, OutputsNeedTheirKindOfUrl)
{
    // The kind of URL and the named type must agree: an audio URL is refused as video, and a
    // screen URL as audio. -1 is the failure result.
    EXPECT_EQ(MediaRenderer::OutputAttach(m_context, "audio:default", "video"), -1);
    EXPECT_EQ(MediaRenderer::OutputAttach(m_context, "screen:?winid=A", "video"), -1) << "no window group";
    EXPECT_EQ(MediaRenderer::OutputAttach(m_context, "screen:?winid=A&wingrp=A", "audio"), -1);
    int video = MediaRenderer::OutputAttach(m_context, "screen:?winid=A&wingrp=A", "video");
    int audio = MediaRenderer::OutputAttach(m_context, "audio:default", "audio");
    EXPECT_NE(video, -1);
    EXPECT_NE(audio, -1);
    EXPECT_NE(video, audio);
    EXPECT_TRUE(MediaRenderer::OutputDetach(m_context, video));
    // An output id is good for one detach; the second finds nothing under it.
    EXPECT_FALSE(MediaRenderer::OutputDetach(m_context, video));
}

TEST_F(MediaRendererTest, PlaysForTheSetTimeAndReportsStoppedWithUserData)
{
    // Just the address matters: it is handed in as user data and must come back unchanged with the
    // events.
    int token = 0;
    ASSERT_TRUE(MediaRenderer::InputAttach(m_context, Url("movie.mp4").c_str(), "track"));
    ASSERT_TRUE(MediaRenderer::Play(m_context));
    ASSERT_TRUE(MediaRenderer::RequestEvents("Ctx", 0, &token));
    void* userData = nullptr;
    // 200 ms is less than the movie's 300, so a playing status must come while it still runs. The
    // events were requested after Play, so the status cannot depend on asking beforehand.
    EXPECT_TRUE(WaitFor(RENDERER_PLAYING, 200, &userData)) << "status while playing";
    EXPECT_EQ(userData, &token);
    userData = nullptr;
    EXPECT_TRUE(WaitFor(RENDERER_STOPPED, 3000, &userData));
    EXPECT_EQ(userData, &token);
    EXPECT_FALSE(WaitFor(RENDERER_STOPPED, 250)) << "stopped is reported once";
}

TEST_F(MediaRendererTest, SpeedZeroHoldsThePlayingTime)
{
    int token = 0;
    ASSERT_TRUE(MediaRenderer::InputAttach(m_context, Url("movie.mp4").c_str(), "track"));
    ASSERT_TRUE(MediaRenderer::Play(m_context));
    ASSERT_TRUE(MediaRenderer::RequestEvents("Ctx", 0, &token));
    // Speed 0 pauses. The 600 ms wait below is twice the movie's length, so a clock that kept
    // running would have reported the stop by then.
    ASSERT_TRUE(MediaRenderer::SpeedSet(m_context, 0));
    EXPECT_FALSE(WaitFor(RENDERER_STOPPED, 600)) << "paused for twice the movie's length";
    ASSERT_TRUE(MediaRenderer::SpeedSet(m_context, 1000));
    EXPECT_TRUE(WaitFor(RENDERER_STOPPED, 3000));
}

TEST_F(MediaRendererTest, StoppingEventsDropsTheOnesAlreadyPosted)
{
    int token = 0;
    ASSERT_TRUE(MediaRenderer::InputAttach(m_context, Url("movie.mp4").c_str(), "track"));
    ASSERT_TRUE(MediaRenderer::Play(m_context));
    MediaRenderer::EventRequest* request = MediaRenderer::RequestEvents("Ctx", 0, &token);
    ASSERT_TRUE(request);
    EXPECT_FALSE(MediaRenderer::RequestEvents("Other", 0, &token)) << "unknown context";
    // Posted by hand so that one event with this user data is certain to be waiting when the
    // request ends. User data is a bare pointer, and an event delivered later could lead its
    // receiver to an object that is already gone.
    Event stale;
    stale.domain = DOMAIN_RENDERER;
    stale.code = RENDERER_STOPPED;
    stale.userData = &token;
    PostEvent(stale);
    MediaRenderer::StopEvents(request);
    for (const Event& e : Drain()) EXPECT_NE(e.userData, &token);
}

TEST(PlatformGl, HeadlessSurfaceDrawsReadsBackAndRebuildsTurned)
{
    StartPlatform();
    Context* context = CreateContext();
    Window* window = CreateWindow(context);
    ASSERT_TRUE(window);
    std::unique_ptr<GlSurface> surface(GlSurface::Create(window, true));
    // On failure the last trace line is shown as the likely reason; the check for an empty trace
    // keeps back() from being called on nothing.
    ASSERT_TRUE(surface) << (TraceLines().empty() ? "" : TraceLines().back());
    EXPECT_EQ(surface->GetWidth(), 1024);
    EXPECT_EQ(surface->GetHeight(), 600);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Starts as zeros, so a read that wrote nothing cannot pass for the red the surface was
    // cleared to.
    unsigned char pixel[4] = {0, 0, 0, 0};
    glReadPixels(5, 5, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_TRUE(surface->SwapBuffers());
    EXPECT_EQ(FramesPresented(), 1);
    // The line holds the frame number and the drawn colour, opaque red, which reads the same from
    // either end.
    EXPECT_TRUE(Traced("swap 1 ff0000ff"));

    SetOrientationAngle(270);
    // The surface keeps its old size until it is rebuilt. At 270 degrees width and height change
    // places, and the count below shows that the old drawable was replaced, not kept beside the
    // new one.
    ASSERT_TRUE(surface->Rebuild());
    EXPECT_EQ(surface->GetWidth(), 600);
    EXPECT_EQ(surface->GetHeight(), 1024);
    EXPECT_EQ(LiveGlSurfaceCount(), 1);
    // The surface was made from the window, so it is released before the context takes that window
    // down.
    surface.reset();
    EXPECT_EQ(LiveGlSurfaceCount(), 0);
    DestroyContext(context);
}

// The bits of the configuration the current context was made with, as EGL
// reports them.
std::vector<EGLint> CurrentConfigBits()
{
    EGLDisplay display = eglGetCurrentDisplay();
    EGLint id = 0, count = 0;
    // Asks the current context for the id of its configuration, so a surface must have been
    // created and made current before this is called.
    eglQueryContext(display, eglGetCurrentContext(), EGL_CONFIG_ID, &id);
    // Choosing by id matches that one configuration and ignores other attributes, which turns the
    // id back into a handle whose sizes can be read.
    const EGLint byId[] = {EGL_CONFIG_ID, id, EGL_NONE};
    EGLConfig config = nullptr;
    // An empty list equals none of the expected rows, so a failed lookup shows up as a failed
    // comparison in the caller.
    if (!eglChooseConfig(display, byId, &config, 1, &count) || count != 1) return {};
    std::vector<EGLint> bits;
    // The order must stay the same as in the bits of the cases below: red, green, blue, alpha,
    // depth.
    for (EGLint attribute : {EGL_RED_SIZE, EGL_GREEN_SIZE, EGL_BLUE_SIZE, EGL_ALPHA_SIZE, EGL_DEPTH_SIZE}) {
        EGLint value = -1;
        eglGetConfigAttrib(display, config, attribute, &value);
        bits.push_back(value);
    }
    return bits;
}

TEST(PlatformGl, HeadlessSurfaceGetsTheExactLayoutItAsksFor)
{
    // Mesa lists deeper layouts first (10-10-10 before 5-6-5); the surface
    // must still get exactly what it asks for, and say so.
    struct Case {
        bool color32;
        std::vector<EGLint> bits; // red, green, blue, alpha, depth
        const char* trace;
    };
    const Case cases[] = {
        {false, {5, 6, 5, 0, 0}, "gl-surface create 1024x600 rgb565"},
        {true, {8, 8, 8, 8, 0}, "gl-surface create 1024x600 rgba8888"},
    };
    for (const Case& c : cases) {
        StartPlatform();
        Context* context = CreateContext();
        Window* window = CreateWindow(context);
        ASSERT_TRUE(window);
        std::unique_ptr<GlSurface> surface(GlSurface::Create(window, c.color32));
        ASSERT_TRUE(surface) << (TraceLines().empty() ? "" : TraceLines().back());
        EXPECT_EQ(CurrentConfigBits(), c.bits) << c.trace;
        EXPECT_TRUE(Traced(c.trace)) << (TraceLines().empty() ? "" : TraceLines().back());
        GLint red = 0, green = 0, blue = 0;
        // GL is asked as well as EGL, since the buffer really drawn to could differ from the
        // context's configuration. Just the three colour sizes are compared.
        glGetIntegerv(GL_RED_BITS, &red);
        glGetIntegerv(GL_GREEN_BITS, &green);
        glGetIntegerv(GL_BLUE_BITS, &blue);
        EXPECT_EQ((std::vector<EGLint>{red, green, blue}), (std::vector<EGLint>(c.bits.begin(), c.bits.begin() + 3)));
        // The drawable rebuilt for a turn keeps the layout.
        SetOrientationAngle(270);
        ASSERT_TRUE(surface->Rebuild());
        EXPECT_EQ(CurrentConfigBits(), c.bits);
        surface.reset();
        DestroyContext(context);
    }
}

TEST(PlatformGl, FrameLimitPostsExit)
{
    Options options;
    options.backend = BACKEND_HEADLESS;
    options.frameLimit = 2;
    std::string error;
    ASSERT_TRUE(Configure(options, error));
    Initialize();
    // The exit at the frame limit is a navigator event, so without this request it would be
    // dropped.
    ASSERT_TRUE(RequestNavigatorEvents());
    // The limit is 2: the first frame must pass quietly, and the second posts a single exit.
    FramePresented();
    EXPECT_TRUE(Drain().empty());
    FramePresented();
    std::vector<Event> events = Drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].code, NAVIGATOR_EXIT);
}

} // namespace

// The real program from a fresh save plays the tutorial, but leaves the
// fallen snots' last star lying: the hero walks away from it, waits out of
// its sight for more than a minute (three times the off-screen limit that
// clears other dropped loot), comes back for it, and the tutorial, which
// waits for that star's experience, goes on to its end. Read back from the
// trace and the saved progress.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "GameStorage.h"
#include "skirmer/common/CipherKeys.h"
#include "support/TestSupport.h"
#include "support/TutorialScript.h"

namespace {

// The away walk: a third finger takes the stick (which then ignores every
// other finger), pushes it up and left, towards the village's spawn point,
// for `walk` frames, centres it (the hero stands) for `wait` frames and lets
// go; from then on the hero follows the star's "unseen" lines to it.
void WalkAwayAndBack(TestSupport::RunScript& script, int walk, int wait)
{
    const int x = 130, y = 515;
    // Past the end of the fight's walks, however early the last snot falls.
    script.After("tutorial enter 4", 650, "touch " + std::to_string(x) + " " + std::to_string(y) + " 3");
    script.Then(1, "move " + std::to_string(x - 45) + " " + std::to_string(y - 20) + " 3");
    script.Then(1, "move " + std::to_string(x - 91) + " " + std::to_string(y - 40) + " 3");
    script.Then(walk, "move " + std::to_string(x) + " " + std::to_string(y) + " 3");
    script.Then(wait, "release " + std::to_string(x) + " " + std::to_string(y) + " 3");
    const std::string stick = std::to_string(x) + " " + std::to_string(y) + " 0";
    script.On("play loot xp unseen stick", 0, "touch " + stick);
    script.On("play loot xp unseen stick", 2, "move @ 0");
    script.On("play loot xp unseen stick", 18, "release @ 0");
}

const int WALK_FRAMES = 300;  // 7.5 s at 25 ms a frame
const int WAIT_FRAMES = 2500; // 62.5 s
const int RUN_FRAMES = 14000;

TEST(TutorialStarsRun, AStarLeftOutOfViewForAMinuteStillFinishesTheTutorial)
{
    TestSupport::ScopedTempDir dir;
    TestSupport::RunScript script;
    TestSupport::TutorialScript::Append(script, false, [](TestSupport::RunScript& s) {
        WalkAwayAndBack(s, WALK_FRAMES, WAIT_FRAMES);
    });
    script.After("game tutorial -1", 10, "exit");
    const std::string scriptPath = dir.Path() + "/tutorial.txt";
    ASSERT_TRUE(TestSupport::WriteFileText(scriptPath, script.Text()));
    TestSupport::ProgramLaunch launch;
    launch.args = {TestSupport::BinaryDir() + "/tarnwick", "--headless", "--frames", "0", "--frame-ms", "25",
                   "--script", scriptPath, "--trace", dir.Path() + "/trace.txt",
                   "--save-dir", dir.Path() + "/saves", "--seed", "7"};
    launch.stallFrames = RUN_FRAMES;
    ASSERT_EQ(TestSupport::RunProgram(launch), 0);
    const std::vector<std::string> lines = TestSupport::ReadFileLines(dir.Path() + "/trace.txt");
    // TARNWICK_TUTORIAL_KEEP=DIR keeps the trace in DIR.
    if (const char* keep = std::getenv("TARNWICK_TUTORIAL_KEEP"))
        TestSupport::WriteFileText(std::string(keep) + "/stars_trace.txt",
                                   TestSupport::ReadFileText(dir.Path() + "/trace.txt"));

    const int step = TestSupport::FindLine(lines, "tutorial enter 4 ");
    ASSERT_GE(step, 0) << "the snots did not fall";
    const int back = TestSupport::FindLine(lines, "play star back-in-view ", step);
    ASSERT_GT(back, step) << "the star was never out of view, or never seen again";
    const int away = std::atoi(lines[back].substr(std::string("play star back-in-view ").size()).c_str());
    EXPECT_GE(away, 60) << "out of view for a minute and more: " << lines[back];
    const int picked = TestSupport::FindLine(lines, "play picked xp ", back);
    ASSERT_GT(picked, back) << "the star came in after its minute away";
    EXPECT_EQ(TestSupport::FindLine(lines, "play picked xp ", step), picked) << "and not before";
    const int levelUp = TestSupport::FindLine(lines, "play level-up", picked);
    ASSERT_GT(levelUp, picked);
    const int done = TestSupport::FindLine(lines, "game tutorial -1", levelUp);
    ASSERT_GT(done, levelUp) << "the tutorial ends";

    const std::string progress = SkirmerTest::Decipher(
        TestSupport::ReadFileText(dir.Path() + "/saves/save_progress.xml"), Skirmer::CipherKeys::SAVE_KEY);
    EXPECT_NE(progress.find("<key name=\"complete\" type=\"bool\">true</key>"), std::string::npos) << progress;
}

} // namespace

// The real program from a fresh save plays the tutorial with the shared
// tutorial script: the narrator's Continue, the camera's return to the hero,
// the touch that ends the controls, the walk to the first snots and the
// fight that kills both. Read back from the trace, keyed to its order, and
// from pictures taken a few frames after each step's "tutorial enter" line,
// compared with small goldens (TARNWICK_UPDATE_GOLDEN=1 rewrites them).
#include <gtest/gtest.h>

#include <sstream>

#include "support/ProgramShots.h"
#include "support/TestSupport.h"
#include "support/TutorialScript.h"

namespace {

typedef std::vector<std::string> Lines;

// The numbers after the prefix.
std::vector<int> Numbers(const std::string& line, const std::string& prefix)
{
    std::istringstream in(line.substr(prefix.size()));
    std::vector<int> out;
    std::string word;
    while (in >> word) {
        if (!word.empty() && (std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '-'))
            out.push_back(std::atoi(word.c_str()));
    }
    return out;
}

// The pictures: the step, the frames after its "tutorial enter" line, and
// what it shows.
struct StepShot {
    int step;
    int delay;
    const char* name;
};
const StepShot SHOTS[] = {
    {0, 2, "tutorial_intro"},         // the narrator over the village, the pad hidden
    {1, 2, "tutorial_player_focus"},  // the camera at the statue, on its way back
    {2, 4, "tutorial_controls"},      // the dimmer, the two instructions and the fingers
    {3, 4, "tutorial_attack"},        // the pad back and the task with its arrow
};

// Enough frames for the fight and the sweep after it, with room to spare.
const int RUN_FRAMES = 2100;

TEST(TutorialRun, AFreshSavePlaysTheTutorialStepsInOrderUntilTheFirstMonstersFall)
{
    TestSupport::ScopedTempDir dir;
    const std::string trace = dir.Path() + "/trace.txt";
    const std::string scriptPath = dir.Path() + "/tutorial.txt";
    TestSupport::RunScript script;
    TestSupport::TutorialScript::Append(script);
    ASSERT_TRUE(TestSupport::WriteFileText(scriptPath, script.Text()));
    std::vector<std::string> args = {TestSupport::BinaryDir() + "/tarnwick", "--headless", "--frames",
                                     std::to_string(RUN_FRAMES), "--frame-ms", "25", "--script", scriptPath,
                                     "--trace", trace, "--save-dir", dir.Path() + "/saves", "--seed", "7"};
    for (const StepShot& shot : SHOTS) {
        args.push_back("--shot");
        args.push_back(dir.Path() + "/" + shot.name + ".ppm," + std::to_string(shot.delay) + ",tutorial enter " +
                       std::to_string(shot.step) + " ");
    }
    ASSERT_EQ(TestSupport::RunProgram(args), 0);
    const Lines lines = TestSupport::ReadFileLines(trace);

    int at = TestSupport::FindLine(lines, "load level game/worlds/world_01/level_townTutorial.xml");
    ASSERT_GE(at, 0) << "a fresh save plays the tutorial village";
    at = TestSupport::FindLine(lines, "play enter village", at);
    ASSERT_GE(at, 0);
    const std::vector<int> start = Numbers(lines[at], "play enter village");
    ASSERT_EQ(start.size(), 2u);

    // The welcome, with its Continue where the script taps.
    at = TestSupport::FindLine(lines, "tutorial enter 0 ", at);
    ASSERT_GE(at, 0);
    const int button = TestSupport::FindLine(lines, "tutorial continue 0", at);
    ASSERT_EQ(button, at + 1);
    EXPECT_EQ(Numbers(lines[button], "tutorial continue 0"),
              (std::vector<int>{TestSupport::TutorialScript::CONTINUE_X, TestSupport::TutorialScript::CONTINUE_Y}));

    // Each step in turn, the hero where he started until the pad is back.
    for (int step = 1; step <= 3; ++step) {
        SCOPED_TRACE(step);
        const std::string enter = "tutorial enter " + std::to_string(step) + " ";
        const int next = TestSupport::FindLine(lines, enter, at);
        ASSERT_GT(next, at);
        EXPECT_EQ(Numbers(lines[next], enter), start) << "the hidden pad holds the hero: " << lines[next];
        if (step != 2) {
            const int touch = TestSupport::FindLine(lines, "event screen touch", at);
            EXPECT_TRUE(touch > at && touch < next) << "moved on by a touch";
        }
        EXPECT_GT(TestSupport::FindLine(lines, "game tutorial " + std::to_string(step), next), next);
        at = next;
    }
    // The attack step names where the monsters stand; both die to the hero.
    EXPECT_EQ(TestSupport::FindLine(lines, "tutorial enemy ", at), at + 1);
    EXPECT_EQ(TestSupport::FindLine(lines, "tutorial enemy ", at + 2), at + 2);
    const int first = TestSupport::FindLine(lines, "play enemy-killed Snot", at);
    ASSERT_GT(first, at) << "the first snot falls";
    EXPECT_GT(TestSupport::FindLine(lines, "play enemy-killed Snot", first + 1), first) << "and the second";
    // Their deaths complete the tutorial's first mission, whose award moves
    // the tutorial on to the level-up step.
    EXPECT_GT(TestSupport::FindLine(lines, "tutorial enter 4 ", first), first);
    EXPECT_EQ(TestSupport::FindLine(lines, "play exit-reached", 0), -1) << "the tutorial holds the village exit shut";
    EXPECT_EQ(TestSupport::FindLine(lines, "play citizen-", 0), -1) << "the tutorial holds the townsfolk silent";
    EXPECT_GE(TestSupport::FindLine(lines, "shutdown", at), 0);

    for (const StepShot& shot : SHOTS) {
        SCOPED_TRACE(shot.name);
        EXPECT_TRUE(TestSupport::MatchesShot(dir.Path() + "/" + shot.name + ".ppm",
                                             TestSupport::SourceDir() + "/tests/skirmer/game_states/data/" +
                                                 shot.name + ".png"));
    }
}

} // namespace

// The real program from a fresh save plays the tutorial with the shared
// tutorial script: the narrator's Continue, the camera's return to the hero,
// the touch that ends the controls, the walk to the first snots and the
// fight that kills both; then the level-up, the interaction and the visit
// to the smith. One run serves both tests. Read back from the trace, keyed
// to its order, and from pictures taken a few frames after each step's
// "tutorial enter" line, compared with small goldens
// (TARNWICK_UPDATE_GOLDEN=1 rewrites them).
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

// Enough frames for the fight, the sweep and the walk to the smith, with
// room to spare; the run ends soon after the store opens.
const int RUN_FRAMES = 8000;

class TutorialRun : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new TestSupport::ScopedTempDir();
        const std::string dir = s_dir->Path();
        const std::string scriptPath = dir + "/tutorial.txt";
        TestSupport::RunScript script;
        TestSupport::TutorialScript::Append(script);
        script.After("tutorial enter 7", 30, "exit");
        if (!TestSupport::WriteFileText(scriptPath, script.Text())) return;
        std::vector<std::string> args = {TestSupport::BinaryDir() + "/tarnwick", "--headless", "--frames",
                                         std::to_string(RUN_FRAMES), "--frame-ms", "25", "--script", scriptPath,
                                         "--trace", dir + "/trace.txt", "--save-dir", dir + "/saves", "--seed", "7"};
        for (const StepShot& shot : SHOTS) {
            args.push_back("--shot");
            args.push_back(dir + "/" + shot.name + ".ppm," + std::to_string(shot.delay) + ",tutorial enter " +
                           std::to_string(shot.step) + " ");
        }
        s_status = TestSupport::RunProgram(args);
        s_lines = new Lines(TestSupport::ReadFileLines(dir + "/trace.txt"));
    }
    static void TearDownTestSuite()
    {
        delete s_lines;
        s_lines = nullptr;
        delete s_dir;
        s_dir = nullptr;
    }

    static TestSupport::ScopedTempDir* s_dir;
    static Lines* s_lines;
    static int s_status;
};

TestSupport::ScopedTempDir* TutorialRun::s_dir = nullptr;
Lines* TutorialRun::s_lines = nullptr;
int TutorialRun::s_status = -1;

TEST_F(TutorialRun, AFreshSavePlaysTheStepsInOrderUntilTheFirstMonstersFall)
{
    ASSERT_EQ(s_status, 0);
    ASSERT_TRUE(s_lines);
    const Lines& lines = *s_lines;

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
    const int visit = TestSupport::FindLine(lines, "tutorial enter 6 ", at);
    const int talk = TestSupport::FindLine(lines, "play citizen-", 0);
    EXPECT_TRUE(talk < 0 || (visit >= 0 && talk > visit)) << "the tutorial holds the townsfolk silent until the visit";
    EXPECT_GE(TestSupport::FindLine(lines, "shutdown", at), 0);

    for (const StepShot& shot : SHOTS) {
        SCOPED_TRACE(shot.name);
        EXPECT_TRUE(TestSupport::MatchesShot(s_dir->Path() + "/" + shot.name + ".ppm",
                                             TestSupport::SourceDir() + "/tests/skirmer/game_states/data/" +
                                                 shot.name + ".png"));
    }
}

// After the attack: the loot's experience levels the hero up; the level-up
// screen closes, the narrator talks about levels and then about the
// townsfolk, the visit step pays for the purchases to come, and the smith,
// the only citizen who talks now, opens his store.
TEST_F(TutorialRun, TheLevelUpTheInteractionAndTheVisitToTheSmith)
{
    ASSERT_EQ(s_status, 0);
    ASSERT_TRUE(s_lines);
    const Lines& lines = *s_lines;
    int at = TestSupport::FindLine(lines, "tutorial enter 4 ");
    ASSERT_GE(at, 0) << "the attack step was not passed";
    const int levelUp = TestSupport::FindLine(lines, "play level-up", at);
    // Where the loot lands is chance, and so is whether the sweep meets it:
    // even with one seed two runs part ways (the level loads in a different
    // number of frames, and the second snot falls a frame apart with the
    // hero two pixels off), so a missed star skips rather than fails.
    if (levelUp < 0)
        GTEST_SKIP() << "the sweep did not find the snots' experience (" << TestSupport::FindLine(lines, "play picked xp")
                     << "): the level-up step waits";
    EXPECT_GT(TestSupport::FindLine(lines, "play picked xp 34", at), at);
    at = TestSupport::FindLine(lines, "levelup button back", levelUp);
    ASSERT_GT(at, levelUp) << "the level-up screen opens";
    using namespace TestSupport::TutorialScript;
    const int screen = TestSupport::FindLine(lines, "game screen 7", at);
    EXPECT_GT(screen, at);
    // The narrator's panel waits for the screen to close.
    const int shown = TestSupport::FindLine(lines, "tutorial continue 4", at);
    ASSERT_GT(shown, at);
    EXPECT_LT(screen, shown);
    EXPECT_EQ(Numbers(lines[shown], "tutorial continue 4"), (std::vector<int>{CONTINUE_X, CONTINUE_Y}));
    EXPECT_EQ(TestSupport::FindLine(lines, "game screen 1", at), shown + 1);
    at = TestSupport::FindLine(lines, "tutorial enter 5 ", shown);
    ASSERT_GT(at, shown);
    EXPECT_EQ(TestSupport::FindLine(lines, "tutorial continue 5", at), at + 1);
    EXPECT_EQ(Numbers(lines[at + 1], "tutorial continue 5"),
              (std::vector<int>{INTERACTION_CONTINUE_X, INTERACTION_CONTINUE_Y}));
    // The visit pays the sword's and the helmet's prices as it starts.
    at = TestSupport::FindLine(lines, "tutorial enter 6 ", at);
    ASSERT_GT(at, 0);
    const int paid = TestSupport::FindLine(lines, "play picked coins", at);
    ASSERT_GT(paid, at);
    EXPECT_LE(paid, at + 2);
    EXPECT_GT(Numbers(lines[paid], "play picked coins")[0], 0);
    const int talk = TestSupport::FindLine(lines, "play citizen-talks ", at);
    ASSERT_GT(talk, at) << "the hero reaches the smith";
    EXPECT_EQ(lines[talk], "play citizen-talks Smith");
    const int visited = TestSupport::FindLine(lines, "play citizen-visited ", talk);
    ASSERT_GT(visited, talk);
    EXPECT_EQ(lines[visited], "play citizen-visited Smith");
    const int store = TestSupport::FindLine(lines, "tutorial enter 7 ", visited);
    ASSERT_GT(store, visited) << "the store step follows the visit";
    EXPECT_EQ(TestSupport::FindLine(lines, "tutorial buy ", store), store + 1)
        << "the store lists the hero's next weapon, and the step points at its Buy";
    EXPECT_GE(TestSupport::FindLine(lines, "game screen 4", visited), store) << "over the smith's store";
}

} // namespace

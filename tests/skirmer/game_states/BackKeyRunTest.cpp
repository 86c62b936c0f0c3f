// The back key pressed twice within one frame on every screen of a plain
// round that handles it, by the real program from start-up with the
// tutorial done: the village's quit prompt and its daily challenges, the
// out-of-energy screen and the store opened from the HUD, the world map,
// and in the adventure the pause menu and the way home's prompt. Each
// double press does what one press does (a screen opens or closes once,
// never the one beneath it too), and the game plays on to the end of the
// round: no input leaves it without a screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "GameRun.h"
#include "support/BossRunScript.h"
#include "support/TestSupport.h"

namespace {

typedef std::vector<std::string> Lines;

// On a 1024 x 600 display, the village HUD's daily challenges, energy and
// coins buttons, and the world map's GO (each checked against its trace line).
const int DAILY_X = 28, DAILY_Y = 128;
const int ENERGY_X = 512, ENERGY_Y = 30;
const int CASH_X = 653, CASH_Y = 30;
const int GO_X = 928, GO_Y = 385;
// In the adventure, the HUD's way home.
const int HOME_X = 36, HOME_Y = 191;
const int FRAME_LIMIT = 6000; // stops a run whose script waits in vain

// The back key twice in one frame, `frames` after the line above.
void BackTwice(PlayThrough::Steps& steps, int frames) { steps.Then(frames, "key back").Then(0, "key back"); }

// The stick held right from the village's spawn into its exit.
void WalkOut(PlayThrough::Steps& steps, const std::string& after)
{
    steps.After(after, 40, "touch 130 515 0").Then(1, "move 180 515 0").Then(1, "move 230 515 0");
    steps.After("play exit-reached", 0, "release 230 515 0");
}

std::string Script()
{
    PlayThrough::Steps steps;
    steps.CloseLevelUps();
    // The village: the quit prompt opened and closed, then the HUD's daily
    // challenges, out-of-energy screen and store, each shut the same way.
    steps.After("play enter village", 60, "key back").Then(0, "key back");
    BackTwice(steps, 40);
    for (const auto& button : {std::make_pair(DAILY_X, DAILY_Y), std::make_pair(ENERGY_X, ENERGY_Y),
                               std::make_pair(CASH_X, CASH_Y)}) {
        steps.Tap(40, button.first, button.second, 2);
        BackTwice(steps, 60);
    }
    // The world map: closed by the back key, the hero is back in the
    // village; out again, and GO.
    WalkOut(steps, "game back ignored 4");
    steps.After("map button go", 30, "key back").Then(0, "key back");
    WalkOut(steps, "map back");
    steps.After("map button go", 30, "touch " + std::to_string(GO_X) + " " + std::to_string(GO_Y) + " 2");
    steps.Then(2, "release " + std::to_string(GO_X) + " " + std::to_string(GO_Y) + " 2");
    // The adventure: the pause menu opened and closed, the way home's prompt
    // opened and answered No, a walk and a few blows, then home for good.
    steps.After("play hud village", 60, "key back").Then(0, "key back");
    BackTwice(steps, 40);
    steps.Tap(40, HOME_X, HOME_Y, 2);
    steps.After("return open yes", 30, "key back").Then(0, "key back");
    steps.Stick(20, 100, 0, 40);
    for (int blow = 0; blow < 6; ++blow) steps.Tap(4, 866, 515, 1);
    steps.Tap(20, HOME_X, HOME_Y, 2);
    steps.After("return open yes", 20, "touch @ 2").Then(2, "release @ 2");
    steps.After("play enter village", 40, "exit");
    return steps.Text();
}

class BackKeyRun : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new TestSupport::ScopedTempDir();
        const std::string saves = s_dir->Path() + "/saves";
        if (!TestSupport::WriteTutorialDoneProgress(saves)) return;
        std::string progress = TestSupport::ReadFileText(saves + "/save_progress.xml");
        // The map's places pinned (GO opens the forest), and the notices of
        // the old hag and of the perks seen, so none greets the hero.
        if (!PlayThrough::ReplaceSavedNode(progress, "map", TestSupport::PinnedMapNode(), "inventory") ||
            !PlayThrough::SetSavedKey(progress, "/progress", "oldhag", "true") ||
            !PlayThrough::SetSavedKey(progress, "perks", "notified", "100") ||
            !TestSupport::WriteFileText(saves + "/save_progress.xml", progress))
            return;
        s_run = new PlayThrough::RunResult(PlayThrough::RunGame(s_dir->Path(), Script(), FRAME_LIMIT, {}));
        // TARNWICK_BACKKEY_KEEP=DIR keeps the script and the trace there.
        if (const char* keep = std::getenv("TARNWICK_BACKKEY_KEEP")) {
            TestSupport::WriteFileText(std::string(keep) + "/script.txt", Script());
            TestSupport::WriteFileText(std::string(keep) + "/trace.txt",
                                       TestSupport::ReadFileText(s_dir->Path() + "/trace.txt"));
        }
    }
    static void TearDownTestSuite()
    {
        delete s_run;
        s_run = nullptr;
        delete s_dir;
        s_dir = nullptr;
    }

    static TestSupport::ScopedTempDir* s_dir;
    static PlayThrough::RunResult* s_run;
};

TestSupport::ScopedTempDir* BackKeyRun::s_dir = nullptr;
PlayThrough::RunResult* BackKeyRun::s_run = nullptr;

// The screens the run went through, in order ("game screen N" lines).
std::vector<int> Screens(const Lines& lines)
{
    std::vector<int> screens;
    for (const std::string& line : lines)
        if (line.compare(0, 12, "game screen ") == 0) screens.push_back(std::atoi(line.c_str() + 12));
    return screens;
}

TEST_F(BackKeyRun, TwoPressesInOneFrameActOnceOnEveryScreenAndThePlayGoesOn)
{
    ASSERT_TRUE(s_run);
    ASSERT_EQ(s_run->status, 0);
    const Lines& lines = s_run->trace;
    EXPECT_EQ(TestSupport::FindLine(lines, "frame-limit"), -1) << "the run ended by its script";
    EXPECT_EQ(TestSupport::FindLine(lines, "game screen -1"), -1) << "never without a screen";

    // The HUD's buttons where the script taps them.
    EXPECT_GE(TestSupport::FindLine(lines, "play hud village " + std::to_string(HOME_X) + " " + std::to_string(HOME_Y)),
              0);
    for (const std::string& button :
         {"daily " + std::to_string(DAILY_X) + " " + std::to_string(DAILY_Y),
          "energy " + std::to_string(ENERGY_X) + " " + std::to_string(ENERGY_Y),
          "cash " + std::to_string(CASH_X) + " " + std::to_string(CASH_Y)})
        EXPECT_GE(TestSupport::FindLine(lines, "play hud button " + button), 0) << button;

    // Each double press opened or closed one screen: the quit prompt (20),
    // the daily challenges (21), the out-of-energy screen (3), the store
    // (4), the map (8) closed and opened again, the loading screen (0), the
    // pause menu (2), the way home's prompt (13), and home (where the
    // notice of more gems may greet the hero).
    const std::vector<int> expected = {0, 1, 20, 1, 21, 1, 3, 1, 4, 1, 8, 1, 8, 0, 1, 2, 1, 13, 1, 13, 0};
    std::vector<int> screens = Screens(lines);
    ASSERT_GT(screens.size(), expected.size());
    EXPECT_EQ(std::vector<int>(screens.begin(), screens.begin() + static_cast<long>(expected.size())), expected);
    // The second press of each pair was eaten, the first acted.
    int eaten = 0;
    for (int at = TestSupport::FindLine(lines, "game back ignored"); at >= 0;
         at = TestSupport::FindLine(lines, "game back ignored", at + 1))
        ++eaten;
    EXPECT_EQ(eaten, 9);
    EXPECT_GE(TestSupport::FindLine(lines, "play enter level"), 0);
    const int home = TestSupport::FindLine(lines, "play enter village", TestSupport::FindLine(lines, "play enter level"));
    EXPECT_GT(home, 0) << "the round played on and came home";
}

} // namespace

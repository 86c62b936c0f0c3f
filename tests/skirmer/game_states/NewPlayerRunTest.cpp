// A new player's start, played by the real program in one run from a fresh
// save: the tutorial (the shared tutorial script), then the first three
// adventures the world map's GO offers (the tutorial's way out leads into the
// first), each fought to its summary with one finger at a time (the script
// never holds the stick while the attack button is down) and the
// tutorial's sword and helmet and whatever the hero earns on the way, nothing
// bought for real money; home again, a diagonal walk into the trainer that
// gets past him. Read back from the trace and the saved progress.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "GameRun.h"
#include "support/TestSupport.h"
#include "support/TutorialScript.h"

namespace {

using PlayThrough::Find;
using PlayThrough::Lines;

const int ADVENTURES = 3;
// The tutorial takes some 6,000 frames, each adventure well under 6,000;
// the run ends itself once home.
const int RUN_FRAMES = 30000;

std::string Script()
{
    TestSupport::RunScript tutorial;
    TestSupport::TutorialScript::Append(tutorial, false);
    PlayThrough::Steps steps;
    // The level-up screen, whenever it opens, is closed by its Back (the
    // tutorial's lines answer it); a notice the village shows on the way
    // home (a new townsman, new perks, offers, more gems) by the back key.
    for (const char* notice : {"game screen 15", "game screen 16", "game screen 17", "game screen 18",
                               "game screen 19", "game screen 36"})
        steps.On(notice, 20, "key back");
    // In a level, every half second: eight frames' walk at the nearest
    // monster, then two blows the way the hero faces, the stick let go
    // before the first; the sequence ends before the next line comes.
    steps.Whenever("play hunt stick")
        .Then(0, "touch 130 515 0")
        .Then(2, "move @ 0")
        .Then(8, "release @ 0")
        .Tap(2, 866, 515, 1)
        .Tap(2, 866, 515, 1);
    for (int adventure = 0; adventure < ADVENTURES; ++adventure) {
        // The first adventure is the one the tutorial's way out leads to;
        // for the others, from the village, the stick held right to its
        // exit, then GO on the place the map selects.
        if (adventure > 0) {
            steps.After("play enter village", 60, "touch 130 515 0").Then(1, "move 180 515 0").Then(1, "move 230 515 0");
            steps.After("play exit-reached", 0, "release 230 515 0");
            steps.After("map button go", 15, "touch @ 2").Then(2, "release @ 2");
        }
        // The won level's summary: its way home.
        steps.After("summary button home", 40, "touch @ 2").Then(2, "release @ 2");
    }
    // Home again: from the spawn point 112 units east, then diagonally
    // south-east at the trainer, a few units off his centre line, on past
    // him, north back to the road and east along it into the exit. Stopped
    // at the trainer, the hero would come back to the road too far north
    // and miss the exit.
    steps.After("play enter village", 60, "touch 130 515 0").Then(1, "move 180 515 0").Then(1, "move 230 515 0");
    steps.Then(28, "release 230 515 0");
    steps.Then(2, "touch 130 515 0").Then(1, "move 165 550 0").Then(1, "move 201 586 0");
    steps.Then(88, "release 201 586 0");
    steps.Then(2, "touch 130 515 0").Then(1, "move 130 465 0").Then(1, "move 130 415 0");
    steps.Then(62, "release 130 415 0");
    steps.Then(2, "touch 130 515 0").Then(1, "move 180 515 0").Then(1, "move 230 515 0");
    steps.After("play exit-reached", 0, "release 230 515 0");
    steps.After("map enter", 30, "exit");
    return tutorial.Text() + steps.Text();
}

class NewPlayerRun : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new TestSupport::ScopedTempDir();
        s_script = new std::string(Script());
        s_run = new PlayThrough::RunResult(PlayThrough::RunGame(s_dir->Path(), *s_script, RUN_FRAMES, {}));
        s_progress = new std::string(PlayThrough::ReadSave(s_dir->Path(), "progress"));
        // TARNWICK_NEW_PLAYER_KEEP=DIR keeps the script and the trace in DIR.
        if (const char* keep = std::getenv("TARNWICK_NEW_PLAYER_KEEP")) {
            TestSupport::WriteFileText(std::string(keep) + "/script.txt", *s_script);
            std::string trace;
            for (const std::string& line : s_run->trace) trace += line + "\n";
            TestSupport::WriteFileText(std::string(keep) + "/trace.txt", trace);
        }
    }
    static void TearDownTestSuite()
    {
        delete s_run;
        delete s_progress;
        delete s_script;
        delete s_dir;
        s_run = nullptr;
        s_progress = nullptr;
        s_script = nullptr;
        s_dir = nullptr;
    }

    static TestSupport::ScopedTempDir* s_dir;
    static std::string* s_script;
    static PlayThrough::RunResult* s_run;
    static std::string* s_progress;
};

TestSupport::ScopedTempDir* NewPlayerRun::s_dir = nullptr;
std::string* NewPlayerRun::s_script = nullptr;
PlayThrough::RunResult* NewPlayerRun::s_run = nullptr;
std::string* NewPlayerRun::s_progress = nullptr;

// In every adventure the stick and the attack button are never down
// together: the hero walks or strikes, not both.
TEST_F(NewPlayerRun, FightsNeverHoldTheStickAndTheAttackButtonTogether)
{
    ASSERT_TRUE(s_run);
    bool stick = false, attack = false, fighting = false;
    int fights = 0;
    for (const std::string& line : s_run->trace) {
        if (line.compare(0, 16, "play enter level") == 0) {
            fighting = true;
            ++fights;
        }
        if (line.compare(0, 13, "summary kills") == 0) fighting = false;
        std::istringstream in(line);
        std::string event, screen, kind;
        int code = 0, x = 0, y = 0, finger = -1;
        if (!(in >> event >> screen >> kind >> code >> x >> y >> finger) || event != "event" || screen != "screen")
            continue;
        bool* held = finger == 0 ? &stick : finger == 1 ? &attack : nullptr;
        if (!held) continue;
        if (kind == "touch") *held = true;
        if (kind == "release") *held = false;
        if (fighting) {
            EXPECT_FALSE(stick && attack) << line;
        }
    }
    EXPECT_GE(fights, ADVENTURES);
}

// The tutorial ends, saved.
TEST_F(NewPlayerRun, TheTutorialEnds)
{
    ASSERT_TRUE(s_run);
    EXPECT_GE(Find(s_run->trace, "game tutorial -1"), 0);
    ASSERT_FALSE(s_progress->empty());
    EXPECT_NE(s_progress->find("<key name=\"complete\" type=\"bool\">true</key>"), std::string::npos);
}

// Three adventures, each won to its summary, the hero never down, nothing
// bought for real money.
TEST_F(NewPlayerRun, TheFirstThreeAdventuresAreWonWithTheTutorialsGear)
{
    ASSERT_TRUE(s_run);
    const Lines& lines = s_run->trace;
    // The first from the tutorial's way out, the others from the village.
    int at = Find(lines, "tutorial enter 14 ");
    ASSERT_GE(at, 0);
    for (int adventure = 0; adventure < ADVENTURES; ++adventure) {
        SCOPED_TRACE(adventure);
        const int go = Find(lines, "map go ", at);
        ASSERT_GT(go, at) << "the map's GO";
        const int level = Find(lines, "play enter level", go);
        ASSERT_GT(level, go);
        const int summary = Find(lines, "summary kills", level);
        const int died = Find(lines, "play player-died", level);
        EXPECT_TRUE(died < 0 || (summary >= 0 && died > summary)) << "the hero fell in " << lines[go];
        ASSERT_GT(summary, level) << "the level was won: " << lines[go];
        at = summary;
    }
    EXPECT_EQ(Find(lines, "payment-request"), -1) << "nothing bought for real money";
    EXPECT_EQ(s_run->status, 0);
}

// Home after the third adventure, the hero walks diagonally into the
// trainer, slides round him and gets past: he comes back to the road where
// it leads into the exit.
TEST_F(NewPlayerRun, ADiagonalWalkIntoTheTrainerGetsPast)
{
    ASSERT_TRUE(s_run);
    const Lines& lines = s_run->trace;
    int home = -1;
    for (int at = Find(lines, "summary kills"), won = 0; at >= 0 && won < ADVENTURES; at = Find(lines, "summary kills", at + 1))
        if (++won == ADVENTURES) home = Find(lines, "play enter village", at);
    ASSERT_GE(home, 0) << "home after the third adventure";
    // From the spawn point (120, 384; a spawn is placed within its box).
    std::istringstream in(lines[home].substr(std::string("play enter village").size()));
    int x = 0, y = 0;
    in >> x >> y;
    EXPECT_LT(std::abs(x - 120) + std::abs(y - 384), 40) << lines[home];
    const int talks = Find(lines, "play citizen-talks Trainer", home);
    EXPECT_GT(talks, home) << "the hero met the trainer";
    // The exit's sensor stands on the road at the east edge only.
    const int exit = Find(lines, "play exit-reached", home);
    EXPECT_GT(exit, talks) << "the hero got past the trainer and on into the exit";
}

} // namespace

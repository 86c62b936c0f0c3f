// The hero's controls, played by the real program: one finger's quick taps
// in a fight, as a mouse gives in a window; two fingers walking and striking
// at once, as two thumbs on the tablet; the talk button with two townsfolk
// within the hero's reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "GameRun.h"
#include "support/BossRunScript.h"
#include "support/TestSupport.h"

namespace {

using PlayThrough::Find;
using PlayThrough::Lines;

// Quick taps with one finger, as a mouse gives in a window: every half
// second a nudge of the stick at the nearest monster, then three taps of the
// attack button that chain into the strong blow.
std::string OneFingerChains()
{
    PlayThrough::Steps steps;
    steps.IntoTheFirstLevel();
    steps.Whenever("play hunt stick").Then(0, "touch 130 515 0").Then(1, "move @ 0").Then(4, "release @ 0");
    for (int tap = 0; tap < 3; ++tap) steps.Tap(2, 866, 515, 0);
    steps.After("summary button home", 40, "exit");
    return steps.Text();
}

// Two fingers in the first level: the first holds the stick, pointed where
// each of the game's stickLine traces says, never lifted, while the second
// taps the attack button.
PlayThrough::Steps TwoFingersFollowing(const char* stickLine)
{
    PlayThrough::Steps steps;
    steps.IntoTheFirstLevel();
    steps.After(stickLine, 0, "touch 130 515 0");
    steps.Whenever(stickLine).Then(1, "move @ 0");
    for (int tap = 0; tap < 3; ++tap) steps.Tap(2, 866, 515, 1);
    return steps;
}

// Two fingers: the stick held from the level's start to its end at the
// nearest monster, pointed again every half second.
std::string TwoFingers()
{
    PlayThrough::Steps steps = TwoFingersFollowing("play hunt stick");
    // The fight ends at the summary, or where the stick led the hero into
    // the level's exit and the world map opened over the level.
    steps.On("summary kills", 0, "release 130 515 0");
    steps.On("summary button home", 40, "exit");
    steps.After("map enter", 30, "exit");
    return steps.Text();
}

class ControlsRunFights : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_runs = new Runs();
        pid_t pids[2] = {};
        const std::string scripts[2] = {OneFingerChains(), TwoFingers()};
        for (int i = 0; i < 2; ++i) {
            const std::string dir = s_runs->dirs[i].Path();
            if (PlayThrough::WritePinnedMapProgress(dir + "/saves")) pids[i] = PlayThrough::StartGame(dir, scripts[i], FRAMES, {});
        }
        for (int i = 0; i < 2; ++i) {
            if (pids[i] <= 0) continue;
            const TestSupport::ProgramEnd end = TestSupport::WaitProgram(pids[i]);
            s_runs->runs[i].status = end.how == TestSupport::ProgramEnd::EXITED ? end.code : -1;
            s_runs->runs[i].trace = TestSupport::ReadFileLines(s_runs->dirs[i].Path() + "/trace.txt");
            if (const char* keep = std::getenv("TARNWICK_CONTROLS_KEEP"))
                TestSupport::WriteFileText(std::string(keep) + "/fight" + std::to_string(i) + ".trace",
                                           TestSupport::ReadFileText(s_runs->dirs[i].Path() + "/trace.txt"));
        }
    }
    static void TearDownTestSuite()
    {
        delete s_runs;
        s_runs = nullptr;
    }
    struct Runs {
        TestSupport::ScopedTempDir dirs[2];
        PlayThrough::RunResult runs[2];
    };
    static const int FRAMES = 5000; // stops a run whose script waits in vain
    static Runs* s_runs;
};

ControlsRunFights::Runs* ControlsRunFights::s_runs = nullptr;

// The hero fought with one finger's quick taps: a monster dies within a
// chain (its second blow or later, the blows counted by the combo), and
// after every kill the stick walks him on to the next monster, to the
// level's end.
TEST_F(ControlsRunFights, AfterAKillInAChainTheStickWalksTheHeroOn)
{
    const PlayThrough::RunResult& run = s_runs->runs[0];
    EXPECT_EQ(run.status, 0);
    const Lines& lines = run.trace;
    ASSERT_GE(Find(lines, "play enter level"), 0);
    int chainKills = 0, kills = 0;
    for (int at = Find(lines, "play enemy-killed"); at >= 0; at = Find(lines, "play enemy-killed", at + 1)) {
        ++kills;
        // The blow that killed it is the last one before it dies.
        int blow = at - 1;
        while (blow >= 0 && lines[blow].compare(0, 15, "play combo-hit ") != 0) --blow;
        if (blow >= 0 && lines[blow] != "play combo-hit 1") ++chainKills;
    }
    EXPECT_GE(chainKills, 1) << "no monster died within a chain";
    const int summary = Find(lines, "summary kills");
    ASSERT_GE(summary, 0) << "the fight stopped after " << kills << " kills";
    EXPECT_GE(kills, 4);
    // Between two kills the hero walks: the way to the nearest monster
    // changes while the stick is held.
    for (int at = Find(lines, "play enemy-killed"); at >= 0 && at < summary;
         at = Find(lines, "play enemy-killed", at + 1)) {
        const int next = Find(lines, "play enemy-killed", at + 1);
        if (next < 0 || next > summary) break;
        std::vector<std::string> aims;
        for (int h = Find(lines, "play hunt stick", at); h >= 0 && h < next; h = Find(lines, "play hunt stick", h + 1))
            aims.push_back(lines[h]);
        for (size_t k = 4; k < aims.size(); ++k)
            EXPECT_FALSE(aims[k] == aims[k - 1] && aims[k] == aims[k - 2] && aims[k] == aims[k - 3] &&
                         aims[k] == aims[k - 4])
                << "the hero stood still for two seconds with the stick held: " << aims[k];
    }
}

// Two fingers at once: the stick held from the level's first half second
// to its end while the other finger strikes; the blows land and the
// monsters fall without the stick ever being let go.
TEST_F(ControlsRunFights, TwoFingersWalkAndStrikeAtOnce)
{
    const PlayThrough::RunResult& run = s_runs->runs[1];
    EXPECT_EQ(run.status, 0);
    const Lines& lines = run.trace;
    const int level = Find(lines, "play enter level");
    ASSERT_GE(level, 0);
    // The stick taken after the walk into the level.
    const int walked = Find(lines, "event screen release 102 230 515 0", level);
    ASSERT_GE(walked, 0);
    const int held = Find(lines, "event screen touch 100 130 515 0", walked);
    ASSERT_GE(held, 0);
    // The fight's end: the summary, or the world map opened by the exit.
    int summary = Find(lines, "summary kills", held);
    const int map = Find(lines, "map enter", held);
    if (summary < 0 || (map >= 0 && map < summary)) summary = map;
    ASSERT_GE(summary, 0);
    int kills = 0, strikes = 0;
    const std::string release = "event screen release 102 ";
    for (int at = held + 1; at < summary; ++at) {
        const std::string& line = lines[at];
        if (line.compare(0, 17, "play enemy-killed") == 0) ++kills;
        if (line == "event screen touch 100 866 515 1") ++strikes;
        const bool firstFinger = line.size() > 2 && line.compare(line.size() - 2, 2, " 0") == 0;
        EXPECT_FALSE(line.compare(0, release.size(), release) == 0 && firstFinger) << "the stick was let go: " << line;
    }
    EXPECT_GE(kills, 4);
    EXPECT_GE(strikes, 10);
}

// Two fingers again, the stick held towards the first level's chest and the
// other finger striking, until the chest opens; a little later the run ends.
std::string ToTheChest()
{
    PlayThrough::Steps steps = TwoFingersFollowing("play chest stick");
    steps.After("sound effect SFX_COMMON_CHEST_OPEN_", 0, "release 130 515 0");
    steps.Then(40, "exit");
    return steps.Text();
}

// A chest struck open by the real program: it sounds its opening, the hero
// says one of his chest lines and, from his next update, talks.
TEST(ControlsRun, AChestStruckOpenMakesTheHeroTalk)
{
    TestSupport::ScopedTempDir dir;
    ASSERT_TRUE(PlayThrough::WritePinnedMapProgress(dir.Path() + "/saves"));
    // The frame limit stops a run whose script waits in vain.
    const PlayThrough::RunResult run = PlayThrough::RunGame(dir.Path(), ToTheChest(), 3000, {});
    if (const char* keep = std::getenv("TARNWICK_CONTROLS_KEEP"))
        TestSupport::WriteFileText(std::string(keep) + "/chest.trace", TestSupport::ReadFileText(dir.Path() + "/trace.txt"));
    EXPECT_EQ(run.status, 0);
    const Lines& lines = run.trace;
    const int level = Find(lines, "play enter level");
    ASSERT_GE(level, 0);
    ASSERT_GT(Find(lines, "play chest stick", level), level);
    const int opened = Find(lines, "sound effect SFX_COMMON_CHEST_OPEN_", level);
    ASSERT_GT(opened, level) << "the chest was not opened";
    const int frame = Find(lines, "swap", opened);
    const int line = Find(lines, "sound voice VO_PLAYER_CHEST_", opened);
    ASSERT_GT(line, opened);
    EXPECT_LT(line, frame) << "the hero's line comes with the opening";
    const int talks = Find(lines, "play hero talks", line);
    ASSERT_GT(talks, line);
    const int nextFrame = Find(lines, "swap", frame + 1);
    EXPECT_LT(talks, nextFrame) << "he talks from the next frame on";
    EXPECT_EQ(Find(lines, "play chest stick", opened), -1) << "no chest is left to walk at";
}

// Strokes of the pad's stick from its centre (130, 515) by (dx, dy), 100
// pixels being full speed.
std::string StickAt(int dx, int dy) { return std::to_string(130 + dx) + " " + std::to_string(515 + dy) + " 0"; }

// From the village's spawn to a place between the trainer and the old hag
// (she stays by the pond with the runs' seed), where both talk: the button
// talks to her, the latest. Then east until she is out of reach, and the
// button talks to the trainer, still beside the hero; then west until he is
// out of reach (she talks again on the way), and the button talks to her.
std::string TwoVillagers()
{
    PlayThrough::Steps steps;
    steps.After("play enter village", 150, "touch " + StickAt(0, 0)).Then(1, "move " + StickAt(50, 0));
    steps.Then(1, "move " + StickAt(100, 0)).Then(51, "release " + StickAt(100, 0));
    steps.Then(2, "touch " + StickAt(0, 0)).Then(1, "move " + StickAt(0, 50)).Then(1, "move " + StickAt(0, 100));
    steps.Then(45, "release " + StickAt(0, 100));
    const auto tapAndClose = [&](const std::string& screen) {
        steps.Then(20, "touch 866 515 1").Then(2, "release 866 515 1");
        steps.After("game screen " + screen, 30, "key back");
    };
    tapAndClose("37");
    steps.Then(20, "touch " + StickAt(0, 0)).Then(1, "move " + StickAt(100, 0));
    steps.After("play citizen-leaves OldHag", 0, "release " + StickAt(100, 0));
    tapAndClose("22");
    steps.Then(20, "touch " + StickAt(0, 0)).Then(1, "move " + StickAt(-100, 0));
    steps.After("play citizen-leaves Trainer", 0, "release " + StickAt(-100, 0));
    tapAndClose("37");
    steps.Then(20, "exit");
    return steps.Text();
}

// Two townsfolk within the hero's reach, by the real program: the attack
// button talks to one of them as long as one is there, the latest to come,
// or the one still there when the latest is left.
TEST(ControlsRun, TheTalkButtonStaysWhileAVillagerIsStillInReach)
{
    TestSupport::ScopedTempDir dir;
    ASSERT_TRUE(TestSupport::WriteTutorialDoneProgress(dir.Path() + "/saves"));
    std::string progress = TestSupport::ReadFileText(dir.Path() + "/saves/save_progress.xml");
    ASSERT_TRUE(PlayThrough::SetSavedKey(progress, "/progress", "oldhag", "true"));
    ASSERT_TRUE(TestSupport::WriteFileText(dir.Path() + "/saves/save_progress.xml", progress));
    // The frame limit stops a run whose script waits in vain.
    const PlayThrough::RunResult run = PlayThrough::RunGame(dir.Path(), TwoVillagers(), 3000, {});
    if (const char* keep = std::getenv("TARNWICK_CONTROLS_KEEP"))
        TestSupport::WriteFileText(std::string(keep) + "/villagers.trace", TestSupport::ReadFileText(dir.Path() + "/trace.txt"));
    EXPECT_EQ(run.status, 0);
    const Lines& lines = run.trace;
    const int both = std::max(Find(lines, "play citizen-talks Trainer"), Find(lines, "play citizen-talks OldHag"));
    ASSERT_GE(Find(lines, "play citizen-talks Trainer"), 0);
    ASSERT_GE(Find(lines, "play citizen-talks OldHag"), 0);
    const int first = Find(lines, "play citizen-visited ", both);
    ASSERT_GE(first, 0) << "the button talks while both are in reach";
    EXPECT_EQ(lines[first], "play citizen-visited OldHag") << "to the latest to come";
    EXPECT_GT(Find(lines, "play citizen-leaves ", both), first) << "both were still in reach at the tap";

    // The stick flicked off its base in one move and held walks the hero
    // east (a finger that crosses the base's edge in one move is followed).
    const int flick = Find(lines, "event screen move 101 230 515 0", first);
    ASSERT_GE(flick, 0);
    EXPECT_GE(Find(lines, "play walk at ", flick), 0) << "the stick moved nothing";

    // She is left; he is still beside the hero.
    const int herLeave = Find(lines, "play citizen-leaves OldHag", first);
    ASSERT_GE(herLeave, 0);
    const int second = Find(lines, "play citizen-visited ", herLeave);
    ASSERT_GE(second, 0) << "the button went back to the attack with the trainer still in reach";
    EXPECT_EQ(lines[second], "play citizen-visited Trainer");
    EXPECT_GE(Find(lines, "game screen 22", second), 0);
    const int hisEarlyLeave = Find(lines, "play citizen-leaves Trainer", herLeave);
    EXPECT_TRUE(hisEarlyLeave < 0 || hisEarlyLeave > second) << "he was still in reach at the tap";

    // He is left after she came again.
    const int hisLeave = Find(lines, "play citizen-leaves Trainer", second);
    ASSERT_GE(hisLeave, 0);
    const int again = Find(lines, "play citizen-talks OldHag", second);
    ASSERT_GE(again, 0);
    ASSERT_LT(again, hisLeave);
    const int third = Find(lines, "play citizen-visited ", hisLeave);
    ASSERT_GE(third, 0) << "the button went back to the attack with the old hag still in reach";
    EXPECT_EQ(lines[third], "play citizen-visited OldHag");
    const int herLateLeave = Find(lines, "play citizen-leaves OldHag", hisLeave);
    EXPECT_TRUE(herLateLeave < 0 || herLateLeave > third) << "she was still in reach at the tap";
}

} // namespace

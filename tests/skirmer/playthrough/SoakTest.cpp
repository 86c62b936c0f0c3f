// A long run of the real program: the hero walks from the village over the
// world map into an adventure and back, over and over, fighting what he meets, while the
// test reads the program's resident memory from /proc. Memory and the
// level's creature and object counts must stay bounded. Half an hour by
// default; TARNWICK_SOAK_SECONDS sets another length.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>

#include "GameRun.h"
#include "support/TestSupport.h"

using namespace PlayThrough;

namespace {

// VmRSS of the process in kilobytes; -1 when it is gone.
long ResidentKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 6, "VmRSS:") == 0) return std::atol(line.c_str() + 6);
    return -1;
}

struct Counts {
    std::vector<int> village, level; // creatures at each entry
};

Counts EntryCounts(const Lines& lines)
{
    Counts counts;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].compare(0, 14, "play entities ") != 0) continue;
        const int entities = std::atoi(lines[i].c_str() + 14);
        // The entry line a few lines above says where the hero is.
        for (size_t back = i; back > 0 && back + 8 > i; --back) {
            if (lines[back - 1].compare(0, 18, "play enter village") == 0) {
                counts.village.push_back(entities);
                break;
            }
            if (lines[back - 1].compare(0, 16, "play enter level") == 0) {
                counts.level.push_back(entities);
                break;
            }
        }
    }
    return counts;
}

int MaxOf(const std::vector<int>& values, size_t from, size_t to)
{
    int most = 0;
    for (size_t i = from; i < to && i < values.size(); ++i) most = std::max(most, values[i]);
    return most;
}

// How long the hero fights in each level before he takes the HUD's way home.
const int FIGHT_FRAMES = 1200;
// The world map's GO on a 1024 x 600 display (checked against the trace).
const int GO_X = 928, GO_Y = 385;
// The run's frame limit for each second of the soak: a frame a millisecond,
// faster than any machine draws them, so only the test ends the run.
const int SOAK_FRAMES_PER_SECOND = 1000;

// The player of the loop answers what the game shows, whenever it shows it,
// so that no screen that opens out of turn can throw the loop off and every
// return to the village starts the next trip:
// - the village: once any notice of the return has been shut, the stick
//   leads the hero round to the exit;
// - the world map: GO (or GET, which opens the out-of-energy screen, where
//   the energy is refilled for gems) and GO again whenever the map is back
//   on top;
// - a level: a few steps in, blows both ways for FIGHT_FRAMES with the
//   fallen monsters' stars collected, then the HUD's way home and its Yes
//   (once more if the first tap went astray); a
//   level won shows its summary, whose Wait keeps the hero fighting; a fall
//   is answered by a revive for gems; a level-up by its Back; a level's
//   exit, should the fight take him into it, opens the world map, whose GO
//   takes him on to the next place;
// - any other screen (a notice, an offer, the quests of a citizen bumped
//   into, a prompt of a stray back key) is shut by the back key.
std::string SoakScript()
{
    Steps steps;
    for (const char* screen : {"2", "4", "9", "10", "11", "12", "14", "15", "16", "17", "18", "19", "30", "31", "32",
                               "33", "34", "35", "36", "37"})
        steps.On(std::string("game screen ") + screen, 10, "key back");
    // The buttons of screens that come in the middle of things take a finger
    // of their own (3), so that a tap of the loop's own (2) at the same
    // moment cannot spoil either. The summary's Wait is tapped twice: a tap
    // that lands while the screen still slides in is lost, and a summary
    // left open would end the loop.
    for (const char* button : {"level-up open back", "revive button revive", "summary button wait",
                               "locked button pay", "return open yes"})
        steps.On(button, 10, "touch @ 3").On(button, 12, "release @ 3");
    steps.On("summary button wait", 60, "touch @ 3").On("summary button wait", 62, "release @ 3");
    // GO where the map traces it on entry (GET, a little lower, when the
    // energy is spent: it opens the out-of-energy screen), and GO at its
    // own spot whenever the map is back on top after a screen over it.
    steps.On("map button go", 40, "touch @ 2").On("map button go", 42, "release @ 2");
    const std::string go = std::to_string(GO_X) + " " + std::to_string(GO_Y) + " 2";
    steps.On("game screen 8", 60, "touch " + go).On("game screen 8", 62, "release " + go);
    steps.On("play loot xp", 0, "touch 130 515 0").On("play loot xp", 2, "move @ 0").On("play loot xp", 18, "release @ 0");

    // The hero comes back anywhere in the spawn box at the village's left
    // end; heading straight right from there he may run into the monument's
    // foot or a house's corner and stand. So the stick takes him to the
    // top-left corner, along the top edge behind the houses, and down the
    // far right side into the exit: walls he can slide along all the way.
    // Each leg a fresh stroke of the stick: the knob follows a finger only
    // while it stays near it, so a finger swept round to a new heading
    // would lose it.
    steps.Whenever("play enter village");
    int delay = 60;
    for (const auto& leg : {std::make_pair(-100, 0), std::make_pair(0, -100), std::make_pair(100, 0),
                            std::make_pair(0, 85)}) {
        const int x = 130 + leg.first, y = 515 + leg.second;
        steps.Then(delay, "release 130 515 0").Then(1, "touch 130 515 0");
        steps.Then(1, "move " + std::to_string(130 + leg.first / 2) + " " + std::to_string(515 + leg.second / 2) + " 0");
        steps.Then(1, "move " + std::to_string(x) + " " + std::to_string(y) + " 0");
        delay = leg.first < 0 ? 45 : leg.second < 0 ? 130 : 280;
    }
    steps.Then(200, "release 130 515 0");
    steps.On("play exit-reached", 0, "release 130 515 0");

    // Traced in levels only, with the centre of the way home.
    steps.Whenever("play hud village").Then(10, "touch 130 515 0").Then(1, "move 180 515 0");
    steps.Then(1, "move 230 515 0").Then(30, "release 230 515 0");
    steps.Fight(FIGHT_FRAMES);
    // The way home, tapped again twice in case a screen that opened at that
    // moment took the tap; by then the hero is on his way and the taps meet
    // the loading screen or an empty spot of the village.
    for (int tap = 0; tap < 3; ++tap) steps.Then(tap == 0 ? 20 : 118, "touch @ 2").Then(2, "release @ 2");
    return steps.Text();
}

} // namespace

TEST(Soak, LevelsPlayedInALoopKeepMemoryAndCountsBounded)
{
    const char* setting = std::getenv("TARNWICK_SOAK_SECONDS");
    const int seconds = setting && std::atoi(setting) > 0 ? std::atoi(setting) : 1800;
    TestSupport::ScopedTempDir dir;
    // The loop has no end of its own; the test ends the run.
    const std::string script = SoakScript();
    // The saves of a hero past the tutorial (which holds the village exit
    // shut) and at level 10, so the loop is not cut short by a death early
    // on, with the gems a player of that level has for energy refills, who
    // has already seen the notices of the old hag and of the perks.
    std::string progress = TestSupport::ReadFileText(TestSupport::SourceDir() +
                                                     "/content/pak/data-premium/save/progress_defaults.xml");
    ASSERT_TRUE(SetSavedKey(progress, "tutorial", "complete", "true"));
    ASSERT_TRUE(SetSavedKey(progress, "collectible", "4", "10.0"));
    ASSERT_TRUE(SetSavedKey(progress, "collectible", "3", "1000.0"));
    ASSERT_TRUE(SetSavedKey(progress, "/progress", "oldhag", "true"));
    ASSERT_TRUE(SetSavedKey(progress, "perks", "notified", "100"));
    ASSERT_TRUE(TestSupport::MakeDirs(dir.Path() + "/saves"));
    ASSERT_TRUE(WriteSave(dir.Path(), "progress", progress));
    const int frameLimit = std::min(seconds, INT_MAX / SOAK_FRAMES_PER_SECOND) * SOAK_FRAMES_PER_SECOND;
    const pid_t pid = StartGame(dir.Path(), script, frameLimit, {});
    ASSERT_GT(pid, 0);

    std::vector<long> samples;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    bool alive = true;
    while (std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::seconds(5));
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            alive = false;
            break;
        }
        const long kb = ResidentKb(pid);
        if (kb > 0) samples.push_back(kb);
    }
    int status = 0;
    if (alive) {
        kill(pid, SIGTERM); // the program ends in order on SIGTERM
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ASSERT_TRUE(alive) << "the program ended on its own before the soak's end";

    const Lines lines = TestSupport::ReadFileLines(dir.Path() + "/trace.txt");
    // TARNWICK_SOAK_KEEP names a folder that receives the run's script and
    // trace, to see where a loop went astray.
    if (const char* keep = std::getenv("TARNWICK_SOAK_KEEP")) {
        TestSupport::WriteFileText(std::string(keep) + "/script.txt", script);
        TestSupport::WriteFileText(std::string(keep) + "/trace.txt",
                                   TestSupport::ReadFileText(dir.Path() + "/trace.txt"));
    }
    const int go = Find(lines, "map button go");
    if (go >= 0) {
        EXPECT_EQ(lines[go], "map button go " + std::to_string(GO_X) + " " + std::to_string(GO_Y));
    }
    int refills = 0;
    for (int at = Find(lines, "locked button pay"); at >= 0; at = Find(lines, "locked button pay", at + 1)) ++refills;
    const Counts counts = EntryCounts(lines);
    ASSERT_GE(counts.level.size(), 3u) << "levels entered";
    ASSERT_GE(counts.village.size(), 3u) << "returns to the village";
    // The village is kept aside while a level runs: it must come back the
    // same, not fuller. A level is loaded afresh each time: its counts vary
    // with its spawners, but later visits may not grow past the early ones.
    const std::vector<int>& v = counts.village;
    EXPECT_LE(*std::max_element(v.begin() + 1, v.end()), v[1] + 4) << "creatures pile up in the village";
    const size_t third = counts.level.size() / 3 + 1;
    EXPECT_LE(MaxOf(counts.level, counts.level.size() - third, counts.level.size()),
              2 * MaxOf(counts.level, 0, third) + 10)
        << "creatures pile up in the levels";
    int falls = 0;
    for (int at = Find(lines, "play player-died"); at >= 0; at = Find(lines, "play player-died", at + 1)) ++falls;
    if (falls > 0) std::printf("soak: the hero fell %d times and stood up again for gems\n", falls);
    if (refills > 0) std::printf("soak: the energy ran out %d times and was refilled for gems\n", refills);

    // Memory: after the first quarter (caches filled, the sanitizer's
    // quarantine warmed) the last quarter may not rise much above the second.
    ASSERT_GE(samples.size(), 8u);
    const size_t quarter = samples.size() / 4;
    const long early = *std::max_element(samples.begin() + quarter, samples.begin() + 2 * quarter);
    const long late = *std::max_element(samples.end() - quarter, samples.end());
    EXPECT_LE(late, early + early / 5 + 32 * 1024) << "resident memory grew from " << early << " kB to " << late
                                                  << " kB";
    std::printf("soak: %zu level visits, %zu returns, resident %ld kB (second quarter) and %ld kB (last)\n",
                counts.level.size(), counts.village.size(), early, late);
}

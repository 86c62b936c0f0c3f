// The real program fights the first boss from scripted input: a hero ready
// for it walks out of the village, picks the boss's place on the world map,
// fights the Ball in its arena to its death, and the level summary shows
// the win, which the saved progress keeps: the next boss is due and the won
// place waits for a new spot. Read back from the trace in its order, with a
// picture of the arena during the Ball's intro compared with its golden
// (TARNWICK_UPDATE_GOLDEN=1 rewrites it). TARNWICK_BOSSRUN_KEEP=DIR keeps
// the run's trace there.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <thread>

#include "GameRun.h"
#include "support/ProgramShots.h"
#include "support/BossRunScript.h"
#include "support/TestSupport.h"

namespace {

using PlayThrough::Lines;

// The number after "life" in a "play boss" line.
int BossLife(const std::string& line)
{
    const size_t at = line.find(" life ");
    return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + 6);
}

TEST(BossRun, TheFirstBossIsFoughtToItsDeathFromTheWorldMap)
{
    TestSupport::ScopedTempDir dir;
    ASSERT_TRUE(TestSupport::WriteBossReadyProgress(dir.Path() + "/saves"));
    std::string script;
    TestSupport::AppendBossRun(script);
    script += "+20 exit\n";
    // The rounds outlast the fight; once the summary shows, the run is ended
    // in order (SIGTERM) rather than played to the last round. The picture
    // is taken during the Ball's intro, when nothing the hero does moves.
    const pid_t pid = PlayThrough::StartScripted(dir.Path(), script, {{"boss_fight", 100, "play boss Ball 0"}});
    ASSERT_GT(pid, 0);
    const std::string tracePath = dir.Path() + "/trace.txt";
    int status = 0;
    bool ended = false;
    for (int waited = 0; !ended; ++waited) {
        ended = waitpid(pid, &status, WNOHANG) == pid;
        if (ended) break;
        const Lines so_far = TestSupport::ReadFileLines(tracePath);
        const int shown = TestSupport::FindLine(so_far, "summary kills");
        if (shown >= 0 && static_cast<int>(so_far.size()) > shown + 40) kill(pid, SIGTERM);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    PlayThrough::RunResult run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.trace = TestSupport::ReadFileLines(tracePath);
    if (const char* keep = std::getenv("TARNWICK_BOSSRUN_KEEP")) {
        std::string text;
        for (const std::string& line : run.trace) text += line + "\n";
        TestSupport::WriteFileText(std::string(keep) + "/bossrun.trace", text);
    }
    ASSERT_EQ(run.status, 0);
    const Lines& lines = run.trace;

    // The village, the map with the first boss's place where the script
    // taps it, and its arena.
    int at = TestSupport::FindLine(lines, "play enter village");
    ASSERT_GE(at, 0);
    at = TestSupport::FindLine(lines, "map enter", at);
    ASSERT_GE(at, 0);
    EXPECT_EQ(TestSupport::FindLine(lines, "map place BossOne 563 375", at), TestSupport::FindLine(lines, "map place BossOne", at))
        << "the boss's place is open where the script taps it";
    at = TestSupport::FindLine(lines, "map go game/worlds/world_01/level_boss_ball.xml", at);
    ASSERT_GE(at, 0);
    at = TestSupport::FindLine(lines, "load done", at);
    ASSERT_GE(at, 0);
    at = TestSupport::FindLine(lines, "play enter level", at);
    ASSERT_GE(at, 0);

    // The fight: the intro at full life, then the Ball's life falls to its
    // death.
    at = TestSupport::FindLine(lines, "play boss Ball 0 life ", at);
    ASSERT_GE(at, 0) << "the hero walked into the fight's sensor";
    int life = BossLife(lines[at]), states = 0;
    EXPECT_GT(life, 0);
    for (int line = TestSupport::FindLine(lines, "play boss Ball", at); line >= 0;
         line = TestSupport::FindLine(lines, "play boss Ball", line + 1)) {
        const int now = BossLife(lines[line]);
        EXPECT_LE(now, life) << lines[line];
        life = now;
        ++states;
    }
    EXPECT_GT(states, 10);
    const int killed = TestSupport::FindLine(lines, "play enemy-killed Ball", at);
    ASSERT_GE(killed, 0) << "the Ball died; its life was " << life;
    const int won = TestSupport::FindLine(lines, "summary kills 1 reward +", killed);
    EXPECT_GE(won, 0) << "the summary shows the win";

    EXPECT_TRUE(TestSupport::MatchesShot(dir.Path() + "/boss_fight.ppm",
                                         TestSupport::SourceDir() + "/tests/skirmer/game_states/data/boss_fight.png"));

    // The saved progress: the second boss is due, a level step above the
    // first, and the won place is to be placed afresh.
    const std::string progress = PlayThrough::ReadSave(dir.Path(), "progress");
    EXPECT_NE(progress.find("<key name=\"boss_idx\" type=\"int\">1</key>"), std::string::npos) << progress;
    EXPECT_NE(progress.find("<key name=\"boss_lvl\" type=\"int\">10</key>"), std::string::npos) << progress;
    const size_t place = progress.find("<node name=\"BossOne\">");
    ASSERT_NE(place, std::string::npos) << progress;
    const std::string wonPlace = progress.substr(place, progress.find("</node>", place) - place);
    EXPECT_NE(wonPlace.find("<key name=\"position\" type=\"int\">-1</key>"), std::string::npos) << wonPlace;
}

} // namespace

// The real program from start-up, with the tutorial done (the tutorial holds
// the village's exit shut; its own run is TutorialRunTest): the village
// loads, the pad's stick walks the hero into the village exit, the world
// map opens and its GO loads the chosen adventure with the village kept
// aside, the hero fights its monsters with the attack button and walks
// into the level's exit, which opens the world map again. Its BACK leaves
// him in the level, where he walks into the exit once more; this time GO
// takes him to the next place, the village still set aside, and the HUD's
// way home brings the village back with the hero on its spawn point. Read
// back from the trace, keyed to its order, not to frames or time. Played
// twice under one seed and a fixed frame step, the two traces agree line
// for line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <sstream>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <functional>

#include "../io/GameStorage.h"
#include "GameRun.h"
#include "skirmer/common/CipherKeys.h"
#include "skirmer/common/Collectibles.h"
#include "zelk/base/Crc32.h"
#include "support/BossRunScript.h"
#include "support/TestSupport.h"

namespace {

typedef std::vector<std::string> Lines;

// The two numbers after the prefix ("play enter level 80 384").
void Place(const std::string& line, const std::string& prefix, int& x, int& y)
{
    std::istringstream in(line.substr(prefix.size()));
    in >> x >> y;
}

// Whether the place lies in the square spawn area of that centre and half side.
bool InSpawn(int x, int y, int cx, int cy, int half)
{
    return x >= cx - half && x <= cx + half && y >= cy - half && y <= cy + half;
}

const int FIGHT_FRAMES = 1300;
const int FRAME_LIMIT = 4800; // stops a run whose script waits in vain

// The stick held right (the finger put down by the line before) with blows
// that break the pots in the way, let go when the hero reaches the level's
// exit.
void OnToTheExit(PlayThrough::Steps& steps)
{
    steps.Then(1, "move 180 515 0").Then(1, "move 230 515 0");
    for (int blow = 0; blow < 80; ++blow) steps.Tap(2, 866, 515, 1);
    steps.After("play exit-reached", 0, "release 230 515 0");
}

// The walk, keyed to what the trace shows: the pad's stick held right from
// the village's first frames to its exit, GO on the map, a few steps into
// the level, blows both ways, then on to the level's exit; the map's BACK
// (the back key), on to the exit again from where BACK put him; GO on the
// map, the HUD's way home and its Yes in the next place, and the end a
// little after the village is back. A level-up screen, when the fight
// raises one, is closed by its Back wherever it comes.
std::string AdventureWalk()
{
    PlayThrough::Steps steps;
    steps.IntoTheFirstLevel();
    // A level-up screen takes the stick's finger: once it has closed, the
    // stick is held right again, as on the way to the exit.
    steps.On("level-up open back", 16, "touch 130 515 0")
        .On("level-up open back", 17, "move 180 515 0")
        .On("level-up open back", 18, "move 230 515 0");
    steps.Fight(FIGHT_FRAMES);
    OnToTheExit(steps.Then(2, "touch 130 515 0"));
    steps.After("map button go", 30, "key back");
    OnToTheExit(steps.After("map back", 20, "touch 130 515 0"));
    steps.After("map button go", 10, "touch @ 2").Then(2, "release @ 2");
    steps.After("play hud village", 20, "touch @ 2").Then(2, "release @ 2");
    steps.After("return open yes", 10, "touch @ 2").Then(2, "release @ 2");
    steps.After("play enter village", 60, "exit");
    return steps.Text();
}

// A run's trace as it must repeat: without the wall time some lines report
// ("load done 412 ms", "frame-time ...") and with the run's own directory
// named "DIR". The sounds asked for are left out too: some are asked for
// only once an earlier one has ended, which the audio thread decides at the
// wall clock's pace.
Lines Repeatable(const Lines& lines, const std::string& dir)
{
    Lines kept;
    for (std::string line : lines) {
        if (line.compare(0, 11, "frame-time ") == 0 || line.compare(0, 6, "sound ") == 0) continue;
        if (line.compare(0, 10, "load done ") == 0) line = "load done";
        for (size_t at = line.find(dir); at != std::string::npos; at = line.find(dir, at))
            line.replace(at, dir.size(), "DIR");
        kept.push_back(line);
    }
    return kept;
}

// The adventure walk played twice from the same saves, script, seed and
// fixed 25 ms step; both runs are kept for the tests below.
class PlayRunAdventure : public ::testing::Test {
protected:
    struct Runs {
        TestSupport::ScopedTempDir dirs[2];
        PlayThrough::RunResult runs[2];
    };
    static void SetUpTestSuite()
    {
        s_runs = new Runs();
        for (int i = 0; i < 2; ++i) {
            const std::string dir = s_runs->dirs[i].Path();
            if (!PlayThrough::WritePinnedMapProgress(dir + "/saves")) return;
            s_runs->runs[i] = PlayThrough::RunGame(dir, AdventureWalk(), FRAME_LIMIT, {});
        }
    }
    static void TearDownTestSuite()
    {
        // TARNWICK_PLAYRUN_KEEP=DIR keeps both traces there, to compare after a failure.
        if (const char* keep = std::getenv("TARNWICK_PLAYRUN_KEEP"))
            for (int i = 0; i < 2; ++i)
                TestSupport::WriteFileText(std::string(keep) + "/run" + std::to_string(i) + ".trace",
                                           TestSupport::ReadFileText(s_runs->dirs[i].Path() + "/trace.txt"));
        delete s_runs;
        s_runs = nullptr;
    }
    static Runs* s_runs;
};

PlayRunAdventure::Runs* PlayRunAdventure::s_runs = nullptr;

TEST_F(PlayRunAdventure, TheHeroWalksIntoALevelFightsItsMonstersAndComesBack)
{
    ASSERT_EQ(s_runs->runs[0].status, 0);
    const Lines& lines = s_runs->runs[0].trace;
    EXPECT_EQ(TestSupport::FindLine(lines, "frame-limit"), -1) << "the run ended by its script";

    // Start-up: the village, loaded on the normal road.
    int at = TestSupport::FindLine(lines, "load level game/worlds/world_01/level_town.xml");
    ASSERT_GE(at, 0);
    EXPECT_GT(at, TestSupport::FindLine(lines, "load character-data"));
    at = TestSupport::FindLine(lines, "play enter village", at);
    ASSERT_GE(at, 0);
    int x = 0, y = 0;
    Place(lines[at], "play enter village", x, y);
    EXPECT_TRUE(InSpawn(x, y, 120, 384, 32)) << "the hero starts in the village's spawn area: " << lines[at];
    // The entry's own lines come before the play screen shows.
    const int shown = TestSupport::FindLine(lines, "game screen 1", at);
    ASSERT_GE(shown, 0);
    const int pad = TestSupport::FindLine(lines, "play pad 1 hit 866 515", at);
    EXPECT_GT(pad, at);
    EXPECT_LT(pad, shown);
    // The village's six townsfolk and its statue are there.
    const int named = TestSupport::FindLine(lines, "play named Captain Herbalist OldHag Player Smith Statue Trainer Troll", at);
    EXPECT_GT(named, pad);
    EXPECT_LT(named, shown);
    at = shown;

    // The exit opens the world map; its GO loads the forest's level with the
    // village kept aside.
    at = TestSupport::FindLine(lines, "play exit-reached -", at);
    ASSERT_GE(at, 0);
    at = TestSupport::FindLine(lines, "map enter", at);
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines[at], "map enter 4 selected Forest");
    EXPECT_EQ(TestSupport::FindLine(lines, "map button go 928 385", at), at + 1);
    at = TestSupport::FindLine(lines, "map go", at);
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines[at], "map go game/worlds/world_01/level1.xml");
    at = TestSupport::FindLine(lines, "play leave", at);
    ASSERT_GE(at, 0);
    Place(lines[at], "play leave", x, y);
    EXPECT_GE(x, 950) << "the hero walked to the exit";
    for (const char* step : {"load start", "load creature-script", "load character-data", "load world-push",
                             "load atlases", "load level game/worlds/world_01/level1.xml", "load sounds",
                             "load effects", "load done"}) {
        at = TestSupport::FindLine(lines, step, at);
        ASSERT_GE(at, 0) << step;
    }
    at = TestSupport::FindLine(lines, "play enter level", at);
    ASSERT_GE(at, 0);
    Place(lines[at], "play enter level", x, y);
    EXPECT_TRUE(InSpawn(x, y, 80, 384, 32)) << "the hero starts in the level's spawn area: " << lines[at];

    // The fight: the hero's blows land and a monster of the level dies, and
    // the hero lives to reach the exit.
    const int exit = TestSupport::FindLine(lines, "play exit-reached -", at);
    ASSERT_GE(exit, 0);
    const int hit = TestSupport::FindLine(lines, "play combo-hit", at);
    EXPECT_TRUE(hit >= 0 && hit < exit) << "a blow landed";
    const int kill = TestSupport::FindLine(lines, "play enemy-killed", at);
    EXPECT_TRUE(kill >= 0 && kill < exit) << "a monster died";
    const int died = TestSupport::FindLine(lines, "play player-died", at);
    EXPECT_TRUE(died < 0 || died > exit);

    // The level's exit opens the world map over the level; its BACK closes
    // it and leaves the hero in the level, no load between.
    at = TestSupport::FindLine(lines, "map enter", exit);
    ASSERT_GE(at, 0) << "the level's exit opens the world map";
    const int home = TestSupport::FindLine(lines, "load start", exit);
    EXPECT_TRUE(home < 0 || home > at) << "the exit no longer goes home";
    at = TestSupport::FindLine(lines, "map back", at);
    ASSERT_GE(at, 0);
    const int again = TestSupport::FindLine(lines, "play exit-reached -", at);
    ASSERT_GE(again, 0) << "the hero, still in the level, reached its exit again";
    const int loaded = TestSupport::FindLine(lines, "load start", at);
    EXPECT_TRUE(loaded < 0 || loaded > again) << "BACK loads nothing";

    // GO from there: the next place loads, the village still set aside and
    // the level left behind cleared.
    at = TestSupport::FindLine(lines, "map enter", again);
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines[at], "map enter 4 selected Forest");
    at = TestSupport::FindLine(lines, "map go", at);
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines[at], "map go game/worlds/world_01/level1.xml");
    for (const char* step : {"load start", "load character-data", "load world-clear-kept-aside", "load atlases",
                             "load level game/worlds/world_01/level1.xml", "load done"}) {
        at = TestSupport::FindLine(lines, step, at);
        ASSERT_GE(at, 0) << step;
    }
    at = TestSupport::FindLine(lines, "play enter level", at);
    ASSERT_GE(at, 0);
    Place(lines[at], "play enter level", x, y);
    EXPECT_TRUE(InSpawn(x, y, 80, 384, 32)) << "the hero starts in the next place's spawn area: " << lines[at];

    // Home through the HUD: the return road gives the village back.
    at = TestSupport::FindLine(lines, "return open yes", at);
    ASSERT_GE(at, 0) << "the HUD's way home opened its prompt";
    const int back = TestSupport::FindLine(lines, "load world-pop", at);
    ASSERT_GE(back, 0);
    at = TestSupport::FindLine(lines, "load event-5", back);
    ASSERT_GE(at, 0);
    at = TestSupport::FindLine(lines, "load done", at);
    ASSERT_GE(at, 0);
    at = TestSupport::FindLine(lines, "play enter village", at);
    ASSERT_GE(at, 0);
    const int read = TestSupport::FindLine(lines, "load character-data", back);
    EXPECT_TRUE(read < 0 || read > at) << "the return road reads no character data";
    const int level = TestSupport::FindLine(lines, "load level", back);
    EXPECT_TRUE(level < 0 || level > at) << "nor a level file";
    Place(lines[at], "play enter village", x, y);
    EXPECT_TRUE(InSpawn(x, y, 120, 384, 32)) << "the village's spawner places the returning hero: " << lines[at];
    EXPECT_GE(TestSupport::FindLine(lines, "shutdown", at), 0);
}

// The forest's spawner makes its two snots in its area while the hero
// fights, five and ten seconds into the level.
TEST_F(PlayRunAdventure, TheForestsSpawnerMakesItsMonsters)
{
    ASSERT_EQ(s_runs->runs[0].status, 0);
    const Lines& lines = s_runs->runs[0].trace;
    const int level = TestSupport::FindLine(lines, "play enter level");
    ASSERT_GE(level, 0);
    const int exit = TestSupport::FindLine(lines, "play exit-reached -", level);
    ASSERT_GT(exit, level);
    int made = 0;
    for (int at = TestSupport::FindLine(lines, "play monster-appeared ", level); at >= 0 && at < exit;
         at = TestSupport::FindLine(lines, "play monster-appeared ", at + 1)) {
        std::istringstream in(lines[at].substr(22));
        std::string kind;
        int x = 0, y = 0;
        in >> kind >> x >> y;
        EXPECT_EQ(kind, "Snot") << lines[at];
        EXPECT_TRUE(x >= 320 && x <= 480 && y >= 552 && y <= 648) << "in the spawner's area: " << lines[at];
        ++made;
    }
    EXPECT_EQ(made, 2);
}

// The screens ask the content-unit service for their advert placements as
// they open, and the platform's stand-in service reports each: the village,
// the world map from the village and twice from the level, and the village
// again when the hero comes back.
TEST_F(PlayRunAdventure, TheScreensAskForTheirAdvertPlacementsAsTheyOpen)
{
    ASSERT_EQ(s_runs->runs[0].status, 0);
    const Lines& lines = s_runs->runs[0].trace;
    const std::string prefix = "adverts placement ";
    Lines asked;
    for (const std::string& line : lines)
        if (line.compare(0, prefix.size(), prefix) == 0) asked.push_back(line.substr(prefix.size()));
    EXPECT_EQ(asked, (Lines{"village", "map", "map", "map", "village"}));
    // Each as its screen opens.
    int at = 0;
    for (const char* step : {"adverts placement village", "play enter village", "adverts placement map", "map enter",
                             "play enter level", "play exit-reached", "adverts placement map", "map enter",
                             "map back", "play exit-reached", "adverts placement map", "map enter",
                             "play enter level", "adverts placement village", "play enter village"}) {
        at = TestSupport::FindLine(lines, step, at);
        ASSERT_GE(at, 0) << step;
    }
}

// The same script, seed and step give the same run: every trace line the
// same, in the same order, but for the wall time some lines report. The
// sounds play on the audio thread at the wall clock's pace, so this holds
// only while nothing the fight decides waits on a sound's end; on a loaded
// machine the two runs' sounds end frames apart.
TEST_F(PlayRunAdventure, OneScriptSeedAndStepGiveTheSameTraceTwice)
{
    ASSERT_EQ(s_runs->runs[0].status, 0);
    ASSERT_EQ(s_runs->runs[1].status, 0);
    const Lines first = Repeatable(s_runs->runs[0].trace, s_runs->dirs[0].Path());
    const Lines second = Repeatable(s_runs->runs[1].trace, s_runs->dirs[1].Path());
    ASSERT_GE(TestSupport::FindLine(first, "play combo-hit", TestSupport::FindLine(first, "play enter level")), 0)
        << "the run reached the fight";
    size_t same = 0;
    while (same < first.size() && same < second.size() && first[same] == second[same]) ++same;
    if (same == first.size() && same == second.size()) return;
    std::string context;
    for (size_t i = same >= 3 ? same - 3 : 0; i < same + 3; ++i)
        context += "\n  " + std::to_string(i) + ": " + (i < first.size() ? first[i] : "(end)") + "  |  " +
                   (i < second.size() ? second[i] : "(end)");
    ADD_FAILURE() << "the runs part at line " << same << " of " << first.size() << " and " << second.size() << ":"
                  << context;
}

} // namespace

namespace {

// The lines of a run that depend on its seed: the world map's places and
// choice, and each level's population as it is entered.
Lines SeededLines(const Lines& lines)
{
    Lines seeded;
    for (const std::string& line : lines)
        for (const char* prefix : {"map enter", "map go", "play enter", "play entities", "play population"})
            if (line.compare(0, std::strlen(prefix), prefix) == 0) {
                // The hero's place on entry depends on how far he walked.
                seeded.push_back(line.compare(0, 10, "play enter") == 0 ? line.substr(0, line.rfind(' ', line.rfind(' ') - 1))
                                                                         : line);
                break;
            }
    return seeded;
}

// Two runs with one seed, each from a fresh save whose world map has not
// been placed yet: the map puts its places where it put them before, GO
// leads to the same level, and that level holds the same monsters, props
// and loot.
TEST(PlayRun, OneSeedGivesTheSameMapAndTheSameLevelsTwice)
{
    // The first run's walk: right through the village exit, GO on the map
    // and into the level; frame-keyed lines go in frame order.
    std::vector<std::pair<int, std::string>> events;
    for (int frame = 20; frame < 340; frame += 40) {
        events.push_back({frame, "touch 130 515 0"});
        events.push_back({frame + 1, "move 180 515 0"});
        events.push_back({frame + 2, "move 230 515 0"});
        events.push_back({frame + 38, "release 230 515 0"});
    }
    for (int frame = 101; frame < 340; frame += 10) {
        events.push_back({frame, "touch 928 385 1"});
        events.push_back({frame + 1, "release 928 385 1"});
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const std::pair<int, std::string>& a, const std::pair<int, std::string>& b) {
                         return a.first < b.first;
                     });
    std::string walk;
    for (const auto& line : events) walk += "frame " + std::to_string(line.first) + " " + line.second + "\n";
    walk += "frame 340 exit\n";
    Lines runs[2];
    for (Lines& run : runs) {
        TestSupport::ScopedTempDir dir;
        const std::string trace = dir.Path() + "/trace.txt";
        const std::string script = dir.Path() + "/walk.txt";
        ASSERT_TRUE(TestSupport::WriteFileText(script, walk));
        ASSERT_TRUE(TestSupport::WriteTutorialDoneProgress(dir.Path() + "/saves"));
        ASSERT_EQ(TestSupport::RunProgram({TestSupport::BinaryDir() + "/tarnwick", "--headless", "--frames", "0", "--script",
                              script, "--trace", trace, "--save-dir", dir.Path() + "/saves", "--seed", "7"}),
                  0);
        run = SeededLines(TestSupport::ReadFileLines(trace));
    }
    ASSERT_GE(TestSupport::FindLine(runs[0], "map go"), 0) << "the walk reached the map and its GO";
    ASSERT_GE(TestSupport::FindLine(runs[0], "play population", TestSupport::FindLine(runs[0], "map go")), 0) << "and the chosen level";
    EXPECT_EQ(runs[0], runs[1]);
}

// The real program with its standard output and error kept in dir/output.txt;
// poll, when given, is called every 20 ms while it runs.
struct OutputRun {
    TestSupport::ProgramEnd end;
    Lines trace;
    std::string output;
};
OutputRun RunWithOutput(const std::string& dir, const std::string& scriptText, const std::function<void(pid_t)>& poll)
{
    OutputRun run;
    const std::string script = dir + "/script.txt";
    const std::string trace = dir + "/trace.txt";
    if (!TestSupport::WriteFileText(script, scriptText)) return run;
    std::remove(trace.c_str());
    TestSupport::ProgramLaunch launch;
    launch.args = {TestSupport::BinaryDir() + "/tarnwick", "--headless", "--frames", "0", "--frame-ms", "25",
                   "--script", script, "--trace", trace, "--save-dir", dir + "/saves", "--seed", "7"};
    launch.stallFrames = FRAME_LIMIT;
    launch.output = dir + "/output.txt";
    const pid_t pid = TestSupport::StartProgram(launch);
    run.end = TestSupport::WaitProgram(pid, 0, poll ? std::function<void()>([&] { poll(pid); }) : nullptr, 20);
    run.trace = TestSupport::ReadFileLines(trace);
    run.output = TestSupport::ReadFileText(launch.output);
    return run;
}

// The walk into the forest and out of the run once it is there.
std::string IntoTheForest()
{
    PlayThrough::Steps steps;
    steps.OutOfTheVillage().After("play enter level", 40, "exit");
    return steps.Text();
}

// The monsters of the forest's population line, the player aside.
int ForestMonsters(const Lines& trace)
{
    const int level = TestSupport::FindLine(trace, "play enter level");
    const int population = level < 0 ? -1 : TestSupport::FindLine(trace, "play population", level);
    if (population < 0) return -1;
    std::istringstream in(trace[population].substr(std::strlen("play population")));
    std::string kind;
    int count = 0, monsters = 0;
    while (in >> kind >> count)
        if (kind != "Player" && kind != "-") monsters += count;
    return monsters;
}

// The packaged creature script under a version above the packaged one's, as
// a newer download starts; empty when the packaged script cannot be read.
std::string NewerPackagedScript()
{
    const std::string packaged = TestSupport::ReadFileText(TestSupport::SourceDir() + "/content/pak/data/lua/EntityDB.lua");
    return packaged.empty() ? std::string() : packaged + "\nfunction GetScriptVersion() return 100 end\n";
}

// A tutorial-done save in dir/saves with the map pinned, and script lying in
// save storage as the data synchronisation leaves a download; returns the
// download's path, empty when either cannot be written.
std::string PlantDownload(const std::string& dir, const std::string& script)
{
    const std::string saves = dir + "/saves";
    const std::string download = saves + "/save_TheCh3Xe.dat";
    if (!PlayThrough::WritePinnedMapProgress(saves) ||
        !TestSupport::WriteFileText(download, SkirmerTest::Encipher(script, Skirmer::CipherKeys::SYNC_KEY)))
        return std::string();
    return download;
}

// The download is gone, kept aside as ".bad".
void ExpectSetAside(const std::string& download)
{
    EXPECT_NE(access(download.c_str(), F_OK), 0);
    EXPECT_EQ(access((download + ".bad").c_str(), F_OK), 0);
}

// Creature scripts downloaded by a hostile or broken server, each lying in
// save storage as the data synchronisation leaves a download: a pattern bomb
// in the query that sizes each swarm of monsters (asked only in an
// adventure), an allocation loop and a failure after a high version. Each
// run starts, walks into the forest and draws its frames with the packaged
// script's monsters in it; the copy is kept aside as ".bad".
TEST(PlayRun, HostileCreatureScriptsLeaveThePackagedScriptToSpawnTheMonsters)
{
    const std::string newer = NewerPackagedScript();
    ASSERT_FALSE(newer.empty());
    struct Case {
        const char* what;
        std::string script;
    } cases[] = {
        {"a pattern bomb in a query",
         newer + "function GetEntitySwarmFactor(name)\n"
                 "    return string.find(string.rep('a', 40), string.rep('a*', 30) .. 'b') or 1\n"
                 "end\n"},
        {"an allocation loop", newer + "local t = {} for i = 1, 1e4 do t[i] = string.rep('x', 2^26) end\n"},
        {"a failure after a high version", "function GetScriptVersion() return 100 end\nerror('broken')\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::ScopedTempDir dir;
        const std::string download = PlantDownload(dir.Path(), c.script);
        ASSERT_FALSE(download.empty());
        const PlayThrough::RunResult run = PlayThrough::RunGame(dir.Path(), IntoTheForest(), FRAME_LIMIT, {});
        ASSERT_EQ(run.status, 0);
        const int level = TestSupport::FindLine(run.trace, "play enter level");
        ASSERT_GE(level, 0) << "the forest was reached";
        // The forest's population: its monsters are there beside the hero.
        EXPECT_GT(ForestMonsters(run.trace), 0);
        // Frames go on being drawn in the forest until the script ends the run.
        int frames = 0;
        for (size_t i = static_cast<size_t>(level); i < run.trace.size(); ++i)
            frames += run.trace[i].compare(0, 5, "swap ") == 0;
        EXPECT_GE(frames, 30);
        ExpectSetAside(download);
    }
}

// The packaged script under a newer version, spending a moment of every
// load in its chunk so that a kill falls into the copy's use; the long
// comment leaves room for a forgery's changed blocks.
std::string SpinningScript()
{
    const std::string newer = NewerPackagedScript();
    return newer.empty() ? newer
                         : newer + "--[==[" + std::string(64, 'x') +
                               "]==]\nlocal spin = 0 for i = 1, 1500000 do spin = spin + i end\n";
}

// Runs the walk into the forest and sends signal while the record marks the
// downloaded script in use: at the start-up load, or, with inTheForest, at
// the forest's load (after the map's GO). True when the signal was sent.
bool StopWhileInUse(const std::string& dir, bool inTheForest, int signal, OutputRun& run)
{
    bool sent = false;
    run = RunWithOutput(dir, IntoTheForest(), [&](pid_t pid) {
        if (sent) return;
        if (inTheForest && TestSupport::FindLine(TestSupport::ReadFileLines(dir + "/trace.txt"), "map button go") < 0)
            return;
        const std::string record = TestSupport::ReadFileText(dir + "/saves/save_synctrial.dat");
        if (record.find("use ") == std::string::npos || record.find("TheCh3Xe") == std::string::npos) return;
        kill(pid, signal);
        sent = true;
    });
    return sent;
}

// A downloaded creature script is on trial while it is in use. Whatever
// kills the program then (here a signal from outside, at the start-up load
// and in the forest's load, where the copy's functions are called), the
// next start sets the copy aside with one line and plays with the packaged
// script.
TEST(PlayRun, ACrashWithADownloadedScriptOnTrialCostsOneStart)
{
    const std::string script = SpinningScript();
    ASSERT_FALSE(script.empty());
    struct Case {
        const char* what;
        int signal;
        bool inTheForest; // killed in the forest's load
    } cases[] = {
        // An abort: a sanitizer's report of a sent SIGSEGV takes long enough
        // for the loader to finish its use meanwhile.
        {"a crash at the start-up load", SIGABRT, false},
        {"a kill in the forest's load", SIGKILL, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::ScopedTempDir dir;
        const std::string download = PlantDownload(dir.Path(), script);
        ASSERT_FALSE(download.empty());
        OutputRun crashed;
        ASSERT_TRUE(StopWhileInUse(dir.Path(), c.inTheForest, c.signal, crashed));
        ASSERT_EQ(crashed.end.how, TestSupport::ProgramEnd::SIGNALLED) << crashed.output;
        ASSERT_EQ(access(download.c_str(), F_OK), 0) << "the crashed run set nothing aside";

        const OutputRun next = RunWithOutput(dir.Path(), IntoTheForest(), nullptr);
        ASSERT_EQ(next.end.how, TestSupport::ProgramEnd::EXITED);
        EXPECT_EQ(next.end.code, 0) << next.output;
        std::istringstream lines(next.output);
        std::string line;
        int setAside = 0;
        while (std::getline(lines, line))
            setAside += line.find("save/TheCh3Xe.dat set aside as save/TheCh3Xe.dat.bad: the game stopped while it "
                                  "was in use") != std::string::npos;
        EXPECT_EQ(setAside, 1) << next.output;
        ExpectSetAside(download);
        EXPECT_GT(ForestMonsters(next.trace), 0) << "the packaged script makes the forest's monsters";
    }
}

// The run that starts in the village and ends there in order.
std::string VillageOnly()
{
    PlayThrough::Steps steps;
    steps.After("play enter village", 20, "exit");
    return steps.Text();
}

// A downloaded creature script that has served whole runs is still on trial
// at every later use. Killed while a later start loads it (a copy forged to
// the size and CRC-32 of the one that served, which the program knows by
// its SHA-256) or while a later level's load runs it, the next start sets
// it aside with one line and plays with the packaged script.
TEST(PlayRun, ACopyThatServedIsSetAsideWhenALaterUseStopsTheGame)
{
    const std::string script = SpinningScript();
    ASSERT_FALSE(script.empty());
    struct Case {
        const char* what;
        bool forged;     // the copy is replaced by a forgery after it served
        bool laterLevel; // killed in the forest's load, else at the start-up load
    } cases[] = {
        {"a forged copy at a later start", true, false},
        {"a later level", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::ScopedTempDir dir;
        const std::string download = PlantDownload(dir.Path(), script);
        ASSERT_FALSE(download.empty());
        const OutputRun served = RunWithOutput(dir.Path(), VillageOnly(), nullptr);
        ASSERT_EQ(served.end.how, TestSupport::ProgramEnd::EXITED);
        ASSERT_EQ(served.end.code, 0) << served.output;
        ASSERT_EQ(access(download.c_str(), F_OK), 0) << "the copy served a whole run";
        if (c.forged) {
            // Two blocks inside the long comment: one changed, four bytes of
            // the other put the checksum back.
            std::string stored = TestSupport::ReadFileText(download);
            const uint32_t crc = Zelk::Crc32(stored.data(), stored.size());
            const size_t comment = script.find("--[==[") + 6;
            const size_t block = 1 + (comment / 8 + 1) * 8;
            stored[block + 8] ^= 1;
            ASSERT_TRUE(SkirmerTest::ForgeCrc(stored, block, crc));
            ASSERT_TRUE(TestSupport::WriteFileText(download, stored));
        }
        OutputRun stopped;
        ASSERT_TRUE(StopWhileInUse(dir.Path(), c.laterLevel, SIGKILL, stopped));
        ASSERT_EQ(stopped.end.how, TestSupport::ProgramEnd::SIGNALLED) << stopped.output;

        const OutputRun next = RunWithOutput(dir.Path(), IntoTheForest(), nullptr);
        ASSERT_EQ(next.end.how, TestSupport::ProgramEnd::EXITED);
        EXPECT_EQ(next.end.code, 0) << next.output;
        EXPECT_NE(next.output.find("save/TheCh3Xe.dat set aside as save/TheCh3Xe.dat.bad: the game stopped while it "
                                   "was in use"),
                  std::string::npos)
            << next.output;
        ExpectSetAside(download);
        EXPECT_GT(ForestMonsters(next.trace), 0) << "the packaged script makes the forest's monsters";
    }
}

// The walk played with the plain file lying in save storage as a download
// of `local`; its output.
OutputRun RunWithDownload(const std::string& dir, const std::string& local, const std::string& plain,
                          const std::string& walk)
{
    const std::string saves = dir + "/saves";
    if (!PlayThrough::WritePinnedMapProgress(saves) ||
        !TestSupport::WriteFileText(saves + "/save_" + local, SkirmerTest::Encipher(plain, Skirmer::CipherKeys::SYNC_KEY)))
        return OutputRun();
    return RunWithOutput(dir, walk, nullptr);
}

// The player's energy in the progress save, enciphered or still plain; -1
// when it is not there.
float SavedEnergy(const std::string& dir)
{
    std::string progress = PlayThrough::ReadSave(dir, "progress");
    if (progress.empty()) progress = TestSupport::ReadFileText(dir + "/saves/save_progress.xml");
    const std::string energy = PlayThrough::GetSavedKey(progress, "collectible", "1");
    return energy.empty() ? -1.0f : std::stof(energy);
}

// Downloaded data sets outside their bounds, each read at start-up or by the
// village's load: a configuration whose energy maximum is 0 (which drained
// the saved energy), a daily-quest list far over its bound (whose quests
// spilled into the missions save), nesting deeper than any data set in the
// configuration and in the version file (a crash by recursion), a weapons
// file past its size bound (seconds on every load). Each is set aside with
// one line before anything of it is applied; the run plays on with the
// packaged data, the saved energy as it was (the map's GO takes the hero
// into the forest) and the missions save the size it has without a download.
TEST(PlayRun, DownloadedDataSetsOutsideTheirBoundsAreSetAsideBeforeUse)
{
    auto repeat = [](const std::string& text, int times) {
        std::string out;
        for (int i = 0; i < times; ++i) out += text;
        return out;
    };
    std::string quests = "<missions>";
    for (int i = 0; i < 1100; ++i)
        quests += "<mission id=\"dq_" + std::to_string(i) +
                  "\" type=\"dailyQuest\"><objectives><objective id=\"KillEnemy\" count=\"2\"/></objectives>"
                  "<awards><award id=\"Inventory\" type=\"Coins\" value=\"1\"/></awards></mission>";
    quests += "</missions>";
    const std::string nesting = repeat("<node name=\"n\">", 40000) + repeat("</node>", 40000);
    struct Case {
        const char* what;
        const char* local;
        std::string plain;
        const char* cause;
        bool forest = false; // the walk goes on through the map's GO
    } cases[] = {
        {"an energy maximum of 0", "muKu9AwR.dat",
         "<registry><node name=\"/configuration\"><key name=\"version\" type=\"int\">9</key>"
         "<key name=\"player-energy-max\" type=\"float\">0</key></node></registry>",
         "player-energy-max", true},
        {"daily quests over their bound", "cachU6Ub.dat", quests, "more than 1024 mission records"},
        {"deep nesting in the configuration", "muKu9AwR.dat",
         "<registry><node name=\"/configuration\">" + nesting + "</node></registry>", "nested deeper"},
        {"deep nesting in the version file", "version.dat",
         "<registry><node name=\"/app-version\">" + nesting + "</node></registry>", "nested deeper"},
        {"a weapons file past its size", "4aWupA4a.dat",
         "<weapons>" + std::string(2 * 1024 * 1024, ' ') + "</weapons>", "more than"},
    };
    // The saves as a run without any download leaves them.
    TestSupport::ScopedTempDir plainDir;
    ASSERT_TRUE(PlayThrough::WritePinnedMapProgress(plainDir.Path() + "/saves"));
    const std::string energyBefore =
        PlayThrough::GetSavedKey(TestSupport::ReadFileText(plainDir.Path() + "/saves/save_progress.xml"), "collectible", "1");
    ASSERT_FALSE(energyBefore.empty());
    const OutputRun plain = RunWithOutput(plainDir.Path(), VillageOnly(), nullptr);
    ASSERT_EQ(plain.end.how, TestSupport::ProgramEnd::EXITED);
    const size_t missionsSize = TestSupport::ReadFileText(plainDir.Path() + "/saves/save_missions.xml").size();
    ASSERT_GT(missionsSize, 0u);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::ScopedTempDir dir;
        const OutputRun run = RunWithDownload(dir.Path(), c.local, c.plain, c.forest ? IntoTheForest() : VillageOnly());
        ASSERT_EQ(run.end.how, TestSupport::ProgramEnd::EXITED) << run.output.substr(0, 2000);
        EXPECT_EQ(run.end.code, 0);
        ExpectSetAside(dir.Path() + "/saves/save_" + c.local);
        int lines = 0;
        std::istringstream output(run.output);
        std::string line;
        while (std::getline(output, line)) {
            if (line.find("set aside") == std::string::npos) continue;
            ++lines;
            EXPECT_NE(line.find(std::string("save/") + c.local + " set aside as save/" + c.local + ".bad: "),
                      std::string::npos) << line;
            EXPECT_NE(line.find(c.cause), std::string::npos) << line;
            EXPECT_LT(line.size(), 200u);
        }
        EXPECT_EQ(lines, 1) << run.output.substr(0, 2000);
        EXPECT_GE(TestSupport::FindLine(run.trace, "play enter village"), 0) << "the village was played";
        if (c.forest) {
            EXPECT_GE(TestSupport::FindLine(run.trace, "play enter level"), 0) << "GO found energy to spend";
            EXPECT_GE(SavedEnergy(dir.Path()), std::stof(energyBefore) - 1.0f) << "GO spent one";
        } else {
            EXPECT_EQ(SavedEnergy(dir.Path()), std::stof(energyBefore)) << "the saved energy is kept";
        }
        const size_t missions = TestSupport::ReadFileText(dir.Path() + "/saves/save_missions.xml").size();
        EXPECT_LT(missions, missionsSize + 1024) << "the missions save keeps its size";
    }
}

// Downloaded scripts that stay within every call's bound yet cost the game
// in other ways: every call spends nearly the whole bound and asks for the
// largest swarm, every call raises a long error, an answer lies outside its
// range. The first load that meets the fault sets the copy aside with one
// short line and the forest fills with the packaged script's monsters.
TEST(PlayRun, DownloadedScriptsThatSpendFailOrAnswerOutOfRangeAreSetAside)
{
    const std::string newer = NewerPackagedScript();
    ASSERT_FALSE(newer.empty());
    struct Case {
        const char* what;
        std::string script;
        const char* reason;
    } cases[] = {
        {"every call just under its bound",
         newer + "local function Spend() local n = 0 for i = 1, 4900000 do n = n + i end return n end\n"
                 "local Set = SetEntityParams\n"
                 "function SetEntityParams(h, name) Spend() return Set(h, name) end\n"
                 "function GetEntitySwarmFactor(name) Spend() return 100 end\n",
         "limit"},
        {"a flood of error text",
         newer + "function SetEntityParams() error(string.rep('x', 4 * 1024 * 1024)) end\n", "SetEntityParams"},
        {"a maximum level of 0", newer + "function GetMaxPlayerLevel() return 0 end\n", "GetMaxPlayerLevel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::ScopedTempDir dir;
        const std::string download = PlantDownload(dir.Path(), c.script);
        ASSERT_FALSE(download.empty());
        const OutputRun run = RunWithOutput(dir.Path(), IntoTheForest(), nullptr);
        ASSERT_EQ(run.end.how, TestSupport::ProgramEnd::EXITED);
        EXPECT_EQ(run.end.code, 0);
        EXPECT_GT(ForestMonsters(run.trace), 0);
        ExpectSetAside(download);
        int lines = 0;
        std::istringstream output(run.output);
        std::string line;
        while (std::getline(output, line)) {
            if (line.find("creature script") == std::string::npos) continue;
            ++lines;
            EXPECT_NE(line.find(c.reason), std::string::npos) << line;
            EXPECT_LT(line.size(), 400u);
        }
        EXPECT_EQ(lines, 1) << run.output.substr(0, 2000);
    }
}

// The five figures the player keeps (experience, energy, coins, gems,
// level) as the progress save holds them after a run, and its next energy
// point; empty texts where a key is missing.
struct Kept {
    std::string figures[5];
    std::string restoreTime;
};
Kept SavedFigures(const std::string& dir)
{
    std::string progress = PlayThrough::ReadSave(dir, "progress");
    if (progress.empty()) progress = TestSupport::ReadFileText(dir + "/saves/save_progress.xml");
    Kept kept;
    for (int index = 0; index < 5; ++index)
        kept.figures[index] = PlayThrough::GetSavedKey(progress, "collectible", std::to_string(index));
    kept.restoreTime = PlayThrough::GetSavedKey(progress, "inventory", "energy-restore-time");
    return kept;
}

// The lines of a run's output that say a download was set aside.
Lines SetAsideLines(const std::string& output)
{
    Lines lines;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line))
        if (line.find("set aside") != std::string::npos) lines.push_back(line);
    return lines;
}

// A downloaded creature script whose level cap lies below the level the
// save holds (a hero of level 5, caps of 1 and 3): the run plays into the
// forest and the save keeps level 5, the copy kept (its answer is within
// range); with the copy gone the next start plays again under the packaged
// script's cap, and the level is still 5.
TEST(PlayRun, DownloadedScriptsWhoseCapIsBelowTheLevelLeaveTheLevelHeld)
{
    const std::string newer = NewerPackagedScript();
    ASSERT_FALSE(newer.empty());
    // Into the forest; the map's notice that the cap is reached is closed.
    PlayThrough::Steps steps;
    steps.On("popup 33 button", 3, "key back");
    steps.OutOfTheVillage().After("play enter level", 40, "exit");
    for (int cap : {1, 3}) {
        SCOPED_TRACE("cap " + std::to_string(cap));
        TestSupport::ScopedTempDir dir;
        const std::string download =
            PlantDownload(dir.Path(), newer + "function GetMaxPlayerLevel() return " + std::to_string(cap) + " end\n");
        ASSERT_FALSE(download.empty());
        const std::string saved = dir.Path() + "/saves/save_progress.xml";
        std::string progress = TestSupport::ReadFileText(saved);
        ASSERT_TRUE(PlayThrough::SetSavedKey(progress, "collectible", "4", "5.0"));
        ASSERT_TRUE(TestSupport::WriteFileText(saved, progress));

        const OutputRun run = RunWithOutput(dir.Path(), steps.Text(), nullptr);
        ASSERT_EQ(run.end.how, TestSupport::ProgramEnd::EXITED) << run.output.substr(0, 2000);
        EXPECT_EQ(run.end.code, 0);
        EXPECT_GE(TestSupport::FindLine(run.trace, "play enter level"), 0) << "the forest was reached";
        EXPECT_EQ(access(download.c_str(), F_OK), 0) << "the copy is kept";
        EXPECT_EQ(std::stof(SavedFigures(dir.Path()).figures[4]), 5.0f) << "with the copy";

        for (const char* kept : {"", ".bkp"}) std::remove((download + kept).c_str());
        const OutputRun next = RunWithOutput(dir.Path(), steps.Text(), nullptr);
        ASSERT_EQ(next.end.how, TestSupport::ProgramEnd::EXITED) << next.output.substr(0, 2000);
        EXPECT_EQ(next.end.code, 0);
        EXPECT_GE(TestSupport::FindLine(next.trace, "play enter level"), 0) << "the forest was reached again";
        EXPECT_EQ(std::stof(SavedFigures(dir.Path()).figures[4]), 5.0f) << "after the copy is gone";
    }
}

// Downloads whose values lie inside the old ranges, or past them by another
// route, that cost the player what he keeps: a creature script whose coins
// or stars are worth minus a million, whose hero has a life below nothing
// or takes 25,000-pixel strides; daily quests granting a level of two
// hundred million or three thousand level-ups; a configuration whose energy
// maximum is stored as an int (read as a float, 7e-45) or whose restore
// interval is stored as a float (read as an int, past 2038). The downloads
// share two starts, each set aside with one line naming its cause, and the
// player's saved figures are those of a run without any download, the next
// energy point within one interval. A save edited by hand to hold negative
// coins and experience, a level of two hundred million and a point due in
// 2036 is kept as play could make it: the level comes down to the highest
// cap any script may name, not to the packaged script's, since a level held
// stays whatever cap the script of the day names.
TEST(PlayRun, DownloadsThatAskForMoreThanPlayGivesAreSetAsideAndTheFiguresKept)
{
    const std::string newer = NewerPackagedScript();
    ASSERT_FALSE(newer.empty());
    auto scriptSetting = [&](const std::string& what) {
        return newer + "local Set = SetEntityParams\nfunction SetEntityParams(h, name)\n    Set(h, name)\n" + what +
               "end\n";
    };
    auto dailyQuest = [](const std::string& awards) {
        return "<missions><mission id=\"dq_more\" type=\"dailyQuest\"><objectives><objective id=\"KillEnemy\" "
               "count=\"2\"/></objectives><awards>" +
               awards + "</awards></mission></missions>";
    };
    auto configuration = [](const std::string& key) {
        return "<registry><node name=\"/configuration\"><key name=\"version\" type=\"int\">9</key>" + key +
               "</node></registry>";
    };
    std::string levelUps;
    for (int i = 0; i < 3000; ++i) levelUps += "<award id=\"PlayerLevelUp\"/>";
    // A task's downloaded copy and its backup are both read in one run: the
    // data sets' at their one opening, the creature script's at the
    // village's load (the copy) and at the forest's (the backup, once the
    // copy is set aside).
    struct Download {
        const char* file;
        std::string plain;
        const char* cause;
    };
    struct Case {
        const char* what;
        std::vector<Download> downloads;
    } cases[] = {
        {"worths below nothing, huge level awards, energy settings of the other type",
         {{"TheCh3Xe.dat", scriptSetting("    h:SetStat(CharacterAttrib.CA_CASH_IN_COIN, -1000000)\n"), "stat 14"},
          {"TheCh3Xe.dat.bkp", scriptSetting("    h:SetStat(CharacterAttrib.CA_XP_IN_STAR, -1000000)\n"), "stat 15"},
          {"cachU6Ub.dat", dailyQuest("<award id=\"Inventory\" type=\"Level\" value=\"200000000\"/>"),
           "more than 1000 Level"},
          {"cachU6Ub.dat.bkp", dailyQuest(levelUps), "more than 1000 levels"},
          {"muKu9AwR.dat", configuration("<key name=\"player-energy-max\" type=\"int\">5</key>"),
           "stored as int, not float"},
          {"muKu9AwR.dat.bkp", configuration("<key name=\"player-energy-restore-interval\" type=\"float\">600</key>"),
           "stored as float, not int"}}},
        {"a hero with no life, a hero taking huge strides",
         {{"TheCh3Xe.dat",
           scriptSetting("    if name == 'Player' then\n        h:SetStat(CharacterAttrib.CA_LIFE, -1000000)\n"
                         "        h:SetStat(CharacterAttrib.CA_LIFE_MAX, -1000000)\n    end\n"),
           "stat 0"},
          {"TheCh3Xe.dat.bkp",
           scriptSetting("    if name == 'Player' then h:SetStat(CharacterAttrib.CA_WALK_SPEED, 1000000) end\n"),
           "stat 7"}}},
    };
    // What play alone makes of the same save and walk.
    TestSupport::ScopedTempDir plainDir;
    ASSERT_TRUE(PlayThrough::WritePinnedMapProgress(plainDir.Path() + "/saves"));
    const OutputRun plain = RunWithOutput(plainDir.Path(), IntoTheForest(), nullptr);
    ASSERT_EQ(plain.end.how, TestSupport::ProgramEnd::EXITED);
    ASSERT_GE(TestSupport::FindLine(plain.trace, "play enter level"), 0);
    const Kept played = SavedFigures(plainDir.Path());
    for (const std::string& figure : played.figures) ASSERT_FALSE(figure.empty());
    // Within one interval (600 s) of now. A run's clock starts at the wall
    // clock and moves 25 ms a frame however fast the frames are drawn, so on
    // a fast machine it runs ahead of the wall by up to the frames' steps.
    auto dueSoon = [](const std::string& restoreTime) {
        const long long ahead = FRAME_LIMIT * 25LL / 1000;
        return !restoreTime.empty() &&
               (std::stoll(restoreTime) == 2147483647LL ||
                std::stoll(restoreTime) <= static_cast<long long>(std::time(nullptr)) + 600 + ahead);
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::ScopedTempDir dir;
        const std::string saves = dir.Path() + "/saves";
        ASSERT_TRUE(PlayThrough::WritePinnedMapProgress(saves));
        for (const Download& download : c.downloads)
            ASSERT_TRUE(TestSupport::WriteFileText(saves + "/save_" + download.file,
                                                   SkirmerTest::Encipher(download.plain, Skirmer::CipherKeys::SYNC_KEY)));
        const OutputRun run = RunWithOutput(dir.Path(), IntoTheForest(), nullptr);
        ASSERT_EQ(run.end.how, TestSupport::ProgramEnd::EXITED) << run.output.substr(0, 2000);
        EXPECT_EQ(run.end.code, 0);
        EXPECT_GE(TestSupport::FindLine(run.trace, "play enter level"), 0) << "GO took the hero into the forest";
        const Lines lines = SetAsideLines(run.output);
        EXPECT_EQ(lines.size(), c.downloads.size()) << run.output.substr(0, 3000);
        for (const Download& download : c.downloads) {
            ExpectSetAside(saves + "/save_" + download.file);
            const std::string said = std::string("save/") + download.file + " set aside as save/" + download.file + ".bad:";
            int found = 0;
            for (const std::string& line : lines) {
                if (line.find(said) == std::string::npos) continue;
                ++found;
                EXPECT_NE(line.find(download.cause), std::string::npos) << line;
                EXPECT_LT(line.size(), 300u);
            }
            EXPECT_EQ(found, 1) << said;
        }
        const Kept kept = SavedFigures(dir.Path());
        for (int index = 0; index < 5; ++index) EXPECT_EQ(kept.figures[index], played.figures[index]) << index;
        EXPECT_TRUE(dueSoon(kept.restoreTime)) << kept.restoreTime;
    }

    // A save edited by hand, without any download.
    TestSupport::ScopedTempDir edited;
    const std::string saves = edited.Path() + "/saves";
    ASSERT_TRUE(PlayThrough::WritePinnedMapProgress(saves));
    std::string progress = TestSupport::ReadFileText(saves + "/save_progress.xml");
    ASSERT_TRUE(PlayThrough::SetSavedKey(progress, "collectible", "0", "-321000000.0"));
    ASSERT_TRUE(PlayThrough::SetSavedKey(progress, "collectible", "1", "4.0"));
    ASSERT_TRUE(PlayThrough::SetSavedKey(progress, "collectible", "2", "-131999896.0"));
    ASSERT_TRUE(PlayThrough::SetSavedKey(progress, "collectible", "4", "200000000.0"));
    ASSERT_TRUE(PlayThrough::SetSavedKey(progress, "inventory", "energy-restore-time", "2100000000"));
    ASSERT_TRUE(TestSupport::WriteFileText(saves + "/save_progress.xml", progress));
    // The level held then calls the hero to a boss: the map's notice stands
    // over its GO. The village is enough; losing the foreground saves him.
    const std::string saveInTheVillage = "after \"play enter village\" 20 inactive\n0 active\n+20 exit\n";
    const OutputRun run = RunWithOutput(edited.Path(), saveInTheVillage, nullptr);
    ASSERT_EQ(run.end.how, TestSupport::ProgramEnd::EXITED) << run.output.substr(0, 2000);
    const Kept kept = SavedFigures(edited.Path());
    EXPECT_EQ(std::stof(kept.figures[0]), 0.0f);
    EXPECT_EQ(std::stof(kept.figures[2]), 0.0f);
    EXPECT_EQ(std::stof(kept.figures[4]), static_cast<float>(Skirmer::MAX_PLAYER_LEVEL))
        << "the highest cap a script may name";
    EXPECT_TRUE(dueSoon(kept.restoreTime)) << kept.restoreTime;
}

} // namespace

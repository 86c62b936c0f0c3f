// Downloaded creature scripts that turn on the program's own runtime, each
// lying in save storage as the data synchronisation leaves a download, run
// by the real program from its start-up into the forest: the program's own
// step on a copy's state that runs out of memory, callbacks nested to Lua's
// C-call limit on the start-up loader's stack, a large set in a pattern,
// contract functions removed after the load, and signals that ask the
// program to end while a copy stalls a level load.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>

#include "../io/GameStorage.h"
#include "GameRun.h"
#include "skirmer/common/CipherKeys.h"
#include "support/BossRunScript.h"
#include "support/TestSupport.h"

namespace {

typedef std::vector<std::string> Lines;

const int FRAME_LIMIT = 4000; // stops a run whose script waits in vain

// The packaged creature script under a version above the packaged one's, as
// a newer download starts; empty when the packaged script cannot be read.
std::string NewerPackagedScript()
{
    const std::string packaged =
        TestSupport::ReadFileText(TestSupport::SourceDir() + "/content/pak/data/lua/EntityDB.lua");
    return packaged.empty() ? std::string() : packaged + "\nfunction GetScriptVersion() return 100 end\n";
}

// A tutorial-done save in dir/saves with the world map's places pinned, and
// script lying in save storage as a download; the download's path, empty
// when either cannot be written.
std::string PlantDownload(const std::string& dir, const std::string& script)
{
    const std::string saves = dir + "/saves";
    const std::string download = saves + "/save_TheCh3Xe.dat";
    if (!TestSupport::WriteTutorialDoneProgress(saves)) return std::string();
    const std::string file = saves + "/save_progress.xml";
    std::string progress = TestSupport::ReadFileText(file);
    if (!PlayThrough::ReplaceSavedNode(progress, "map", TestSupport::PinnedMapNode(), "inventory") ||
        !TestSupport::WriteFileText(file, progress) ||
        !TestSupport::WriteFileText(download, SkirmerTest::Encipher(script, Skirmer::CipherKeys::SYNC_KEY)))
        return std::string();
    return download;
}

// The walk into the forest and out of the run once it is there.
std::string IntoTheForest()
{
    PlayThrough::Steps steps;
    steps.OutOfTheVillage().After("play enter level", 40, "exit");
    return steps.Text();
}

struct OutputRun {
    TestSupport::ProgramEnd end;
    Lines trace;
    std::string output;
};

// Runs the program headless on the walk, at a fixed step unless realTime;
// poll is called with its process id while it runs.
OutputRun RunGame(const std::string& dir, const std::function<void(pid_t)>& poll, bool realTime = false)
{
    OutputRun run;
    const std::string script = dir + "/script.txt";
    const std::string trace = dir + "/trace.txt";
    if (!TestSupport::WriteFileText(script, IntoTheForest())) return run;
    TestSupport::ProgramLaunch launch;
    launch.args = {TestSupport::BinaryDir() + "/tarnwick", "--headless", "--frames", "0", "--script", script,
                   "--trace", trace, "--save-dir", dir + "/saves", "--seed", "7"};
    launch.stallFrames = FRAME_LIMIT;
    if (!realTime) launch.args.insert(launch.args.end(), {"--frame-ms", "25"});
    launch.output = dir + "/output.txt";
    const pid_t pid = TestSupport::StartProgram(launch);
    run.end = TestSupport::WaitProgram(pid, 0, poll ? std::function<void()>([&] { poll(pid); }) : nullptr, 5);
    run.trace = TestSupport::ReadFileLines(trace);
    run.output = TestSupport::ReadFileText(launch.output);
    return run;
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

// The creature script's lines of the output.
Lines ScriptLines(const std::string& output)
{
    Lines lines;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line))
        if (line.find("creature script") != std::string::npos) lines.push_back(line);
    return lines;
}

// Each copy is set aside, with one short line naming the cause, by the
// start that meets it; the program ends in order, and the forest fills with
// the packaged script's monsters.
TEST(ScriptRun, CopiesThatTurnOnTheRuntimeAreSetAsideAndThePackagedScriptPlays)
{
    const std::string newer = NewerPackagedScript();
    ASSERT_FALSE(newer.empty());
    struct Case {
        const char* what;
        std::string script;
        const char* reason;
    } cases[] = {
        // The globals' table left full: the program's next global doubles
        // it, past the state's memory cap and the program's reserve.
        {"memory exhausted between calls",
         newer + "local n = 0 for _ in pairs(_G) do n = n + 1 end for i = 1, 2^18 - n do _G[i + 0.5] = true end\n",
         "not enough memory"},
        // Run by the start-up loader: gsub calling gsub, each level with a
        // deep pattern, as far as Lua's C-call limit.
        {"callbacks nested at the C-call limit",
         newer + "local s, p = string.rep('a', 150), string.rep('a?', 150)\n"
                 "local function f() string.find(s, p) string.gsub('a', 'a', f) end f()\n",
         "stack"},
        {"a large set in a pattern",
         newer + "function GetEntitySwarmFactor(name)\n"
                 "    return string.find(string.rep('a', 1e5), '[' .. string.rep('b', 1e5) .. 'a]*c') or 1\n"
                 "end\n",
         "GetEntitySwarmFactor broke the"},
        {"contract functions removed after the load",
         newer + "local Tier = GetRandomTier\n"
                 "function GetRandomTier(name) GetEntitySwarmFactor = nil GetRandomTier = nil return Tier(name) end\n",
         "not defined by the script"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::ScopedTempDir dir;
        const std::string download = PlantDownload(dir.Path(), c.script);
        ASSERT_FALSE(download.empty());
        const OutputRun run = RunGame(dir.Path(), nullptr);
        ASSERT_EQ(run.end.how, TestSupport::ProgramEnd::EXITED) << run.output.substr(0, 2000);
        EXPECT_EQ(run.end.code, 0) << run.output.substr(0, 2000);
        EXPECT_GT(ForestMonsters(run.trace), 0);
        EXPECT_NE(access(download.c_str(), F_OK), 0);
        EXPECT_EQ(access((download + ".bad").c_str(), F_OK), 0);
        const Lines lines = ScriptLines(run.output);
        ASSERT_EQ(lines.size(), 1u) << run.output.substr(0, 2000);
        EXPECT_NE(lines[0].find("set aside as save/TheCh3Xe.dat.bad"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
        EXPECT_LT(lines[0].size(), 400u);
    }
}

} // namespace

namespace {

// A copy that would spend the most it may in every call of the forest's load.
// A signal that asks the program to end, sent while the forest loads, stops
// the copy at once and the program ends in order within a second (its last
// trace line; a sanitizer's own scan at the process's exit aside); the copy
// is not blamed for the stop and stays for the next start.
TEST(ScriptRun, SignalsEndTheProgramPromptlyWhileACopyStallsALevelLoad)
{
    const std::string newer = NewerPackagedScript();
    ASSERT_FALSE(newer.empty());
    // Asked only while an adventure's monsters are made.
    const std::string stall = newer + "function GetEntitySwarmFactor(name) while true do end end\n";
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        TestSupport::ScopedTempDir dir;
        const std::string download = PlantDownload(dir.Path(), stall);
        ASSERT_FALSE(download.empty());
        bool sent = false;
        std::chrono::steady_clock::time_point sentAt;
        long endedAfterMs = -1;
        // In real time the main thread goes on drawing the loading screen,
        // and traces the load's steps as they come.
        const OutputRun run = RunGame(dir.Path(), [&](pid_t pid) {
            const Lines trace = TestSupport::ReadFileLines(dir.Path() + "/trace.txt");
            if (sent) {
                if (endedAfterMs < 0 && TestSupport::FindLine(trace, "destroy-context") >= 0)
                    endedAfterMs = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - sentAt).count());
                return;
            }
            const int go = TestSupport::FindLine(trace, "map button go");
            if (go >= 0 && TestSupport::FindLine(trace, "load creature-script", go) >= 0) {
                kill(pid, signal);
                sentAt = std::chrono::steady_clock::now();
                sent = true;
            }
        }, true);
        ASSERT_TRUE(sent);
        ASSERT_EQ(run.end.how, TestSupport::ProgramEnd::EXITED) << run.output;
        EXPECT_EQ(run.end.code, 0) << run.output;
        EXPECT_GE(endedAfterMs, 0);
        EXPECT_LT(endedAfterMs, 1000);
        EXPECT_GE(TestSupport::FindLine(run.trace, "signal"), 0);
        EXPECT_EQ(TestSupport::FindLine(run.trace, "play enter level"), -1);
        EXPECT_TRUE(ScriptLines(run.output).empty()) << run.output;
        EXPECT_EQ(access(download.c_str(), F_OK), 0);
    }
}

} // namespace

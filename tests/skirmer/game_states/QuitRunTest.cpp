// The real program in the village after the tutorial: the device's back
// button opens the quit confirmation, its yes button saves the progress,
// settings and missions and ends the run. Read back from the trace and the
// save folder, keyed to the trace's order.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/TestSupport.h"

extern char** environ;

namespace {

typedef std::vector<std::string> Lines;

int RunProgram(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -2000;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int Find(const Lines& lines, const std::string& prefix, int from = 0)
{
    for (int i = from < 0 ? 0 : from; i < static_cast<int>(lines.size()); ++i)
        if (lines[i].compare(0, prefix.size(), prefix) == 0) return i;
    return -1;
}

// A saved progress with the tutorial done, in the plain form the save
// manager accepts.
const char* const PROGRESS =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><registry><node name=\"/progress\">"
    "<key name=\"version\" type=\"int\">2</key><node name=\"tutorial\">"
    "<key name=\"complete\" type=\"bool\">true</key></node></node></registry>";

TEST(QuitRun, TheBackButtonInTheVillageAsksAndYesSavesEverythingAndQuits)
{
    TestSupport::ScopedTempDir dir;
    const std::string saves = dir.Path() + "/saves";
    const std::string trace = dir.Path() + "/trace.txt";
    const std::string script = dir.Path() + "/quit.txt";
    TestSupport::MakeDirs(saves);
    ASSERT_TRUE(TestSupport::WriteFileText(saves + "/save_progress.xml", PROGRESS));
    // The back button and, two frames on, a tap on yes (at its place on a
    // 1024 x 600 display), again and again until the village is up.
    std::string text;
    for (int frame = 40; frame < 1400; frame += 40) {
        text += "frame " + std::to_string(frame) + " navigator 9\n";
        text += "frame " + std::to_string(frame + 2) + " touch 611 362 0\n";
        text += "frame " + std::to_string(frame + 3) + " release 611 362 0\n";
    }
    text += "frame 1400 exit\n";
    ASSERT_TRUE(TestSupport::WriteFileText(script, text));
    ASSERT_EQ(RunProgram({TestSupport::BinaryDir() + "/tarnwick", "--headless", "--frames", "0", "--script", script,
                          "--trace", trace, "--save-dir", saves}),
              0);
    const Lines lines = TestSupport::ReadFileLines(trace);

    int at = Find(lines, "load level game/worlds/world_01/level_town.xml");
    ASSERT_GE(at, 0) << "the village after the tutorial";
    at = Find(lines, "quit open yes 611 362", at);
    ASSERT_GE(at, 0) << "the yes button sits where the script taps";
    at = Find(lines, "quit saved", at);
    ASSERT_GE(at, 0);
    EXPECT_GE(Find(lines, "shutdown", at), 0);
    EXPECT_EQ(Find(lines, "event navigator exit", at), -1) << "the run ended before the script's own exit";
    for (const char* name : {"save_progress.xml", "save_settings.xml", "save_missions.xml"})
        EXPECT_NE(TestSupport::ReadFileText(saves + "/" + name), "") << name;
    EXPECT_NE(TestSupport::ReadFileText(saves + "/save_progress.xml"), PROGRESS) << "written again, enciphered";
}

} // namespace

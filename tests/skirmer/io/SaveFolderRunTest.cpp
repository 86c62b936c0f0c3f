// Runs of the real program on one save folder: a second game on a folder in
// use ends at once while a killed game's folder starts again, a save of a
// newer build leaves nothing of its own behind, and a save changed in one
// of its blocks is read exactly or set aside.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "GameStorage.h"
#include "skirmer/common/CipherKeys.h"
#include "support/TestSupport.h"

namespace {

const int RUN_LIMIT_MS = 300000;

std::vector<std::string> Args(const std::string& dir, const std::string& name, const std::string& script)
{
    return {TestSupport::BinaryDir() + "/tarnwick", "--headless", "--frames", "0", "--script", script, "--trace",
            dir + "/trace-" + name + ".txt", "--save-dir", dir + "/saves", "--seed", "7", "--frame-ms", "25",
            "--no-launch-urls"};
}

// A run of the game with a script; its end. Standard output and error go to
// dir/out-<name>.txt, the trace to dir/trace-<name>.txt.
TestSupport::ProgramEnd RunGame(const std::string& dir, const std::string& name, const std::string& script,
                            const std::function<void()>& poll = {})
{
    const std::string scriptPath = dir + "/script-" + name + ".txt";
    TestSupport::WriteFileText(scriptPath, script);
    TestSupport::ProgramLaunch launch;
    launch.args = Args(dir, name, scriptPath);
    launch.output = dir + "/out-" + name + ".txt";
    const pid_t pid = TestSupport::StartProgram(launch);
    return TestSupport::WaitProgram(pid, RUN_LIMIT_MS, poll);
}

bool Exited(const TestSupport::ProgramEnd& end, int code)
{
    return end.how == TestSupport::ProgramEnd::EXITED && end.code == code;
}

std::string Plain(const std::string& stored)
{
    const std::string plain = SkirmerTest::Decipher(stored, Skirmer::CipherKeys::SAVE_KEY);
    return plain.empty() ? stored : plain;
}

// The document of a sealed save, without its seal line.
std::string Document(const std::string& plain) { return plain.substr(0, plain.rfind("<!-- sha256 ")); }

} // namespace

// The first game holds the folder as long as it runs: a second start says so
// and ends with status 2, touching nothing. Once the first is killed the
// folder is free at once, with no lock left behind to clear.
TEST(SaveFolderRun, ASecondGameOnAFolderInUseEndsAndAKilledGamesFolderStartsAtOnce)
{
    TestSupport::ScopedTempDir dir;
    ASSERT_TRUE(TestSupport::WriteTutorialDoneProgress(dir.Path() + "/saves"));
    const std::string progress = TestSupport::ReadFileText(dir.Path() + "/saves/save_progress.xml");
    const std::string firstScript = dir.Path() + "/first.txt";
    TestSupport::WriteFileText(firstScript, "# runs until killed\n");
    TestSupport::ProgramLaunch first;
    first.args = Args(dir.Path(), "first", firstScript);
    first.output = dir.Path() + "/out-first.txt";
    const pid_t pid = TestSupport::StartProgram(first);
    ASSERT_GT(pid, 0);
    bool second = false;
    TestSupport::WaitProgram(pid, RUN_LIMIT_MS, [&]() {
        if (second) return;
        if (TestSupport::FindLine(TestSupport::ReadFileLines(dir.Path() + "/trace-first.txt"), "play enter village") < 0)
            return;
        second = true;
        const TestSupport::ProgramEnd end = RunGame(dir.Path(), "second", "frame 5 exit\n");
        EXPECT_TRUE(Exited(end, 2)) << end.how << " " << end.code;
        EXPECT_NE(TestSupport::ReadFileText(dir.Path() + "/out-second.txt").find("is in use by another copy of the game"),
                  std::string::npos)
            << TestSupport::ReadFileText(dir.Path() + "/out-second.txt");
        kill(pid, SIGKILL);
    });
    ASSERT_TRUE(second) << "the first game reached the village";

    const TestSupport::ProgramEnd third = RunGame(dir.Path(), "third", "after \"play enter village\" 5 exit\n");
    EXPECT_TRUE(Exited(third, 0)) << TestSupport::ReadFileText(dir.Path() + "/out-third.txt");
}

// A progress of a newer build holds a potion waiting to be drunk, a running
// potion's timer, map places and a node this build does not know. It is
// kept aside as it was, and none of it reaches the game or the progress the
// game writes in its place.
TEST(SaveFolderRun, ANewerBuildsSaveLeavesNoTraceOfItsData)
{
    TestSupport::ScopedTempDir dir;
    const std::string saves = dir.Path() + "/saves";
    ASSERT_TRUE(TestSupport::WriteTutorialDoneProgress(saves));
    std::string progress = TestSupport::ReadFileText(saves + "/save_progress.xml");
    const std::string version = "<key name=\"version\" type=\"int\">2</key>";
    ASSERT_NE(progress.find(version), std::string::npos);
    progress.replace(progress.find(version), version.size(),
                     "<key name=\"version\" type=\"int\">3</key>"
                     "<node name=\"store\"><node name=\"potions-to-drink\">"
                     "<key name=\"Potion_Health\" type=\"bool\">true</key></node></node>"
                     "<node name=\"potions\"><node name=\"Potion_Map\">"
                     "<key name=\"timestamp\" type=\"int\">2000000000</key></node></node>"
                     "<node name=\"map\"><node name=\"locations\"><node name=\"newer_place\">"
                     "<key name=\"open\" type=\"bool\">true</key></node></node></node>"
                     "<node name=\"from-a-later-build\"><key name=\"anything\" type=\"int\">1</key></node>");
    const std::string stored = SkirmerTest::Encipher(progress, Skirmer::CipherKeys::SAVE_KEY);
    ASSERT_TRUE(TestSupport::WriteFileText(saves + "/save_progress.xml", stored));

    const TestSupport::ProgramEnd end = RunGame(dir.Path(), "newer", "after \"load done\" 20 exit\n");
    ASSERT_TRUE(Exited(end, 0)) << TestSupport::ReadFileText(dir.Path() + "/out-newer.txt");
    EXPECT_EQ(TestSupport::ReadFileText(saves + "/save_progress.xml.bad"), stored);
    EXPECT_NE(TestSupport::ReadFileText(dir.Path() + "/out-newer.txt").find("comes from a newer build"),
              std::string::npos);
    const std::string written = Plain(TestSupport::ReadFileText(saves + "/save_progress.xml"));
    ASSERT_NE(written.find("<node name=\"/progress\">"), std::string::npos) << written;
    for (const char* trace : {"Potion_Health", "Potion_Map", "newer_place", "from-a-later-build", "2000000000"})
        EXPECT_EQ(written.find(trace), std::string::npos) << trace << " in\n" << written;
}

// The settings a run saved, with one byte changed in one block in turn (the
// marker, the first block, one in the middle, those of the seal line and the
// last). Each start reads the save exactly (and saves the same settings at
// its end) or keeps it aside and starts from the defaults.
TEST(SaveFolderRun, ASaveChangedInOneBlockIsReadExactlyOrSetAside)
{
    TestSupport::ScopedTempDir first;
    ASSERT_TRUE(TestSupport::WriteTutorialDoneProgress(first.Path() + "/saves"));
    ASSERT_TRUE(Exited(RunGame(first.Path(), "first", "after \"play enter village\" 5 exit\n"), 0));
    const std::string intact = TestSupport::ReadFileText(first.Path() + "/saves/save_settings.xml");
    const std::string document = Document(Plain(intact));
    ASSERT_NE(Plain(intact).find("<!-- sha256 "), std::string::npos) << "a sealed save";
    const size_t blocks = (intact.size() - 1) / 8;
    ASSERT_GT(blocks, 12u);
    const std::vector<size_t> offsets = {0, 1, 1 + 8 * (blocks / 2) + 3, 1 + 8 * (blocks - 11) + 5,
                                         1 + 8 * (blocks - 6) + 7, 1 + 8 * (blocks - 1) + 2};
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 2; ++w)
        workers.emplace_back([&]() {
            for (size_t i; (i = next++) < offsets.size();) {
                const size_t at = offsets[i];
                const std::string what = "byte " + std::to_string(at);
                TestSupport::ScopedTempDir dir;
                const std::string saves = dir.Path() + "/saves";
                TestSupport::WriteTutorialDoneProgress(saves);
                std::string damaged = intact;
                damaged[at] = static_cast<char>(damaged[at] ^ 0x10);
                TestSupport::WriteFileText(saves + "/save_settings.xml", damaged);
                const TestSupport::ProgramEnd end = RunGame(dir.Path(), "damaged", "after \"play enter village\" 5 exit\n");
                EXPECT_TRUE(Exited(end, 0)) << what;
                const bool setAside = TestSupport::ReadFileText(saves + "/save_settings.xml.bad") == damaged;
                const std::vector<std::string> trace = TestSupport::ReadFileLines(dir.Path() + "/trace-damaged.txt");
                if (setAside) {
                    EXPECT_GE(TestSupport::FindLine(trace, "load settings defaults"), 0) << what;
                } else {
                    EXPECT_LT(TestSupport::FindLine(trace, "load settings defaults"), 0) << what << ": neither read nor set aside";
                    EXPECT_EQ(Document(Plain(TestSupport::ReadFileText(saves + "/save_settings.xml"))), document)
                        << what << ": read, but not exactly";
                }
            }
        });
    for (std::thread& worker : workers) worker.join();
}

// Hashing that fails while the saves are read (the program's crypto library
// cannot allocate a digest after its start-up check): a save that could not
// be checked is no damaged one. The start ends with status 1 and a line that
// names the save and why, before the game is shown; every save is left as
// it was, none set aside, loaded over or written over, also at the run's
// orderly end.
TEST(SaveFolderRun, ASaveThatCannotBeCheckedEndsTheStartAndStaysAsItWas)
{
    TestSupport::ScopedTempDir dir;
    const std::string saves = dir.Path() + "/saves";
    // The sealed saves a first start writes.
    ASSERT_TRUE(Exited(RunGame(dir.Path(), "first", "frame 5 exit\n"), 0));
    const char* const files[] = {"save_settings.xml", "save_gifts.xml", "save_progress.xml", "save_missions.xml"};
    std::vector<std::string> stored;
    for (const char* file : files) {
        stored.push_back(TestSupport::ReadFileText(saves + "/" + file));
        ASSERT_NE(Plain(stored.back()).find("<!-- sha256 "), std::string::npos) << file << " is sealed";
    }

    // The pack without its digest, which could not be checked either.
    const std::string resources = dir.Path() + "/resources";
    ASSERT_TRUE(TestSupport::MakeDirs(resources));
    const std::string pack = TestSupport::BinaryDir() + "/app/native/res.pak";
    ASSERT_EQ(symlink(pack.c_str(), (resources + "/res.pak").c_str()), 0);
    const std::string script = dir.Path() + "/script-unchecked.txt";
    TestSupport::WriteFileText(script, "after \"play enter village\" 5 exit\n");
    TestSupport::ProgramLaunch launch;
    launch.args = Args(dir.Path(), "unchecked", script);
    launch.args[0] = FAILING_HASHES_PROGRAM;
    launch.args.insert(launch.args.end(), {"--resources", resources});
    launch.output = dir.Path() + "/out-unchecked.txt";
    const TestSupport::ProgramEnd end = TestSupport::WaitProgram(TestSupport::StartProgram(launch), RUN_LIMIT_MS);

    const std::string printed = TestSupport::ReadFileText(launch.output);
    EXPECT_TRUE(Exited(end, 1)) << end.how << " " << end.code << "\n" << printed;
    const size_t line = printed.find("tarnwick: the save " + saves + "/save_");
    EXPECT_NE(line, std::string::npos) << printed;
    EXPECT_NE(printed.find("could not be checked against its digest: the crypto library could not make a SHA-256",
                           line),
              std::string::npos)
        << printed;
    for (size_t i = 0; i < stored.size(); ++i)
        EXPECT_TRUE(TestSupport::ReadFileText(saves + "/" + files[i]) == stored[i]) << files[i] << " changed";
    for (const std::string& name : TestSupport::ListDir(saves))
        EXPECT_EQ(name.find(".bad"), std::string::npos) << name << " set aside";
    const std::vector<std::string> trace = TestSupport::ReadFileLines(dir.Path() + "/trace-unchecked.txt");
    EXPECT_GE(TestSupport::FindLine(trace, "saves unchecked"), 0);
    EXPECT_LT(TestSupport::FindLine(trace, "game app-state 4"), 0) << "the game was not shown";
}

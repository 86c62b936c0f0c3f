// Runs of the real program on a save folder: the folder's place is the same
// however it is named, the lock a running game holds on it survives the
// removal of anything inside it and of the folder itself, and no file inside
// it stops a start.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace {

const int RUN_LIMIT_MS = 300000;

std::vector<std::string> GameArgs(const std::string& dir, const std::string& name)
{
    return {TestSupport::BinaryDir() + "/tarnwick", "--headless", "--frames", "0", "--script",
            dir + "/script-" + name + ".txt", "--trace", dir + "/trace-" + name + ".txt", "--save-dir",
            dir + "/saves", "--seed", "7", "--frame-ms", "25", "--no-launch-urls"};
}

// A game's run to its end; its output in dir/out-<name>.txt.
TestSupport::ProgramEnd RunGame(const std::string& dir, const std::string& name, std::vector<std::string> args)
{
    TestSupport::ProgramLaunch launch;
    launch.args = std::move(args);
    launch.output = dir + "/out-" + name + ".txt";
    return TestSupport::WaitProgram(TestSupport::StartProgram(launch), RUN_LIMIT_MS);
}

bool Exited(const TestSupport::ProgramEnd& end, int code)
{
    return end.how == TestSupport::ProgramEnd::EXITED && end.code == code;
}

// A second game on the folder: refused at once, saying why.
void ExpectRefused(const std::string& dir, const std::string& name)
{
    TestSupport::WriteFileText(dir + "/script-" + name + ".txt", "frame 5 exit\n");
    const TestSupport::ProgramEnd end = RunGame(dir, name, GameArgs(dir, name));
    const std::string out = TestSupport::ReadFileText(dir + "/out-" + name + ".txt");
    EXPECT_TRUE(Exited(end, 2)) << name << ": " << end.how << " " << end.code << "\n" << out;
    EXPECT_NE(out.find("is in use by another copy of the game"), std::string::npos) << name << ": " << out;
}

} // namespace

// A running game keeps its folder when the lock file of earlier builds is
// removed, and when the whole folder is (as a player starting over does):
// the game makes it again at its next save and holds it before it writes,
// so a second start is refused each time.
TEST(SaveFolderLockRun, ASecondGameIsRefusedAfterTheLockFileOrTheFolderWasRemoved)
{
    TestSupport::ScopedTempDir dir;
    const std::string saves = dir.Path() + "/saves";
    ASSERT_TRUE(TestSupport::WriteTutorialDoneProgress(saves));
    ASSERT_TRUE(TestSupport::WriteFileText(saves + "/tarnwick.lock", ""));
    // The first game opens and closes the pause menu again and again; each
    // opening covers the play screen, which saves the progress.
    TestSupport::WriteFileText(dir.Path() + "/script-first.txt",
                               "on \"play hud button pause\" 30 touch @ 0\n"
                               "on \"play hud button pause\" 32 release @ 0\n"
                               "on \"pause tab\" 20 key back\n");
    TestSupport::ProgramLaunch first;
    first.args = GameArgs(dir.Path(), "first"); // no end of its own: the test kills it
    first.output = dir.Path() + "/out-first.txt";
    const pid_t pid = TestSupport::StartProgram(first);
    ASSERT_GT(pid, 0);

    enum Step { WAIT_VILLAGE, WAIT_REMADE, DONE } step = WAIT_VILLAGE;
    const TestSupport::ProgramEnd end = TestSupport::WaitProgram(pid, RUN_LIMIT_MS, [&]() {
        if (step == WAIT_VILLAGE) {
            if (TestSupport::FindLine(TestSupport::ReadFileLines(dir.Path() + "/trace-first.txt"),
                                      "play enter village") < 0)
                return;
            ASSERT_EQ(unlink((saves + "/tarnwick.lock").c_str()), 0);
            ExpectRefused(dir.Path(), "after-lock-file");
            // The game may be writing meanwhile: removed until it is gone.
            std::error_code error;
            while (std::filesystem::exists(saves)) std::filesystem::remove_all(saves, error);
            step = WAIT_REMADE;
        } else if (step == WAIT_REMADE) {
            struct stat info;
            if (stat((saves + "/save_progress.xml").c_str(), &info) != 0) return;
            ExpectRefused(dir.Path(), "after-folder");
            step = DONE;
            kill(pid, SIGKILL);
        }
    });
    EXPECT_EQ(step, DONE) << "ended " << end.how << " " << end.code << "\n"
                          << TestSupport::ReadFileText(dir.Path() + "/out-first.txt");
}

// A lock file that an earlier build left, owned by another user and
// read-only, is no part of the lock: the game starts and saves. The game
// runs as an unprivileged user, for whom that file could not be opened, from
// a copy of its own wherever the checkout lies.
TEST(SaveFolderLockRun, AnotherUsersReadOnlyLockFileDoesNotStopTheStart)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs root to hand the folder to another user";
    const uid_t nobody = 65534;
    TestSupport::ScopedTempDir dir;
    const std::string saves = dir.Path() + "/saves";
    const std::string runs = dir.Path() + "/runs";
    ASSERT_TRUE(TestSupport::MakeDirs(saves));
    ASSERT_TRUE(TestSupport::MakeDirs(runs));
    ASSERT_TRUE(TestSupport::WriteFileText(saves + "/tarnwick.lock", ""));
    ASSERT_EQ(chmod((saves + "/tarnwick.lock").c_str(), 0444), 0);
    ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
    ASSERT_EQ(chown(saves.c_str(), nobody, nobody), 0);
    ASSERT_EQ(chown(runs.c_str(), nobody, nobody), 0);
    TestSupport::WriteFileText(runs + "/script-nobody.txt", "after \"load resources loaded\" 5 exit\n");

    TestSupport::ProgramLaunch launch;
    launch.args = GameArgs(runs, "nobody");
    launch.args[9] = saves; // the folder after --save-dir
    launch.output = dir.Path() + "/out-nobody.txt";
    std::string why;
    ASSERT_TRUE(TestSupport::RunAsUser(launch, dir.Path() + "/program", nobody, nobody, why)) << why;
    const TestSupport::ProgramEnd end =
        TestSupport::WaitProgram(TestSupport::StartProgram(launch), RUN_LIMIT_MS);
    EXPECT_TRUE(Exited(end, 0)) << end.how << " " << end.code << "\n"
                                << TestSupport::ReadFileText(dir.Path() + "/out-nobody.txt");
    struct stat info;
    ASSERT_EQ(stat((saves + "/save_settings.xml").c_str(), &info), 0) << "the game saved";
    EXPECT_EQ(info.st_uid, nobody);
}

// One folder named relative to the working directory, absolutely, through a
// link or a chain of links, with "./", "//" and ".." parts, or reached by a
// relative HOME (a relative XDG_DATA_HOME counts for nothing): the game
// keeps its saves at one place, all links resolved, the one its start names.
TEST(SaveFolderLockRun, EverySpellingOfOneFolderIsOnePlace)
{
    TestSupport::ScopedTempDir dir;
    const std::string run = dir.Path() + "/run";
    ASSERT_TRUE(TestSupport::MakeDirs(run + "/saves"));
    ASSERT_TRUE(TestSupport::MakeDirs(run + "/home/.local/share/tarnwick"));
    ASSERT_EQ(symlink(run.c_str(), (dir.Path() + "/link").c_str()), 0);
    ASSERT_EQ(symlink((dir.Path() + "/link").c_str(), (dir.Path() + "/chain").c_str()), 0);
    ASSERT_EQ(symlink("run/saves", (dir.Path() + "/saves-link").c_str()), 0);
    const std::string real = std::filesystem::canonical(run).string();
    const std::string saves = real + "/saves";
    const std::string home = real + "/home/.local/share/tarnwick";
    const struct {
        std::vector<std::string> options;
        std::vector<std::string> env;
        std::string place;
    } cases[] = {
        {{"--save-dir", "saves"}, {}, saves},
        {{"--save-dir", "./saves/"}, {}, saves},
        {{"--save-dir", dir.Path() + "//run//saves"}, {}, saves},
        {{"--save-dir", "../link/./saves"}, {}, saves},
        {{"--save-dir", dir.Path() + "/chain/saves"}, {}, saves},
        {{"--save-dir", dir.Path() + "/saves-link"}, {}, saves},
        {{"--save-dir", dir.Path() + "/run/home/../saves"}, {}, saves},
        {{}, {"HOME=home", "XDG_DATA_HOME"}, home},
        {{}, {"HOME=../chain/home", "XDG_DATA_HOME=xdg"}, home},
    };
    for (const auto& c : cases) {
        const std::string trace = dir.Path() + "/trace.txt";
        TestSupport::ProgramLaunch launch;
        // The start ends right after the save folder is taken.
        launch.args = {TestSupport::BinaryDir() + "/tarnwick", "--headless", "--fail", "navigator", "--trace", trace};
        launch.args.insert(launch.args.end(), c.options.begin(), c.options.end());
        launch.env = c.env;
        launch.directory = run;
        launch.output = dir.Path() + "/out.txt";
        const TestSupport::ProgramEnd end = TestSupport::WaitProgram(TestSupport::StartProgram(launch), RUN_LIMIT_MS);
        const std::string named = c.options.empty() ? c.env[0] : c.options[1];
        EXPECT_TRUE(Exited(end, 255)) << named << ": " << end.how << " " << end.code << "\n"
                                      << TestSupport::ReadFileText(dir.Path() + "/out.txt");
        const std::vector<std::string> lines = TestSupport::ReadFileLines(trace);
        const int paths = TestSupport::FindLine(lines, "paths resources ");
        ASSERT_GE(paths, 0) << named;
        const std::string& line = lines[static_cast<size_t>(paths)];
        EXPECT_EQ(line.substr(line.rfind(" saves ") + 7), c.place) << named;
    }
    EXPECT_EQ(TestSupport::ListDir(run), (std::vector<std::string>{"home", "saves"})) << "no folder made elsewhere";
    EXPECT_EQ(TestSupport::ListDir(dir.Path()),
              (std::vector<std::string>{"chain", "link", "out.txt", "run", "saves-link", "trace.txt"}));
}

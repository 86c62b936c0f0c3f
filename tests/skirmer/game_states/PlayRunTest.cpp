// The real program from start-up: the tutorial village loads, the pad's
// stick walks the hero into the village exit, the first adventure loads with
// the village kept aside, the hero walks out of it and the village comes
// back as it was left. Read back from the trace, keyed to its order, not to
// frames or time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <spawn.h>
#include <sstream>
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

// The index of the first line from `from` on that starts with prefix; -1
// when there is none.
int Find(const Lines& lines, const std::string& prefix, int from = 0)
{
    for (int i = from < 0 ? 0 : from; i < static_cast<int>(lines.size()); ++i)
        if (lines[i].compare(0, prefix.size(), prefix) == 0) return i;
    return -1;
}

// The two numbers after the prefix ("play enter level 80 384").
void Place(const std::string& line, const std::string& prefix, int& x, int& y)
{
    std::istringstream in(line.substr(prefix.size()));
    in >> x >> y;
}

TEST(PlayRun, TheHeroWalksFromTheVillageIntoALevelAndBack)
{
    TestSupport::ScopedTempDir dir;
    const std::string trace = dir.Path() + "/trace.txt";
    const std::string script = dir.Path() + "/walk.txt";
    // The easy pad's stick rests at (130, 515) on a 1024 x 600 display; a
    // press there dragged 100 pixels right is full speed to the right. The
    // press is renewed every 40 frames, so the walk goes on whenever the
    // play screen is up, however long the loads take.
    std::string walk;
    for (int frame = 20; frame < 1000; frame += 40) {
        walk += "frame " + std::to_string(frame) + " touch 130 515 0\n";
        walk += "frame " + std::to_string(frame + 1) + " move 180 515 0\n";
        walk += "frame " + std::to_string(frame + 2) + " move 230 515 0\n";
        walk += "frame " + std::to_string(frame + 38) + " release 230 515 0\n";
    }
    walk += "frame 1000 exit\n";
    ASSERT_TRUE(TestSupport::WriteFileText(script, walk));
    ASSERT_EQ(RunProgram({TestSupport::BinaryDir() + "/tarnwick", "--headless", "--frames", "0", "--script", script,
                          "--trace", trace, "--save-dir", dir.Path() + "/saves", "--seed", "7"}),
              0);
    const Lines lines = TestSupport::ReadFileLines(trace);

    // Start-up: the tutorial village, loaded on the normal road.
    int at = Find(lines, "load level game/worlds/world_01/level_townTutorial.xml");
    ASSERT_GE(at, 0);
    EXPECT_GT(at, Find(lines, "load character-data"));
    at = Find(lines, "play enter village", at);
    ASSERT_GE(at, 0);
    int x = 0, y = 0;
    Place(lines[at], "play enter village", x, y);
    EXPECT_EQ(x, 160) << "the hero starts on the village's spawn point";
    EXPECT_EQ(y, 400);
    at = Find(lines, "game screen 1", at);
    ASSERT_GE(at, 0);

    // The exit: the adventure loads with the village kept aside.
    at = Find(lines, "play exit-reached -", at);
    ASSERT_GE(at, 0);
    at = Find(lines, "play leave", at);
    ASSERT_GE(at, 0);
    Place(lines[at], "play leave", x, y);
    EXPECT_GE(x, 950) << "the hero walked to the exit";
    for (const char* step : {"load start", "load creature-script", "load character-data", "load world-push",
                             "load atlases", "load level game/worlds/world_01/level1.xml", "load sounds",
                             "load effects", "load done"}) {
        at = Find(lines, step, at);
        ASSERT_GE(at, 0) << step;
    }
    at = Find(lines, "play enter level", at);
    ASSERT_GE(at, 0);
    Place(lines[at], "play enter level", x, y);
    EXPECT_EQ(x, 80) << "the hero starts on the level's spawn point";
    EXPECT_EQ(y, 384);

    // Out of the level: the return road gives the village back as it was.
    at = Find(lines, "play exit-reached -", at);
    ASSERT_GE(at, 0);
    const int back = Find(lines, "load world-pop", at);
    ASSERT_GE(back, 0);
    EXPECT_EQ(Find(lines, "load character-data", at), -1) << "the return road reads no character data";
    EXPECT_EQ(Find(lines, "load level", at), -1) << "nor a level file";
    at = Find(lines, "load event-5", back);
    ASSERT_GE(at, 0);
    at = Find(lines, "load done", at);
    ASSERT_GE(at, 0);
    at = Find(lines, "play enter village", at);
    ASSERT_GE(at, 0);
    Place(lines[at], "play enter village", x, y);
    EXPECT_GE(x, 950) << "the hero is back where he left the village";
    EXPECT_GE(Find(lines, "shutdown", at), 0);
}

} // namespace

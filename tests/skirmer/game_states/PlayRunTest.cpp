// The real program from start-up, with the tutorial done (the tutorial holds
// the village's exit shut; its own run is TutorialRunTest): the village
// loads, the pad's stick walks the hero into the village exit, the world
// map opens and its GO loads the chosen adventure with the village kept
// aside, the hero fights its monsters with the attack
// button and walks out of it, and the village comes back with the hero on
// its spawn point. Read back from the trace, keyed to its order, not to
// frames or time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <sstream>
#include <unistd.h>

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

// The tutorial-done progress with the world map's places pinned to their
// spots, the forest to its first level, so that the map's random placement
// cannot put a place under the pad's stick or send the hero elsewhere.
bool WritePinnedMapProgress(const std::string& saveDir)
{
    if (!TestSupport::WriteTutorialDoneProgress(saveDir)) return false;
    const std::string file = saveDir + "/save_progress.xml";
    std::string progress = TestSupport::ReadFileText(file);
    const std::string map = TestSupport::PinnedMapNode();
    const std::string anchor = "<node name=\"inventory\">";
    const size_t at = progress.find(anchor);
    if (at == std::string::npos) return false;
    progress.insert(at, map);
    return TestSupport::WriteFileText(file, progress);
}

// Whether the place lies in the square spawn area of that centre and half side.
bool InSpawn(int x, int y, int cx, int cy, int half)
{
    return x >= cx - half && x <= cx + half && y >= cy - half && y <= cy + half;
}

// Disabled: its walk is keyed to frames while the game steps by the clock,
// so on a loaded machine the hero falls short of level1's exit (it passes
// alone). It waits for a walk retuned to --frame-ms 25; the play-through
// covers the same road with a fixed step.
TEST(PlayRun, DISABLED_TheHeroWalksIntoALevelFightsItsMonstersAndComesBack)
{
    TestSupport::ScopedTempDir dir;
    const std::string trace = dir.Path() + "/trace.txt";
    const std::string script = dir.Path() + "/walk.txt";
    // The easy pad's stick rests at (130, 515) on a 1024 x 600 display; a
    // press there dragged 100 pixels right is full speed to the right. The
    // press is renewed every 40 frames, so the walk goes on whenever the
    // play screen is up, however long the loads take. A second finger taps
    // the attack button (866, 515) every 4 frames from frame 250, when the
    // hero has left the village's townsfolk behind (a tap beside one would
    // talk to it). A third finger taps the world map's GO (928, 385) every
    // 10 frames; over the play screen that spot is empty. A fourth taps the
    // level-up screen's Back (548, 329) every 10 frames, in case the fight
    // levels the hero up; that spot is empty over the play screen, and over
    // the map it holds a boss place, hidden this early.
    // Keyed by twice the frame, the taps one after the walk's lines of a frame.
    std::vector<std::pair<int, std::string>> events;
    for (int frame = 20; frame < 1000; frame += 40) {
        events.push_back({frame * 2, "touch 130 515 0"});
        events.push_back({(frame + 1) * 2, "move 180 515 0"});
        events.push_back({(frame + 2) * 2, "move 230 515 0"});
        events.push_back({(frame + 38) * 2, "release 230 515 0"});
    }
    for (int frame = 250; frame < 1000; frame += 4) {
        events.push_back({frame * 2 + 1, "touch 866 515 1"});
        events.push_back({(frame + 2) * 2 + 1, "release 866 515 1"});
    }
    for (int frame = 101; frame < 1000; frame += 10) {
        events.push_back({frame * 2 + 1, "touch 928 385 2"});
        events.push_back({(frame + 1) * 2 + 1, "release 928 385 2"});
    }
    for (int frame = 106; frame < 1000; frame += 10) {
        events.push_back({frame * 2 + 1, "touch 548 329 3"});
        events.push_back({(frame + 1) * 2 + 1, "release 548 329 3"});
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const std::pair<int, std::string>& a, const std::pair<int, std::string>& b) {
                         return a.first < b.first;
                     });
    std::string walk;
    for (const auto& line : events) walk += "frame " + std::to_string(line.first / 2) + " " + line.second + "\n";
    walk += "frame 1000 exit\n";
    ASSERT_TRUE(TestSupport::WriteFileText(script, walk));
    ASSERT_TRUE(WritePinnedMapProgress(dir.Path() + "/saves"));
    ASSERT_EQ(TestSupport::RunProgram({TestSupport::BinaryDir() + "/tarnwick", "--headless", "--frames", "0", "--script", script,
                          "--trace", trace, "--save-dir", dir.Path() + "/saves", "--seed", "7"}),
              0);
    const Lines lines = TestSupport::ReadFileLines(trace);

    // Start-up: the village, loaded on the normal road.
    int at = TestSupport::FindLine(lines, "load level game/worlds/world_01/level_town.xml");
    ASSERT_GE(at, 0);
    EXPECT_GT(at, TestSupport::FindLine(lines, "load character-data"));
    at = TestSupport::FindLine(lines, "play enter village", at);
    ASSERT_GE(at, 0);
    int x = 0, y = 0;
    Place(lines[at], "play enter village", x, y);
    EXPECT_TRUE(InSpawn(x, y, 120, 384, 32)) << "the hero starts in the village's spawn area: " << lines[at];
    EXPECT_EQ(TestSupport::FindLine(lines, "play pad 1 hit 866 515", at), at + 2);
    // The village's six townsfolk and its statue are there.
    EXPECT_EQ(TestSupport::FindLine(lines, "play named Captain Herbalist OldHag Player Smith Statue Trainer Troll", at), at + 4);
    at = TestSupport::FindLine(lines, "game screen 1", at);
    ASSERT_GE(at, 0);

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
    // A level-up on the way shows Back where the fourth finger taps.
    const int levelUp = TestSupport::FindLine(lines, "levelup button back", at);
    if (levelUp >= 0) {
        EXPECT_EQ(lines[levelUp], "levelup button back 548 329");
    }
    const int died = TestSupport::FindLine(lines, "play player-died", at);
    EXPECT_TRUE(died < 0 || died > exit);

    // Out of the level: the return road gives the village back.
    at = exit;
    const int back = TestSupport::FindLine(lines, "load world-pop", at);
    ASSERT_GE(back, 0);
    at = TestSupport::FindLine(lines, "load event-5", back);
    ASSERT_GE(at, 0);
    at = TestSupport::FindLine(lines, "load done", at);
    ASSERT_GE(at, 0);
    at = TestSupport::FindLine(lines, "play enter village", at);
    ASSERT_GE(at, 0);
    // (The walk goes on afterwards, through the village exit again.)
    const int read = TestSupport::FindLine(lines, "load character-data", back);
    EXPECT_TRUE(read < 0 || read > at) << "the return road reads no character data";
    const int level = TestSupport::FindLine(lines, "load level", back);
    EXPECT_TRUE(level < 0 || level > at) << "nor a level file";
    Place(lines[at], "play enter village", x, y);
    EXPECT_TRUE(InSpawn(x, y, 120, 384, 32)) << "the village's spawner places the returning hero: " << lines[at];
    EXPECT_GE(TestSupport::FindLine(lines, "shutdown", at), 0);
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

} // namespace

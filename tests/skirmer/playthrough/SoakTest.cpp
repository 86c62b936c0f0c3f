// A long run of the real program: the hero walks from the village over the
// world map into an adventure and back, over and over, fighting what he meets, while the
// test reads the program's resident memory from /proc. Memory and the
// level's creature and object counts must stay bounded. Half an hour by
// default; TARNWICK_SOAK_SECONDS sets another length.
#include <gtest/gtest.h>

#include <algorithm>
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

// One trip of the loop, keyed to the trace so that it follows the game
// however long loads take. In the village a finger taps the Back of the
// special offer shown on some returns (an empty spot of the village
// otherwise), then the pad's stick walks the hero right into the exit. On the
// map a finger taps the boss notice's OK (shown when a boss fight is due;
// elsewhere the spot is empty map), GO (GET when the energy is spent), the
// out-of-energy screen's refill for gems (empty map when that screen did not
// open) and GO again. In the level the hero walks right in strides, standing
// between them so the monsters come to his blows, while a second finger taps
// the attack button; then taps for the summary of a won level, and the stick
// held right into the level's exit, which leads back to the village. A fall
// is answered whenever it comes (FALL_ANSWER).
std::string Trip()
{
    std::string text = "after \"play enter village\" 3 release 230 515 0\n"
                       "+10 touch 379 453 1\n+2 release 379 453 1\n"
                       "+4 touch 130 515 0\n+1 move 180 515 0\n+1 move 230 515 0\n"
                       "after \"map enter\" 2 release 230 515 0\n";
    for (const char* spot : {"511 370", "928 400", "511 306", "928 400"})
        text += std::string("+12 touch ") + spot + " 1\n+2 release " + spot + " 1\n";
    text += "after \"play enter level\" 5 touch 130 515 0\n";
    for (int stride = 0; stride < 16; ++stride) {
        if (stride > 0) text += "+1 touch 130 515 0\n";
        text += "+1 move 180 515 0\n+1 move 230 515 0\n";
        for (int tap = 0; tap < 12; ++tap) {
            if (tap == 7) text += "+0 release 230 515 0\n";
            text += "+2 touch 866 515 1\n+2 release 866 515 1\n";
        }
    }
    // A level won shows its summary: taps over the middle of its lower half
    // meet its Wait or its Back home, either of which closes it (taps without
    // a drag move nobody when he still walks the level).
    text += "+0 release 230 515 0\n";
    for (int y = 430; y <= 550; y += 40)
        for (int x = 400; x <= 720; x += 80) text += "+2 touch " + std::to_string(x) + " " + std::to_string(y) +
                                                    " 1\n+2 release " + std::to_string(x) + " " + std::to_string(y) + " 1\n";
    text += "+10 touch 130 515 0\n+1 move 180 515 0\n+1 move 230 515 0\n";
    return text;
}

// The revive screen traces where its buttons are; a third finger taps its
// "Go home" each time the hero falls, and the next trip starts in the village.
const char* const FALL_ANSWER = "on \"revive button home\" 10 touch @ 2\n"
                                "on \"revive button home\" 12 release @ 2\n";

} // namespace

TEST(Soak, LevelsPlayedInALoopKeepMemoryAndCountsBounded)
{
    const char* setting = std::getenv("TARNWICK_SOAK_SECONDS");
    const int seconds = setting && std::atoi(setting) > 0 ? std::atoi(setting) : 1800;
    TestSupport::ScopedTempDir dir;
    // Far more trips than the time allows; the test ends the run itself.
    std::string script = FALL_ANSWER;
    for (int trip = 0; trip < 400; ++trip) script += Trip();
    script += "+40 exit\n";
    // The saves of a hero past the tutorial (which holds the village exit
    // shut) and at level 10, so the loop is not cut short by a death early
    // on, with the gems a player of that level has for energy refills, who
    // has already seen the notices of the old hag and of the perks.
    std::string progress = TestSupport::ReadFileText(TestSupport::SourceDir() +
                                                     "/content/pak/data-premium/save/progress_defaults.xml");
    const std::pair<std::string, std::string> edits[] = {
        {"<key name=\"complete\" type=\"bool\">false</key>", "<key name=\"complete\" type=\"bool\">true</key>"},
        {"<key name=\"4\" type=\"float\">1.0</key>", "<key name=\"4\" type=\"float\">10.0</key>"},
        {"<key name=\"3\" type=\"float\">5.0</key>", "<key name=\"3\" type=\"float\">1000.0</key>"},
        {"<key name=\"oldhag\" type=\"bool\">false</key>", "<key name=\"oldhag\" type=\"bool\">true</key>"},
        {"<key name=\"notified\" type=\"int\">0</key>", "<key name=\"notified\" type=\"int\">100</key>"},
    };
    for (const auto& edit : edits) {
        const size_t at = progress.find(edit.first);
        ASSERT_NE(at, std::string::npos) << edit.first;
        progress.replace(at, edit.first.size(), edit.second);
    }
    ASSERT_TRUE(TestSupport::MakeDirs(dir.Path() + "/saves"));
    ASSERT_TRUE(WriteSave(dir.Path(), "progress", progress));
    const pid_t pid = StartScripted(dir.Path(), script, {});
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
    if (falls > 0) std::printf("soak: the hero fell %d times and went home each time\n", falls);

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

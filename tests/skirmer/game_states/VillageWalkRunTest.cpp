// The hero walks diagonally into each of the village's six townsfolk, played
// by the real program: one short run a townsman, from the spawn point along
// the road and up or down to a place 70 units before him on a diagonal, a
// few units off his centre line, as a player cuts a corner; then the stick
// held on the diagonal. The trace's "play walk at" lines show the hero's
// path: he meets the townsman (who talks and stands solid), is pushed aside
// round him, never back, and gets past.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "GameRun.h"
#include "support/TestSupport.h"

namespace {

using PlayThrough::Find;
using PlayThrough::Lines;

// Where the hero enters the village with the runs' seed, and how far he
// walks in a frame of 25 ms at full speed.
const float SPAWN_X = 137, SPAWN_Y = 372;
const float STEP = 4;
// How far before the townsman the diagonal starts and how far off his
// centre line; how far along it the hero must get, and how long the stick is
// held there (240 units on open ground).
const float BEFORE = 70, OFF = 6, PAST = 140;
const int DIAGONAL_FRAMES = 60;
// The old hag strolls to the pond's edge and, her next waypoint by the
// water out of reach, stays there; the walks set out once she has.
const int SET_OUT = 150;

struct Approach {
    const char* name;
    float x, y;  // where he stands (the village's level file), or she stays
    int dx, dy;  // the diagonal, signs of x and y (y grows southwards)
};

const Approach APPROACHES[] = {
    {"Captain", 260, 300, 1, -1}, {"Herbalist", 480, 290, 1, -1}, {"Smith", 760, 310, 1, -1},
    {"Troll", 640, 520, 1, 1},    {"Trainer", 380, 540, 1, 1},    {"OldHag", 300, 565, 1, 1},
};
const int COUNT = sizeof APPROACHES / sizeof APPROACHES[0];

struct Vec {
    float x, y;
};

Vec Along(const Approach& a) { return {a.dx / std::sqrt(2.0f), a.dy / std::sqrt(2.0f)}; }
Vec Across(const Approach& a) { return {-Along(a).y, Along(a).x}; }

Vec Start(const Approach& a)
{
    const Vec along = Along(a), across = Across(a);
    return {a.x - along.x * BEFORE + across.x * OFF, a.y - along.y * BEFORE + across.y * OFF};
}

// A stroke of the pad's stick from its centre (130, 515) by (dx, dy) (100
// pixels is full speed), let go after `hold` frames; the first of a run
// sets out SET_OUT frames after the village shows.
void Stroke(PlayThrough::Steps& steps, bool first, int dx, int dy, int hold)
{
    const auto at = [&](int part) {
        return std::to_string(130 + dx * part / 2) + " " + std::to_string(515 + dy * part / 2) + " 0";
    };
    if (first) steps.After("play enter village", SET_OUT, "touch " + at(0));
    else steps.Then(2, "touch " + at(0));
    steps.Then(1, "move " + at(1)).Then(1, "move " + at(2)).Then(hold, "release " + at(2));
}

// Along the road to the start's x, up or down to its y, then the diagonal.
std::string Script(const Approach& a)
{
    const Vec start = Start(a);
    PlayThrough::Steps steps;
    const float east = start.x - SPAWN_X, south = start.y - SPAWN_Y;
    Stroke(steps, true, east > 0 ? 100 : -100, 0, static_cast<int>(std::lround(std::fabs(east) / STEP)));
    Stroke(steps, false, 0, south > 0 ? 100 : -100, static_cast<int>(std::lround(std::fabs(south) / STEP)));
    Stroke(steps, false, 71 * a.dx, 71 * a.dy, DIAGONAL_FRAMES);
    steps.Then(20, "exit");
    return steps.Text();
}

// The hero's places, in order ("play walk at X Y").
std::vector<Vec> Path(const Lines& lines)
{
    std::vector<Vec> path;
    for (int at = Find(lines, "play walk at "); at >= 0; at = Find(lines, "play walk at ", at + 1)) {
        std::istringstream in(lines[at].substr(13));
        Vec p{};
        if (in >> p.x >> p.y) path.push_back(p);
    }
    return path;
}

class VillageWalkRun : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new TestSupport::ScopedTempDir();
        s_runs = new PlayThrough::RunResult[COUNT];
        // Three runs at a time, each in a folder of its own with a fresh
        // save: the tutorial done, the old hag announced.
        const int BATCH = 3;
        for (int first = 0; first < COUNT; first += BATCH) {
            pid_t pids[BATCH] = {};
            for (int i = first; i < first + BATCH && i < COUNT; ++i) {
                const std::string dir = s_dir->Path() + "/" + APPROACHES[i].name;
                if (!TestSupport::WriteTutorialDoneProgress(dir + "/saves")) continue;
                std::string progress = TestSupport::ReadFileText(dir + "/saves/save_progress.xml");
                PlayThrough::SetSavedKey(progress, "/progress", "oldhag", "true");
                TestSupport::WriteFileText(dir + "/saves/save_progress.xml", progress);
                pids[i - first] = PlayThrough::StartScripted(dir, Script(APPROACHES[i]), {});
            }
            for (int i = first; i < first + BATCH && i < COUNT; ++i) {
                if (pids[i - first] <= 0) continue;
                const TestSupport::ProgramEnd end = TestSupport::WaitProgram(pids[i - first]);
                s_runs[i].status = end.how == TestSupport::ProgramEnd::EXITED ? end.code : -1;
                s_runs[i].trace =
                    TestSupport::ReadFileLines(s_dir->Path() + "/" + APPROACHES[i].name + "/trace.txt");
            }
        }
        // TARNWICK_VILLAGE_WALK_KEEP=DIR keeps each run's trace there.
        if (const char* keep = std::getenv("TARNWICK_VILLAGE_WALK_KEEP")) {
            for (int i = 0; i < COUNT; ++i) {
                std::string text;
                for (const std::string& line : s_runs[i].trace) text += line + "\n";
                TestSupport::WriteFileText(std::string(keep) + "/" + APPROACHES[i].name + ".trace", text);
            }
        }
    }
    static void TearDownTestSuite()
    {
        delete[] s_runs;
        delete s_dir;
        s_runs = nullptr;
        s_dir = nullptr;
    }

    static TestSupport::ScopedTempDir* s_dir;
    static PlayThrough::RunResult* s_runs;
};

TestSupport::ScopedTempDir* VillageWalkRun::s_dir = nullptr;
PlayThrough::RunResult* VillageWalkRun::s_runs = nullptr;

TEST_F(VillageWalkRun, ADiagonalWalkIntoEachTownsmanSlidesRoundHimAndGetsPast)
{
    for (int i = 0; i < COUNT; ++i) {
        const Approach& a = APPROACHES[i];
        SCOPED_TRACE(a.name);
        const Lines& lines = s_runs[i].trace;
        EXPECT_EQ(s_runs[i].status, 0);
        const int entered = Find(lines, "play enter village");
        ASSERT_GE(entered, 0);
        std::istringstream spawn(lines[entered].substr(19));
        Vec s{};
        spawn >> s.x >> s.y;
        ASSERT_LT(std::fabs(s.x - SPAWN_X) + std::fabs(s.y - SPAWN_Y), 2.0f) << lines[entered];
        EXPECT_GE(Find(lines, std::string("play citizen-talks ") + a.name, entered), 0) << "he met the townsman";

        // He reached the diagonal's start; from there on, his places.
        const std::vector<Vec> path = Path(lines);
        const Vec start = Start(a), along = Along(a), across = Across(a);
        size_t reached = path.size();
        float nearest = 1e9f;
        for (size_t k = 0; k < path.size(); ++k) {
            const float d = std::hypot(path[k].x - start.x, path[k].y - start.y);
            if (d < nearest) nearest = d, reached = k;
        }
        ASSERT_LT(nearest, 10.0f) << "the walk missed the diagonal's start";
        float covered = 0, aside = 0;
        for (size_t k = reached; k < path.size(); ++k) {
            const float u = (path[k].x - start.x) * along.x + (path[k].y - start.y) * along.y;
            const float v = (path[k].x - start.x) * across.x + (path[k].y - start.y) * across.y;
            EXPECT_GE(u, covered - 1.0f) << "pushed back at " << path[k].x << " " << path[k].y;
            covered = std::max(covered, u);
            aside = std::max(aside, std::fabs(v));
        }
        EXPECT_GE(aside, 8.0f) << "he met the townsman and was pushed round him";
        EXPECT_GE(covered, PAST) << "got past, at " << path.back().x << " " << path.back().y;
    }
}

} // namespace

// The real program from a fresh save: the tutorial starts in the tutorial
// village, the narrator's Continue is pressed, the camera returns to the
// hero, the first touch ends the controls, the attack step hands the pad
// over and the hero kills the two snots. Read back from the trace, keyed to
// its order, not to time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <unistd.h>

#include "support/TestSupport.h"

namespace {

typedef std::vector<std::string> Lines;
// Script lines keyed by twice their frame (odd keys fall after even ones).
typedef std::vector<std::pair<int, std::string>> Events;

// The numbers after the prefix.
std::vector<int> Numbers(const std::string& line, const std::string& prefix)
{
    std::istringstream in(line.substr(prefix.size()));
    std::vector<int> out;
    std::string word;
    while (in >> word) {
        if (!word.empty() && (std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '-'))
            out.push_back(std::atoi(word.c_str()));
    }
    return out;
}

// A finger on the pad's stick (130, 515) pushed 100 pixels towards (dx, dy)
// from `frame` and lifted `frames` later.
void Walk(Events& events, int frame, double dx, double dy, int frames)
{
    const double length = std::hypot(dx, dy);
    const int x = 130 + static_cast<int>(100.0 * dx / length);
    const int y = 515 + static_cast<int>(100.0 * dy / length);
    const int hx = (130 + x) / 2, hy = (515 + y) / 2;
    events.push_back({frame * 2, "touch 130 515 0"});
    events.push_back({(frame + 1) * 2, "move " + std::to_string(hx) + " " + std::to_string(hy) + " 0"});
    events.push_back({(frame + 2) * 2, "move " + std::to_string(x) + " " + std::to_string(y) + " 0"});
    events.push_back({(frame + frames) * 2, "release " + std::to_string(x) + " " + std::to_string(y) + " 0"});
}

// The other finger taps (x, y) at `frame`.
void Tap(Events& events, int frame, int x, int y)
{
    const std::string at = std::to_string(x) + " " + std::to_string(y) + " 1";
    events.push_back({frame * 2 + 1, "touch " + at});
    events.push_back({(frame + 2) * 2 + 1, "release " + at});
}

TEST(TutorialRun, AFreshSaveStartsTheTutorialAndTheHeroKillsTheFirstMonsters)
{
    TestSupport::ScopedTempDir dir;
    const std::string trace = dir.Path() + "/trace.txt";
    const std::string script = dir.Path() + "/tutorial.txt";
    // On a 1024 x 600 display the narrator's Continue button sits at
    // (837, 539); a finger taps there every 6 frames. From the start the
    // other finger drags the pad's stick: the hidden pad must hold the hero
    // while the narrator talks.
    Events events;
    for (int frame = 60; frame < 140; frame += 6) Tap(events, frame, 837, 539);
    for (int frame = 20; frame < 140; frame += 40) Walk(events, frame, 1, 0, 38);
    // The fight. The two snots wait in their spawn areas, right of and below
    // the hero's spawn point (at 700, 620 and 820, 560 in the level): the
    // stick walks him their way, renewed every 40 frames, until they notice
    // him; first right, between the captain and the herbalist, then down
    // past the trainer's left and right below the statue, clear of the
    // townsfolk. Then he walks away from them and back, left and right in turn: the
    // snots follow at his heels, so a turn on the spot and three swings of
    // the attack button (866, 515) meet them. Each cycle renews every touch,
    // and there are frames enough for several cycles after the last kill is
    // normally made; the kills are read back from the trace, not assumed.
    Walk(events, 150, 1, 0, 38);
    Walk(events, 190, 1, 0, 38);
    Walk(events, 230, 0.5, 0.85, 38);
    Walk(events, 270, 0.8, 0.5, 38);
    Walk(events, 310, 1, -0.2, 28);
    int cycle = 0;
    for (int frame = 340; frame < 1400; frame += 44, ++cycle) {
        const int dx = cycle % 2 == 0 ? 1 : -1;
        Walk(events, frame, dx, 0, 20);
        Walk(events, frame + 22, -dx, 0, 2);
        for (int swing = 25; swing < 40; swing += 6) Tap(events, frame + swing, 866, 515);
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const std::pair<int, std::string>& a, const std::pair<int, std::string>& b) {
                         return a.first < b.first;
                     });
    std::string text;
    for (const auto& line : events) text += "frame " + std::to_string(line.first / 2) + " " + line.second + "\n";
    text += "frame 1500 exit\n";
    ASSERT_TRUE(TestSupport::WriteFileText(script, text));
    ASSERT_EQ(TestSupport::RunProgram({TestSupport::BinaryDir() + "/tarnwick", "--headless", "--frames", "0", "--script", script,
                          "--trace", trace, "--save-dir", dir.Path() + "/saves", "--seed", "7"}),
              0);
    const Lines lines = TestSupport::ReadFileLines(trace);

    int at = TestSupport::FindLine(lines, "load level game/worlds/world_01/level_townTutorial.xml");
    ASSERT_GE(at, 0) << "a fresh save plays the tutorial village";
    at = TestSupport::FindLine(lines, "play enter village", at);
    ASSERT_GE(at, 0);
    const std::vector<int> start = Numbers(lines[at], "play enter village");
    ASSERT_EQ(start.size(), 2u);

    // The welcome, with its Continue where the finger taps.
    at = TestSupport::FindLine(lines, "tutorial enter 0", at);
    ASSERT_GE(at, 0);
    const int button = TestSupport::FindLine(lines, "tutorial continue 0", at);
    ASSERT_EQ(button, at + 1);
    EXPECT_EQ(Numbers(lines[button], "tutorial continue 0"), (std::vector<int>{837, 539}));
    EXPECT_GT(TestSupport::FindLine(lines, "game tutorial 0", at), button);

    // Each step in turn, the hero where it started until the pad is back.
    for (int step = 1; step <= 3; ++step) {
        SCOPED_TRACE(step);
        const std::string enter = "tutorial enter " + std::to_string(step);
        const int next = TestSupport::FindLine(lines, enter, at);
        ASSERT_GT(next, at);
        EXPECT_EQ(Numbers(lines[next], enter), start) << "the hidden pad holds the hero: " << lines[next];
        const int touch = TestSupport::FindLine(lines, "event screen ", at);
        if (step != 2) {
            EXPECT_TRUE(touch > at && touch < next) << "moved on by a touch";
        }
        EXPECT_GT(TestSupport::FindLine(lines, "game tutorial " + std::to_string(step), next), next);
        at = next;
    }
    // The attack step names where the monsters stand; both die to the hero.
    EXPECT_EQ(TestSupport::FindLine(lines, "tutorial enemy ", at), at + 1);
    EXPECT_EQ(TestSupport::FindLine(lines, "tutorial enemy ", at + 2), at + 2);
    const int first = TestSupport::FindLine(lines, "play enemy-killed Snot", at);
    ASSERT_GT(first, at) << "the first snot falls";
    EXPECT_GT(TestSupport::FindLine(lines, "play enemy-killed Snot", first + 1), first) << "and the second";
    // Their deaths complete the tutorial's first mission, whose award moves
    // the tutorial on to the level-up step.
    EXPECT_GT(TestSupport::FindLine(lines, "tutorial enter 4", first), first);
    EXPECT_EQ(TestSupport::FindLine(lines, "play exit-reached", 0), -1) << "the tutorial holds the village exit shut";
    EXPECT_GE(TestSupport::FindLine(lines, "shutdown", at), 0);
}

} // namespace

// The boss requirements screen and the "Get stronger" offer after a defeat,
// played by the real program. A hero of level 5 a fraction short of the
// first boss's defence (21.8 against 22) opens the armour requirements from
// the map's GET, buys and wears what the screen asks for, and then has GO
// on the map; the screen's "ready" never shows while the map bars the boss.
// A fresh hero who falls in his first adventure and goes home meets the
// defeat offer. Both screens are read back at 1024 x 600 against goldens in
// tests/skirmer/game_states/data (TARNWICK_UPDATE_GOLDEN=1 rewrites them).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "GameRun.h"
#include "support/BossRunScript.h"
#include "support/ProgramShots.h"
#include "support/TestSupport.h"

using namespace PlayThrough;

namespace {

const int WIDTH = 1024, HEIGHT = 600;
// Frames a screen is given to settle before its picture.
const int SETTLE = 40;
// The display's portrait and level badge hang below its top bar in the
// top-left corner, to this far right and down; a popup frame's border
// pieces reach this far beyond its edge.
const int PORTRAIT_RIGHT = 122, PORTRAIT_BOTTOM = 92;
const int BORDER = 6;

struct Runs {
    TestSupport::ScopedTempDir dir;
    RunResult boss;   // the requirements bought, then GO (in dir/boss)
    RunResult defeat; // a fall and the way home (in dir/defeat)
};

Runs* s_runs = nullptr;

// The boss-ready hero with a weaker helmet and boots: the second helmet (4)
// and boots (3) with the third breastplate (12) and 2.8 of his own make a
// defence of 21.8, a fraction short of the 22 the first boss asks at level
// 5; his strength (30) is enough. Coins for the third helmet (240).
std::string ShortOfDefenceProgress()
{
    std::string progress =
        TestSupport::ReadFileText(TestSupport::SourceDir() + "/content/pak/data-premium/save/progress_defaults.xml");
    const bool ok = TestSupport::MakeBossReadyProgress(progress) &&
                    SetSavedKey(progress, "owned", "1", "ArmorHelmet_001 ArmorHelmet_002 ") &&
                    SetSavedKey(progress, "armor", "0", "ArmorHelmet_002") &&
                    SetSavedKey(progress, "owned", "3", "ArmorBoots_001 ArmorBoots_002 ") &&
                    SetSavedKey(progress, "armor", "2", "ArmorBoots_002") &&
                    SetSavedKey(progress, "collectible", "2", "240.0");
    return ok ? progress : std::string();
}

// Out of the village to the map; the notice that a boss fight is due closed
// by the back key when it shows; the first boss's place; its GET; on the
// armour requirements the third helmet's Buy and Confirm, and the bought
// popup's button, which puts it on; once the screen says ready, the back
// key; the map's GO, and the run ends in the arena.
std::string BossScript()
{
    Steps steps;
    steps.On("game screen 33", 10, "key back");
    steps.After("play enter village", 5, "touch 130 515 0").Then(1, "move 180 515 0").Then(1, "move 230 515 0");
    steps.After("map enter", 2, "release 230 515 0");
    steps.Tap(40, 563, 375, 1);
    steps.TapTraced("map selected BossOne get", 10);
    steps.TapTraced("boss-req item ArmorHelmet_003", SETTLE + 10);
    steps.Then(15, "touch @ 2").Then(2, "release @ 2");
    steps.TapTraced("popup 27 button", 20);
    steps.After("boss-req 1 missing 0 ready", SETTLE + 10, "key back");
    steps.TapTraced("map selected BossOne go", 10);
    steps.After("play enter level", 5, "exit");
    return steps.Text();
}

// A fresh save with the tutorial done and the old hag announced: the hero
// walks at the nearest monster every half second and never strikes, so he
// falls; the revive screen's way home; the defeat offer closed by its Back.
std::string DefeatScript()
{
    Steps steps;
    steps.CloseLevelUps().FollowHuntLines(18);
    steps.After("play pad 1 stick", 5, "touch 130 515 0").Then(1, "move 180 515 0").Then(1, "move 230 515 0");
    steps.After("play exit-reached", 0, "release 230 515 0");
    steps.TapTraced("map button go", 10);
    steps.TapTraced("revive button home", SETTLE + 10);
    steps.TapTraced("offer button back", SETTLE + 10);
    steps.Then(20, "exit");
    return steps.Text();
}

std::vector<std::string> Words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

::testing::AssertionResult OnScreen(const Lines& lines, const std::string& prefix)
{
    const int at = Find(lines, prefix);
    if (at < 0) return ::testing::AssertionFailure() << "no line " << prefix;
    const std::vector<std::string> words = Words(lines[at]);
    if (words.size() < 2) return ::testing::AssertionFailure() << lines[at];
    const int x = std::atoi(words[words.size() - 2].c_str()), y = std::atoi(words.back().c_str());
    if (x < 0 || y < 0 || x >= WIDTH || y >= HEIGHT) return ::testing::AssertionFailure() << lines[at] << " is off screen";
    return ::testing::AssertionSuccess();
}

// The frame "x y w h" at the end of the first line starting with prefix;
// false, with why in failure, when there is no such line.
bool TracedFrame(const Lines& lines, const std::string& prefix, int& x, int& y, int& w, int& h,
                 ::testing::AssertionResult& failure)
{
    const int at = Find(lines, prefix);
    if (at < 0) {
        failure = ::testing::AssertionFailure() << "no line " << prefix;
        return false;
    }
    const std::vector<std::string> words = Words(lines[at]);
    if (words.size() < 4) {
        failure = ::testing::AssertionFailure() << lines[at];
        return false;
    }
    const size_t n = words.size();
    x = std::atoi(words[n - 4].c_str()), y = std::atoi(words[n - 3].c_str());
    w = std::atoi(words[n - 2].c_str()), h = std::atoi(words[n - 1].c_str());
    return true;
}

// The frame traced by the line starting with prefix lies on the screen with
// its border, clear of the display's portrait.
::testing::AssertionResult FitsTheScreen(const Lines& lines, const std::string& prefix)
{
    int x = 0, y = 0, w = 0, h = 0;
    ::testing::AssertionResult failure = ::testing::AssertionSuccess();
    if (!TracedFrame(lines, prefix, x, y, w, h, failure)) return failure;
    const std::string line = lines[Find(lines, prefix)];
    if (x < BORDER || y < BORDER || x + w > WIDTH - BORDER || y + h > HEIGHT - BORDER)
        return ::testing::AssertionFailure() << line << " runs off the screen";
    if (x < PORTRAIT_RIGHT && y < PORTRAIT_BOTTOM)
        return ::testing::AssertionFailure() << line << " covers the display's portrait";
    return ::testing::AssertionSuccess();
}

// The colour at (x, y) of a full-size shot (binary PPM); false when the file
// is no such picture or the point lies outside it.
bool ShotPixel(const std::string& path, int x, int y, int rgb[3])
{
    const std::string data = TestSupport::ReadFileText(path);
    int width = 0, height = 0, depth = 0, used = 0;
    if (std::sscanf(data.c_str(), "P6 %d %d %d%n", &width, &height, &depth, &used) != 3 || depth != 255) return false;
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    const size_t at = static_cast<size_t>(used) + 1 + (static_cast<size_t>(y) * width + x) * 3;
    if (at + 3 > data.size()) return false;
    for (int c = 0; c < 3; ++c) rgb[c] = static_cast<unsigned char>(data[at + c]);
    return true;
}

// The corner pieces of the popup whose frame the line starting with prefix
// traces lie over its box: on each corner's arm along the top or bottom
// edge, a little way into the box, the shot shows the pieces' wood (the
// piece reaches 56 pixels in along each edge and 8 pixels in from it), not
// the dark fill drawn over it.
::testing::AssertionResult CornersOverTheBox(const Lines& lines, const std::string& prefix, const std::string& shot)
{
    int x = 0, y = 0, w = 0, h = 0;
    ::testing::AssertionResult failure = ::testing::AssertionSuccess();
    if (!TracedFrame(lines, prefix, x, y, w, h, failure)) return failure;
    const int along = 24, in = 2;
    const struct {
        const char* corner;
        int x, y;
    } points[] = {
        { "top-left", x + along, y + in },
        { "top-right", x + w - 1 - along, y + in },
        { "bottom-left", x + along, y + h - 1 - in },
        { "bottom-right", x + w - 1 - along, y + h - 1 - in },
    };
    for (const auto& point : points) {
        int rgb[3] = { 0, 0, 0 };
        if (!ShotPixel(shot, point.x, point.y, rgb)) return ::testing::AssertionFailure() << "no picture " << shot;
        // The pieces' brown: red well above the fill's darkness and above blue.
        if (rgb[0] < 80 || rgb[0] < rgb[2] + 30)
            return ::testing::AssertionFailure() << "the " << point.corner << " piece lies under the box of " << lines[Find(lines, prefix)]
                                                 << ": " << rgb[0] << " " << rgb[1] << " " << rgb[2] << " at "
                                                 << point.x << "," << point.y;
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult MatchesShot(const std::string& folder, const std::string& name)
{
    return TestSupport::MatchesShot(s_runs->dir.Path() + "/" + folder + "/" + name + ".ppm",
                                    TestSupport::SourceDir() + "/tests/skirmer/game_states/data/" + name + ".png");
}

} // namespace

class BossRequirementsRun : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_runs = new Runs();
        const std::string dir = s_runs->dir.Path();
        const std::string progress = ShortOfDefenceProgress();
        TestSupport::MakeDirs(dir + "/boss/saves");
        if (!progress.empty() && WriteSave(dir + "/boss", "progress", progress))
            s_runs->boss = RunScripted(dir + "/boss", BossScript(),
                                       {{"notice_boss_due", 8, "game screen 33"},
                                        {"boss_requirements_armour", SETTLE, "boss-req 1"},
                                        {"boss_requirements_ready", SETTLE, "boss-req 1 missing 0 ready"}});

        std::string fresh =
            TestSupport::ReadFileText(TestSupport::SourceDir() + "/content/pak/data-premium/save/progress_defaults.xml");
        SetSavedKey(fresh, "tutorial", "complete", "true");
        SetSavedKey(fresh, "/progress", "oldhag", "true");
        SetSavedKey(fresh, "collectible", "3", "20.0");
        TestSupport::MakeDirs(dir + "/defeat/saves");
        WriteSave(dir + "/defeat", "progress", fresh);
        s_runs->defeat = RunScripted(dir + "/defeat", DefeatScript(), {{"offer_defeat", SETTLE, "game screen 17"}});

        // TARNWICK_BOSS_REQ_KEEP=DIR keeps the traces and the full-size shots.
        if (const char* keepDir = std::getenv("TARNWICK_BOSS_REQ_KEEP")) {
            const std::string keep = keepDir;
            for (const auto& run : {std::make_pair("boss", &s_runs->boss), std::make_pair("defeat", &s_runs->defeat)}) {
                std::string text;
                for (const std::string& line : run.second->trace) text += line + "\n";
                TestSupport::WriteFileText(keep + "/" + run.first + ".trace", text);
            }
            for (const char* shot : {"boss/notice_boss_due", "boss/boss_requirements_armour", "boss/boss_requirements_ready",
                                     "defeat/offer_defeat"})
                TestSupport::WriteFileText(keep + "/" + std::string(shot).substr(std::string(shot).find('/') + 1) + ".ppm",
                                           TestSupport::ReadFileText(dir + "/" + shot + ".ppm"));
        }
    }
    static void TearDownTestSuite()
    {
        delete s_runs;
        s_runs = nullptr;
    }
};

// The screen asks for the point the map lacks, the helmet it offers is
// bought and worn, the screen then says ready and the map offers GO; before
// that, no "ready" while the map bars the boss.
TEST_F(BossRequirementsRun, BuyingWhatTheScreenAsksForOpensTheBoss)
{
    const Lines& lines = s_runs->boss.trace;
    ASSERT_FALSE(lines.empty()) << "the run did not start (its progress could not be made)";
    EXPECT_EQ(s_runs->boss.status, 0);
    int at = Find(lines, "map selected BossOne get");
    ASSERT_GE(at, 0) << "the map bars the boss and offers GET";
    at = Find(lines, "boss-req 1 ", at);
    ASSERT_GE(at, 0) << "GET opened the armour requirements";
    EXPECT_EQ(lines[at], "boss-req 1 missing 1 barred") << "22 against 21.8 lacks a whole point";
    const int ready = Find(lines, "boss-req 1 missing 0 ready", at);
    ASSERT_GE(ready, 0) << "the helmet bought and worn made the hero ready";
    const int go = Find(lines, "map selected BossOne", ready);
    ASSERT_GE(go, 0);
    EXPECT_EQ(lines[go].compare(0, 24, "map selected BossOne go "), 0) << lines[go];
    EXPECT_GE(Find(lines, "map go game/worlds/world_01/level_boss_ball.xml", go), 0);
    EXPECT_GE(Find(lines, "play enter level", go), 0);

    // Whenever the screen says ready, the map's next word on the place is GO.
    for (int line = Find(lines, "boss-req "); line >= 0; line = Find(lines, "boss-req ", line + 1)) {
        const std::vector<std::string> words = Words(lines[line]);
        if (words.size() != 5 || words[4] != "ready") continue;
        const int next = Find(lines, "map selected ", line);
        ASSERT_GE(next, 0) << lines[line];
        EXPECT_EQ(Words(lines[next])[3], "go") << lines[line] << " then " << lines[next];
    }

    EXPECT_TRUE(FitsTheScreen(lines, "boss-req frame")) << "three pieces of armour offered";
    EXPECT_TRUE(OnScreen(lines, "boss-req button back"));
    for (int line = Find(lines, "boss-req item "); line >= 0; line = Find(lines, "boss-req item ", line + 1))
        EXPECT_TRUE(OnScreen(Lines(1, lines[line]), "boss-req item ")) << "its Buy";
    for (const char* shot : {"boss_requirements_armour", "boss_requirements_ready"}) {
        SCOPED_TRACE(shot);
        EXPECT_TRUE(MatchesShot("boss", shot));
    }
}

// The map's notice that the boss is due, as the hero at the boss's level
// first opens it: what it says stands whole in its box, read back.
TEST_F(BossRequirementsRun, TheMapsNoticeThatTheBossIsDueFitsItsBox)
{
    const Lines& lines = s_runs->boss.trace;
    const int notice = Find(lines, "game screen 33");
    ASSERT_GE(notice, 0) << "the map gave its notice";
    EXPECT_LT(notice, Find(lines, "map selected BossOne get")) << "on opening, before a place was chosen";
    EXPECT_TRUE(MatchesShot("boss", "notice_boss_due"));
}

// After a fall and the way home, the "Get stronger" offer: its back button
// on the screen, its corner pieces over its box, the whole popup read back.
TEST_F(BossRequirementsRun, TheDefeatOfferFitsTheScreen)
{
    const Lines& lines = s_runs->defeat.trace;
    EXPECT_EQ(s_runs->defeat.status, 0);
    const int died = Find(lines, "play player-died");
    ASSERT_GE(died, 0) << "the hero fell";
    ASSERT_GE(Find(lines, "game screen 17", died), 0) << "home, the defeat offer";
    EXPECT_TRUE(FitsTheScreen(lines, "offer frame defeat"));
    EXPECT_TRUE(CornersOverTheBox(lines, "offer frame defeat", s_runs->dir.Path() + "/defeat/offer_defeat.ppm"));
    EXPECT_TRUE(OnScreen(lines, "offer button back"));
    EXPECT_GE(Find(lines, "game screen 1", Find(lines, "game screen 17", died)), 0) << "its Back closed it";
    EXPECT_TRUE(MatchesShot("defeat", "offer_defeat"));
}

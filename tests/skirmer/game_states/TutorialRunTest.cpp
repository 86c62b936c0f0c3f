// The real program from a fresh save plays the whole tutorial with the shared
// tutorial script: the narrator's Continue, the camera's return to the hero,
// the touch that ends the controls, the walk to the first snots and the
// fight that kills both; then the level-up, the interaction and the visit
// to the smith; his store's two purchases and its close button; the captain
// and his quests; and the way out over the world map into the first
// adventure, with the tutorial done, and home to the village. One run serves
// every test. Read back from the trace, keyed to its order, from the saved
// progress, and from pictures taken a few frames after each step's
// "tutorial enter" line, compared with small goldens
// (TARNWICK_UPDATE_GOLDEN=1 rewrites them).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <sstream>

#include "GameStorage.h"
#include "skirmer/common/CipherKeys.h"
#include "support/ProgramShots.h"
#include "support/TestSupport.h"
#include "support/TutorialScript.h"

namespace {

typedef std::vector<std::string> Lines;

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

// The pictures: the step, the frames after its "tutorial enter" line (or
// after another line of the step), and what it shows.
struct StepShot {
    int step;
    int delay;
    const char* name;
    const char* line = nullptr; // in place of the step's "tutorial enter" line
};
const StepShot SHOTS[] = {
    {0, 2, "tutorial_intro"},         // the narrator over the village, the pad hidden
    {1, 2, "tutorial_player_focus"},  // the camera at the statue, on its way back
    {2, 4, "tutorial_controls"},      // the dimmer, the two instructions and the fingers
    {3, 4, "tutorial_attack"},        // the pad back, the task, the arrow over it pointing up at the village
    {4, 4, "tutorial_level_up_wait"}, // the level-up step waits: the village and the stars, nothing over them
};
// Those of the steps after the level-up.
const StepShot LATE_SHOTS[] = {
    // The sword's card after one tap on its Buy: Confirm in its place.
    {7, 3, "tutorial_buy_sword_confirm", "store cell Weapon_002 confirm"},
    {8, 28, "tutorial_buy_helmet"},    // the store, the arrow bobbing under the helmets' tab
    {9, 26, "tutorial_shop_exit"},     // the arrow under the close button, the cells shut
    {11, 5, "tutorial_visit_captain"}, // the marker over the captain
    {11, 36, "tutorial_quests", "game screen 11"}, // the captain's quests, each row clear of its counter, no hint
    {14, 5, "tutorial_village_exit"},  // the pad back, the task, the arrow over it pointing down at it
    {14, 6, "tutorial_world_map", "game screen 8"}, // the map: the first adventure's place, its details, the compass
};

::testing::AssertionResult MatchesGolden(const std::string& dir, const StepShot& shot)
{
    return TestSupport::MatchesShot(dir + "/" + shot.name + ".ppm", TestSupport::SourceDir() +
                                                                         "/tests/skirmer/game_states/data/" +
                                                                         shot.name + ".png");
}

// Enough frames for the whole tutorial (the fight and the walks to the loot take most),
// with room to spare; the run ends itself soon after the hero is home.
const int RUN_FRAMES = 9000;

class TutorialRun : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new TestSupport::ScopedTempDir();
        const std::string dir = s_dir->Path();
        const std::string scriptPath = dir + "/tutorial.txt";
        TestSupport::RunScript script;
        TestSupport::TutorialScript::Append(script);
        script.After("play enter village", 30, "exit");
        if (!TestSupport::WriteFileText(scriptPath, script.Text())) return;
        std::vector<std::string> args = {TestSupport::BinaryDir() + "/tarnwick", "--headless", "--frames",
                                         "0", "--frame-ms", "25", "--script", scriptPath, "--trace",
                                         dir + "/trace.txt", "--save-dir", dir + "/saves", "--seed", "7"};
        std::vector<StepShot> shots(std::begin(SHOTS), std::end(SHOTS));
        shots.insert(shots.end(), std::begin(LATE_SHOTS), std::end(LATE_SHOTS));
        for (const StepShot& shot : shots) {
            args.push_back("--shot");
            const std::string line = shot.line ? shot.line : "tutorial enter " + std::to_string(shot.step) + " ";
            args.push_back(dir + "/" + shot.name + ".ppm," + std::to_string(shot.delay) + "," + line);
        }
        TestSupport::ProgramLaunch launch;
        launch.args = args;
        launch.stallFrames = RUN_FRAMES;
        launch.name = "the tutorial's run";
        s_status = TestSupport::RunProgram(launch);
        s_lines = new Lines(TestSupport::ReadFileLines(dir + "/trace.txt"));
        // TARNWICK_TUTORIAL_KEEP=DIR keeps the script and the trace in DIR.
        if (const char* keep = std::getenv("TARNWICK_TUTORIAL_KEEP")) {
            TestSupport::WriteFileText(std::string(keep) + "/tutorial.txt", script.Text());
            TestSupport::WriteFileText(std::string(keep) + "/trace.txt",
                                       TestSupport::ReadFileText(dir + "/trace.txt"));
        }
        s_progress = new std::string(SkirmerTest::Decipher(
            TestSupport::ReadFileText(dir + "/saves/save_progress.xml"), Skirmer::CipherKeys::SAVE_KEY));
    }
    static void TearDownTestSuite()
    {
        delete s_lines;
        s_lines = nullptr;
        delete s_progress;
        s_progress = nullptr;
        delete s_dir;
        s_dir = nullptr;
    }

    static TestSupport::ScopedTempDir* s_dir;
    static Lines* s_lines;
    static std::string* s_progress;
    static int s_status;
};

TestSupport::ScopedTempDir* TutorialRun::s_dir = nullptr;
Lines* TutorialRun::s_lines = nullptr;
std::string* TutorialRun::s_progress = nullptr;
int TutorialRun::s_status = -1;

TEST_F(TutorialRun, AFreshSavePlaysTheStepsInOrderUntilTheFirstMonstersFall)
{
    ASSERT_EQ(s_status, 0);
    ASSERT_TRUE(s_lines);
    const Lines& lines = *s_lines;
    // A fixed frame step: the start-up loader ends before the first frame,
    // so every run starts alike.
    EXPECT_GE(TestSupport::FindLine(lines, "load loader joined before the logo"), 0);

    int at = TestSupport::FindLine(lines, "load level game/worlds/world_01/level_townTutorial.xml");
    ASSERT_GE(at, 0) << "a fresh save plays the tutorial village";
    at = TestSupport::FindLine(lines, "play enter village", at);
    ASSERT_GE(at, 0);
    const std::vector<int> start = Numbers(lines[at], "play enter village");
    ASSERT_EQ(start.size(), 2u);

    // The welcome, with its Continue where the script taps.
    at = TestSupport::FindLine(lines, "tutorial enter 0 ", at);
    ASSERT_GE(at, 0);
    const int button = TestSupport::FindLine(lines, "tutorial continue 0", at);
    ASSERT_EQ(button, at + 1);
    EXPECT_EQ(Numbers(lines[button], "tutorial continue 0"),
              (std::vector<int>{TestSupport::TutorialScript::CONTINUE_X, TestSupport::TutorialScript::CONTINUE_Y}));

    // Each step in turn, the hero where he started until the pad is back.
    for (int step = 1; step <= 3; ++step) {
        SCOPED_TRACE(step);
        const std::string enter = "tutorial enter " + std::to_string(step) + " ";
        const int next = TestSupport::FindLine(lines, enter, at);
        ASSERT_GT(next, at);
        EXPECT_EQ(Numbers(lines[next], enter), start) << "the hidden pad holds the hero: " << lines[next];
        if (step != 2) {
            const int touch = TestSupport::FindLine(lines, "event screen touch", at);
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
    EXPECT_GT(TestSupport::FindLine(lines, "tutorial enter 4 ", first), first);
    const int exitStep = TestSupport::FindLine(lines, "tutorial enter 14 ", at);
    const int exit = TestSupport::FindLine(lines, "play exit-reached", 0);
    EXPECT_TRUE(exit < 0 || (exitStep >= 0 && exit > exitStep)) << "the tutorial holds the village exit shut";
    const int visit = TestSupport::FindLine(lines, "tutorial enter 6 ", at);
    const int talk = TestSupport::FindLine(lines, "play citizen-", 0);
    EXPECT_TRUE(talk < 0 || (visit >= 0 && talk > visit)) << "the tutorial holds the townsfolk silent until the visit";
    EXPECT_GE(TestSupport::FindLine(lines, "shutdown", at), 0);

    for (const StepShot& shot : SHOTS) {
        SCOPED_TRACE(shot.name);
        EXPECT_TRUE(MatchesGolden(s_dir->Path(), shot));
    }
}

// After the attack: the loot's experience levels the hero up; the level-up
// screen closes, the narrator talks about levels and then about the
// townsfolk, the visit step pays for the purchases to come (the money sound
// heard), and the smith,
// the only citizen who talks now, opens his store.
TEST_F(TutorialRun, TheLevelUpTheInteractionAndTheVisitToTheSmith)
{
    ASSERT_EQ(s_status, 0);
    ASSERT_TRUE(s_lines);
    const Lines& lines = *s_lines;
    int at = TestSupport::FindLine(lines, "tutorial enter 4 ");
    ASSERT_GE(at, 0) << "the attack step was not passed";
    const int levelUp = TestSupport::FindLine(lines, "play level-up", at);
    // The script walks to each star where the game traces it lying, so both
    // stars come in wherever they landed.
    ASSERT_GT(levelUp, at) << "the snots' experience was not all picked up (first star at line "
                           << TestSupport::FindLine(lines, "play picked xp") << ")";
    EXPECT_GT(TestSupport::FindLine(lines, "play loot xp ", at), at) << "the resting star is traced";
    EXPECT_GT(TestSupport::FindLine(lines, "play picked xp 34", at), at);
    at = TestSupport::FindLine(lines, "levelup button back", levelUp);
    ASSERT_GT(at, levelUp) << "the level-up screen opens";
    using namespace TestSupport::TutorialScript;
    const int screen = TestSupport::FindLine(lines, "game screen 7", at);
    EXPECT_GT(screen, at);
    // The narrator's panel waits for the screen to close.
    const int shown = TestSupport::FindLine(lines, "tutorial continue 4", at);
    ASSERT_GT(shown, at);
    EXPECT_LT(screen, shown);
    EXPECT_EQ(Numbers(lines[shown], "tutorial continue 4"), (std::vector<int>{CONTINUE_X, CONTINUE_Y}));
    EXPECT_EQ(TestSupport::FindLine(lines, "game screen 1", at), shown + 1);
    at = TestSupport::FindLine(lines, "tutorial enter 5 ", shown);
    ASSERT_GT(at, shown);
    EXPECT_EQ(TestSupport::FindLine(lines, "tutorial continue 5", at), at + 1);
    EXPECT_EQ(Numbers(lines[at + 1], "tutorial continue 5"),
              (std::vector<int>{INTERACTION_CONTINUE_X, INTERACTION_CONTINUE_Y}));
    // The visit pays the sword's and the helmet's prices as it starts.
    at = TestSupport::FindLine(lines, "tutorial enter 6 ", at);
    ASSERT_GT(at, 0);
    const int paid = TestSupport::FindLine(lines, "play picked coins", at);
    ASSERT_GT(paid, at);
    EXPECT_LE(paid, at + 2);
    EXPECT_GT(Numbers(lines[paid], "play picked coins")[0], 0);
    EXPECT_EQ(TestSupport::FindLine(lines, "sound effect SFX_COMMON_MONEY", paid), paid + 1)
        << "the grant, in the village, sounds as money";
    const int talk = TestSupport::FindLine(lines, "play citizen-talks ", at);
    ASSERT_GT(talk, at) << "the hero reaches the smith";
    EXPECT_EQ(lines[talk], "play citizen-talks Smith");
    const int visited = TestSupport::FindLine(lines, "play citizen-visited ", talk);
    ASSERT_GT(visited, talk);
    EXPECT_EQ(lines[visited], "play citizen-visited Smith");
    const int store = TestSupport::FindLine(lines, "tutorial enter 7 ", visited);
    ASSERT_GT(store, visited) << "the store step follows the visit";
    EXPECT_EQ(TestSupport::FindLine(lines, "tutorial buy ", store), store + 1)
        << "the store lists the hero's next weapon, and the step points at its Buy";
    EXPECT_GE(TestSupport::FindLine(lines, "game screen 4", visited), store) << "over the smith's store";
}

// The store steps, the captain and the way out: each purchase is reported
// by its popup and moves the tutorial on, the helmets' tab opens the helmet
// the step then points at, the close button ends the store; the captain's
// quests close with the back key; the exit opens the world map, whose GO
// ends the tutorial (saved) and loads the first adventure, and the HUD's way
// home brings the hero back to the village.
TEST_F(TutorialRun, TheStoreTheCaptainAndTheWayOutEndTheTutorial)
{
    ASSERT_EQ(s_status, 0);
    ASSERT_TRUE(s_lines);
    const Lines& lines = *s_lines;
    ASSERT_GE(TestSupport::FindLine(lines, "play level-up"), 0) << "the steps from the store on wait for the level-up";
    using namespace TestSupport::TutorialScript;

    // Each tap lands where the step traced its target, and the step it
    // waits for follows.
    struct Tap {
        const char* target;    // the traced target the script taps
        const char* following; // the line the tap brings on
    };
    const Tap taps[] = {
        {"tutorial buy ", "store cell "},             // the sword's card turned to Confirm
        {"tutorial confirm ", "popup 27 button "},    // the sword bought
        {"popup 27 button ", "game screen 4"},        // its popup closed
        {"tutorial tab ", "tutorial buy "},           // the helmets shown, the first one focused
        {"tutorial buy ", "store cell "},             // the helmet's card turned to Confirm
        {"tutorial confirm ", "popup 27 button "},    // the helmet bought
        {"popup 27 button ", "tutorial close "},      // back on the store, the close button armed
        {"tutorial close ", "tutorial enter 10 "},    // the store left
        {"tutorial continue 10 ", "tutorial enter 11 "}, // the narrator on the captain
        {"tutorial continue 13 ", "tutorial enter 14 "}, // the adventure announced
    };
    // A target may be traced before the previous tap (the helmets' tab with
    // the sword's popup still up): targets follow targets, taps follow taps.
    int target = TestSupport::FindLine(lines, "tutorial enter 7 ");
    ASSERT_GE(target, 0) << "the smith's store did not open";
    int touched = target;
    for (const Tap& tap : taps) {
        SCOPED_TRACE(tap.target);
        const int previous = target;
        target = TestSupport::FindLine(lines, tap.target, previous + 1);
        ASSERT_GT(target, previous);
        const std::vector<int> centre = Numbers(lines[target], tap.target);
        ASSERT_EQ(centre.size(), 2u) << lines[target];
        const std::string touch =
            "event screen touch 100 " + std::to_string(centre[0]) + " " + std::to_string(centre[1]) + " ";
        touched = TestSupport::FindLine(lines, touch, std::max(target, touched + 1));
        ASSERT_GT(touched, target) << "the script tapped the traced centre";
        EXPECT_GT(TestSupport::FindLine(lines, tap.following, touched), touched) << "then " << tap.following;
    }

    // Each Buy tap acts once: one click, the focused card turned to Confirm
    // where Buy was, nothing bought until the Confirm tap.
    for (const char* step : {"tutorial enter 7 ", "tutorial enter 8 "}) {
        SCOPED_TRACE(step);
        const int entered = TestSupport::FindLine(lines, step);
        ASSERT_GE(entered, 0);
        const int buy = TestSupport::FindLine(lines, "tutorial buy ", entered);
        ASSERT_GT(buy, entered);
        const std::vector<int> centre = Numbers(lines[buy], "tutorial buy ");
        ASSERT_EQ(centre.size(), 2u);
        EXPECT_EQ(Numbers(lines[buy + 1], "tutorial confirm "), centre) << "Confirm takes Buy's place";
        const std::string at = std::to_string(centre[0]) + " " + std::to_string(centre[1]);
        const int released = TestSupport::FindLine(lines, "event screen release 102 " + at + " ", buy);
        ASSERT_GT(released, buy);
        const int next = TestSupport::FindLine(lines, "event screen touch 100 " + at + " ", released);
        ASSERT_GT(next, released) << "the Confirm tap";
        const std::string confirm = " confirm " + at;
        int clicks = 0, confirms = 0;
        for (int i = released + 1; i < next; ++i) {
            const std::string& line = lines[i];
            clicks += line == "sound effect SFX_COMMON_CLICK";
            if (line.rfind("store cell ", 0) == 0 && line.size() > confirm.size() &&
                line.compare(line.size() - confirm.size(), confirm.size(), confirm) == 0)
                ++confirms;
            EXPECT_EQ(line.find("popup 27"), std::string::npos) << "bought by the Buy tap: " << line;
        }
        EXPECT_EQ(clicks, 1) << "one tap, one click";
        EXPECT_EQ(confirms, 1) << "the card shows its Confirm where the script taps next";
    }

    // The purchases move the tutorial on one step each, the close button one
    // more: the popups come with steps 8 and 9.
    const int buyHelmet = TestSupport::FindLine(lines, "tutorial enter 8 ");
    ASSERT_GT(buyHelmet, 0);
    EXPECT_EQ(TestSupport::FindLine(lines, "tutorial tab ", buyHelmet), buyHelmet + 1);
    const int shopExit = TestSupport::FindLine(lines, "tutorial enter 9 ", buyHelmet);
    ASSERT_GT(shopExit, buyHelmet);
    EXPECT_EQ(lines[shopExit - 1].rfind("popup 27 button ", 0), 0u) << "the helmet's purchase moves the tutorial on";
    const int captainMsg = TestSupport::FindLine(lines, "tutorial enter 10 ", shopExit);
    ASSERT_GT(captainMsg, shopExit);
    EXPECT_EQ(Numbers(lines[captainMsg + 1], "tutorial continue 10"), (std::vector<int>{CONTINUE_X, CONTINUE_Y}));
    EXPECT_EQ(TestSupport::FindLine(lines, "game screen 1", captainMsg), captainMsg + 2) << "the store closed";

    // The captain, the only citizen who talks now, opens the quests screen;
    // closing it moves the tutorial on.
    const int visit = TestSupport::FindLine(lines, "tutorial enter 11 ", captainMsg);
    ASSERT_GT(visit, captainMsg);
    const int talk = TestSupport::FindLine(lines, "play citizen-talks ", visit);
    ASSERT_GT(talk, visit) << "the hero reaches the captain";
    EXPECT_EQ(lines[talk], "play citizen-talks Captain");
    EXPECT_EQ(TestSupport::FindLine(lines, "play citizen-talks ", TestSupport::FindLine(lines, "tutorial enter 7 ")), talk)
        << "the smith is silent again after his store";
    const int questExit = TestSupport::FindLine(lines, "tutorial enter 12 ", talk);
    ASSERT_GT(questExit, talk);
    const int quests = TestSupport::FindLine(lines, "game screen 11", talk);
    ASSERT_GT(quests, talk);
    const int back = TestSupport::FindLine(lines, "event screen key", quests);
    const int adventure = TestSupport::FindLine(lines, "tutorial enter 13 ", questExit);
    ASSERT_GT(back, quests);
    EXPECT_GT(adventure, back) << "the quests screen's close moves the tutorial on";

    // The way out: the exit, shut until the last step, opens the world map;
    // its GO ends the tutorial and loads the first adventure.
    const int last = TestSupport::FindLine(lines, "tutorial enter 14 ", adventure);
    ASSERT_GT(last, adventure);
    const int exit = TestSupport::FindLine(lines, "play exit-reached", 0);
    ASSERT_GT(exit, last) << "the hero walks out of the village";
    // The exit stands at the east end of the village's road, as the step's
    // text says, and the hero got there by following the way the step
    // traced alone.
    const int door = TestSupport::FindLine(lines, "tutorial exit ", last);
    ASSERT_GT(door, last);
    const std::vector<int> at = Numbers(lines[door], "tutorial exit ");
    ASSERT_EQ(at.size(), 2u);
    EXPECT_GE(at[0], 960) << "at the east edge";
    EXPECT_TRUE(at[1] >= 320 && at[1] <= 448) << "on the road: " << lines[door];
    const int led = TestSupport::FindLine(lines, "tutorial leave stick ", last);
    EXPECT_TRUE(led > last && led < exit) << "the traced way led the walk";
    const int left = TestSupport::FindLine(lines, "play leave ", exit);
    ASSERT_GT(left, exit);
    const std::vector<int> hero = Numbers(lines[left], "play leave ");
    ASSERT_EQ(hero.size(), 2u);
    EXPECT_LT(std::abs(hero[0] - at[0]) + std::abs(hero[1] - at[1]), 120) << "the hero left by the exit: " << lines[left];
    const int map = TestSupport::FindLine(lines, "map enter ", exit);
    ASSERT_GT(map, exit);
    EXPECT_EQ(lines[map], "map enter 1 selected PostTutorial") << "only the first adventure is open";
    const int go = TestSupport::FindLine(lines, "map go game/worlds/world_01/level1.xml", map);
    ASSERT_GT(go, map);
    const int done = TestSupport::FindLine(lines, "game tutorial -1", go);
    ASSERT_GT(done, go) << "the tutorial ends";
    const int level = TestSupport::FindLine(lines, "play enter level", done);
    ASSERT_GT(level, done);
    EXPECT_GT(TestSupport::FindLine(lines, "load world-push", go), go) << "the village is kept aside";
    const int home = TestSupport::FindLine(lines, "play enter village", level);
    ASSERT_GT(home, level) << "the HUD's way home brings the hero back";
    // Home is the real village now, the old hag in it, without a restart:
    // the tutorial village kept aside is let go.
    const int dropped = TestSupport::FindLine(lines, "load world-drop-kept game/worlds/world_01/level_townTutorial.xml", level);
    EXPECT_TRUE(dropped > level && dropped < home);
    const int town = TestSupport::FindLine(lines, "load level game/worlds/world_01/level_town.xml", level);
    EXPECT_TRUE(town > level && town < home);
    const int named = TestSupport::FindLine(lines, "play named ", home);
    ASSERT_GT(named, home);
    EXPECT_NE(lines[named].find(" OldHag "), std::string::npos) << lines[named];
    EXPECT_EQ(TestSupport::FindLine(lines, "tutorial enter ", done), -1) << "no step after the end";

    // The save holds the end of the tutorial and what the hero bought.
    ASSERT_TRUE(s_progress);
    const std::string& progress = *s_progress;
    EXPECT_NE(progress.find("<key name=\"complete\" type=\"bool\">true</key>"), std::string::npos) << progress;
    EXPECT_NE(progress.find("<key name=\"weapon\" type=\"string\">Weapon_002</key>"), std::string::npos)
        << "the bought sword is carried";
    EXPECT_NE(progress.find(">ArmorHelmet_002</key>"), std::string::npos) << "the bought helmet is worn";

    for (const StepShot& shot : LATE_SHOTS) {
        SCOPED_TRACE(shot.name);
        EXPECT_TRUE(MatchesGolden(s_dir->Path(), shot));
    }
}

} // namespace

// The menu screens as a player opens them in the real program, read back at
// 1024 x 600 and compared with goldens under tests/skirmer/playthrough/data
// (TARNWICK_UPDATE_GOLDEN=1 rewrites them, to be looked at before they are
// committed): the level-up screen at level 2, opened by the tutorial's
// fight, and at levels 3, 4 and 6, each raised by a star in the forest,
// with two pieces of new gear, none and one, and at level 3 again on a day
// whose daily quest that level does, the banner saying so up under the
// screen's Back; then, in the village with the tutorial done, the daily challenges,
// the energy screen, the pause menu's quests and about tabs and the
// captain's bestiary, each opened where the game traces its button and
// closed by the back key, and the attack button beside the captain; then the
// store's cash packs opened by the gem plus, and the pause menu's options.
// Then the screens a new player meets: the revive screen after a fall in the
// first adventure, the old hag's notice on the way home and the new perks
// notice after a second trip; and in the village the troll's free coins, a
// potion bought from the herbalist, the old hag's quest and the trainer's
// perks, each opened by walking up to its townsman; last, the world map
// with the details of each of its places in turn, its places on every spot.
// The trace lines each screen writes tell where its buttons came to lie:
// every one must be on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

#include "GameRun.h"
#include "SavedMissions.h"
#include "VillageRoutes.h"
#include "support/ProgramShots.h"
#include "support/TestSupport.h"
#include "support/TutorialScript.h"

using namespace PlayThrough;

namespace {

const int WIDTH = 1024, HEIGHT = 600;
// Frames a screen is given to slide in and settle before its picture; the
// pause menu's tab column takes longest, five quarters of a second.
const int SETTLE = 40;
const int PAUSE_SETTLE = 60;
// A page switched by a tab slides in for half a second.
const int PAGE_SETTLE = 30;
// The tutorial's script taps the level-up screen's Back ten frames after it
// opens (the screen has no slide): its picture is taken just before.
const int LEVEL_UP_SHOT = 8;
// The village beside the captain, between letting go of the stick and
// tapping the attack button (ten frames after he starts to talk).
const int TALK_SHOT = 5;

// The level-up screens a hero of some level meets in the forest when his
// first star brings the next level: the new gear that level makes wearable
// stands in as many cards (none at level 4).
struct LevelUpCase {
    const char* shot; // the golden's name and the run's folder
    int fromLevel;
    size_t cards;
};
const LevelUpCase LEVEL_UPS[] = {
    {"screen_level_up_no_gear", 3, 0}, {"screen_level_up_one_item", 5, 1}, {"screen_level_up_two_items", 2, 2}};
const size_t LEVEL_UP_COUNT = sizeof(LEVEL_UPS) / sizeof(LEVEL_UPS[0]);
const size_t TWO_PIECES = 2; // the case of LEVEL_UPS that the daily quest's run repeats
// The same level-up as the two pieces' with "Gain a level" today's daily
// quest; its picture is taken once the banner has slid up whole (half a
// second) and the screen has opened under it.
const char* const LEVEL_UP_DAILY_SHOT = "screen_level_up_daily_banner";
const int BANNER_SHOT = 60;
// The world map's places are tapped this many frames apart; its picture is
// taken as long after the last.
const int MAP_TAP_GAP = 20;
const int MAP_SHOT = 10;

struct Runs {
    TestSupport::ScopedTempDir dir;
    RunResult levelUp;   // the tutorial to its level-up screen
    RunResult levelUps[LEVEL_UP_COUNT]; // one each of LEVEL_UPS (in dir/<shot>)
    RunResult levelUpDaily; // the two pieces' level-up with "Gain a level" today's daily (in dir/<shot>)
    RunResult village;   // the village's screens
    RunResult money;     // the cash packs and the options
    RunResult fall;      // a fall, the way home and a second trip (in dir/fall)
    RunResult townsfolk; // the townsfolk's screens (in dir/townsfolk)
    RunResult maps[2];   // the world map, its places on the first and the last four spots (in dir/map<i>)
};

Runs* s_runs = nullptr;

// The village's screens one after another, each opened by its button and
// closed by the back key: the daily challenges, the energy screen, the pause
// menu (its about tab too) and, walked to, the captain's bestiary.
std::string VillageScript()
{
    // The display traces its buttons each time the village shows again, so
    // each screen's button is taken from the lines after the one before.
    Steps steps;
    steps.TapTraced("play hud button daily", 30);
    steps.After("game screen 21", SETTLE + 10, "key back");
    steps.TapTraced("play hud button energy", 30);
    steps.After("game screen 3", SETTLE + 10, "key back");
    steps.TapTraced("play hud button pause", 30);
    steps.TapTraced("pause tab 3", PAUSE_SETTLE);
    steps.Then(PAGE_SETTLE + 20, "key back");
    // Walked to, the captain opens his quests; the bestiary's button turns
    // the page.
    steps.ToTheCaptain();
    steps.TapTraced("quests button bestiary", SETTLE);
    steps.Then(PAGE_SETTLE + 20, "exit");
    return steps.Text();
}

// The gem "+" opens the store at its cash packs; the pause menu's options
// tab holds the volume buttons.
std::string MoneyScript()
{
    Steps steps;
    steps.TapTraced("play hud button gems", 30);
    steps.After("game screen 4", SETTLE + 10, "key back");
    steps.TapTraced("play hud button pause", 30);
    steps.TapTraced("pause tab 1", PAUSE_SETTLE);
    steps.Then(PAGE_SETTLE + 20, "exit");
    return steps.Text();
}

// A fresh save's first adventure: the hero walks at the nearest monster
// every half second and never strikes, so he falls; the revive screen's way
// home; the old hag's notice that greets him, closed with back; then the
// world map's GO again, straight home through the display's village button
// and its Yes, and the new perks notice.
std::string FallScript()
{
    Steps steps;
    steps.CloseLevelUps().FollowHuntLines(18);
    for (int trip = 0; trip < 2; ++trip) {
        if (trip == 0) steps.After("play pad 1 stick", 5, "touch 130 515 0");
        else steps.After("game screen 18", SETTLE + 10, "key back").Then(30, "touch 130 515 0");
        steps.Then(1, "move 180 515 0").Then(1, "move 230 515 0");
        steps.After("play exit-reached", 0, "release 230 515 0");
        steps.TapTraced("map button go", 10);
        if (trip == 0) steps.TapTraced("revive button home", SETTLE + 10);
    }
    // The second trip ends at once: the display's way home and its Yes.
    steps.TapTraced("play hud village", 20);
    steps.TapTraced("return open yes", 10);
    steps.After("game screen 19", SETTLE + 10, "exit");
    return steps.Text();
}

// In the village: along the road and down to the troll, his free coins
// closed with back; up to the road, along it and up to the herbalist, whose
// store sells a potion (Buy, Confirm, the popup's Use) and is closed; along
// the road and down to the old hag, whose quest is closed with back; and
// east to the trainer, whose perks are closed with back.
std::string TownsfolkScript()
{
    Steps steps;
    ToTheTroll(steps);
    steps.After("game screen 14", SETTLE + 20, "key back");
    FromTheTrollToTheHerbalist(steps);
    steps.TapTraced("store cell Potion_Greed buy", 10);
    steps.TapTraced("store cell Potion_Greed confirm", 10);
    steps.TapTraced("popup 27 button", SETTLE + 20);
    steps.TapTraced("store close", 10);
    steps.Stick(30, -100, 0, 43);
    StrokeToTalk(steps, 2, 0, 100, "OldHag");
    steps.After("game screen 37", SETTLE + 20, "key back");
    StrokeToTalk(steps, 30, 100, 0, "Trainer");
    steps.After("game screen 22", SETTLE + 20, "key back").Then(30, "exit");
    return steps.Text();
}

// Out of the village to the forest, the stick held at the nearest monster
// whenever the game traces it and blows there; the experience the save
// holds makes the first star gathered raise a level.
std::string LevelUpScript()
{
    Steps steps;
    steps.FollowHuntLines(12).OutOfTheVillage();
    for (int at : {2, 8, 14})
        steps.On("play hunt stick", at, "touch 866 515 1").On("play hunt stick", at + 2, "release 866 515 1");
    return steps.Text();
}

// The tutorial-done progress in dir/saves with the hero at `level` and
// experience to spare; the first boss beaten, the next one due at level 10,
// so the experience of a hero at level 5 is not held back for a boss.
bool WriteLevelUpProgress(const std::string& dir, int level)
{
    if (!WritePlayedProgress(dir, "", "")) return false;
    std::string played = TestSupport::ReadFileText(dir + "/saves/save_progress.xml");
    const std::string map = "<node name=\"map\">";
    const size_t at = played.find(map);
    if (at == std::string::npos || !SetSavedKey(played, "collectible", "4", std::to_string(level) + ".0") ||
        !SetSavedKey(played, "collectible", "0", "100000.0"))
        return false;
    played.insert(at + map.size(), "<node name=\"bossfight\"><key name=\"boss_idx\" type=\"int\">1</key>"
                                   "<key name=\"boss_lvl\" type=\"int\">10</key></node>");
    TestSupport::WriteFileText(dir + "/saves/save_progress.xml", played);
    return true;
}

// The collectible quest the old hag asks about: the amulet's pieces.
std::string AmuletMissions()
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<registry><node name=\"/missions\">"
           "<key name=\"version\" type=\"int\">2</key><node name=\"cq_amulet\">"
           "<key name=\"active\" type=\"bool\">true</key><key name=\"completed\" type=\"bool\">false</key>"
           "</node></node></registry>\n";
}

// Today's three daily quests: "Gain a level", and two that a fight in the
// forest does not complete (buying a potion, a revive); nothing done.
std::string GainLevelDaily()
{
    return SavedMissions::Document(SavedMissions::DailyNodes({"dq_gain_level", "dq_buy_potion", "dq_revive"}, {}));
}

// Where the world map first draws a place on each spot the locations file
// lists, at 1024 x 600: the 960 x 640 picture is drawn 1024 wide and
// 640 x 1024 / 960 tall, its top at the screen's.
std::vector<std::pair<int, int>> MapSpots()
{
    const std::string text = TestSupport::ReadFileText(TestSupport::SourceDir() + "/content/pak/data/map/locations.xml");
    std::vector<std::pair<int, int>> spots;
    const std::string tag = "<position x=\"";
    for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + 1)) {
        const size_t yAt = text.find("y=\"", at);
        if (yAt == std::string::npos) break;
        const float x = std::strtof(text.c_str() + at + tag.size(), nullptr);
        const float y = std::strtof(text.c_str() + yAt + 3, nullptr);
        spots.emplace_back(static_cast<int>(x * 1024.0f), static_cast<int>(y * 640.0f * 1024.0f / 960.0f));
    }
    return spots;
}

// The four places a new player's map shows, in the order the map lists them.
const char* const MAP_PLACES[] = {"Forest", "Ruins", "Hunt", "BossOne"};

// The tutorial-done progress with the four places on the spots from
// `first` on.
bool WriteMapProgress(const std::string& dir, int first)
{
    const std::string saves = dir + "/saves";
    if (!TestSupport::WriteTutorialDoneProgress(saves)) return false;
    std::string progress = TestSupport::ReadFileText(saves + "/save_progress.xml");
    std::string map = "<node name=\"map\"><node name=\"locations\">";
    for (int i = 0; i < 4; ++i)
        map += std::string("<node name=\"") + MAP_PLACES[i] + "\"><key name=\"position\" type=\"int\">" +
               std::to_string(first + i) + "</key><key name=\"level_idx\" type=\"int\">0</key></node>";
    map += "</node></node>";
    return ReplaceSavedNode(progress, "map", map, "inventory") &&
           TestSupport::WriteFileText(saves + "/save_progress.xml", progress);
}

// Out of the village to the world map; each place on the spots from `first`
// on tapped in turn, so the details show each; the picture of the map with
// the last one's details.
std::string MapScript(int first)
{
    const std::vector<std::pair<int, int>> spots = MapSpots();
    Steps steps;
    steps.After("play enter village", 5, "touch 130 515 0").Then(1, "move 180 515 0").Then(1, "move 230 515 0");
    steps.After("map enter", 2, "release 230 515 0");
    for (int i = 0; i < 4 && first + i < static_cast<int>(spots.size()); ++i)
        steps.Tap(MAP_TAP_GAP, spots[first + i].first, spots[first + i].second, 1);
    steps.Then(MAP_SHOT + 10, "exit");
    return steps.Text();
}

// The x and y at the end of a trace line ("... 837 539").
bool Centre(const std::string& line, int& x, int& y)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    if (words.size() < 2) return false;
    x = std::atoi(words[words.size() - 2].c_str());
    y = std::atoi(words.back().c_str());
    return true;
}

::testing::AssertionResult OnScreen(const Lines& lines, const std::string& prefix)
{
    const int at = Find(lines, prefix);
    if (at < 0) return ::testing::AssertionFailure() << "no line " << prefix;
    int x = 0, y = 0;
    if (!Centre(lines[at], x, y)) return ::testing::AssertionFailure() << lines[at];
    if (x < 0 || y < 0 || x >= WIDTH || y >= HEIGHT) return ::testing::AssertionFailure() << lines[at] << " is off screen";
    return ::testing::AssertionSuccess();
}

// The shot `name` of the run in dir's `folder` against its golden.
::testing::AssertionResult MatchesShot(const std::string& name, const std::string& folder = std::string())
{
    const std::string dir = s_runs->dir.Path() + (folder.empty() ? "" : "/" + folder);
    return TestSupport::MatchesShot(dir + "/" + name + ".ppm",
                                    TestSupport::SourceDir() + "/tests/skirmer/playthrough/data/" + name + ".png");
}

const char* const FALL_SHOTS[] = {"screen_revive", "notice_old_hag", "notice_new_perks"};
const char* const TOWNSFOLK_SHOTS[] = {"screen_free_coins", "popup_purchase_potion", "popup_old_hag", "screen_perks"};

} // namespace

class ScreenLayout : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_runs = new Runs();
        const std::string dir = s_runs->dir.Path();
        // A fresh save: the tutorial's fight raises the hero to level 2.
        TestSupport::RunScript tutorial;
        TestSupport::TutorialScript::Append(tutorial);
        s_runs->levelUp = RunScriptedUntil(dir, tutorial.Text(), {{"screen_level_up", LEVEL_UP_SHOT, "levelup button back"}},
                                           "shot ", 0);
        // A hero of each case's level with experience to spare, in a folder
        // of its own.
        for (size_t i = 0; i < LEVEL_UP_COUNT; ++i) {
            const std::string folder = dir + "/" + LEVEL_UPS[i].shot;
            if (!WriteLevelUpProgress(folder, LEVEL_UPS[i].fromLevel)) continue;
            s_runs->levelUps[i] = RunScriptedUntil(folder, LevelUpScript(),
                                                   {{LEVEL_UPS[i].shot, LEVEL_UP_SHOT, "levelup button back"}}, "shot ", 0);
        }
        // The two pieces' level-up on a day whose daily quest it completes:
        // the banner that says so slides up while the screen is open. A run
        // whose banner never comes ends at its frame limit.
        const std::string daily = dir + "/" + LEVEL_UP_DAILY_SHOT;
        if (WriteLevelUpProgress(daily, LEVEL_UPS[TWO_PIECES].fromLevel) && WriteSave(daily, "missions", GainLevelDaily()))
            s_runs->levelUpDaily = RunScriptedUntil(daily, LevelUpScript() + "frame 3000 exit\n",
                                                    {{LEVEL_UP_DAILY_SHOT, BANNER_SHOT, "banner Gain a level"}}, "shot ", 0);
        // The packaged progress with the tutorial done, in the village.
        std::string progress = TestSupport::ReadFileText(TestSupport::SourceDir() +
                                                         "/content/pak/data-premium/save/progress_defaults.xml");
        SetSavedKey(progress, "tutorial", "complete", "true");
        SetSavedKey(progress, "/progress", "oldhag", "true");
        SetSavedKey(progress, "perks", "notified", "100");
        // Energy short of its maximum, so the energy screen offers its refill
        // and counts down to the next point.
        SetSavedKey(progress, "collectible", "1", "2.0");
        WriteSave(dir, "progress", progress);
        s_runs->village = RunScripted(dir, VillageScript(),
                                      {{"screen_daily_quests", SETTLE, "game screen 21"},
                                       {"screen_energy", SETTLE, "game screen 3"},
                                       {"screen_pause_quests", PAUSE_SETTLE - 4, "pause tab 3"},
                                       {"screen_pause_about", PAUSE_SETTLE + 2 + PAGE_SETTLE, "pause tab 3"},
                                       {"screen_bestiary", SETTLE + 2 + PAGE_SETTLE, "quests button bestiary"},
                                       {"screen_captain_talk", TALK_SHOT, "play citizen-talks Captain"}});
        WriteSave(dir, "progress", progress);
        s_runs->money = RunScripted(dir, MoneyScript(),
                                    {{"screen_cash_packs", SETTLE, "game screen 4"},
                                     {"screen_pause_options", PAUSE_SETTLE + 2 + PAGE_SETTLE, "pause tab 1"}});
        // A fresh save with the tutorial done, in a folder of its own; gems
        // enough to revive, the old hag not yet announced.
        std::string fresh = TestSupport::ReadFileText(TestSupport::SourceDir() +
                                                      "/content/pak/data-premium/save/progress_defaults.xml");
        SetSavedKey(fresh, "tutorial", "complete", "true");
        std::string fall = fresh;
        SetSavedKey(fall, "collectible", "3", "20.0");
        TestSupport::MakeDirs(dir + "/fall/saves");
        WriteSave(dir + "/fall", "progress", fall);
        s_runs->fall = RunScripted(dir + "/fall", FallScript(),
                                   {{"screen_revive", SETTLE, "game screen 6"},
                                    {"notice_old_hag", SETTLE, "game screen 18"},
                                    {"notice_new_perks", SETTLE, "game screen 19"}});
        // The old hag announced, coins for a potion and the amulet's quest.
        std::string townsfolk = fresh;
        SetSavedKey(townsfolk, "/progress", "oldhag", "true");
        SetSavedKey(townsfolk, "collectible", "2", "1000.0");
        TestSupport::MakeDirs(dir + "/townsfolk/saves");
        WriteSave(dir + "/townsfolk", "progress", townsfolk);
        WriteSave(dir + "/townsfolk", "missions", AmuletMissions());
        s_runs->townsfolk = RunScripted(dir + "/townsfolk", TownsfolkScript(),
                                        {{"screen_free_coins", SETTLE, "game screen 14"},
                                         {"popup_purchase_potion", SETTLE, "game screen 27"},
                                         {"popup_old_hag", SETTLE, "game screen 37"},
                                         {"screen_perks", SETTLE, "game screen 22"}});
        // The world map twice, its four places on the first four spots and on
        // the last four.
        for (int i = 0; i < 2; ++i) {
            const std::string folder = dir + "/map" + std::to_string(i);
            if (!WriteMapProgress(folder, 4 * i)) continue;
            const Shot shot{"screen_map_" + std::to_string(i), 2 + 4 * MAP_TAP_GAP + MAP_SHOT, "map enter"};
            s_runs->maps[i] = RunScripted(folder, MapScript(4 * i), {shot});
        }
        // TARNWICK_SCREENS_KEEP=DIR keeps the traces and the full-size shots.
        if (const char* keepDir = std::getenv("TARNWICK_SCREENS_KEEP")) {
            const std::string keep = keepDir;
            for (const auto& run : {std::make_pair("level_up", &s_runs->levelUp), std::make_pair("village", &s_runs->village),
                                    std::make_pair("money", &s_runs->money), std::make_pair("fall", &s_runs->fall),
                                    std::make_pair("townsfolk", &s_runs->townsfolk)}) {
                std::string text;
                for (const std::string& line : run.second->trace) text += line + "\n";
                TestSupport::WriteFileText(keep + "/" + run.first + ".trace", text);
            }
            for (const char* shot : {"screen_level_up", "screen_daily_quests", "screen_energy", "screen_pause_quests",
                                     "screen_pause_about", "screen_bestiary", "screen_captain_talk", "screen_cash_packs",
                                     "screen_pause_options"}) {
                const std::string name = std::string("/") + shot + ".ppm";
                TestSupport::WriteFileText(keep + name, TestSupport::ReadFileText(dir + name));
            }
            for (const LevelUpCase& c : LEVEL_UPS)
                TestSupport::WriteFileText(keep + "/" + c.shot + ".ppm",
                                           TestSupport::ReadFileText(dir + "/" + c.shot + "/" + c.shot + ".ppm"));
            for (size_t i = 0; i < LEVEL_UP_COUNT; ++i) {
                std::string text;
                for (const std::string& line : s_runs->levelUps[i].trace) text += line + "\n";
                TestSupport::WriteFileText(keep + "/" + LEVEL_UPS[i].shot + ".trace", text);
            }
            std::string text;
            for (const std::string& line : s_runs->levelUpDaily.trace) text += line + "\n";
            const std::string daily = std::string("/") + LEVEL_UP_DAILY_SHOT;
            TestSupport::WriteFileText(keep + daily + ".trace", text);
            TestSupport::WriteFileText(keep + daily + ".ppm", TestSupport::ReadFileText(dir + daily + daily + ".ppm"));
            for (int i = 0; i < 2; ++i) {
                const std::string name = "screen_map_" + std::to_string(i);
                std::string text;
                for (const std::string& line : s_runs->maps[i].trace) text += line + "\n";
                TestSupport::WriteFileText(keep + "/" + name + ".trace", text);
                TestSupport::WriteFileText(keep + "/" + name + ".ppm",
                                           TestSupport::ReadFileText(dir + "/map" + std::to_string(i) + "/" + name + ".ppm"));
            }
            for (const char* shot : FALL_SHOTS)
                TestSupport::WriteFileText(keep + "/" + shot + ".ppm", TestSupport::ReadFileText(dir + "/fall/" + shot + ".ppm"));
            for (const char* shot : TOWNSFOLK_SHOTS)
                TestSupport::WriteFileText(keep + "/" + shot + ".ppm",
                                           TestSupport::ReadFileText(dir + "/townsfolk/" + shot + ".ppm"));
        }
    }
    static void TearDownTestSuite()
    {
        delete s_runs;
        s_runs = nullptr;
    }
};

// The numbers after prefix in a trace line ("level-up frame 40 64 944 520").
std::vector<int> Numbers(const std::string& line, size_t prefixLength)
{
    std::istringstream in(line.substr(prefixLength));
    std::vector<int> numbers;
    std::string word;
    while (in >> word) {
        // A card's line carries its item id first.
        if (!word.empty() && (std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '-'))
            numbers.push_back(std::atoi(word.c_str()));
    }
    return numbers;
}

// Every level-up screen, with three cards, two, one or none, lies whole on
// the screen with its Back; the cards stand in one row, as far apart as the
// inscription is tall, each as tall as its neighbours.
::testing::AssertionResult LevelUpLaidOut(const Lines& lines, size_t cards)
{
    if (Find(lines, "play level-up") < 0) return ::testing::AssertionFailure() << "no level gained";
    const int frameAt = Find(lines, "level-up frame ");
    const int heightAt = Find(lines, "level-up inscription height ");
    if (frameAt < 0 || heightAt < 0) return ::testing::AssertionFailure() << "the level-up screen did not open";
    const std::vector<int> frame = Numbers(lines[frameAt], 15);
    if (frame.size() != 4) return ::testing::AssertionFailure() << lines[frameAt];
    if (frame[0] < 0 || frame[1] < 0 || frame[0] + frame[2] > WIDTH || frame[1] + frame[3] > HEIGHT)
        return ::testing::AssertionFailure() << lines[frameAt] << " runs off the screen";
    if (!OnScreen(lines, "levelup button back")) return OnScreen(lines, "levelup button back");
    const int h = Numbers(lines[heightAt], 28).at(0);
    std::vector<std::vector<int>> found;
    for (int at = Find(lines, "level-up card "); at >= 0; at = Find(lines, "level-up card ", at + 1))
        found.push_back(Numbers(lines[at], 14));
    if (found.size() != cards) return ::testing::AssertionFailure() << found.size() << " cards, not " << cards;
    std::sort(found.begin(), found.end());
    for (size_t i = 0; i < found.size(); ++i) {
        const std::vector<int>& card = found[i];
        if (card.size() != 4) return ::testing::AssertionFailure() << "a card's line";
        if (card[0] < frame[0] || card[1] < frame[1] || card[0] + card[2] > frame[0] + frame[2] ||
            card[1] + card[3] > frame[1] + frame[3])
            return ::testing::AssertionFailure() << "card " << i << " lies outside the frame";
        if (i > 0 && (card[1] != found[0][1] || card[3] != found[0][3]))
            return ::testing::AssertionFailure() << "card " << i << " out of line with the first";
        if (i > 0 && card[0] - (found[i - 1][0] + found[i - 1][2]) != h)
            return ::testing::AssertionFailure() << "card " << i << " stands " << card[0] - (found[i - 1][0] + found[i - 1][2])
                                                 << " px from its neighbour, not the inscription's height " << h;
    }
    return ::testing::AssertionSuccess();
}

TEST_F(ScreenLayout, LevelUpWithEachCountOfNewGearLiesWholeOnTheScreen)
{
    {
        SCOPED_TRACE("level 2, three pieces");
        EXPECT_TRUE(LevelUpLaidOut(s_runs->levelUp.trace, 3));
        EXPECT_TRUE(MatchesShot("screen_level_up"));
    }
    for (size_t i = 0; i < LEVEL_UP_COUNT; ++i) {
        const LevelUpCase& c = LEVEL_UPS[i];
        SCOPED_TRACE(c.shot);
        const Lines& lines = s_runs->levelUps[i].trace;
        const int row = Find(lines, "level-up row level ");
        ASSERT_GE(row, 0) << "no level-up screen";
        EXPECT_EQ(lines[row].substr(19, lines[row].find(' ', 19) - 19), std::to_string(c.fromLevel + 1));
        EXPECT_TRUE(LevelUpLaidOut(lines, c.cards));
        EXPECT_TRUE(MatchesShot(c.shot, c.shot));
    }
}

// The blocks of a shrunk shot (a block is four pixels square) that differ
// from another's by more than 24 in a channel, within a screen rectangle.
int DifferingBlocks(const PngTestIo::Image& a, const PngTestIo::Image& b, int x0, int y0, int x1, int y1)
{
    int differing = 0;
    for (int y = y0 / 4; y < (y1 + 3) / 4 && y < a.height && y < b.height; ++y)
        for (int x = x0 / 4; x < (x1 + 3) / 4 && x < a.width && x < b.width; ++x)
            for (int c = 0; c < 3; ++c) {
                const size_t at = (static_cast<size_t>(y) * a.width + x) * 4 + c;
                if (std::abs(a.rgba[at] - b.rgba[at]) > 24) {
                    ++differing;
                    break;
                }
            }
    return differing;
}

// A level-up that completes the daily quest "Gain a level": the notice
// banner slides up while the level-up screen is open, and leaves its Back
// (the red button's 136 x 64 picture round its traced centre) as it is on
// the same screen without a banner.
TEST_F(ScreenLayout, TheDailyQuestsBannerLeavesTheLevelUpScreensBackWhole)
{
    const Lines& lines = s_runs->levelUpDaily.trace;
    const Lines& plain = s_runs->levelUps[TWO_PIECES].trace;
    ASSERT_GE(Find(lines, "banner Gain a level / "), 0) << "the daily quest's banner showed";
    EXPECT_TRUE(LevelUpLaidOut(lines, 2));
    const int back = Find(lines, "levelup button back "), plainBack = Find(plain, "levelup button back ");
    ASSERT_GE(back, 0);
    ASSERT_GE(plainBack, 0);
    ASSERT_EQ(lines[back], plain[plainBack]) << "Back stands where it stands without the banner";
    int x = 0, y = 0;
    ASSERT_TRUE(Centre(lines[back], x, y));
    const std::string dir = s_runs->dir.Path();
    PngTestIo::Image withBanner, without;
    ASSERT_TRUE(TestSupport::ReadShot(dir + "/" + LEVEL_UP_DAILY_SHOT + "/" + LEVEL_UP_DAILY_SHOT + ".ppm", withBanner));
    ASSERT_TRUE(TestSupport::ReadShot(dir + "/" + LEVEL_UPS[TWO_PIECES].shot + "/" +
                                          LEVEL_UPS[TWO_PIECES].shot + ".ppm",
                                      without));
    // Blocks at the button's rounded edge show the level moving behind the
    // screen's veil; a banner over the button changes hundreds.
    EXPECT_LE(DifferingBlocks(withBanner, without, x - 68, y - 32, x + 68, y + 32), 8);
    EXPECT_TRUE(MatchesShot(LEVEL_UP_DAILY_SHOT, LEVEL_UP_DAILY_SHOT));
}

// "level-up row <stat> <figure> <w> <h> icon <iw>": the stats box's rows.
struct StatRow {
    std::string stat, figure;
    int width = 0, height = 0, icon = 0;
};

std::vector<StatRow> StatRows(const Lines& lines)
{
    std::vector<StatRow> rows;
    for (int at = Find(lines, "level-up row "); at >= 0; at = Find(lines, "level-up row ", at + 1)) {
        std::istringstream in(lines[at].substr(13));
        StatRow row;
        std::string iconWord;
        in >> row.stat >> row.figure >> row.width >> row.height >> iconWord >> row.icon;
        rows.push_back(row);
    }
    return rows;
}

TEST_F(ScreenLayout, LevelUpFiguresStandInAreasAsWideAsTheWidestIconAndTheGlowOpensAtItsLargest)
{
    const Lines& lines = s_runs->levelUp.trace;
    const std::vector<StatRow> rows = StatRows(lines);
    ASSERT_GE(rows.size(), 2u) << "at least one gain and the level";
    ASSERT_EQ(rows.back().stat, "level");
    EXPECT_EQ(rows.back().figure, "2") << "the new level, a whole number";
    // s: the widest icon among the gains.
    int s = 0;
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        EXPECT_EQ(rows[i].figure.compare(0, 1, "+"), 0) << rows[i].stat << " shows its gain with a plus";
        s = std::max(s, rows[i].icon);
    }
    ASSERT_GT(s, 0);
    // Every area is s by s, or as large as its figure where that is larger.
    bool square = false;
    for (const StatRow& row : rows) {
        EXPECT_GE(row.width, s) << row.stat;
        EXPECT_GE(row.height, s) << row.stat;
        square = square || (row.width == s && row.height == s);
    }
    EXPECT_TRUE(square) << "a short figure stands in an area of exactly s by s";

    const int glow = Find(lines, "level-up glow ");
    ASSERT_GE(glow, 0);
    std::istringstream in(lines[glow].substr(14));
    int w = 0, h = 0, sw = 0, sh = 0;
    std::string of;
    in >> w >> h >> of >> sw >> sh;
    ASSERT_GT(sw, 0);
    EXPECT_EQ(w, static_cast<int>(1.05f * static_cast<float>(sw)));
    EXPECT_EQ(h, static_cast<int>(1.05f * static_cast<float>(sh)));
}

TEST_F(ScreenLayout, VillageScreens)
{
    const Lines& lines = s_runs->village.trace;
    EXPECT_EQ(s_runs->village.status, 0);
    for (const char* button : {"play hud button daily", "play hud button energy", "play hud button pause"})
        EXPECT_TRUE(OnScreen(lines, button));
    for (int tab = 0; tab < 4; ++tab) EXPECT_TRUE(OnScreen(lines, "pause tab " + std::to_string(tab)));
    EXPECT_GE(Find(lines, "game screen 21"), 0) << "the daily challenges opened";
    EXPECT_GE(Find(lines, "game screen 3"), 0) << "the energy screen opened";
    EXPECT_GE(Find(lines, "game screen 2"), 0) << "the pause menu opened";
    ASSERT_GE(Find(lines, "game screen 11"), 0) << "the captain's quests opened";
    EXPECT_TRUE(OnScreen(lines, "quests button bestiary"));
    // Beside the captain the attack button wears his speech bubble.
    for (const char* shot : {"screen_daily_quests", "screen_energy", "screen_pause_quests", "screen_pause_about",
                             "screen_bestiary", "screen_captain_talk"}) {
        SCOPED_TRACE(shot);
        EXPECT_TRUE(MatchesShot(shot));
    }
}

TEST_F(ScreenLayout, CashPacksAndOptions)
{
    const Lines& lines = s_runs->money.trace;
    EXPECT_EQ(s_runs->money.status, 0);
    ASSERT_GE(Find(lines, "game screen 4"), 0) << "the gem plus opened the store";
    // The store shows its cash packs, each with its Get button on the screen.
    EXPECT_GE(Find(lines, "store tab cash"), 0);
    for (int at = Find(lines, "store cell Cash_"); at >= 0; at = Find(lines, "store cell Cash_", at + 1)) {
        int x = 0, y = 0;
        ASSERT_TRUE(Centre(lines[at], x, y)) << lines[at];
        EXPECT_TRUE(y >= 0 && y < HEIGHT) << lines[at];
    }
    EXPECT_GE(Find(lines, "game screen 2"), 0) << "the pause menu opened";
    for (const char* shot : {"screen_cash_packs", "screen_pause_options"}) {
        SCOPED_TRACE(shot);
        EXPECT_TRUE(MatchesShot(shot));
    }
}

// A fall in the first adventure: the revive screen offers its revive for
// gems and the way home, both on the screen; home, the old hag's notice; a
// second trip cut short, the new perks notice.
TEST_F(ScreenLayout, FallReviveAndTheNoticesOnTheWayHome)
{
    const Lines& lines = s_runs->fall.trace;
    EXPECT_EQ(s_runs->fall.status, 0);
    const int died = Find(lines, "play player-died");
    ASSERT_GE(died, 0) << "the hero fell";
    EXPECT_GE(Find(lines, "game screen 6", died), 0) << "the revive screen opened";
    EXPECT_TRUE(OnScreen(lines, "revive button revive"));
    EXPECT_TRUE(OnScreen(lines, "revive button home"));
    const int hag = Find(lines, "game screen 18", died);
    ASSERT_GE(hag, 0) << "home, the old hag's notice";
    EXPECT_GE(Find(lines, "game screen 19", hag), 0) << "after the second trip, the new perks notice";
    for (const char* shot : FALL_SHOTS) {
        SCOPED_TRACE(shot);
        EXPECT_TRUE(MatchesShot(shot, "fall"));
    }
}

// The townsfolk's screens, each opened by walking up to its townsman and
// his attack button: the troll's free coins, the herbalist's potion bought
// and its popup's Use on the screen, the old hag's amulet quest and the
// trainer's perks.
TEST_F(ScreenLayout, TownsfolkScreens)
{
    const Lines& lines = s_runs->townsfolk.trace;
    EXPECT_EQ(s_runs->townsfolk.status, 0);
    EXPECT_GE(Find(lines, "play collectible-quest Find 3 amulet pieces"), 0);
    int at = 0;
    for (const char* step : {"play citizen-talks Troll", "game screen 14", "play citizen-talks Herbalist",
                             "game screen 27", "play citizen-talks OldHag", "game screen 37",
                             "play citizen-talks Trainer", "game screen 22"}) {
        at = Find(lines, step, at);
        ASSERT_GE(at, 0) << step;
    }
    EXPECT_TRUE(OnScreen(lines, "popup 27 button"));
    for (const char* shot : TOWNSFOLK_SHOTS) {
        SCOPED_TRACE(shot);
        EXPECT_TRUE(MatchesShot(shot, "townsfolk"));
    }
}

// Each spot of the world map lies clear of the details beside it: its place
// drawn at its largest (a locked boss, 56 px, selected at 1.25 times), the
// picture dragged as far up as it goes (640 x 1024 / 960 - 600 = 82 px) or
// not, and the details as large as each place makes them, their corner
// pieces (8 px beyond the box) included.
TEST_F(ScreenLayout, WorldMapPlacesLieClearOfTheDetails)
{
    const int ICON_HALF = 35, DRAG = 82, BORDER = 8;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE("the places on the spots from " + std::to_string(4 * i));
        const Lines& lines = s_runs->maps[i].trace;
        EXPECT_EQ(s_runs->maps[i].status, 0);
        // The map opens once; it selects its first place before it says so.
        const int enter = Find(lines, "map enter ");
        ASSERT_GE(enter, 0) << "the map opened";
        for (const char* id : MAP_PLACES)
            EXPECT_GE(Find(lines, std::string("map selected ") + id), 0) << id << " was shown in the details";
        std::vector<std::vector<int>> details;
        for (int at = Find(lines, "map details "); at >= 0; at = Find(lines, "map details ", at + 1))
            details.push_back(Numbers(lines[at], 12));
        int places = 0;
        for (int at = Find(lines, "map place ", enter); at >= 0; at = Find(lines, "map place ", at + 1), ++places) {
            const std::vector<int> centre = Numbers(lines[at], 10);
            ASSERT_EQ(centre.size(), 2u) << lines[at];
            for (const std::vector<int>& box : details) {
                ASSERT_EQ(box.size(), 4u);
                for (int drag : {0, DRAG}) {
                    const int x = centre[0], y = centre[1] - drag;
                    const bool apart = x + ICON_HALF <= box[0] - BORDER || x - ICON_HALF >= box[0] + box[2] + BORDER ||
                                       y + ICON_HALF <= box[1] - BORDER || y - ICON_HALF >= box[1] + box[3] + BORDER;
                    EXPECT_TRUE(apart) << lines[at] << " dragged up " << drag << " px lies under the details at " << box[0]
                                       << " " << box[1] << " " << box[2] << " " << box[3];
                }
            }
        }
        EXPECT_EQ(places, 4);
        EXPECT_TRUE(MatchesShot("screen_map_" + std::to_string(i), "map" + std::to_string(i)));
    }
}

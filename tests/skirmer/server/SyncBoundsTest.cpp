// The bounds of downloaded data sets: every file the content build ships
// keeps them, with room for a much larger newer set; what no reader can use
// is refused with its cause.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "GameStorage.h"
#include "skirmer/common/CipherKeys.h"
#include "skirmer/common/DataConstants.h"
#include "skirmer/server/SyncBounds.h"
#include "support/TestSupport.h"

using namespace Skirmer;

namespace {

// Hands SyncBounds::Check a task name and the plain, already deciphered text of a data set, and
// judges it by the string that comes back: empty when the text is accepted, otherwise the cause of
// the refusal. The first test reads real files from the source tree's content/pak, while the other
// two build small texts in code with the helpers here. The task name picks the rules, so each
// table row pairs a text with the task it is meant for. The tests share no state and can run in
// any order.
std::string Shipped(const char* file) { return TestSupport::ReadFileText(TestSupport::SourceDir() + "/content/pak/" + file); }

// Puts the given markup inside the /configuration node, after a version key whose int type Check
// accepts, so a refusal comes from what the caller passed in. The argument may hold nested nodes
// as well as keys. A case about the version key itself has to write out its whole registry text
// instead.
std::string Configuration(const std::string& keys)
{
    return "<registry><node name=\"/configuration\"><key name=\"version\" type=\"int\">9</key>" + keys +
           "</node></registry>";
}

// Joins the copies with nothing between them, so opening and closing tags repeated the same number
// of times nest properly; zero times gives an empty string.
std::string Repeat(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// Checks each set as shipped and then, where its shape allows, with its records multiplied. A data
// set given a sync task later is covered here only once it has a row in the table.
TEST(SyncBounds, EveryShippedDataSetKeepsItsBoundsWithRoomToGrow)
{
    using namespace DataConstants;
    const struct {
        const char* task;
        const char* file;
    } sets[] = {
        {PLAYER_WEAPONS_DATA_SYNC_TASK, PLAYER_WEAPONS_DATA_XML},
        {PLAYER_ARMOR_HELMET_DATA_SYNC_TASK, PLAYER_ARMOR_HELMET_DATA_XML},
        {PLAYER_ARMOR_BRESTPLATE_DATA_SYNC_TASK, PLAYER_ARMOR_BRESTPLATE_DATA_XML},
        {PLAYER_ARMOR_BOOTS_DATA_SYNC_TASK, PLAYER_ARMOR_BOOTS_DATA_XML},
        {PLAYER_RANKS_DATA_SYNC_TASK, PLAYER_RANKS_DATA_XML},
        {PLAYER_PERKS_DATA_SYNC_TASK, PLAYER_PERKS_DATA_XML},
        {PLAYER_COLLECTIBLES_DATA_SYNC_TASK, PLAYER_COLLECTIBLES_DATA_XML},
        {ENTITY_DB_DATA_SYNC_TASK, ENTITY_DB_DATA_SCRIPT},
        {STORE_CASH_DATA_SYNC_TASK, STORE_CASH_DATA_XML},
        {CONFIGURATION_DATA_SYNC_TASK, CONFIGURATION_DATA_XML},
        {STORE_POTION_DATA_SYNC_TASK, STORE_POTION_DATA_XML},
        {MISSION_DAILY_QUESTS_SYNC_TASK, MISSION_DAILY_QUESTS_XML},
    };
    for (const auto& set : sets) {
        SCOPED_TRACE(set.file);
        const std::string text = Shipped(set.file);
        // A file that is missing reads as empty text, so a wrong path stops the test here instead
        // of being judged as a data set.
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(SyncBounds::Check(set.task, text), "");
        // A set thirty times larger (its records repeated) still passes.
        size_t root = text.find('<', text.find("?>") + 2);
        // Steps past each '<' that is not followed by a letter, such as the start of a comment,
        // until it reaches the root element's tag. The cast is needed because isalpha is undefined
        // for negative char values, which UTF-8 bytes can give.
        while (root != std::string::npos && !std::isalpha(static_cast<unsigned char>(text[root + 1])))
            root = text.find('<', root + 1);
        // Everything between open and close is the root's content. In
        // "<?xml?><ranks><rank/></ranks>" the root is found at 7, open is 14 and close is 21,
        // which leaves "<rank/>" as the body.
        const size_t open = text.find('>', root) + 1;
        const size_t close = text.rfind("</");
        // The script has no root element to split, and the configuration is a tree of named keys,
        // not a list of records. This must come before the substr calls, since substr throws when
        // close was not found. Building a std::string makes == compare the text and not the
        // pointers.
        if (set.task == std::string(ENTITY_DB_DATA_SYNC_TASK) || set.task == std::string(CONFIGURATION_DATA_SYNC_TASK))
            continue;
        const std::string body = text.substr(open, close - open);
        // The enlarged text still has to fit the caps named in the refusal cases below. With 1024
        // mission records allowed, the daily quests may ship at most 34 (34 x 30 = 1020), and a
        // body over 34952 bytes would pass 1048576 bytes once repeated.
        EXPECT_EQ(SyncBounds::Check(set.task, text.substr(0, open) + Repeat(body, 30) + text.substr(close)), "");
    }
    // The version file as the data server publishes it.
    EXPECT_EQ(SyncBounds::Check(APP_VERSION_SYNC_TASK,
                                "<registry><node name=\"/app-version\"><key name=\"value\" type=\"string\">1.0.0</key>"
                                "<key name=\"mandatory\" type=\"bool\">false</key></node></registry>"),
              "");
}

// Keys, elements and texts this build never reads hold whatever a newer data
// set puts there: numbers of any size and sign, texts of any length within
// the size of the whole. The values the game reads beside them are still
// checked.
TEST(SyncBounds, WhatTheGameDoesNotReadIsNotLookedAt)
{
    using namespace DataConstants;
    // At 102400 characters this is far over the 4096 allowed for a text the game reads, yet even
    // twice in one set it stays well below the cap on the whole, so it can pass only where the
    // text is not looked at.
    const std::string longText(100 * 1024, 'x');
    // The numbers are chosen to fit no range: 99999999999 is too big for a 32-bit int and -1e39
    // for a float. In the award case the id and type decide whether a value counts: -5 passes for
    // the unknown Trophy but not for Inventory Gems.
    const struct {
        const char* what;
        const char* task;
        std::string unread; // the set with the unread content
        std::string read;   // the same with a value the game reads out of range, "" for none
    } cases[] = {
        {"an unknown key past any range", CONFIGURATION_DATA_SYNC_TASK,
         Configuration("<key name=\"new-feature-rate\" type=\"int\">99999999999</key>"
                       "<key name=\"new-feature-scale\" type=\"float\">-1e39</key>"),
         Configuration("<key name=\"new-feature-rate\" type=\"int\">99999999999</key>"
                       "<key name=\"purchase-wait\" type=\"int\">0</key>")},
        {"an unknown key with a long text", CONFIGURATION_DATA_SYNC_TASK,
         Configuration("<node name=\"a\"><key name=\"b\" type=\"string\">" + longText + "</key></node>"),
         Configuration("<node name=\"services\"><key name=\"weather-feed-host\" type=\"string\">" + longText +
                       "</key></node>")},
        {"an unknown tuning value", PLAYER_WEAPONS_DATA_SYNC_TASK,
         "<weapons><weapon id=\"W\"><sparkle><exact_value val=\"-1e12\"/></sparkle></weapon></weapons>",
         "<weapons><weapon id=\"W\"><sparkle><exact_value val=\"-1e12\"/></sparkle>"
         "<level><exact_value val=\"5000\"/></level></weapon></weapons>"},
        {"an unknown element and attribute with long texts", PLAYER_PERKS_DATA_SYNC_TASK,
         "<perks><perk id=\"P\" lore=\"" + longText + "\"><legend>" + longText + "</legend></perk></perks>",
         "<perks><perk id=\"P\"><legend>" + longText + "</legend><name>" + longText + "</name></perk></perks>"},
        {"an award of a kind this build does not know", MISSION_DAILY_QUESTS_SYNC_TASK,
         "<missions><mission><awards><award id=\"Inventory\" type=\"Stars\" value=\"-99999999999\"/>"
         "<award id=\"Trophy\" value=\"-5\"/></awards></mission></missions>",
         "<missions><mission><awards><award id=\"Inventory\" type=\"Stars\" value=\"-99999999999\"/>"
         "<award id=\"Inventory\" type=\"Gems\" value=\"-5\"/></awards></mission></missions>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SyncBounds::Check(c.task, c.unread), "");
        // Without this half, a check that skipped the whole set would pass the line above.
        EXPECT_NE(SyncBounds::Check(c.task, c.read), "");
    }
}

// Each row names a fragment that the cause must contain, so a text refused for some other reason
// fails the test.
TEST(SyncBounds, WhatNoReaderCanUseIsRefusedWithItsCause)
{
    using namespace DataConstants;
    // Forty balanced levels are well-formed XML and only a little past the limit of 32, so depth
    // alone is at fault. The version file's case goes to 30000 levels, where the check must also
    // answer without running out of stack; at 22 bytes a level that is 660000 bytes, still under
    // the size cap.
    const std::string deep = Repeat("<node name=\"n\">", 40) + Repeat("</node>", 40);
    // At 36 bytes each, 20000 of these make about 720000 bytes, below the size cap, so it is the
    // record count that refuses them.
    const std::string mission = "<mission id=\"dq\" type=\"dailyQuest\"/>";
    // Several rows sit close to a limit on purpose. The padded weapons text is over the size cap
    // only by its two tags, 19 bytes. The two Energy awards of 600 are refused for their sum, 1200
    // against 1000, which shows that awards are added up within a mission.
    const struct {
        const char* what;
        const char* task;
        std::string text;
        const char* cause;
    } cases[] = {
        {"energy maximum 0", CONFIGURATION_DATA_SYNC_TASK,
         Configuration("<key name=\"player-energy-max\" type=\"float\">0</key>"), "player-energy-max 0 is outside 1"},
        {"energy maximum nan", CONFIGURATION_DATA_SYNC_TASK,
         Configuration("<key name=\"player-energy-max\" type=\"float\">nan</key>"), "player-energy-max"},
        {"energy maximum as text", CONFIGURATION_DATA_SYNC_TASK,
         Configuration("<key name=\"player-energy-max\" type=\"string\">5</key>"), "stored as string, not float"},
        // Read as the float the game takes, the int 5's word is 7e-45.
        {"energy maximum as an int", CONFIGURATION_DATA_SYNC_TASK,
         Configuration("<key name=\"player-energy-max\" type=\"int\">5</key>"), "stored as int, not float"},
        // Read as the int the game takes, 600.0's word is past 2038.
        {"restore interval as a float", CONFIGURATION_DATA_SYNC_TASK,
         Configuration("<key name=\"player-energy-restore-interval\" type=\"float\">600</key>"),
         "stored as float, not int"},
        {"a key of no type the registry knows", CONFIGURATION_DATA_SYNC_TASK,
         Configuration("<key name=\"purchase-wait\" type=\"double\">20</key>"), "purchase-wait is stored as no type"},
        {"a configuration version as a float", CONFIGURATION_DATA_SYNC_TASK,
         "<registry><node name=\"/configuration\"><key name=\"version\" type=\"float\">9</key></node></registry>",
         "version is stored as float"},
        {"a discount in the wrong unit", CONFIGURATION_DATA_SYNC_TASK,
         Configuration("<key name=\"offer-discount\" type=\"float\">25</key>"), "offer-discount"},
        {"deep nesting in the configuration", CONFIGURATION_DATA_SYNC_TASK,
         "<registry><node name=\"/configuration\">" + deep + "</node></registry>", "nested deeper than 32"},
        {"deep nesting in the version file", APP_VERSION_SYNC_TASK,
         "<registry><node name=\"/app-version\">" + Repeat("<node name=\"n\">", 30000) +
             Repeat("</node>", 30000) + "</node></registry>",
         "nested deeper than 32"},
        {"a version that is not a short text", APP_VERSION_SYNC_TASK,
         "<registry><node name=\"/app-version\"><key name=\"value\" type=\"int\">1</key></node></registry>",
         "value is stored as int, not string"},
        {"tens of thousands of daily quests", MISSION_DAILY_QUESTS_SYNC_TASK,
         "<missions>" + Repeat(mission, 20000) + "</missions>", "more than 1024 mission records"},
        {"a weapon level beyond the game's", PLAYER_WEAPONS_DATA_SYNC_TASK,
         "<weapons><weapon><level><exact_value val=\"5000\"/></level></weapon></weapons>", "exact_value/val"},
        {"a negative price", PLAYER_ARMOR_BOOTS_DATA_SYNC_TASK,
         "<armors><armor><soft_currency><fuzzy_value min=\"-5\" max=\"3\"/></soft_currency></armor></armors>",
         "fuzzy_value/min"},
        {"a drop rate above one", PLAYER_COLLECTIBLES_DATA_SYNC_TASK,
         "<missions><mission><rate enemyId=\"Bear\" rate=\"7\"/></mission></missions>", "rate/rate"},
        {"a rank reward below zero", PLAYER_RANKS_DATA_SYNC_TASK,
         "<ranks><rank><reward-gem>-4</reward-gem></rank></ranks>", "reward-gem"},
        {"an objective tier past the last", MISSION_DAILY_QUESTS_SYNC_TASK,
         "<missions><mission><objective id=\"KillEnemy\" tier=\"9\"/></mission></missions>", "objective/tier"},
        {"a potion lasting for ever", STORE_POTION_DATA_SYNC_TASK,
         "<potions><xp-potion><duration><exact_value val=\"100000\"/></duration></xp-potion></potions>", "exact_value"},
        {"a pack of 79 MB", PLAYER_WEAPONS_DATA_SYNC_TASK,
         "<weapons>" + std::string(SyncBounds::MAX_TEXT, ' ') + "</weapons>", "more than 1048576 bytes"},
        {"a long text", PLAYER_PERKS_DATA_SYNC_TASK, "<perks><perk><name>" + std::string(5000, 'x') + "</name></perk></perks>",
         "longer than 4096"},
        {"not XML", STORE_CASH_DATA_SYNC_TASK, "<store><cash>", "not well-formed"},
        {"a Level award past any level", MISSION_DAILY_QUESTS_SYNC_TASK,
         "<missions><mission><awards><award id=\"Inventory\" type=\"Level\" value=\"200000000\"/></awards>"
         "</mission></missions>",
         "awards granting more than 1000 Level"},
        {"thousands of level-ups in one quest", MISSION_DAILY_QUESTS_SYNC_TASK,
         "<missions><mission><awards>" + Repeat("<award id=\"PlayerLevelUp\"/>", 3000) + "</awards></mission></missions>",
         "awards granting more than 1000 levels"},
        {"coins taken by an award", PLAYER_COLLECTIBLES_DATA_SYNC_TASK,
         "<missions><mission><awards><award id=\"Inventory\" type=\"Coins\" value=\"-1000000\"/></awards>"
         "</mission></missions>",
         "award/Coins \"-1000000\" outside 0"},
        {"energy awards past the fullest bar", MISSION_DAILY_QUESTS_SYNC_TASK,
         "<missions><mission><awards>" + Repeat("<award id=\"Inventory\" type=\"Energy\" value=\"600\"/>", 2) +
             "</awards></mission></missions>",
         "more than 1000 Energy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string cause = SyncBounds::Check(c.task, c.text);
        // An empty cause fails here too, since no fragment is found in it, so a text wrongly
        // accepted is reported.
        EXPECT_NE(cause.find(c.cause), std::string::npos) << cause;
        // The cause ends up in the one-line log message written when a copy is set aside, so it
        // must stay short even when the offending text is thousands of characters long.
        EXPECT_LT(cause.size(), 120u);
    }
}

} // namespace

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

std::string Shipped(const char* file) { return TestSupport::ReadFileText(TestSupport::SourceDir() + "/content/pak/" + file); }

std::string Configuration(const std::string& keys)
{
    return "<registry><node name=\"/configuration\"><key name=\"version\" type=\"int\">9</key>" + keys +
           "</node></registry>";
}

std::string Repeat(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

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
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(SyncBounds::Check(set.task, text), "");
        // A set thirty times larger (its records repeated) still passes.
        size_t root = text.find('<', text.find("?>") + 2);
        while (root != std::string::npos && !std::isalpha(static_cast<unsigned char>(text[root + 1])))
            root = text.find('<', root + 1);
        const size_t open = text.find('>', root) + 1;
        const size_t close = text.rfind("</");
        if (set.task == std::string(ENTITY_DB_DATA_SYNC_TASK) || set.task == std::string(CONFIGURATION_DATA_SYNC_TASK))
            continue;
        const std::string body = text.substr(open, close - open);
        EXPECT_EQ(SyncBounds::Check(set.task, text.substr(0, open) + Repeat(body, 30) + text.substr(close)), "");
    }
    // The version file as the data server publishes it, and keys and
    // elements this build does not read.
    EXPECT_EQ(SyncBounds::Check(APP_VERSION_SYNC_TASK,
                                "<registry><node name=\"/app-version\"><key name=\"value\" type=\"string\">1.0.0</key>"
                                "<key name=\"mandatory\" type=\"bool\">false</key></node></registry>"),
              "");
    EXPECT_EQ(SyncBounds::Check(CONFIGURATION_DATA_SYNC_TASK,
                                Configuration("<key name=\"new-feature-rate\" type=\"float\">-12.5</key>"
                                              "<node name=\"a\"><node name=\"b\"><key name=\"c\" type=\"string\">x"
                                              "</key></node></node>")),
              "");
    EXPECT_EQ(SyncBounds::Check(PLAYER_WEAPONS_DATA_SYNC_TASK,
                                "<weapons><weapon id=\"W\"><sparkle><exact_value val=\"-3\"/></sparkle>"
                                "<level><fuzzy_value min=\"1\" max=\"999\"/></level></weapon></weapons>"),
              "");
}

TEST(SyncBounds, WhatNoReaderCanUseIsRefusedWithItsCause)
{
    using namespace DataConstants;
    const std::string deep = Repeat("<node name=\"n\">", 40) + Repeat("</node>", 40);
    const std::string mission = "<mission id=\"dq\" type=\"dailyQuest\"/>";
    const struct {
        const char* what;
        const char* task;
        std::string text;
        const char* cause;
    } cases[] = {
        {"energy maximum 0", CONFIGURATION_DATA_SYNC_TASK,
         Configuration("<key name=\"player-energy-max\" type=\"float\">0</key>"), "player-energy-max \"0\" outside 1"},
        {"energy maximum nan", CONFIGURATION_DATA_SYNC_TASK,
         Configuration("<key name=\"player-energy-max\" type=\"float\">nan</key>"), "player-energy-max"},
        {"energy maximum as text", CONFIGURATION_DATA_SYNC_TASK,
         Configuration("<key name=\"player-energy-max\" type=\"string\">5</key>"), "is not a number"},
        {"an int past its type", CONFIGURATION_DATA_SYNC_TASK,
         Configuration("<key name=\"anything\" type=\"int\">99999999999</key>"), "anything"},
        {"a float past its type", CONFIGURATION_DATA_SYNC_TASK,
         Configuration("<key name=\"anything\" type=\"float\">" + std::string(60, '9') + "</key>"), "anything"},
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
         "version text"},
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string cause = SyncBounds::Check(c.task, c.text);
        EXPECT_NE(cause.find(c.cause), std::string::npos) << cause;
        EXPECT_LT(cause.size(), 120u);
    }
}

} // namespace

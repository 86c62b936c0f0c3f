// The constants that code indexes or joins, and the values filled before main.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "skirmer/common/AnimConstants.h"
#include "skirmer/common/DataConstants.h"
#include "skirmer/common/EntityConstants.h"
#include "skirmer/common/FontConstants.h"
#include "skirmer/common/ImageConstants.h"
#include "skirmer/common/RegistryConstants.h"
#include "skirmer/common/RegistryPath.h"

using namespace Skirmer;

// The entries are compared by position, because code that picks a monster by index gets a
// different one if the order changes. The test body runs only after static initialisation, so a
// list still unfilled at that point fails here.
TEST(Constants, MonsterListsAreFilledInTheirIndexOrderBeforeMain)
{
    // The counts are asserted, not just expected: the loops below use them to index the local
    // arrays of seven and four names, and a larger count would read past their ends.
    ASSERT_EQ(EntityConstants::NUM_COMMON_MONSTERS, 7);
    ASSERT_EQ(EntityConstants::NUM_BOSS_MONSTERS, 4);
    const char* common[] = {"Snot", "Banshee", "Bear", "Woodman", "Skeletor", "Rat", "Earwig"};
    for (int i = 0; i < EntityConstants::NUM_COMMON_MONSTERS; ++i)
        EXPECT_STREQ(EntityConstants::COMMON_MONSTERS[i], common[i]) << i;
    const char* bosses[] = {"FishKing", "SnakeBoss", "Ball", "Ram"};
    for (int i = 0; i < EntityConstants::NUM_BOSS_MONSTERS; ++i)
        EXPECT_STREQ(EntityConstants::BOSS_MONSTERS[i], bosses[i]) << i;
    // The lists hold the id constants themselves, not copies.
    EXPECT_EQ(EntityConstants::COMMON_MONSTERS[0], EntityConstants::ID_SNOT);
}

TEST(Constants, FontColoursAreSetBeforeMain)
{
    // The colour is held by reference, so each row reads the constant itself when the checks run.
    struct Case {
        const Zelk::Color& colour;
        int r, g, b, a;
    } cases[] = {
        {FontConstants::DEFAULT_FONT_COLOR, 248, 236, 198, 255},
        {FontConstants::YELLOW_FONT_COLOR, 255, 177, 39, 255},
        {FontConstants::RED_FONT_COLOR, 255, 0, 10, 255},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.colour.r, c.r);
        EXPECT_EQ(c.colour.g, c.g);
        EXPECT_EQ(c.colour.b, c.b);
        EXPECT_EQ(c.colour.a, c.a);
    }
}

TEST(Constants, RegistryPathsJoinBranchDelimiterAndKey)
{
    std::string path = std::string(RegistryConstants::BRANCH_SETTINGS) + RegistryConstants::BRANCH_DELIMITER +
                       RegistryConstants::KEY_DAYLIGHT_MODE;
    // The joined text is pinned as a literal, so a change to the branch, the delimiter or the key
    // shows up here even if Join changes along with them.
    EXPECT_EQ(path, "/settings/daylightMode");
    EXPECT_EQ(RegistryPath::Join(RegistryConstants::BRANCH_SETTINGS, RegistryConstants::KEY_DAYLIGHT_MODE), path);
}

// An id becomes the last component of the path or the whole join is refused with an empty string.
// A slash, a dot name, an empty id or an embedded zero byte is refused, so an id cannot climb to
// another branch or add a level below its own.
TEST(Constants, OutsideIdsStayOneRegistryComponent)
{
    struct Case {
        // A std::string rather than a C string, because the last row's id holds a zero byte. Its
        // explicit length of 3 keeps the "y"; without it the id would end at "x" and be an
        // ordinary name.
        std::string id;
        const char* path;
    } cases[] = {
        {"friend42", "/gifts/received/friend42"},
        {"../../skirmer/lastsynctime", ""},
        {"a/b", ""},
        {"..", ""},
        {".", ""},
        {"", ""},
        {std::string("x\0y", 3), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(RegistryPath::Join("/gifts/received", c.id), c.path) << c.id;
}

TEST(Constants, ArraysHoldTheirCountedElements)
{
    // The array counts from 0 and the files from 1, so element 0 must be hit_1.anm.
    for (int i = 0; i < AnimConstants::HIT_EFFECTS_AMOUNT; ++i)
        EXPECT_EQ(std::string(AnimConstants::HIT_EFFECT_FILES[i]), "game/effects/hit_" + std::to_string(i + 1) + ".anm");
    // The facing is the index: these samples pin up at 0, down at 1 and right at 3.
    EXPECT_STREQ(AnimConstants::GAME_CHARACTER_BEAR_FILES[0], "game/characters/bear/bear_up.anm");
    EXPECT_STREQ(AnimConstants::GAME_CHARACTER_RAT_PROJECTILE_FILES[3], "game/characters/rat/knife_right.anm");
    // Front-only characters leave the other facings empty.
    EXPECT_EQ(AnimConstants::GAME_CHARACTER_FISH_KING_FILES[0], nullptr);
    EXPECT_STREQ(AnimConstants::GAME_CHARACTER_CITIZEN_SMITH_FILES[1], "game/characters/citizen/citizen_smith_down.anm");
    // The number in a constant's name need not match the one in its animation id: STRONG_0 is
    // "attack3" and HIT_1 is "hit2".
    EXPECT_STREQ(AnimConstants::GAME_PLAYER_ANIM_ID_ATTACK_STRONG_0, "attack3");
    EXPECT_STREQ(AnimConstants::GAME_BEAR_ANIM_ID_HIT_1, "hit2");
    EXPECT_STREQ(AnimConstants::GAME_EARWIG_ANIM_ID_SHOOT_0, "spit");

    // Reading the last element through the count ties the two together: a count one too small
    // would give another picture's name.
    EXPECT_STREQ(ImageConstants::GAME_EFFECT_RAIN_SPLASHES_SEQ[ImageConstants::GAME_EFFECT_RAIN_SPLASHES_SEQ_NUM - 1],
                 "rain_atlas/drop_big_hit_03.png@linear");
    EXPECT_STREQ(ImageConstants::GAME_EFFECT_FOG_CLOUDS[ImageConstants::GAME_EFFECT_FOG_CLOUDS_NUM - 1],
                 "fog_atlas/fog_cloud3.png@linear");
}

TEST(Constants, SyncedDataSetsHaveDistinctTasksFilesAndServerPaths)
{
    const char* const tasks[] = {
        DataConstants::APP_VERSION_SYNC_TASK,         DataConstants::PLAYER_WEAPONS_DATA_SYNC_TASK,
        DataConstants::PLAYER_ARMOR_HELMET_DATA_SYNC_TASK, DataConstants::PLAYER_ARMOR_BRESTPLATE_DATA_SYNC_TASK,
        DataConstants::PLAYER_ARMOR_BOOTS_DATA_SYNC_TASK, DataConstants::PLAYER_RANKS_DATA_SYNC_TASK,
        DataConstants::PLAYER_PERKS_DATA_SYNC_TASK,   DataConstants::PLAYER_COLLECTIBLES_DATA_SYNC_TASK,
        DataConstants::STORE_CASH_DATA_SYNC_TASK,     DataConstants::STORE_POTION_DATA_SYNC_TASK,
        DataConstants::ENTITY_DB_DATA_SYNC_TASK,      DataConstants::CONFIGURATION_DATA_SYNC_TASK,
        DataConstants::MISSION_DAILY_QUESTS_SYNC_TASK,
    };
    const char* const remotes[] = {
        DataConstants::APP_VERSION_REMOTE_FILE,         DataConstants::PLAYER_WEAPONS_DATA_REMOTE_FILE,
        DataConstants::PLAYER_ARMOR_HELMET_DATA_REMOTE_FILE, DataConstants::PLAYER_ARMOR_BRESTPLATE_DATA_REMOTE_FILE,
        DataConstants::PLAYER_ARMOR_BOOTS_DATA_REMOTE_FILE, DataConstants::PLAYER_RANKS_DATA_REMOTE_FILE,
        DataConstants::PLAYER_PERKS_DATA_REMOTE_FILE,   DataConstants::PLAYER_COLLECTIBLES_DATA_REMOTE_FILE,
        DataConstants::STORE_CASH_DATA_REMOTE_FILE,     DataConstants::STORE_POTION_DATA_REMOTE_FILE,
        DataConstants::ENTITY_DB_DATA_REMOTE_FILE,      DataConstants::CONFIGURATION_DATA_REMOTE_FILE,
        DataConstants::MISSION_DAILY_QUESTS_REMOTE_FILE,
    };
    // A set of std::string compares text, not pointers, and drops repeats, so 13 names remain only
    // if all 13 differ. A data set added to the arrays needs the expected sizes raised too.
    std::set<std::string> names(std::begin(tasks), std::end(tasks));
    std::set<std::string> paths(std::begin(remotes), std::end(remotes));
    EXPECT_EQ(names.size(), 13u);
    EXPECT_EQ(paths.size(), 13u);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    for (const std::string& path : paths) EXPECT_EQ(path.rfind("/grimskirmer/sync_data_twk/doruvori/", 0), 0u) << path;
    EXPECT_STREQ(DataConstants::APP_VERSION_XML, ".dat");
    EXPECT_STREQ(DataConstants::ENTITY_DB_DATA_SCRIPT, "data/lua/EntityDB.lua");
    EXPECT_STREQ(DataConstants::SNAKE_BOSS_BESTIARY_DATA_XML, "data/characters/snake_boss_data.xml");
}

// The creature script the game ships: it meets its contract for the player
// and every creature kind at every player level, its bosses come in the
// world map's order, and the hero's gear counts in the fight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <dirent.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../io/GameStorage.h"
#include "LogicTestSupport.h"
#include "skirmer/common/EntityConstants.h"
#include "skirmer/logic/CharacterDatabase.h"
#include "support/TestSupport.h"

using LogicTest::FakeHumanoid;
using LogicTest::ScriptDbScope;
using Skirmer::Logic::EntityParamsDb;
namespace Logic = Skirmer::Logic;
namespace Names = Skirmer::EntityConstants;

namespace {

// The text between the first open and the next close after from; empty
// when there is none.
std::string Between(const std::string& text, const std::string& open, const std::string& close, size_t from = 0)
{
    const size_t at = text.find(open, from);
    if (at == std::string::npos) return "";
    const size_t end = text.find(close, at + open.size());
    return end == std::string::npos ? "" : text.substr(at + open.size(), end - at - open.size());
}

// The boss kind of each level that the level sources place a boss in, by the
// level's path in the archive ("map <path>" and "entity Boss ... id=<kind>").
std::map<std::string, std::string> BossOfEachLevel()
{
    std::map<std::string, std::string> bosses;
    const std::string dir = TestSupport::SourceDir() + "/content/levels/";
    DIR* listing = opendir(dir.c_str());
    if (!listing) return bosses;
    while (dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (name.size() < 5 || name.compare(name.size() - 4, 4, ".txt") != 0) continue;
        std::istringstream lines(TestSupport::ReadFileText(dir + name));
        std::string line, map;
        while (std::getline(lines, line)) {
            if (line.compare(0, 4, "map ") == 0) map = line.substr(4, line.find(' ', 4) - 4);
            const size_t id = line.find(" id=");
            if (line.compare(0, 12, "entity Boss ") == 0 && id != std::string::npos) bosses[map] = line.substr(id + 4);
        }
    }
    closedir(listing);
    return bosses;
}

struct MapBoss {
    std::string kind;
    int level; // the boss fight's level when the map offers it
};

// The world map's boss places in the order they take turns, each with the
// boss of its arena and the running sum of the level steps.
std::vector<MapBoss> BossesInMapOrder()
{
    const std::string map = TestSupport::ReadFileText(TestSupport::SourceDir() + "/content/pak/data/map/locations.xml");
    const std::map<std::string, std::string> bosses = BossOfEachLevel();
    std::vector<MapBoss> order;
    int level = 0;
    for (size_t at = map.find("type=\"boss\">"); at != std::string::npos; at = map.find("type=\"boss\">", at + 1)) {
        level += std::atoi(Between(map, "<level-step>", "</level-step>", at).c_str());
        const auto boss = bosses.find(Between(map, "<level>", "</level>", at));
        order.push_back({boss == bosses.end() ? "" : boss->second, level});
    }
    return order;
}

class ShippedScript : public ::testing::Test {
protected:
    void SetUp() override
    {
        EntityParamsDb::LoadOnStartup();
        ScriptDbScope::s_lines.clear();
    }

    ScriptDbScope m_scope;
    SkirmerTest::GameStorage m_storage;
    EntityParamsDb* m_db = EntityParamsDb::Instance();
};

TEST_F(ShippedScript, EveryPlayerLevelHasALevelCurveAndTwoCommonKinds)
{
    EXPECT_GE(m_db->GetScriptVersion(), 1);
    int maxLevel = m_db->GetMaxPlayerLevel();
    ASSERT_GE(maxLevel, 2);
    float previous = 0;
    for (int level = 1; level <= maxLevel; ++level) {
        ScriptDbScope::s_level = level;
        float needed = m_db->GetLevelUpReq(level);
        EXPECT_GT(needed, previous) << level;
        previous = needed;
        int available = 0;
        for (int i = 0; i < Names::NUM_COMMON_MONSTERS; ++i)
            available += m_db->IsEntityAvailable(Names::COMMON_MONSTERS[i]) ? 1 : 0;
        EXPECT_GE(available, 2) << level;
        EXPECT_GT(m_db->GetDailyQuestRewardMultiplier(), 0.0f) << level;
    }
    // A level the game never reaches still leaves two kinds.
    ScriptDbScope::s_level = 0;
    EXPECT_TRUE(m_db->IsEntityAvailable(Names::ID_SNOT));
    EXPECT_TRUE(m_db->IsEntityAvailable(Names::ID_RAT));
    EXPECT_TRUE(ScriptDbScope::s_lines.empty());
}

TEST_F(ShippedScript, EveryKindGetsStatsTiersAndSwarmSizes)
{
    std::string kinds[] = { Names::ID_PLAYER, "RamNormal", "RamArmored", "RamStrong" };
    std::vector<std::string> all(std::begin(kinds), std::end(kinds));
    for (int i = 0; i < Names::NUM_COMMON_MONSTERS; ++i)
        all.push_back(Names::COMMON_MONSTERS[i]);
    for (int i = 0; i < Names::NUM_BOSS_MONSTERS; ++i)
        all.push_back(Names::BOSS_MONSTERS[i]);
    for (double level : { 1.0, 10.5, 20.0 }) {
        ScriptDbScope::s_level = level;
        for (const std::string& kind : all) {
            for (int tier = 0; tier < Logic::NUM_ENTITY_TIERS; ++tier) {
                FakeHumanoid humanoid;
                humanoid.m_tier = tier;
                humanoid.m_collection[Skirmer::CI_LEVEL] = static_cast<float>(level);
                EXPECT_EQ(m_db->SetEntityParams(&humanoid, kind), "") << kind;
                EXPECT_GT(humanoid.m_stats[Logic::CA_LIFE], 0) << kind;
                EXPECT_EQ(humanoid.m_stats[Logic::CA_LIFE], humanoid.m_stats[Logic::CA_LIFE_MAX]) << kind;
                EXPECT_GT(humanoid.m_stats[Logic::CA_STRENGTH], 0) << kind;
                EXPECT_GT(humanoid.m_stats[Logic::CA_ATTACK_DELAY], 0) << kind;
                EXPECT_GE(humanoid.m_stats[Logic::CA_DAMAGE_MULTIPLIER], 1) << kind;
                EXPECT_GE(m_db->GetEntityRequiredLevel(kind, tier), 1) << kind;
            }
            int tier = m_db->GetRandomTier(kind);
            EXPECT_TRUE(tier >= 0 && tier < Logic::NUM_ENTITY_TIERS) << kind;
            EXPECT_GE(m_db->GetEntitySwarmFactor(kind), 1) << kind;
        }
    }
    // Creatures without equipment records still get their stats.
    FakeHumanoid bare;
    bare.m_hasEquipment = false;
    EXPECT_EQ(m_db->SetEntityParams(&bare, Names::ID_BEAR), "");
    EXPECT_GT(bare.m_stats[Logic::CA_STRENGTH], 0);
    EXPECT_TRUE(ScriptDbScope::s_lines.empty());
}

TEST_F(ShippedScript, EachBossIsMetAtTheLevelTheWorldMapOffersItAt)
{
    const std::vector<MapBoss> bosses = BossesInMapOrder();
    ASSERT_EQ(bosses.size(), 4u);
    for (const MapBoss& boss : bosses) {
        ASSERT_FALSE(boss.kind.empty()) << "a boss place whose arena has no boss";
        EXPECT_TRUE(m_db->IsEntityAvailable(boss.kind)) << boss.kind;
        EXPECT_EQ(m_db->GetEntityRequiredLevel(boss.kind, 0), boss.level) << boss.kind;
    }
    EXPECT_EQ(bosses[0].kind, Names::ID_BALL);
    EXPECT_TRUE(ScriptDbScope::s_lines.empty());
}

// The levels a hero of the level with xp on his bar gains from picking up
// the stars one by one, as the play screen counts them: a star that fills
// the bar raises the level and starts the next one empty.
int LevelsFromStars(EntityParamsDb* db, int level, float xp, int stars, float perStar)
{
    const int start = level;
    for (int i = 0; i < stars; ++i) {
        xp += perStar;
        if (db->GetLevelUpReq(level) <= xp) {
            ++level;
            xp = 0;
        }
    }
    return level - start;
}

TEST_F(ShippedScript, EachBosssStarsRaiseAHeroOfItsLevelByOneLevel)
{
    for (const MapBoss& boss : BossesInMapOrder()) {
        SCOPED_TRACE(boss.kind);
        ScriptDbScope::s_level = boss.level;
        FakeHumanoid humanoid;
        humanoid.m_tier = Logic::NUM_ENTITY_TIERS - 1;
        ASSERT_EQ(m_db->SetEntityParams(&humanoid, boss.kind), "");
        const int stars = static_cast<int>(humanoid.m_stats[Logic::CA_STARS_DROP]);
        const float perStar = humanoid.m_stats[Logic::CA_XP_IN_STAR];
        ASSERT_GE(stars, 1);
        const float needed = m_db->GetLevelUpReq(boss.level);
        // From an empty bar, a half-full one and one a point short of full.
        for (float xp : {0.0f, std::floor(needed / 2), needed - 1}) {
            EXPECT_EQ(LevelsFromStars(m_db, boss.level, xp, stars, perStar), 1)
                << stars << " stars of " << perStar << " from " << xp << " of " << needed;
        }
    }
    EXPECT_TRUE(ScriptDbScope::s_lines.empty());
}

// The hero's blow on a target and the blow he takes from it (a bite, 0.7 of
// its damage), as the fight computes them (base damage x multiplier x the
// target's armour multiplier).
float Blow(const FakeHumanoid& from, const FakeHumanoid& to, float share = 1.0f)
{
    return share * from.m_stats[Logic::CA_DAMAGE_MULTIPLIER] * from.m_stats[Logic::CA_BASE_DAMAGE] *
           to.m_stats[Logic::CA_ARMOR_MULTIPLIER];
}

class FirstBoss : public ShippedScript {
protected:
    void SetUp() override
    {
        ShippedScript::SetUp();
        const char* const files[] = {"player_weapons", "player_armor_helmet", "player_armor_brestplate",
                                     "player_armor_boots"};
        for (const char* file : files) {
            const std::string name = std::string("data/characters/") + file + ".xml";
            ASSERT_TRUE(m_storage.WriteData(name, TestSupport::ReadFileText(TestSupport::SourceDir() + "/content/pak/" + name)));
        }
        Logic::CharacterDatabase* db = Logic::CharacterDatabase::Instance();
        ASSERT_TRUE(db->LoadWeapons(Names::ID_PLAYER, "data/characters/player_weapons.xml"));
        for (int i = 1; i < 4; ++i)
            ASSERT_TRUE(db->LoadArmors(Names::ID_PLAYER, std::string("data/characters/") + files[i] + ".xml"));
    }
    void TearDown() override { Logic::CharacterDatabase::DeleteInstance(); }

    // The strengths of the hero's items of a slot (-1 weapons, else the
    // armour type) that a hero of the level may wear, strongest first.
    static std::vector<float> Wearable(int slot, int level)
    {
        Logic::CharacterDatabase* db = Logic::CharacterDatabase::Instance();
        std::vector<float> strengths;
        if (slot < 0) {
            std::map<Zelk::NarrowString, Logic::Weapon> weapons;
            db->GetWeapons(Names::ID_PLAYER, weapons);
            for (auto& weapon : weapons)
                if (weapon.second.GetRequiredLevel() <= level) strengths.push_back(weapon.second.GetStrengthValue().GetMin());
        } else {
            std::map<Zelk::NarrowString, Logic::Armor> armors;
            db->GetArmorsOfType(Names::ID_PLAYER, slot, armors);
            for (auto& armor : armors)
                if (armor.second.GetRequiredLevel() <= level) strengths.push_back(armor.second.GetStrengthValue().GetMin());
        }
        std::sort(strengths.rbegin(), strengths.rend());
        return strengths;
    }
};

TEST_F(FirstBoss, AHeroOfItsLevelInTheGearItAsksForBeatsItAndHisGearCounts)
{
    const MapBoss first = BossesInMapOrder().at(0);
    ScriptDbScope::s_level = first.level;
    // The least gear that meets the boss requirements: the second-best sword
    // (the strength asked is that one's) and the best armour of each slot
    // (the defence asked is the mean of the best two). Against it: the gear
    // a hero starts with, the weakest of each.
    const std::vector<float> weapons = Wearable(-1, first.level);
    ASSERT_GE(weapons.size(), 2u);
    FakeHumanoid geared, bare;
    geared.m_weapon.m_strength = weapons[1];
    bare.m_weapon.m_strength = weapons.back();
    for (int slot = 0; slot < Logic::NUM_ARMOR_TYPES; ++slot) {
        const std::vector<float> armors = Wearable(slot, first.level);
        ASSERT_FALSE(armors.empty()) << slot;
        geared.m_armor[slot].m_strength = armors.front();
        bare.m_armor[slot].m_strength = armors.back();
    }
    FakeHumanoid boss;
    boss.m_tier = Logic::NUM_ENTITY_TIERS - 1;
    for (FakeHumanoid* hero : {&geared, &bare}) {
        hero->m_collection[Skirmer::CI_LEVEL] = static_cast<float>(first.level);
        ASSERT_EQ(m_db->SetEntityParams(hero, Names::ID_PLAYER), "");
    }
    ASSERT_EQ(m_db->SetEntityParams(&boss, first.kind), "");

    EXPECT_GT(Blow(geared, boss), Blow(bare, boss)) << "a better sword strikes harder";
    EXPECT_LT(Blow(boss, geared), Blow(boss, bare)) << "better armour softens the blows taken";
    // Some twenty blows kill it, and he lives through several of its bites.
    const float blows = std::ceil(boss.m_stats[Logic::CA_LIFE] / Blow(geared, boss));
    EXPECT_LE(blows, 30) << "blows of " << Blow(geared, boss) << " on life " << boss.m_stats[Logic::CA_LIFE];
    const float bites = geared.m_stats[Logic::CA_LIFE] / Blow(boss, geared, 0.7f);
    EXPECT_GE(bites, 8) << "bites of " << Blow(boss, geared, 0.7f) << " on life " << geared.m_stats[Logic::CA_LIFE];
    EXPECT_TRUE(ScriptDbScope::s_lines.empty());
}

} // namespace

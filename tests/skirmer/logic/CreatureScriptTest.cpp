// The creature script the game ships: it meets its contract for the player
// and every creature kind at every player level.
#include <gtest/gtest.h>

#include <string>

#include "../io/GameStorage.h"
#include "LogicTestSupport.h"
#include "skirmer/common/EntityConstants.h"

using LogicTest::FakeHumanoid;
using LogicTest::ScriptDbScope;
using Skirmer::Logic::EntityParamsDb;
namespace Logic = Skirmer::Logic;
namespace Names = Skirmer::EntityConstants;

namespace {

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
                humanoid.m_collection[Logic::CI_LEVEL] = static_cast<float>(level);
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

} // namespace

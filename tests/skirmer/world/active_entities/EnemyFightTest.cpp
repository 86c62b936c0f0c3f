// A scripted fight in the adventure level: the level's monsters (built by
// its creators with the creature script's numbers) notice the hero, chase
// and strike; the hero swings at whatever comes within reach; monsters die
// and drop their loot. The hero is a stand-in until the player class lands.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "EnemyTestSupport.h"
#include "skirmer/logic/EntityParamsDb.h"
#include "skirmer/scene/Renderer.h"
#include "skirmer/world/WorldFactory.h"
#include "skirmer/world/factories/CreatureCreators.h"
#include "skirmer/world/factories/EntityFactory.h"
#include "skirmer/world/factories/ObjectFactory.h"
#include "skirmer/world/factories/SceneCreators.h"
#include "skirmer/world/objects/active_entities/MonsterKinds.h"
#include "skirmer/world/objects/spawners/MonsterMakers.h"

namespace {

using namespace EnemyTest;
using namespace Skirmer::World;

class EnemyFight : public EnemyFixture {
protected:
    void SetUp() override
    {
        EnemyFixture::SetUp();
        Skirmer::Logic::EntityParamsDb::Instance()->Load();
        RegisterSceneCreators();
        RegisterCreatureCreators(false);
        RegisterMonsterKinds();
        // One layout of the level and one draw of its monster kinds (a pack
        // of Snots), the same in every build and at every start time.
        WorldFactory::SetSeed(5);
    }
    void TearDown() override
    {
        WorldFactory::ClearSeed();
        EntityFactory::Instance()->UnregisterAll();
        ObjectFactory::Instance()->UnregisterAll();
        MonsterMakers::Clear();
        World()->Clear();
        Skirmer::Logic::EntityParamsDb::DeleteInstance();
        EnemyFixture::TearDown();
    }

    std::vector<CommonEnemy*> Monsters()
    {
        std::vector<CommonEnemy*> out;
        for (ActiveEntity* e : World()->GetEntities())
            if (CommonEnemy* m = dynamic_cast<CommonEnemy*>(e)) out.push_back(m);
        return out;
    }
};

TEST_F(EnemyFight, MonstersOfTheAdventureLevelChaseStrikeAndDie)
{
    World()->Load("game/worlds/world_01/level1.xml");
    std::vector<CommonEnemy*> monsters = Monsters();
    ASSERT_FALSE(monsters.empty());
    // The hero walks up to the first pack.
    const Vec2 start = monsters.front()->m_position + Vec2(150, 0);
    HeroAt(start);
    m_hero->SetStat(Humanoid::CA_LIFE, 100000);
    std::set<int> seen;
    int swings = 0;
    float lifeAt300 = 0;
    for (int frame = 1; frame <= 1200; ++frame) {
        Skirmer::Scene::Renderer::s_camera.SetPosition(m_hero->m_position);
        World()->Update(1.0f / 30);
        for (CommonEnemy* m : Monsters()) seen.insert(m->GetStateId());
        // After fifteen seconds, every half second the hero strikes every monster within reach.
        if (frame > 450 && frame % 15 == 0) {
            for (CommonEnemy* m : Monsters()) {
                const Vec2 d = m->m_position - m_hero->m_position;
                if (d.Length() < 140 && m->CanBeHit()) {
                    m->ReceiveDamage(d * (200.0f / std::max(d.Length(), 1.0f)), 40, m_hero);
                    ++swings;
                }
            }
        }
        if (frame == 300) {
            // Read-back: by ten seconds the pack has noticed and fought.
            lifeAt300 = m_hero->GetStat(Humanoid::CA_LIFE);
            EXPECT_TRUE(seen.count(CommonEnemy::STATE_ANGRY));
            EXPECT_TRUE(seen.count(CommonEnemy::STATE_SEEK) || seen.count(CommonEnemy::STATE_AIM));
            EXPECT_TRUE(seen.count(CommonEnemy::STATE_ATTACK) || seen.count(CommonEnemy::STATE_SHOOT));
            EXPECT_LT(lifeAt300, 100000.0f) << "the hero was struck";
        }
    }
    EXPECT_GT(swings, 0);
    EXPECT_FALSE(Recorded().kills.empty()) << "the hero killed monsters";
    EXPECT_TRUE(seen.count(CommonEnemy::STATE_DIE));
    EXPECT_FALSE(Drops().empty()) << "the dead dropped their loot";
    // Each killed monster said so once.
    EXPECT_LE(Recorded().kills.size(), monsters.size() + 8);
}

} // namespace

// Scripted fights in the arenas of the built archive: the level loads with
// its boss, a stand-in hero walks in, starts the fight through the boss-fight
// hook and strikes whenever the boss's body is within reach, until the boss
// is dead. The boss is read back at fixed frames.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>

#include "BossFightSupport.h"
#include "skirmer/logic/CharacterDatabase.h"
#include "skirmer/world/factories/CreatureCreators.h"
#include "skirmer/world/factories/EntityFactory.h"
#include "skirmer/world/factories/WorldObjectCreators.h"
#include "skirmer/world/objects/active_entities/bosses/Ram.h"
#include "skirmer/world/objects/active_entities/bosses/SnakeBoss.h"
#include "skirmer/world/objects/spawners/MonsterMakers.h"

namespace {

using namespace BossTest;
using Skirmer::World::Boss;
using Skirmer::World::Ram;
using Skirmer::World::SnakeBoss;

class BossArenaFight : public BossFightFixture {
protected:
    void SetUp() override
    {
        BossFightFixture::SetUp();
        Skirmer::World::RegisterWorldObjectCreators(false);
        Skirmer::World::RegisterCreatureCreators(false);
        Ram::RegisterKinds();
        SnakeBoss::RegisterKind();
        // The ram's body is the one its armour names.
        ASSERT_TRUE(Skirmer::Logic::CharacterDatabase::Instance()->LoadArmors("Ram", "data/characters/ram_armors.xml"));
    }
    void TearDown() override
    {
        Skirmer::World::EntityFactory::Instance()->UnregisterAll();
        Skirmer::World::MonsterMakers::Clear();
        Skirmer::Logic::CharacterDatabase::DeleteInstance();
        BossFightFixture::TearDown();
    }

    // The first boss of the loaded level of the class.
    template <class T>
    T* FindBoss()
    {
        for (Skirmer::World::Entity* e : Skirmer::Logic::LevelEntities::Instance()->GetBossMonsters())
            if (T* boss = dynamic_cast<T*>(e)) return boss;
        return nullptr;
    }

    // Frame by frame: the hero walks at 150 a second towards the target
    // (the boss) and starts the fight once it is past the entrance line;
    // from then on it keeps after the target only when chasing, and stands
    // otherwise. It strikes for the damage every 5 frames when the target's
    // body is within 200. The line of every read-back frame is
    // "frame state life".
    template <class T>
    std::string RunFight(T* boss, float entrance, bool chase, float damage, int frames,
                         const std::vector<int>& readBacks, Skirmer::World::Humanoid* (*target)(T*))
    {
        std::ostringstream lines;
        bool started = false;
        size_t next = 0;
        for (int frame = 0; frame <= frames; ++frame) {
            if (next < readBacks.size() && readBacks[next] == frame) {
                lines << frame << " " << boss->GetStateId() << " " << boss->GetStat(Humanoid::CA_LIFE) << "\n";
                ++next;
            }
            Skirmer::World::Humanoid* aim = target(boss);
            const Vec2 d = aim->m_position - m_hero->m_position;
            const float length = std::sqrt(d.x * d.x + d.y * d.y);
            if (length > 120 && (chase || !started)) HeroAt(m_hero->m_position + d * (5.0f / length));
            if (!started && m_hero->m_position.x >= entrance) {
                Boss::StartFightOf(boss);
                started = true;
            }
            Pellux::Scene::OBB2 body;
            if (frame % 5 == 0 && length <= 200 && aim->GetBodyArea(body)) aim->ReceiveDamage(d * 0.1f, damage, m_hero);
            Step(boss);
        }
        return lines.str();
    }
};

TEST_F(BossArenaFight, TheRamFightsToItsDeath)
{
    World()->Load("game/worlds/world_01/level_ram.xml");
    Ram* ram = FindBoss<Ram>();
    ASSERT_NE(ram, nullptr);
    EXPECT_EQ(ram->GetVariant(), Ram::VARIANT_NORMAL);
    EXPECT_FLOAT_EQ(ram->m_position.x, 600);
    // The loot its constructor prepared, in the order it falls.
    std::vector<std::string> prepared;
    for (const Skirmer::World::Humanoid::Drop& drop : ram->GetDrops()) prepared.push_back(drop.kind);
    HeroAt(Vec2(80, 384));
    const std::string readBack = RunFight<Ram>(ram, 220, false, 150, 900, {0, 30, 120, 150, 180, 210, 240, 270, 300, 900},
                                            [](Ram* r) -> Skirmer::World::Humanoid* { return r; });
    // Intro, a charge, two blows in its hit state, one while it seeks, the
    // last one: death, five items of loot, and the empty machine.
    EXPECT_EQ(readBack,
              "0 -1 700\n30 0 700\n120 9 700\n150 9 700\n180 2 400\n210 5 250\n240 12 0\n270 -1 0\n"
              "300 -1 0\n900 -1 0\n");
    EXPECT_EQ(ram->GetStateId(), Ram::STATE_NONE);
    EXPECT_TRUE(ram->IsDead());
    EXPECT_TRUE(ram->GetDrops().empty());
    EXPECT_EQ(Drops(), prepared);
    EXPECT_EQ(Recorded().kills, std::vector<std::string>{"Ram:2"});
    EXPECT_EQ(Flies().size(), 1u);
}

TEST_F(BossArenaFight, TheSnakeFightsToItsDeath)
{
    World()->Load("game/worlds/world_01/level_snake.xml");
    SnakeBoss* snake = FindBoss<SnakeBoss>();
    ASSERT_NE(snake, nullptr);
    EXPECT_EQ(Skirmer::Logic::LevelEntities::Instance()->GetEntities("SnakeGridWaypoint").size(), 9u);
    std::vector<std::string> prepared;
    for (const Skirmer::World::Humanoid::Drop& drop : snake->GetDrops()) prepared.push_back(drop.kind);
    HeroAt(Vec2(80, 740));
    const std::string readBack =
        RunFight<SnakeBoss>(snake, 200, true, 100, 1500, {0, 30, 120, 150, 180, 210, 240, 270, 300, 1500},
                         [](SnakeBoss* s) -> Skirmer::World::Humanoid* { return s->GetSegment(s->GetCount() - 1); });
    // The hero chases the tail and cuts the chain down blow by blow.
    EXPECT_EQ(readBack,
              "0 -1 700\n30 0 700\n120 2 700\n150 2 500\n180 2 400\n210 2 200\n240 2 100\n270 -1 0\n"
              "300 -1 0\n1500 -1 0\n");
    for (int i = 0; i < SnakeBoss::SEGMENTS; ++i) EXPECT_EQ(snake->GetSegment(i)->GetStateId(), SnakeBoss::STATE_NONE);
    EXPECT_EQ(Drops(), prepared);
    EXPECT_EQ(Recorded().kills, std::vector<std::string>{"SnakeBoss:2"});
    EXPECT_EQ(Fight().loopsStopped, 1);
}

} // namespace

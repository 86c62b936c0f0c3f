#pragma once
// Monsters of the built archive in a test world, fighting a stand-in hero:
// the world's player drawn with the sample character, who takes blows
// plainly (no invulnerability, block or reflect). What the monsters tell
// the game (sounds, kills) is recorded; the loot and the flies they leave
// are read from the world.
#include <memory>
#include <string>
#include <vector>

#include "CreatureTestSupport.h"
#include "pellux/scene/OBB2.h"
#include "skirmer/io/EventHandlers.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/logic/LevelEntities.h"
#include "skirmer/world/objects/active_entities/Bug.h"
#include "skirmer/world/objects/active_entities/CommonEnemy.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "skirmer/world/objects/active_entities/StandardPickup.h"

namespace EnemyTest {

using CreatureTest::Vec2;
using Skirmer::World::CommonEnemy;
using Skirmer::World::Humanoid;

// The hero's body is the sample character's body.
class StandIn : public Skirmer::World::Player {
public:
    explicit StandIn(const Vec2& at) : Player(at, CreatureTest::SAMPLE, CreatureTest::SAMPLE_ATLAS)
    {
        SetStat(CA_LIFE, 1000);
        SetStat(CA_LIFE_MAX, 1000);
        SetStat(CA_ARMOR_MULTIPLIER, 1);
        PlayAnimation("idle", true);
    }
    void ReceiveDamage(const Vec2& push, float damage, Humanoid* attacker) override
    {
        Humanoid::ReceiveDamage(push, damage, attacker);
    }
    bool GetBodyArea(Pellux::Scene::OBB2& box) override { return GetLayerBounds("body", box); }
};

struct Record {
    std::vector<std::string> sounds;
    std::vector<std::string> kills;
};

inline Record& Recorded()
{
    static Record record;
    return record;
}

// The deaths the monsters announce to the game, as "type:tier".
class KillLog : public Skirmer::Io::GameEventHandler {
public:
    KillLog() : GameEventHandler(true) {}
    bool OnEvent(const Skirmer::Io::GameEvent& e) override
    {
        if (e.type == Skirmer::Io::GameEvent::ENEMY_KILLED)
            Recorded().kills.push_back(e.text + ":" + std::to_string(static_cast<int>(e.value)));
        return false;
    }
};

class EnemyFixture : public CreatureTest::CreatureFixture {
protected:
    void SetUp() override
    {
        CreatureFixture::SetUp();
        Skirmer::Logic::LevelEntities::Instance()->Reset();
        Recorded() = Record();
        new Skirmer::Io::GameEventDispatcher();
        m_kills.reset(new KillLog());
        m_sounds.reset(new CreatureTest::SoundLog(Recorded().sounds));
        CommonEnemy::SeedRandom(11);
        PlaceHero(new StandIn(Vec2(900, 900)));
    }
    void TearDown() override
    {
        m_hero = nullptr;
        m_sounds.reset();
        CreatureFixture::TearDown();
        m_kills.reset();
        Skirmer::Io::GameEventDispatcher::DeleteInstance();
        Skirmer::Logic::LevelEntities::Instance()->Reset();
    }

    // The hero becomes the world's player in place of the one the world
    // made; the world owns it.
    void PlaceHero(StandIn* hero)
    {
        m_world->RemoveHero();
        m_hero = hero;
        World()->SetPlayer(hero);
        World()->AddNamedEntity("Player", hero);
        HeroAt(hero->m_position);
    }
    void HeroAt(const Vec2& p) { m_hero->SetPosition(p); }

    // The kinds of the pickups the world holds, in the order they were
    // dropped.
    std::vector<std::string> Drops()
    {
        std::vector<std::string> kinds;
        for (Skirmer::World::ActiveEntity* e : World()->GetEntities())
            if (auto* pickup = dynamic_cast<Skirmer::World::StandardPickup*>(e)) kinds.push_back(pickup->GetPickupKind());
        return kinds;
    }
    // The flies the world holds, one count for each swarm let out (a swarm's
    // flies come in one after another and share their box).
    std::vector<int> Flies()
    {
        std::vector<int> counts;
        const Skirmer::World::Bug* last = nullptr;
        for (Skirmer::World::ActiveEntity* e : World()->GetEntities()) {
            auto* fly = dynamic_cast<Skirmer::World::Bug*>(e);
            if (!fly) continue;
            if (last && SameBox(last->GetArea(), fly->GetArea())) ++counts.back();
            else counts.push_back(1);
            last = fly;
        }
        return counts;
    }
    // The box of the last swarm (empty without one).
    Pellux::Scene::AABB2 FlyBox()
    {
        Pellux::Scene::AABB2 box;
        for (Skirmer::World::ActiveEntity* e : World()->GetEntities())
            if (auto* fly = dynamic_cast<Skirmer::World::Bug*>(e)) box = fly->GetArea();
        return box;
    }
    static bool SameBox(const Pellux::Scene::AABB2& a, const Pellux::Scene::AABB2& b)
    {
        return a.m_min == b.m_min && a.m_max == b.m_max;
    }

    // Fighting numbers the creature script would give.
    static void Arm(CommonEnemy* enemy, float life = 100)
    {
        enemy->SetStat(Humanoid::CA_LIFE, life);
        enemy->SetStat(Humanoid::CA_LIFE_MAX, life);
        enemy->SetStat(Humanoid::CA_BASE_DAMAGE, 10);
        enemy->SetStat(Humanoid::CA_DAMAGE_MULTIPLIER, 1);
        enemy->SetStat(Humanoid::CA_ARMOR_MULTIPLIER, 1);
        enemy->SetStat(Humanoid::CA_KNOCKBACK, 300);
        enemy->SetStat(Humanoid::CA_ATTACK_DELAY, 100);
    }

    // Frames of 1/30 s.
    static void Run(CommonEnemy* enemy, int frames)
    {
        for (int i = 0; i < frames; ++i) enemy->Update(1.0f / 30);
    }

    // Runs until the state is reached; false after the frame limit.
    static bool RunUntil(CommonEnemy* enemy, int state, int limit = 300)
    {
        for (int i = 0; i < limit; ++i) {
            if (enemy->GetStateId() == state) return true;
            enemy->Update(1.0f / 30);
        }
        return enemy->GetStateId() == state;
    }

    StandIn* m_hero = nullptr; // the world's player
    std::unique_ptr<KillLog> m_kills;
    std::unique_ptr<CreatureTest::SoundLog> m_sounds;
};

} // namespace EnemyTest

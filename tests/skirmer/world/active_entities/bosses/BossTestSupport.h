#pragma once
// Bosses against a stand-in hero, the world's player, that records every
// blow it receives.
#include <vector>

#include "../EnemyTestSupport.h"
#include "skirmer/world/objects/active_entities/bosses/Boss.h"

namespace BossTest {

using namespace EnemyTest;

struct Blow {
    Vec2 push;
    float damage;
};

class RecordingHero : public StandIn {
public:
    explicit RecordingHero(const Vec2& at) : StandIn(at) {}
    void ReceiveDamage(const Vec2& push, float damage, Humanoid* attacker) override
    {
        m_blows.push_back({push, damage});
        StandIn::ReceiveDamage(push, damage, attacker);
    }
    std::vector<Blow> m_blows;
};

class BossFixture : public EnemyFixture {
protected:
    void SetUp() override
    {
        EnemyFixture::SetUp();
        PlaceHero(new RecordingHero(Vec2(900, 900)));
        Skirmer::World::Boss::SeedRandom(5);
        m_creatureLinks.playBossMusic = [](const char* id, bool) { Recorded().sounds.push_back(id); };
    }
    void TearDown() override
    {
        EnemyFixture::TearDown();
    }

    // Every draw of the boss's fight answers the value.
    static void FixDraws(Skirmer::World::Boss* boss, double value)
    {
        boss->SetDraws([value] { return value; });
    }
    static int Count(const std::string& sound)
    {
        int n = 0;
        for (const std::string& s : Recorded().sounds) n += s == sound;
        return n;
    }
    RecordingHero* Hero() { return static_cast<RecordingHero*>(m_hero); }
    std::vector<Blow>& Blows() { return Hero()->m_blows; }

    // Frames of 1/30 s of any updated entity.
    template <class T>
    static void Frames(T* entity, int frames)
    {
        for (int i = 0; i < frames; ++i) entity->Update(1.0f / 30);
    }
};

} // namespace BossTest

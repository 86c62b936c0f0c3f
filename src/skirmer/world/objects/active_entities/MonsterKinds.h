#pragma once
// The thin melee kinds of the common enemy: each binds the shared behaviour
// to its own rig, atlas, sounds and reach.
#include "skirmer/world/objects/active_entities/CommonEnemy.h"

namespace Skirmer {
namespace World {

// Answers the common questions with the usual animation names; a kind gives
// its sound lists and its reach.
class SimpleMonster : public CommonEnemy {
public:
    struct Sounds {
        const char* const* attack;
        int attackCount;
        const char* const* hit;
        int hitCount;
        const char* const* die;
        int dieCount;
        const char* const* angry;
        int angryCount;
    };

    SimpleMonster(const Vec2& position, const char* const files[4], const char* atlas, int tier, const char* typeName,
                  const Sounds& sounds, float range);

    const char* GetIdleAnimation() override { return "idle"; }
    const char* GetHitAnimation() override { return "hit"; }
    const char* GetMoveAnimation() override { return "move"; }
    const char* GetAttackAnimation() override { return "attack"; }
    const char* GetDieAnimation() override { return "die"; }
    const char* GetAngryAnimation() override { return "angry"; }
    const char* GetAttackSound() override { return PickOne(m_sounds.attack, m_sounds.attackCount); }
    const char* GetHitSound() override { return PickOne(m_sounds.hit, m_sounds.hitCount); }
    const char* GetDieSound() override { return PickOne(m_sounds.die, m_sounds.dieCount); }
    const char* GetAngrySound() override { return PickOne(m_sounds.angry, m_sounds.angryCount); }
    float GetAttackRange() override;

    // Prepares the named animations on every facing.
    void Prepare(const char* const* names, int count);

private:
    Sounds m_sounds;
    float m_range;
};

class Banshee : public SimpleMonster {
public:
    Banshee(const Vec2& position, int tier);
};

class Bear : public SimpleMonster {
public:
    Bear(const Vec2& position, int tier);
    const char* GetIdleAnimation() override;
    const char* GetHitAnimation() override;
};

class Skeletor : public SimpleMonster {
public:
    Skeletor(const Vec2& position, int tier);
};

// Starts chatting with its nearest fellow.
class Snot : public SimpleMonster {
public:
    Snot(const Vec2& position, int tier);
};

// Registers a maker for every monster and boss kind.
void RegisterMonsterKinds();

} // namespace World
} // namespace Skirmer

#pragma once
// The common enemy that throws: when the player stands far enough away and
// level with it on one axis it launches the next of its five projectiles;
// up close it fights like any melee enemy. The pool never grows: a
// projectile still in flight is launched again when its turn comes round.
#include "skirmer/world/objects/active_entities/MonsterKinds.h"

namespace Skirmer {
namespace World {

class Projectile;

class RangedEnemy : public SimpleMonster {
public:
    enum { POOL_SIZE = 5 };

    // The projectiles are added to the world map, which owns them; without
    // a world map the enemy keeps and deletes them itself.
    RangedEnemy(const Vec2& position, const char* const files[4], const char* const projectileFiles[4],
                const char* atlas, int tier, const char* typeName, const Sounds& sounds, float range);
    ~RangedEnemy() override;

    bool IsRanged() override { return true; }
    // False, with nothing thrown, when the current frame has no "spawner".
    bool Shoot(float damage) override;

    Projectile* GetProjectile(int i) const { return m_projectiles[i]; }
    int GetNextProjectile() const { return m_next; }

private:
    Projectile* m_projectiles[POOL_SIZE] = {};
    int m_next = 0;
    bool m_ownsProjectiles = false;
};

// Throws knives; starts chatting with its nearest fellow.
class Rat : public RangedEnemy {
public:
    Rat(const Vec2& position, int tier);
    const char* GetShootAnimation() override { return "attack2"; }
    const char* GetShootSound() override { return "SFX_RAT_ATTACK_1"; }
};

// Spits.
class Earwig : public RangedEnemy {
public:
    Earwig(const Vec2& position, int tier);
    const char* GetShootAnimation() override { return "spit"; }
    const char* GetShootSound() override { return "SFX_EARWIG_RANGED"; }
};

} // namespace World
} // namespace Skirmer

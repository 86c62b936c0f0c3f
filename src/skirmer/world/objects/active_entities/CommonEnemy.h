#pragma once
// The ordinary monster of the adventure levels: a steered humanoid run by a
// machine of eleven enemy states (wander, notice the player, get angry,
// chase and strike or line up and shoot, reel from hits, die). Each kind
// only answers the per-kind questions: its animations, sounds and reach.
// It equips itself from its own character records by tier.
//
// Its sounds, kill notice and camera shake go to their owners directly; it
// fights the world map's player, and its loot and the flies of its corpse
// land in the world map.
#include <string>

#include "pellux/patterns/StateMachine.h"
#include "pellux/scene/AABB2.h"
#include "skirmer/sfx/SoundManager.h"
#include "skirmer/world/objects/active_entities/BoidsHumanoid.h"

namespace Skirmer {
namespace World {

class CommonEnemy;
class Player;
typedef Pellux::Patterns::StateMachine<CommonEnemy, int> CommonEnemyMachine;

class CommonEnemy : public BoidsHumanoid {
public:
    enum StateId {
        STATE_NONE = -1, STATE_IDLE = 0, STATE_CHAT = 1, STATE_POST_ATTACK = 2, STATE_ATTACK = 3, STATE_HIT = 4,
        STATE_ANGRY = 5, STATE_DIE = 6, STATE_MOVE = 7, STATE_SEEK = 8, STATE_AIM = 9, STATE_SHOOT = 10,
        STATE_HIDE = 11, STATE_STAND = 12
    };

    // files: up, down, left, right. Registers the states, queues Move,
    // equips by tier and prepares the loot.
    CommonEnemy(const Vec2& position, const char* const animationFiles[4], const char* atlasPath, int tier,
                float collisionRadius, const char* typeName, const char* statsId);
    ~CommonEnemy() override;
    CommonEnemy(const CommonEnemy&) = delete;
    CommonEnemy& operator=(const CommonEnemy&) = delete;

    void Update(float dt) override;
    void Move(const Vec2& direction) override;
    void Attack() override;
    bool CanBeHit() override;
    void ReceiveDamage(const Vec2& knockback, float damage, Humanoid* attacker) override;
    bool GetHitArea(Pellux::Scene::OBB2& box) override;
    bool GetBodyArea(Pellux::Scene::OBB2& box) override;

    // A knock-back without damage that stuns for two seconds.
    virtual void OnHit(const Vec2& knockback);
    virtual int GetStateId() const;
    virtual bool IsInCombat() const;
    virtual const char* GetIdleAnimation() = 0;
    virtual const char* GetHitAnimation() = 0;
    virtual const char* GetMoveAnimation() = 0;
    virtual const char* GetAttackAnimation() = 0;
    virtual const char* GetDieAnimation() = 0;
    virtual const char* GetAngryAnimation() = 0;
    virtual const char* GetAttackSound() = 0;
    virtual const char* GetHitSound() = 0;
    virtual const char* GetDieSound() = 0;
    virtual const char* GetAngrySound() = 0;
    virtual float GetAttackRange() = 0;
    virtual bool IsRanged() { return false; }
    // True when a shot left.
    virtual bool Shoot(float /*damage*/) { return false; }
    virtual const char* GetShootAnimation() { return nullptr; }
    virtual const char* GetShootSound() { return GetAttackSound(); }
    virtual void EquipDefault();
    virtual void RegisterStates();
    virtual void EquipForTier();

    CommonEnemyMachine& GetMachine() { return *m_machine; }
    // The body box even when the enemy cannot be hit (the dead one's flies).
    bool GetBodyBox(Pellux::Scene::OBB2& box);
    void SetFlyCounts(int minimum, int maximum)
    {
        m_flyMin = minimum;
        m_flyMax = maximum;
    }
    int GetFlyMinimum() const { return m_flyMin; }
    int GetFlyMaximum() const { return m_flyMax; }
    // The world map's player, or null.
    static Player* GetPlayer();
    // Picks one of count names with even chance.
    static const char* PickOne(const char* const* names, int count);
    // Uniform in [0, 1]; the enemies' own sequence.
    static double Random();
    // Restarts that sequence (tests).
    static void SeedRandom(unsigned seed);

private:
    CommonEnemyMachine* m_machine;
    int m_flyMin = 4;
    int m_flyMax = 6;
};

} // namespace World
} // namespace Skirmer

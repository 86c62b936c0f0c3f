#pragma once
// The eleven states every common enemy runs. Each object belongs to one
// enemy's machine, lives as long as the enemy and is reused at every entry,
// so each entry sets up again what the state uses. Times are milliseconds.
#include "pellux/patterns/State.h"
#include "skirmer/physics/RigidBody2.h"
#include "skirmer/world/objects/active_entities/CommonEnemy.h"

namespace Skirmer {
namespace World {

class CommonEnemyState : public Pellux::Patterns::State<CommonEnemy, int> {
public:
    typedef Entity::Vec2 Vec2;

    void OnExit(CommonEnemy*, Machine&, const int&) override {}
    virtual bool IsCombatState() const = 0;

    // Squared detection range: range x scale, shrunk by the player's Ninja
    // perk.
    static float DetectionRangeSqr(float range);
    // Squared distance to the player; false without a player.
    static bool PlayerDistanceSqr(CommonEnemy* owner, float& d2);
    // Stops the owner and clears its steering.
    static void Stop(CommonEnemy* owner);
    static void FacePlayer(CommonEnemy* owner);
    static void Play(const char* sound);
    // True when no solid static shape lies along the thick ray to the player.
    static bool RayClear(CommonEnemy* owner, const Vec2& to, float width);
};

class CommonEnemyIdle : public CommonEnemyState {
public:
    void OnEnter(CommonEnemy* owner, Machine& machine, const int& previous) override;
    void Update(CommonEnemy* owner, Machine& machine, int ms) override;
    bool IsCombatState() const override { return false; }

protected:
    // The state an idle enemy goes to when it notices the player.
    virtual int NoticedState() const { return CommonEnemy::STATE_ANGRY; }
    float m_rangeSqr = 0;
};

class CommonEnemyChat : public CommonEnemyState {
public:
    void OnEnter(CommonEnemy* owner, Machine& machine, const int& previous) override;
    void Update(CommonEnemy* owner, Machine& machine, int ms) override;
    void OnExit(CommonEnemy* owner, Machine& machine, const int& next) override;
    bool IsCombatState() const override { return false; }
    CommonEnemy* GetPartner() const { return m_partner; }

private:
    // The partner only while it is still one of the level's enemies.
    CommonEnemy* ValidPartner(CommonEnemy* owner);
    CommonEnemy* m_partner = nullptr;
    float m_rangeSqr = 0;
};

class CommonEnemyPostAttack : public CommonEnemyState {
public:
    void OnEnter(CommonEnemy* owner, Machine& machine, const int& previous) override;
    void Update(CommonEnemy* owner, Machine& machine, int ms) override;
    bool IsCombatState() const override { return true; }
    void SetDelay(float ms) { m_delay = ms; }

protected:
    float m_delay = 0;
};

class CommonEnemyAttack : public CommonEnemyState {
public:
    void OnEnter(CommonEnemy* owner, Machine& machine, const int& previous) override;
    void Update(CommonEnemy* owner, Machine& machine, int ms) override;
    bool IsCombatState() const override { return true; }
    bool HasStruck() const { return m_struck; }

private:
    bool m_shake = false;
    bool m_struck = false;
};

class CommonEnemyHit : public CommonEnemyState {
public:
    CommonEnemyHit();
    void OnEnter(CommonEnemy* owner, Machine& machine, const int& previous) override;
    void Update(CommonEnemy* owner, Machine& machine, int ms) override;
    void OnExit(CommonEnemy* owner, Machine& machine, const int& next) override;
    bool IsCombatState() const override { return true; }
    void SetParameters(const Vec2& knockback, float stunSeconds)
    {
        m_knockback = knockback;
        m_stun = stunSeconds;
    }
    const Physics::RigidBody2& GetBody() const { return m_body; }

private:
    Vec2 m_knockback = Vec2(0, 0);
    float m_stun = 0;
    Physics::RigidBody2 m_body;
    Sfx::SoundHandle m_channel;
};

class CommonEnemyAngry : public CommonEnemyState {
public:
    void OnEnter(CommonEnemy* owner, Machine& machine, const int& previous) override;
    void Update(CommonEnemy* owner, Machine& machine, int ms) override;
    bool IsCombatState() const override { return true; }
};

class Die : public CommonEnemyState {
public:
    void OnEnter(CommonEnemy* owner, Machine& machine, const int& previous) override;
    void Update(CommonEnemy* owner, Machine& machine, int ms) override;
    void OnExit(CommonEnemy* owner, Machine& machine, const int& next) override;
    bool IsCombatState() const override { return false; }

private:
    float m_dropTimer = 0;
    bool m_reported = false;
    bool m_ending = false;
};

class CommonEnemyMove : public CommonEnemyState {
public:
    void OnEnter(CommonEnemy* owner, Machine& machine, const int& previous) override;
    void Update(CommonEnemy* owner, Machine& machine, int ms) override;
    void OnExit(CommonEnemy* owner, Machine& machine, const int& next) override;
    bool IsCombatState() const override { return false; }

private:
    float m_rangeSqr = 0;
};

class Seek : public CommonEnemyState {
public:
    void OnEnter(CommonEnemy* owner, Machine& machine, const int& previous) override;
    void Update(CommonEnemy* owner, Machine& machine, int ms) override;
    bool IsCombatState() const override { return true; }
    virtual void SetWaitTime(int ms) { m_wait = ms; }
    virtual void GiveUp(CommonEnemy* owner, Machine& machine);
    int GetWaitTime() const { return m_wait; }

private:
    int m_countdown = 0;
    int m_wait = 0;
};

class Aim : public CommonEnemyState {
public:
    void OnEnter(CommonEnemy* owner, Machine& machine, const int& previous) override;
    void Update(CommonEnemy* owner, Machine& machine, int ms) override;
    bool IsCombatState() const override { return true; }
    // Far enough, level with the enemy on one axis and unobstructed.
    static bool LineOfFire(CommonEnemy* owner, const Vec2& d);
};

class CommonEnemyShoot : public CommonEnemyState {
public:
    void OnEnter(CommonEnemy* owner, Machine& machine, const int& previous) override;
    void Update(CommonEnemy* owner, Machine& machine, int ms) override;
    bool IsCombatState() const override { return true; }
    bool HasFired() const { return m_fired; }

private:
    float m_delay = 0;
    bool m_fired = false;
};

} // namespace World
} // namespace Skirmer

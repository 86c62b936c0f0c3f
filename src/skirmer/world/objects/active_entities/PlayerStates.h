#pragma once
// The hero's ten states: idle, talk, move, attack, strong attack, hit, hit
// shock (lying defeated), revive, level-up and the end-of-level victory.
// The machine only ever changes states, so exactly one is active. The
// attack states strike whatever their "hit_area" layer overlaps each frame;
// the reward entities they reach break (RewardEntity::Strike) and the end of
// a level gathers the pickups around the hero (Pickup::ScheduleCollect).
#include <cstdint>
#include <string>

#include "pellux/patterns/State.h"
#include "pellux/scene/OBB2.h"
#include "pellux/scene/Sphere2.h"
#include "skirmer/physics/RigidBody2.h"
#include "skirmer/sfx/SoundManager.h"

namespace Skirmer {
namespace World {

class ActiveEntity;
class Player;

class PlayerState : public Pellux::Patterns::State<Player, int> {
public:
    void OnExit(Player*, Machine&, const int&) override {}
};

class PlayerIdle : public PlayerState {
public:
    void OnEnter(Player* owner, Machine& machine, const int& previous) override;
    void Update(Player* owner, Machine& machine, int ms) override;
};

class PlayerTalk : public PlayerState {
public:
    void OnEnter(Player* owner, Machine& machine, const int& previous) override;
    void Update(Player* owner, Machine& machine, int ms) override;
};

class PlayerMove : public PlayerState {
public:
    ~PlayerMove() override;
    void OnEnter(Player* owner, Machine& machine, const int& previous) override;
    void Update(Player* owner, Machine& machine, int ms) override;
    void OnExit(Player* owner, Machine& machine, const int& next) override;
    const std::string& GetStepSound() const { return m_stepSound; }

private:
    void StopStep();

    Sfx::SoundHandle m_channel;
    std::string m_stepSound;
};

class PlayerAttack : public PlayerState {
public:
    // An attack press chains into a strong attack when the last attack
    // ended at most this long ago.
    static const uint64_t CHAIN_WINDOW_MS = 300;

    // The hero's clock times the chain.
    explicit PlayerAttack(const Player& owner) : m_owner(owner) {}

    void OnEnter(Player* owner, Machine& machine, const int& previous) override;
    void Update(Player* owner, Machine& machine, int ms) override;
    void OnExit(Player* owner, Machine& machine, const int& next) override;
    virtual bool IsStrongAttackDue() const;

    int GetChainCount() const { return m_chainCount; }
    uint64_t GetLastEndTime() const { return m_lastEndTime; }

protected:
    // The strike against everything the attack area overlaps.
    void Strike(Player* owner);

    const Player& m_owner;
    Pellux::Scene::OBB2 m_attackArea;
    Pellux::Scene::OBB2 m_targetArea;
    int m_chainCount = 0;
    uint64_t m_lastEndTime = 0;
    int m_animationSwitch = 0;
};

class PlayerStrongAttack : public PlayerAttack {
public:
    using PlayerAttack::PlayerAttack;
    void OnEnter(Player* owner, Machine& machine, const int& previous) override;
    void Update(Player* owner, Machine& machine, int ms) override;
    void OnExit(Player* owner, Machine& machine, const int& next) override;
};

class PlayerHit : public PlayerState {
public:
    PlayerHit();
    void SetHit(const Pellux::Math::Vector2<float>& knockBack, float damage);
    void OnEnter(Player* owner, Machine& machine, const int& previous) override;
    void Update(Player* owner, Machine& machine, int ms) override;
    void OnExit(Player* owner, Machine& machine, const int& next) override;
    const Physics::RigidBody2& GetBody() const { return m_body; }

private:
    Pellux::Math::Vector2<float> m_knockBack = Pellux::Math::Vector2<float>(0, 0);
    float m_damage = 0;
    Physics::RigidBody2 m_body;
};

class PlayerHitShock : public PlayerState {
public:
    void OnEnter(Player* owner, Machine& machine, const int& previous) override;
    void Update(Player*, Machine&, int) override {}
    void OnExit(Player* owner, Machine& machine, const int& next) override;
};

class PlayerRevive : public PlayerState {
public:
    void OnEnter(Player* owner, Machine& machine, const int& previous) override;
    void Update(Player* owner, Machine& machine, int ms) override;
    void OnExit(Player* owner, Machine& machine, const int& next) override;
};

class PlayerLevelUp : public PlayerState {
public:
    void OnEnter(Player* owner, Machine& machine, const int& previous) override;
    void Update(Player* owner, Machine& machine, int ms) override;
    void OnExit(Player* owner, Machine& machine, const int& next) override;
};

class PlayerEndLevel : public PlayerState {
public:
    // Pickups this close to the hero are collected (world units, unscaled).
    static constexpr float COLLECT_RADIUS = 300.0f;

    void OnEnter(Player* owner, Machine& machine, const int& previous) override;
    void Update(Player* owner, Machine& machine, int ms) override;
    void OnExit(Player* owner, Machine& machine, const int& next) override;
    // False from the start of an end-level sequence until its animation ends.
    bool IsDone() const { return m_done; }

private:
    Pellux::Scene::Sphere2 m_collectArea;
    bool m_done = true;
};

} // namespace World
} // namespace Skirmer

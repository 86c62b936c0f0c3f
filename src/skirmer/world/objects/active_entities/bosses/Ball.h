#pragma once
// The ball-shaped boss of its arena: it idles, gets angry, bites at close
// range, hops towards the player and now and then leaps high, lands on the
// player and fires eight spikes in the compass directions. Touching it
// pushes the player away; touching it while it lands also hurts. Its fight
// is the machine of BallStates.
#include "pellux/patterns/StateMachine.h"
#include "skirmer/world/objects/active_entities/bosses/Boss.h"

namespace Skirmer {
namespace World {

class Ball;
class Projectile;
typedef Pellux::Patterns::StateMachine<Ball, int> BallMachine;

class Ball : public Boss {
public:
    enum StateId {
        STATE_NONE = -1, STATE_INTRO = 0, STATE_IDLE = 1, STATE_ANGRY = 2, STATE_CHOOSE_ATTACK = 3, STATE_BITE = 4,
        STATE_SHORT_JUMP = 5, STATE_LONG_JUMP_LAUNCH = 6, STATE_LONG_JUMP_LAND = 7, STATE_DIE = 8
    };
    enum { SPIKE_COUNT = 8 };

    // The spikes' directions, u, ru, r, dr, d, dl, l, lu (y grows down).
    static const Vec2 SPIKE_DIRECTIONS[SPIKE_COUNT];
    static const float HIT_COOLDOWN;
    static const float SPIKE_SPEED;

    explicit Ball(const Vec2& position);
    ~Ball() override;

    void Update(float dt) override;
    void Move(const Vec2&) override {}
    void Attack() override {}
    bool CanBeHit() override;
    void ReceiveDamage(const Vec2& push, float damage, Humanoid* attacker) override;
    bool GetHitArea(Pellux::Scene::OBB2& box) override;
    bool GetBodyArea(Pellux::Scene::OBB2& box) override;
    void LoadParameters() override;
    void StartFight() override;
    void EndFight() override {}

    // Fires the spikes whose spawner layers the current animation shows;
    // true when at least one left.
    virtual bool SpikeAttack(float damage);
    virtual void EquipDefault();

    // The body box even when the Ball cannot be hit (the dead one's flies).
    bool GetBodyBox(Pellux::Scene::OBB2& box);
    BallMachine& GetMachine() { return *m_machine; }
    int GetStateId() const { return m_machine->GetCurrentId(); }
    int GetFightState() const override { return GetStateId(); }
    float GetHitCooldown() const { return m_hitCooldown; }
    Projectile* GetSpike(int index) const { return index >= 0 && index < SPIKE_COUNT ? m_spikes[index] : nullptr; }

    const char* GetDeathSound() const;
    const char* GetIntroSound() const;
    const char* GetBounceSound() const;
    const char* GetSpikeAttackSound() const;
    const char* GetAttackSound() const;

private:
    void PushPlayer();

    float m_hitCooldown = 0;
    BallMachine* m_machine;
    Projectile* m_spikes[SPIKE_COUNT] = {};
};

// Registers the Ball's maker under its kind.
void RegisterBall();

} // namespace World
} // namespace Skirmer

#pragma once
// The ram: a horned boss in three variants (normal, armoured with half as
// much life again, strong with half as much base damage again), each in its
// own armour. It stands without a state until its fight starts, then runs
// its thirteen states (RamStates.h): intro, choose an attack, walk up and
// butt, or back off and charge; hits interrupt the loop, and its death
// drops the loot item by item and leaves flies over the carcass.
#include "pellux/patterns/StateMachine.h"
#include "skirmer/world/objects/active_entities/bosses/Boss.h"

namespace Skirmer {
namespace World {

class Ram;
typedef Pellux::Patterns::StateMachine<Ram, int> RamMachine;

class Ram : public Boss {
public:
    enum Variant { VARIANT_NORMAL = 0, VARIANT_ARMORED = 1, VARIANT_STRONG = 2 };
    enum StateId {
        STATE_NONE = -1, STATE_INTRO = 0, STATE_IDLE, STATE_HIT, STATE_ANGRY, STATE_CHOOSE_ATTACK, STATE_SEEK,
        STATE_ATTACK, STATE_MAKE_DISTANCE, STATE_PREPARE_TO_CHARGE, STATE_CHARGE, STATE_CHARGE_SUCCESS,
        STATE_CHARGE_FAIL, STATE_DIE, STATE_COUNT
    };
    static const float HIT_COOLDOWN;

    // The creator's kind names of the variants, in variant order.
    static const char* const KIND_NAMES[3];
    // Registers the three kinds with the monster makers.
    static void RegisterKinds();

    Ram(const Vec2& position, int variant);
    ~Ram() override;

    void Update(float dt) override;
    void Move(const Vec2&) override {}
    void Attack() override {}
    bool CanBeHit() override;
    void ReceiveDamage(const Vec2& knockback, float damage, Humanoid* attacker) override;
    bool GetHitArea(Pellux::Scene::OBB2& box) override;
    bool GetBodyArea(Pellux::Scene::OBB2& box) override;
    // The parameters of "Ram" for every variant, without perk modifiers.
    void LoadParameters() override;
    void StartFight() override;
    void EndFight() override {}
    virtual void EquipDefault();

    // The box of the body layer whether or not the ram can be hit (the
    // dead ram's flies).
    bool GetBodyBox(Pellux::Scene::OBB2& box);

    const char* GetAttackSound() const;
    const char* GetRushSound() const;
    const char* GetDeathSound() const;
    const char* GetIntroSound() const;
    // One of the two hit sounds with even chance.
    const char* GetRandomHitSound() const;

    RamMachine& GetMachine() { return *m_machine; }
    int GetStateId() const { return m_machine->GetCurrentId(); }
    int GetFightState() const override { return GetStateId(); }
    int GetVariant() const { return m_variant; }
    float GetHitCooldown() const { return m_hitCooldown; }

private:
    float m_hitCooldown = 0;
    RamMachine* m_machine;
    int m_variant;
};

} // namespace World
} // namespace Skirmer

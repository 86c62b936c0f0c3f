#pragma once
// A boss that stays where it stands, spits at the player and strikes with a
// huge tail. The tail is an entity of its own that waits hidden above and
// to the left of the boss, slams down near the player and is pulled back
// up; while it moves it hurts the player it touches. The fight is the
// machine of FishKingStates.
//
// The tail is both an entity of the world map and updated by the Fish King,
// so it runs twice per frame: its movements and animation take half their
// nominal time, which the fight's timing is built around.
#include "pellux/patterns/StateMachine.h"
#include "skirmer/world/objects/active_entities/bosses/Boss.h"

namespace Zelk {
class Surface;
}

namespace Skirmer {
namespace Scene {
class SkeletonAnim;
}

namespace World {

class FishKing;
typedef Pellux::Patterns::StateMachine<FishKing, int> FishKingMachine;

class FishKing : public Boss {
public:
    enum StateId {
        STATE_NONE = -1, STATE_INTRO = 0, STATE_IDLE = 1, STATE_TALK = 2, STATE_SEEK = 3, STATE_SPIT = 4,
        STATE_ATTACK_BEGIN = 5, STATE_ATTACK = 6, STATE_ATTACK_END = 7, STATE_RAGE_BEGIN = 8, STATE_RAGE = 9,
        STATE_RAGE_REPEAT = 10, STATE_RAGE_END = 11, STATE_HIT = 12, STATE_ANGRY = 13, STATE_DIE = 14
    };

    class Tail : public ActiveEntity {
    public:
        // Starts at rest at its home, above and to the left of position.
        Tail(const Vec2& position, const char* animationFile);
        ~Tail() override;
        Tail(const Tail&) = delete;
        Tail& operator=(const Tail&) = delete;

        Scene::RenderObject* GetRenderObject() override;
        Scene::CollisionObject* GetCollisionObject() override { return nullptr; }
        void Update(float dt) override;
        virtual void Draw(Zelk::Surface& target);

        void SetPosition(const Vec2& position);
        bool IsMoving() const { return m_remaining > 0; }
        bool IsStriking() const { return m_striking; }
        bool IsHidden() const;
        void SetHidden(bool hidden);
        // Slams from where it is to the target in duration seconds.
        void Strike(const Vec2& target, float duration);
        // Rises straight to its home height in a second.
        void Retract();
        // The box of the striking image in the current frame.
        bool GetHitArea(Pellux::Scene::OBB2& box);
        const Vec2& GetHome() const { return m_home; }
        const Vec2& GetTarget() const { return m_target; }
        float GetRemaining() const { return m_remaining; }

    private:
        Scene::SkeletonAnim* m_anim; // owned
        Vec2 m_home;
        Vec2 m_target;
        Vec2 m_tailVelocity = Vec2(0, 0);
        float m_remaining = 0;
        bool m_striking = false;
    };

    static const float HIT_COOLDOWN;
    // The tail's home from the Fish King, and the box its strikes land in.
    static const Vec2 TAIL_HOME_OFFSET;
    static const Vec2 STRIKE_MIN;
    static const Vec2 STRIKE_MAX;

    explicit FishKing(const Vec2& position);
    ~FishKing() override;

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
    virtual void EquipDefault();

    // The body box even when the Fish King cannot be hit (the dead one's
    // flies).
    bool GetBodyBox(Pellux::Scene::OBB2& box);
    FishKingMachine& GetMachine() { return *m_machine; }
    int GetStateId() const { return m_machine->GetCurrentId(); }
    int GetFightState() const override { return GetStateId(); }
    Tail* GetTail() const { return m_tail; }
    float GetHitCooldown() const { return m_hitCooldown; }

    const char* GetDeathSound() const;
    const char* GetIntroSound() const;
    const char* GetHitSound() const;
    const char* GetSpitSound() const;
    const char* GetAttackSound() const;

    // Gives a boss made by the boss creator its "WeaponBase" weapon again.
    static void Arm(ActiveEntity* boss);

private:
    float m_hitCooldown = 0;
    FishKingMachine* m_machine;
    Tail* m_tail;
    bool m_ownsTail = false;
};

// Registers the Fish King's maker under its kind.
void RegisterFishKing();

} // namespace World
} // namespace Skirmer

#pragma once
// The snake boss: a chain of eight segments that crawls along the arena's
// grid of waypoints. The head steers and bites, six torso segments and a
// tail trail behind it. All segments share one life; as it falls the snake
// loses segments from its end, each exploding where the blow landed, and
// when it is gone every remaining segment dies. A looping chewing sound
// runs from the start of the fight until the death.
//
// Segments do not update themselves: the head's update runs the whole
// chain, and adds a drawing-only sideways wave and depth shift after it
// (taken back before the next update, so movement never accumulates it).
// The segment states are in SnakeBossStates.h.
#include "pellux/patterns/StateMachine.h"
#include "skirmer/sfx/SoundManager.h"
#include "skirmer/world/objects/active_entities/bosses/Boss.h"

namespace Skirmer {
namespace World {

class SnakeBoss;
class SnakeBossPart;
typedef Pellux::Patterns::StateMachine<SnakeBossPart, int> SnakeBossMachine;

class SnakeBossPart : public Boss {
public:
    enum Kind { KIND_HEAD = 0, KIND_TORSO = 1, KIND_TAIL = 2 };
    enum StateId {
        STATE_NONE = -1, STATE_INTRO = 0, STATE_FOLLOW = 1, STATE_MOVE_TO = 2, STATE_SEEK = 3, STATE_DIE = 4,
        STATE_EXPLODE = 5
    };
    static const float SPACING;        // between segments, before the game scale
    static const float WAVE_SPEED;     // wave phase units a second
    static const float WAVE_AMPLITUDE; // before the game scale
    static const float DEPTH_SHIFT;    // per chain index

    // The animation files of a kind (up, down, left, right); the head's for
    // kinds out of range.
    static const char* const* FilesOf(int kind);

    SnakeBossPart(const Vec2& position, int kind, bool isBoss = false);
    ~SnakeBossPart() override;

    // The head's update runs the segments.
    void Update(float) override {}
    void Move(const Vec2&) override {}
    void Attack() override {}
    bool CanBeHit() override;
    // Through the head; the knock-back is ignored.
    void ReceiveDamage(const Vec2& knockback, float damage, Humanoid* attacker) override;
    bool GetHitArea(Pellux::Scene::OBB2&) override { return false; }
    bool GetBodyArea(Pellux::Scene::OBB2& box) override;
    void LoadParameters() override;
    void StartFight() override {}
    void EndFight() override {}

    virtual void RemoveDisplayOffset();
    // The machine's step, then movement and animation.
    virtual void UpdatePart(float dt);
    virtual void ApplyDisplayOffset(float dt);
    virtual float GetFollowSpacing() const;
    // Follows the leader (the segment in front) from now on.
    virtual void FollowPart(SnakeBossPart* leader);
    virtual void EquipDefault();

    // The box of the kind's body layer whether or not it can be hit.
    bool GetBodyBox(Pellux::Scene::OBB2& box);
    // Reloads the kind's animations, keeping the facing.
    void SetKind(int kind);
    int GetKind() const { return m_kind; }
    SnakeBossMachine& GetMachine() { return *m_machine; }
    int GetStateId() const { return m_machine->GetCurrentId(); }
    int GetFightState() const override { return GetStateId(); }
    int GetGridX() const { return m_gridX; }
    int GetGridY() const { return m_gridY; }
    void SetGridCell(int x, int y)
    {
        m_gridX = x;
        m_gridY = y;
    }
    SnakeBoss* GetHeadLink() const { return m_head; }
    void SetHeadLink(SnakeBoss* head) { m_head = head; }
    void SetWave(float phase, bool rising, int index)
    {
        m_wavePhase = phase;
        m_waveRising = rising;
        m_index = index;
    }
    float GetWavePhase() const { return m_wavePhase; }
    int GetIndex() const { return m_index; }

protected:
    // Whether the wave runs in the current state.
    bool Waving() const;
    Vec2 WaveOffset() const;

private:
    SnakeBossMachine* m_machine;
    int m_gridX = 0;
    int m_gridY = 0;
    float m_wavePhase = 0;
    bool m_waveRising = true;
    int m_index = 0;
    int m_kind;
    SnakeBoss* m_head = nullptr;
};

class SnakeBoss : public SnakeBossPart {
public:
    enum { SEGMENTS = 8 };
    static const float HIT_COOLDOWN;

    // Registers "SnakeBoss" with the monster makers.
    static void RegisterKind();

    // Creates the seven other segments behind the head (upwards) and hands
    // them to the world map.
    explicit SnakeBoss(const Vec2& position);
    ~SnakeBoss() override;

    void Update(float dt) override;
    void UpdatePart(float dt) override;
    void StartFight() override;

    bool CanTakeDamage() const;
    void ApplyDamage(float damage, SnakeBossPart* struck);
    void LoseSegment(SnakeBossPart* struck);

    SnakeBossPart* GetSegment(int index) const { return index >= 0 && index < SEGMENTS ? m_segments[index] : nullptr; }
    int GetCount() const { return m_count; }
    float GetHitCooldown() const { return m_hitCooldown; }
    const Sfx::SoundHandle& GetChewSound() const { return m_chew; }

private:
    void Bite();
    void StopChewing();

    SnakeBossPart* m_segments[SEGMENTS];
    int m_count = SEGMENTS;
    float m_hitCooldown = 0;
    Sfx::SoundHandle m_chew;
    bool m_chewing = false;
    bool m_ownsSegments = false; // without a world map to hand them to
};

} // namespace World
} // namespace Skirmer

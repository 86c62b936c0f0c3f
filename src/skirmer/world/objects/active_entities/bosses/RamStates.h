#pragma once
// The ram's thirteen states. The fight loops: choose an attack, then walk
// up and butt the player on the spot, or back off, wind up and charge in a
// straight line; a charge strikes the player or is deflected. Being hit
// interrupts the loop. Every transition is a queued change request carried
// out at the start of the ram's next update.
//
// Distances to the player are compared squared, in world units: 100, 200
// and 350.
#include "pellux/patterns/State.h"
#include "skirmer/world/objects/active_entities/bosses/Ram.h"

namespace Skirmer {
namespace World {

class RamState : public Pellux::Patterns::State<Ram, int> {
public:
    static const char* const s_introAnimations[4];
    static const float s_cosHalfRightAngle;

    void OnExit(Ram*, Machine&, const int&) override {}

    // No static shape with its blocking flag set lies on a band 20 wide
    // from the ram to the point.
    static bool HasClearLine(Ram* owner, const Entity::Vec2& point);
};

class RamIntro : public RamState {
public:
    void OnEnter(Ram* owner, Machine& machine, const int& previous) override;
    void Update(Ram* owner, Machine& machine, int ms) override;
    void OnExit(Ram* owner, Machine& machine, const int& next) override;
    unsigned GetStep() const { return m_step; }

private:
    int m_soundDelay = 0;
    unsigned m_step = 0;
    bool m_armored = false;
};

class RamIdle : public RamState {
public:
    void OnEnter(Ram* owner, Machine& machine, const int& previous) override;
    void Update(Ram* owner, Machine& machine, int ms) override;

private:
    float m_waitTime = 0;
};

class RamHit : public RamState {
public:
    void OnEnter(Ram* owner, Machine& machine, const int& previous) override;
    void Update(Ram* owner, Machine& machine, int ms) override;
};

class RamAngry : public RamState {
public:
    void OnEnter(Ram* owner, Machine& machine, const int& previous) override;
    void Update(Ram* owner, Machine& machine, int ms) override;
};

class RamChooseAttack : public RamState {
public:
    void OnEnter(Ram*, Machine&, const int&) override {}
    void Update(Ram* owner, Machine& machine, int ms) override;
    // The choice for a draw r: 3 (roar), 5 (walk up) or 7 (back off).
    static int Choose(Ram* owner, double r);
};

class RamSeek : public RamState {
public:
    void OnEnter(Ram* owner, Machine& machine, const int& previous) override;
    void Update(Ram* owner, Machine& machine, int ms) override;
};

class RamAttack : public RamState {
public:
    void OnEnter(Ram* owner, Machine& machine, const int& previous) override;
    void Update(Ram* owner, Machine& machine, int ms) override;

private:
    bool m_hitDone = false;
};

class RamMakeDistance : public RamState {
public:
    void OnEnter(Ram* owner, Machine& machine, const int& previous) override;
    void Update(Ram* owner, Machine& machine, int ms) override;
};

class RamPrepareToCharge : public RamState {
public:
    void OnEnter(Ram* owner, Machine& machine, const int& previous) override;
    void Update(Ram* owner, Machine& machine, int ms) override;
};

class RamCharge : public RamState {
public:
    void OnEnter(Ram* owner, Machine& machine, const int& previous) override;
    void Update(Ram* owner, Machine& machine, int ms) override;
    const Entity::Vec2& GetDirection() const { return m_direction; }

private:
    Entity::Vec2 m_direction = Entity::Vec2(0, 0);
};

// The end of a charge, striking the player or not: the ram runs on,
// colliding, for the first fifth of the animation, then stops.
class RamChargeEnd : public RamState {
public:
    void Update(Ram* owner, Machine& machine, int ms) override;
    void OnExit(Ram* owner, Machine& machine, const int& next) override;

protected:
    void Begin(Ram* owner, const char* animation);
    bool m_stopped = false;
};

class RamChargeSuccess : public RamChargeEnd {
public:
    void OnEnter(Ram* owner, Machine& machine, const int& previous) override;
};

class RamChargeFail : public RamChargeEnd {
public:
    void OnEnter(Ram* owner, Machine& machine, const int& previous) override;
};

class RamDie : public RamState {
public:
    void OnEnter(Ram* owner, Machine& machine, const int& previous) override;
    void Update(Ram* owner, Machine& machine, int ms) override;
    void OnExit(Ram* owner, Machine& machine, const int& next) override;

private:
    float m_lootTimer = 0;
    bool m_ending = false;
};

} // namespace World
} // namespace Skirmer

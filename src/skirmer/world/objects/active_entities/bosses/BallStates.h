#pragma once
// The Ball's fight: a staged intro with the camera flying to the boss and
// back, then idle, anger, and a choice between a bite, a short hop towards
// the player and a long leap that lands on the player and fires the spikes;
// finally the death with its loot and flies. Every transition is a change
// carried out at the start of the Ball's next update.
#include "pellux/patterns/State.h"
#include "skirmer/world/objects/active_entities/bosses/Ball.h"

namespace Skirmer {
namespace World {

class BallState : public Pellux::Patterns::State<Ball, int> {
public:
    typedef Ball::Vec2 Vec2;
    void OnExit(Ball*, Machine&, const int&) override {}
};

class BallIntro : public BallState {
public:
    static const int SOUND_DELAY_MS = 4500;
    void OnEnter(Ball* owner, Machine& machine, const int& previous) override;
    void Update(Ball* owner, Machine& machine, int ms) override;
    void OnExit(Ball* owner, Machine& machine, const int& next) override;

private:
    int m_phase = 0;
    int m_soundDelay = 0;
};

class BallIdle : public BallState {
public:
    void OnEnter(Ball* owner, Machine& machine, const int& previous) override;
    void Update(Ball* owner, Machine& machine, int ms) override;

private:
    float m_timer = 0;
};

class BallAngry : public BallState {
public:
    void OnEnter(Ball* owner, Machine& machine, const int& previous) override;
    void Update(Ball* owner, Machine& machine, int ms) override;
};

class BallChooseAttack : public BallState {
public:
    void OnEnter(Ball* owner, Machine& machine, const int& previous) override;
    void Update(Ball* owner, Machine& machine, int ms) override;

private:
    int m_timer = 0;
};

class BallBite : public BallState {
public:
    void OnEnter(Ball* owner, Machine& machine, const int& previous) override;
    void Update(Ball* owner, Machine& machine, int ms) override;

private:
    bool m_struck = false;
};

// A jump from where the Ball stands towards the player, kept inside the
// level's "BounceArea".
class BallJump : public BallState {
public:
    // Heads for the player when the player stands inside the arena, for the
    // arena's position otherwise; towards a player inside, the dominant axis
    // is shortened by shortening. The offset is at most maximum long. A
    // level without an arena counts the player as inside but does not
    // shorten the jump.
    void Prepare(Ball* owner, float maximum, float shortening);
    const Vec2& GetStart() const { return m_start; }
    const Vec2& GetOffset() const { return m_offset; }

protected:
    Vec2 m_start = Vec2(0, 0);
    Vec2 m_offset = Vec2(0, 0);
};

class BallShortJump : public BallJump {
public:
    void OnEnter(Ball* owner, Machine& machine, const int& previous) override;
    void Update(Ball* owner, Machine& machine, int ms) override;
};

class BallLongJumpLaunch : public BallState {
public:
    void OnEnter(Ball* owner, Machine& machine, const int& previous) override;
    void Update(Ball* owner, Machine& machine, int ms) override;
};

class BallLongJumpLand : public BallJump {
public:
    static const int SOUND_DELAY_MS = 1500;
    void OnEnter(Ball* owner, Machine& machine, const int& previous) override;
    void Update(Ball* owner, Machine& machine, int ms) override;

private:
    bool m_spikesFired = false;
    int m_soundDelay = 0;
};

class BallDie : public BallState {
public:
    void OnEnter(Ball* owner, Machine& machine, const int& previous) override;
    void Update(Ball* owner, Machine& machine, int ms) override;
    void OnExit(Ball* owner, Machine& machine, const int& next) override;

private:
    float m_dropTimer = 0;
};

} // namespace World
} // namespace Skirmer

#pragma once
// The Fish King's fight: a staged intro like the Ball's, then idling,
// talking, spitting at the player and rages in which the tail slams down
// four times around the player; a hit reaction that angers the boss each
// time its life falls below another quarter; and its death with loot and
// flies. Every transition is a change carried out at the start of the Fish
// King's next update.
#include "pellux/patterns/State.h"
#include "skirmer/world/objects/active_entities/bosses/FishKing.h"

namespace Skirmer {
namespace World {

class FishKingState : public Pellux::Patterns::State<FishKing, int> {
public:
    typedef FishKing::Vec2 Vec2;
    void OnExit(FishKing*, Machine&, const int&) override {}

    // The player's body against the striking box: the player is knocked
    // away with the strength and takes the Fish King's blow.
    static void StrikeTest(FishKing* owner, float strength);
    // Sends the tail down onto the point, kept inside the strike box.
    static void LaunchTail(FishKing* owner, const Vec2& point);
};

class FishKingIntro : public FishKingState {
public:
    static const int SOUND_DELAY_MS = 2000;
    void OnEnter(FishKing* owner, Machine& machine, const int& previous) override;
    void Update(FishKing* owner, Machine& machine, int ms) override;
    void OnExit(FishKing* owner, Machine& machine, const int& next) override;

private:
    int m_phase = 0;
    int m_soundDelay = 0;
};

class FishKingIdle : public FishKingState {
public:
    void OnEnter(FishKing* owner, Machine& machine, const int& previous) override;
    void Update(FishKing* owner, Machine& machine, int ms) override;

private:
    float m_timer = 0;
};

class FishKingTalk : public FishKingState {
public:
    void OnEnter(FishKing* owner, Machine& machine, const int& previous) override;
    void Update(FishKing* owner, Machine& machine, int ms) override;
};

class FishKingSeek : public FishKingState {
public:
    void OnEnter(FishKing*, Machine&, const int&) override {}
    void Update(FishKing* owner, Machine& machine, int ms) override;
};

class FishKingSpit : public FishKingState {
public:
    void OnEnter(FishKing* owner, Machine& machine, const int& previous) override;
    void Update(FishKing* owner, Machine& machine, int ms) override;
};

class FishKingAttackBegin : public FishKingState {
public:
    explicit FishKingAttackBegin(int next) : m_next(next) {}
    void OnEnter(FishKing* owner, Machine& machine, const int& previous) override;
    void Update(FishKing* owner, Machine& machine, int ms) override;

protected:
    int m_next;
};

// Arms the rage with its four strikes.
class FishKingRageBegin : public FishKingAttackBegin {
public:
    FishKingRageBegin() : FishKingAttackBegin(FishKing::STATE_RAGE) {}
    void OnEnter(FishKing* owner, Machine& machine, const int& previous) override;
};

class FishKingAttack : public FishKingState {
public:
    explicit FishKingAttack(int next) : m_next(next) {}
    void OnEnter(FishKing* owner, Machine& machine, const int& previous) override;
    void Update(FishKing* owner, Machine& machine, int ms) override;

protected:
    int m_next;
};

// One strike of a rage, at a point on the half circle above the player.
class FishKingRage : public FishKingAttack {
public:
    static const int STRIKES = 4;
    FishKingRage() : FishKingAttack(FishKing::STATE_RAGE_REPEAT) {}
    void OnEnter(FishKing* owner, Machine& machine, const int& previous) override;
    void SetStrikesLeft(int strikes) { m_strikesLeft = strikes; }
    int GetStrikesLeft() const { return m_strikesLeft; }

private:
    int m_strikesLeft = 0;
};

class FishKingAttackEnd : public FishKingState {
public:
    explicit FishKingAttackEnd(int next) : m_next(next) {}
    void OnEnter(FishKing* owner, Machine& machine, const int& previous) override;
    void Update(FishKing* owner, Machine& machine, int ms) override;

protected:
    int m_next;
};

// Between rage strikes: the tail rises home, then the next strike.
class FishKingRageRepeat : public FishKingAttackEnd {
public:
    FishKingRageRepeat() : FishKingAttackEnd(FishKing::STATE_RAGE) {}
    void Update(FishKing* owner, Machine& machine, int ms) override;
};

class FishKingHit : public FishKingState {
public:
    void OnEnter(FishKing* owner, Machine& machine, const int& previous) override;
    void Update(FishKing* owner, Machine& machine, int ms) override;
    int GetThresholdIndex() const { return m_index; }
    float GetThreshold(int index) const { return index >= 0 && index < 4 ? m_thresholds[index] : 0.0f; }

private:
    int m_index = 0;
    float m_thresholds[4] = {};
};

class FishKingAngry : public FishKingState {
public:
    void OnEnter(FishKing* owner, Machine& machine, const int& previous) override;
    void Update(FishKing* owner, Machine& machine, int ms) override;
};

class FishKingDie : public FishKingState {
public:
    void OnEnter(FishKing* owner, Machine& machine, const int& previous) override;
    void Update(FishKing* owner, Machine& machine, int ms) override;
    void OnExit(FishKing* owner, Machine& machine, const int& next) override;

private:
    float m_dropTimer = 0;
};

} // namespace World
} // namespace Skirmer

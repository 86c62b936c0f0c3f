/*
 * Drives the Ball's fight one state at a time: entering a state starts its animation or timer, and
 * its updates watch that and request the next state. The intro, anger, bite and hop all lead to
 * the attack choice, while a leap runs through launch, landing, idle and anger before the next
 * choice. No state here requests the death, so that change has to come from outside.
 */
#include "skirmer/world/objects/active_entities/bosses/BallStates.h"

#include <algorithm>
#include <cmath>

#include "pellux/scene/OBB2.h"
#include "pellux/scene/Sphere2.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/logic/LevelEntities.h"
#include "skirmer/scene/CollisionObject.h"
#include "skirmer/scene/SkeletonAnim.h"
#include "skirmer/world/objects/active_entities/CommonEnemy.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "skirmer/world/objects/static_entities/Waypoints.h"

namespace Skirmer {
namespace World {

namespace {

typedef Ball::Vec2 Vec2;

const char* const INTRO_ANIMATIONS[] = {"idle", "move", "angry", "attack", "idle"};
const int LAST_INTRO_PHASE = 4;
const char* const ARENA = "BounceArea";
const float NEAR_ZERO = 1.1920929e-7f;

// An animation that is missing counts as finished, so no state waits on it.
bool Finished(Ball* owner)
{
    Scene::SkeletonAnim* anim = owner->GetCurrentAnimation();
    return !anim || anim->IsFinished();
}

// Without an animation this answers 1, which ends a bite at once and puts a jump at its end point.
float Progress(Ball* owner)
{
    Scene::SkeletonAnim* anim = owner->GetCurrentAnimation();
    return anim ? anim->GetProgress() : 1.0f;
}

void SetSolid(Ball* owner, bool solid)
{
    if (Scene::CollisionObject* collision = owner->GetCollisionObject()) collision->SetBlocking(solid);
}

float DistanceSqr(const Vec2& a, const Vec2& b)
{
    const Vec2 d = b - a;
    return d.x * d.x + d.y * d.y;
}

} // namespace

// Intro

void BallIntro::OnEnter(Ball* owner, Machine&, const int&)
{
    m_phase = 0;
    owner->OpenIntro(INTRO_ANIMATIONS[0]);
    m_soundDelay = SOUND_DELAY_MS;
}

void BallIntro::Update(Ball* owner, Machine& machine, int ms)
{
    if (owner->StepIntro(INTRO_ANIMATIONS, LAST_INTRO_PHASE, m_phase, m_soundDelay, owner->GetIntroSound(), true, ms))
        machine.RequestChange(Ball::STATE_CHOOSE_ATTACK);
}

void BallIntro::OnExit(Ball*, Machine&, const int&)
{
    // Runs on leaving the intro for whatever state; the controls that OpenIntro took away would
    // otherwise stay off.
    Boss::EndIntro();
}

// Idle and anger

void BallIdle::OnEnter(Ball* owner, Machine&, const int&)
{
    m_timer = owner->BeginIdle(1000.0);
}

void BallIdle::Update(Ball*, Machine& machine, int ms)
{
    if (Boss::IdleOver(m_timer, ms)) machine.RequestChange(Ball::STATE_ANGRY);
}

void BallAngry::OnEnter(Ball* owner, Machine&, const int&)
{
    owner->PlayAnimation("angry", false);
    Boss::PlaySound(owner->GetAttackSound());
}

void BallAngry::Update(Ball* owner, Machine& machine, int)
{
    if (Finished(owner)) machine.RequestChange(Ball::STATE_CHOOSE_ATTACK);
}

// The choice of attack

void BallChooseAttack::OnEnter(Ball*, Machine&, const int&)
{
    // A pause before each choice: with updates of 16 ms the thirteenth takes it to -8 and the
    // choice is made.
    m_timer = 200;
}

void BallChooseAttack::Update(Ball* owner, Machine& machine, int ms)
{
    m_timer -= ms;
    if (m_timer > 0) return;
    Player* player = Boss::GetPlayer();
    if (!player) {
        machine.RequestChange(Ball::STATE_IDLE);
        return;
    }
    if (owner->Random() < 0.1) {
        machine.RequestChange(Ball::STATE_ANGRY);
        return;
    }
    const float d2 = DistanceSqr(owner->m_position, player->m_position);
    // The draw stands first, so it is spent at any distance. The limits are the squares of 500 and
    // 200: a player 300 across and 100 down gives 100000, which is a hop unless the draw makes it
    // a leap.
    if (owner->Random() < 0.1 || d2 > 250000.0f) machine.RequestChange(Ball::STATE_LONG_JUMP_LAUNCH);
    else if (d2 > 40000.0f) machine.RequestChange(Ball::STATE_SHORT_JUMP);
    else machine.RequestChange(Ball::STATE_BITE);
}

// Bite

void BallBite::OnEnter(Ball* owner, Machine&, const int&)
{
    owner->SetSpeed(0);
    if (Player* player = Boss::GetPlayer())
        owner->SetDirection(Humanoid::DirectionFromVector(player->m_position - owner->m_position));
    owner->PlayAnimation("attack", false);
    Boss::PlaySound(owner->GetAttackSound());
    m_struck = false;
}

void BallBite::Update(Ball* owner, Machine& machine, int)
{
    if (Progress(owner) >= 1.0f) {
        machine.RequestChange(Ball::STATE_CHOOSE_ATTACK);
        return;
    }
    if (m_struck) return;
    Player* player = Boss::GetPlayer();
    Pellux::Scene::OBB2 strike;
    if (!player || !owner->GetHitArea(strike)) return;
    // A miss leaves m_struck false and the next update tries again, until a hit or the end of the
    // animation.
    m_struck = owner->StrikePlayer(strike, owner->GetStat(Humanoid::CA_KNOCKBACK), 0.7f * owner->TakeHit(player));
}

// Jumps

void BallJump::Prepare(Ball* owner, float maximum, float shortening)
{
    const Logic::LevelEntities::EntityList& arenas = Logic::LevelEntities::Instance()->GetEntities(ARENA);
    const MarkedRegion* arena = arenas.empty() ? nullptr : dynamic_cast<const MarkedRegion*>(arenas.front());
    m_start = owner->m_position;
    Player* player = Boss::GetPlayer();
    Vec2 target = player ? player->m_position : m_start;
    bool inside = true;
    if (arena && arena->GetArea()) {
        inside = arena->GetArea()->Contains(Pellux::Scene::Sphere2(target, owner->GetCollisionRadius()));
        if (!inside) target = arena->m_position;
    }
    m_offset = target - m_start;
    owner->SetDirection(Humanoid::DirectionFromVector(m_offset));
    if (inside && arena) {
        // With shortening 120 and maximum 200, an offset of (300, 100) becomes (180, 100), about
        // 206 long, and is then scaled to about (175, 97). Equal axes shorten y. A hop is chosen
        // beyond 200, where the longer axis is at least about 141, so taking off 120 keeps its
        // sign if the player has hardly moved since.
        float& axis = std::fabs(m_offset.x) > std::fabs(m_offset.y) ? m_offset.x : m_offset.y;
        axis = axis > 0 ? axis - shortening : axis + shortening;
    }
    const float length = std::sqrt(m_offset.x * m_offset.x + m_offset.y * m_offset.y);
    if (length > maximum) m_offset = length > NEAR_ZERO ? m_offset * (maximum / length) : Vec2(0, 0);
}

void BallShortJump::OnEnter(Ball* owner, Machine&, const int&)
{
    Prepare(owner, 200.0f, 120.0f);
    owner->PlayAnimation("move", false);
    Boss::PlaySound(owner->GetBounceSound());
}

void BallShortJump::Update(Ball* owner, Machine& machine, int)
{
    // The hop moves between 15 % and 80 % of the animation.
    const float t = std::min(1.0f, std::max(0.0f, (Progress(owner) - 0.15f) * 1.5384616f));
    // Placed from the fixed start and not step by step, so uneven updates add no drift; progress
    // 0.475 gives t = 0.5, half the way.
    owner->SetPosition(m_start + m_offset * t);
    if (Finished(owner)) machine.RequestChange(Ball::STATE_CHOOSE_ATTACK);
}

void BallLongJumpLaunch::OnEnter(Ball* owner, Machine&, const int&)
{
    // The Ball stops blocking for the flight; the landing's updates make it solid again, so the
    // launch must lead there.
    SetSolid(owner, false);
    owner->PlayAnimation("jump", false);
}

void BallLongJumpLaunch::Update(Ball* owner, Machine& machine, int)
{
    if (Finished(owner)) machine.RequestChange(Ball::STATE_LONG_JUMP_LAND);
}

void BallLongJumpLand::OnEnter(Ball* owner, Machine&, const int&)
{
    // The target is taken now and not at the launch, so the leap aims at where the player is after
    // the launch animation.
    Prepare(owner, 2000.0f, 0.0f);
    owner->PlayAnimation("land", false);
    owner->SetDirection(Humanoid::FACING_DOWN);
    m_spikesFired = false;
    m_soundDelay = SOUND_DELAY_MS;
}

void BallLongJumpLand::Update(Ball* owner, Machine& machine, int ms)
{
    // The counter passes zero once, so the sound plays once; a landing over before 1500 ms plays
    // none.
    if (m_soundDelay > 0) {
        m_soundDelay -= ms;
        if (m_soundDelay <= 0) Boss::PlaySound(owner->GetSpikeAttackSound());
    }
    const float progress = Progress(owner);
    // Back on the ground at 80 % of the landing, and solid from then on.
    SetSolid(owner, progress >= 0.8f);
    // 1.25 is 1 / 0.8, so the offset is complete when the Ball turns solid; progress 0.4 is half
    // the way.
    const float t = std::min(1.0f, std::max(0.0f, 1.25f * progress));
    owner->SetPosition(m_start + m_offset * t);
    // Asked again each update until a spike leaves, since the animation may not show the spawner
    // layers yet.
    if (!m_spikesFired) m_spikesFired = owner->SpikeAttack(owner->TakeHit(Boss::GetPlayer()));
    if (Finished(owner)) machine.RequestChange(Ball::STATE_IDLE);
}

// Death

void BallDie::OnEnter(Ball* owner, Machine&, const int&)
{
    owner->PlayAnimation("die", false);
    Boss::PlaySound(owner->GetDeathSound());
    m_dropTimer = 0;
    Io::GameEventDispatcher::SendEvent(Io::GameEvent::ENEMY_KILLED, static_cast<float>(owner->GetTier()), owner->GetTypeName());
}

void BallDie::Update(Ball* owner, Machine& machine, int ms)
{
    // Returning while loot is left keeps the Ball in this state until the last item is out.
    if (owner->ReleaseLoot(m_dropTimer, ms, Vec2(0, 0))) return;
    if (owner->GetDrops().empty() && Finished(owner)) machine.Request(Machine::REQUEST_POP_ALL, Ball::STATE_NONE);
}

void BallDie::OnExit(Ball* owner, Machine&, const int&)
{
    Pellux::Scene::OBB2 body;
    // GetBodyBox and not GetBodyArea, as the box is needed from a Ball that can no longer be hit.
    if (owner->GetBodyBox(body)) owner->ReleaseFlies(body);
}

} // namespace World
} // namespace Skirmer

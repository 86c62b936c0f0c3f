/*
 * Runs the Fish King's fight as states that mostly start an animation, a sound or a tail movement
 * on entry and ask the machine for the next state once that is over. Idling leads to a choice
 * between a spit and a rage, and a rage alternates strikes and retreats until its count runs out.
 * Tail strikes go through LaunchTail and StrikeTest, and the tail's moving and hidden flags tell
 * the states how far a strike has got. Timers and counts live in the state objects, so those that
 * must start afresh are set on entry.
 */
#include "skirmer/world/objects/active_entities/bosses/FishKingStates.h"

#include <algorithm>
#include <cmath>

#include "pellux/NumberTraits.h"
#include "pellux/scene/OBB2.h"
#include "skirmer/common/ApplicationSettings.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/scene/Director.h"
#include "skirmer/scene/SkeletonAnim.h"
#include "skirmer/world/objects/active_entities/CommonEnemy.h"
#include "skirmer/world/objects/active_entities/Player.h"

namespace Skirmer {
namespace World {

namespace {

typedef FishKing::Vec2 Vec2;

const char* const INTRO_ANIMATIONS[] = {"talk", "angry", "spit", "idle"};
// The index of the last entry of INTRO_ANIMATIONS, so it has to change with the array.
const int LAST_INTRO_PHASE = 3;
const float SPIT_STRENGTH = 1800.0f;
const float TAIL_STRENGTH = 1500.0f;
// Nominal time: the tail is updated twice a frame, so a slam lasts about 1.35 seconds.
const float STRIKE_SECONDS = 2.7f;
const float RAGE_RADIUS = 200.0f;
const double PI = Pellux::NumberTraits<float>::PI;

// An animation that is missing counts as finished, so no state waits on it.
bool Finished(FishKing* owner)
{
    Scene::SkeletonAnim* anim = owner->GetCurrentAnimation();
    return !anim || anim->IsFinished();
}

bool Dead(FishKing* owner)
{
    return owner->GetStat(Humanoid::CA_LIFE) <= 0;
}

// Without a player the boss's own position is the target, which LaunchTail then moves into the
// strike box.
Vec2 PlayerPosition(FishKing* owner)
{
    Player* player = Boss::GetPlayer();
    return player ? player->m_position : owner->m_position;
}

} // namespace

void FishKingState::StrikeTest(FishKing* owner, float strength)
{
    // Life can run out while a spit or a slam is still under way; from then on it no longer hurts
    // the player.
    if (Dead(owner)) return;
    Player* player = Boss::GetPlayer();
    Pellux::Scene::OBB2 strike;
    if (!player || !owner->GetHitArea(strike)) return;
    owner->StrikePlayer(strike, strength, owner->TakeHit(player));
}

void FishKingState::LaunchTail(FishKing* owner, const Vec2& point)
{
    const float s = ApplicationSettings::s_gameScale;
    Vec2 d = point - owner->m_position;
    // The box is relative to the boss and unscaled, so its limits are multiplied by the game scale
    // before the offset is clamped. With a limit of 300 and a scale of 2, an offset of 700 becomes
    // 600.
    d.x = std::min(std::max(d.x, FishKing::STRIKE_MIN.x * s), FishKing::STRIKE_MAX.x * s);
    d.y = std::min(std::max(d.y, FishKing::STRIKE_MIN.y * s), FishKing::STRIKE_MAX.y * s);
    const Vec2 landing = owner->m_position + d;
    FishKing::Tail* tail = owner->GetTail();
    // Moves the tail over the landing point at its present height first, so that it comes straight
    // down instead of slanting across.
    tail->SetPosition(Vec2(landing.x, tail->m_position.y));
    tail->SetHidden(false);
    tail->Strike(landing, STRIKE_SECONDS);
    owner->PlayAnimation("attack", false);
    Boss::PlaySound(owner->GetAttackSound());
}

// Intro

void FishKingIntro::OnEnter(FishKing* owner, Machine&, const int&)
{
    m_phase = 0;
    owner->OpenIntro(INTRO_ANIMATIONS[0]);
    m_soundDelay = SOUND_DELAY_MS;
}

void FishKingIntro::Update(FishKing* owner, Machine& machine, int ms)
{
    if (owner->StepIntro(INTRO_ANIMATIONS, LAST_INTRO_PHASE, m_phase, m_soundDelay, owner->GetIntroSound(), true, ms))
        machine.RequestChange(FishKing::STATE_IDLE);
}

void FishKingIntro::OnExit(FishKing*, Machine&, const int&)
{
    Boss::EndIntro();
}

// Idle, talk, seek, spit, anger

void FishKingIdle::OnEnter(FishKing* owner, Machine&, const int&)
{
    m_timer = owner->BeginIdle(2000.0);
}

void FishKingIdle::Update(FishKing*, Machine& machine, int ms)
{
    if (Boss::IdleOver(m_timer, ms)) machine.RequestChange(FishKing::STATE_SEEK);
}

void FishKingTalk::OnEnter(FishKing* owner, Machine&, const int&)
{
    owner->PlayAnimation("talk", false);
}

void FishKingTalk::Update(FishKing* owner, Machine& machine, int)
{
    if (Finished(owner)) machine.RequestChange(FishKing::STATE_SEEK);
}

void FishKingSeek::Update(FishKing* owner, Machine& machine, int)
{
    machine.RequestChange(owner->Random() < 0.15 ? FishKing::STATE_SPIT : FishKing::STATE_RAGE_BEGIN);
}

void FishKingSpit::OnEnter(FishKing* owner, Machine&, const int&)
{
    owner->PlayAnimation("spit", false);
    Boss::PlaySound(owner->GetSpitSound());
}

// The strike is tested at each update until the animation ends; the update that finds it finished
// only asks for the change.
void FishKingSpit::Update(FishKing* owner, Machine& machine, int)
{
    if (Finished(owner)) machine.RequestChange(FishKing::STATE_IDLE);
    else StrikeTest(owner, SPIT_STRENGTH);
}

void FishKingAngry::OnEnter(FishKing* owner, Machine&, const int&)
{
    owner->PlayAnimation("angry", false);
}

void FishKingAngry::Update(FishKing* owner, Machine& machine, int)
{
    if (Finished(owner)) machine.RequestChange(FishKing::STATE_SPIT);
}

// Attacks and rages

void FishKingAttackBegin::OnEnter(FishKing* owner, Machine&, const int&)
{
    owner->PlayAnimation("attack_begin", false);
}

void FishKingAttackBegin::Update(FishKing* owner, Machine& machine, int)
{
    if (Finished(owner)) machine.RequestChange(m_next);
}

void FishKingRageBegin::OnEnter(FishKing* owner, Machine& machine, const int& previous)
{
    // The count must be set before the rage state is entered, because its OnEnter counts down
    // first. Left at 0 it would drop to -1 and the rage would end after a single strike.
    if (FishKingRage* rage = dynamic_cast<FishKingRage*>(machine.GetState(FishKing::STATE_RAGE)))
        rage->SetStrikesLeft(FishKingRage::STRIKES);
    FishKingAttackBegin::OnEnter(owner, machine, previous);
}

void FishKingAttack::OnEnter(FishKing* owner, Machine&, const int&)
{
    LaunchTail(owner, PlayerPosition(owner));
}

void FishKingAttack::Update(FishKing* owner, Machine& machine, int)
{
    // The tail only hurts while it moves. Once it lies still the camera shakes, and the state
    // waits for the attack animation too before it moves on. A boss that has died meanwhile goes
    // to the attack's end, which pulls the tail back before the death.
    if (owner->GetTail()->IsMoving()) {
        StrikeTest(owner, TAIL_STRENGTH);
        return;
    }
    // Starts again whenever it has ended while the tail lies on the ground.
    if (Scene::Director* director = Scene::Director::Instance()) director->StartEffect("EFFECT_CAMERA_SHAKE");
    if (Finished(owner)) machine.RequestChange(Dead(owner) ? FishKing::STATE_ATTACK_END : m_next);
}

void FishKingRage::OnEnter(FishKing* owner, Machine&, const int&)
{
    // Counting down before choosing makes the fourth strike the last: 4 becomes 3, 2 and 1, which
    // lead to a repeat, then 0, which leads to the rage's end.
    --m_strikesLeft;
    m_next = m_strikesLeft > 0 ? FishKing::STATE_RAGE_REPEAT : FishKing::STATE_RAGE_END;
    const double a = owner->Random() * PI;
    const Vec2 player = PlayerPosition(owner);
    // The sine is subtracted because y grows downwards. A draw of 0.5 gives a quarter turn, so a
    // player at (600, 500) draws the strike to (600, 300), before the clamp in LaunchTail.
    LaunchTail(owner, Vec2(player.x + RAGE_RADIUS * static_cast<float>(std::cos(a)),
                           player.y - RAGE_RADIUS * static_cast<float>(std::sin(a))));
}

void FishKingAttackEnd::OnEnter(FishKing* owner, Machine&, const int&)
{
    owner->GetTail()->Retract();
}

void FishKingAttackEnd::Update(FishKing* owner, Machine& machine, int)
{
    FishKing::Tail* tail = owner->GetTail();
    if (tail->IsMoving() && !tail->IsHidden()) return;
    // Runs once, when the tail has come to rest: hiding it also marks the step as done, so later
    // updates skip to the wait for the animation started here.
    if (!tail->IsMoving() && !tail->IsHidden()) {
        tail->SetHidden(true);
        owner->PlayAnimation("attack_end", false);
    }
    if (Finished(owner)) machine.RequestChange(Dead(owner) ? FishKing::STATE_DIE : m_next);
}

// Unlike the attack's end, this neither hides the tail nor plays an animation, so the next strike
// follows as soon as the tail is up.
void FishKingRageRepeat::Update(FishKing* owner, Machine& machine, int)
{
    if (!owner->GetTail()->IsMoving()) machine.RequestChange(m_next);
}

// Hit reaction

void FishKingHit::OnEnter(FishKing* owner, Machine&, const int&)
{
    // A first threshold of 0 means not yet filled in. The quarters are taken from the life at the
    // first entry: 1000 gives 750, 500 and 250. Index 0 is only the reference, so the comparisons
    // start at 1.
    if (m_thresholds[0] == 0) {
        const float life = owner->GetStat(Humanoid::CA_LIFE);
        m_thresholds[0] = life;
        m_thresholds[1] = 0.75f * life;
        m_thresholds[2] = 0.5f * life;
        m_thresholds[3] = 0.25f * life;
        m_index = 1;
    }
    owner->PlayAnimation("hit", false);
    Boss::PlaySound(owner->GetHitSound());
}

void FishKingHit::Update(FishKing* owner, Machine& machine, int)
{
    if (!Finished(owner)) return;
    const float life = owner->GetStat(Humanoid::CA_LIFE);
    if (life <= 0) {
        // Each reaction passes at most one threshold. If life drops from 1000 to 400, the boss
        // gets angry over 750 now and over 500 at its next hit. Once the index reaches 4 the bound
        // keeps it inside the array and no anger is left.
        machine.RequestChange(FishKing::STATE_DIE);
    } else if (m_index <= 3 && m_thresholds[m_index] > life) {
        ++m_index;
        machine.RequestChange(FishKing::STATE_ANGRY);
    } else {
        const double r = owner->Random();
        machine.RequestChange(r < 0.2 ? FishKing::STATE_TALK : r < 0.8 ? FishKing::STATE_RAGE_BEGIN
                                                                         : FishKing::STATE_IDLE);
    }
}

// Death

void FishKingDie::OnEnter(FishKing* owner, Machine&, const int&)
{
    owner->PlayAnimation("die", false);
    Boss::PlaySound(owner->GetDeathSound());
    m_dropTimer = 0;
    Io::GameEventDispatcher::SendEvent(Io::GameEvent::ENEMY_KILLED, static_cast<float>(owner->GetTier()), owner->GetTypeName());
}

void FishKingDie::Update(FishKing* owner, Machine& machine, int ms)
{
    if (!owner->GetDrops().empty()) {
        // The loot lands below the boss, 54 to 126 degrees round from the
        // right (y grows downwards).
        Vec2 offset(0, 0);
        // The timer starts at 0, so the first update already works out an offset; while more time
        // is left than this step takes, the offset stays zero. A draw of 0.5 gives half of PI,
        // straight down by the full reach.
        if (m_dropTimer <= static_cast<float>(ms)) {
            const double a = 0.3 * PI + owner->Random() * 0.4 * PI;
            const float reach = 200.0f * ApplicationSettings::s_gameScale;
            offset = Vec2(reach * static_cast<float>(std::cos(a)), reach * static_cast<float>(std::sin(a)));
        }
        owner->ReleaseLoot(m_dropTimer, ms, offset);
        return;
    }
    // Reached only with the drops gone, so the fight's machine is not emptied before the loot is
    // out, even if the animation ended earlier.
    if (Finished(owner)) machine.Request(Machine::REQUEST_POP_ALL, FishKing::STATE_NONE);
}

void FishKingDie::OnExit(FishKing* owner, Machine&, const int&)
{
    Pellux::Scene::OBB2 body;
    if (owner->GetBodyBox(body)) owner->ReleaseFlies(body);
}

} // namespace World
} // namespace Skirmer

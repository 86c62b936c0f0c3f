/*
 * Gives each of the hero's states its behaviour. Entering a state normally starts an animation and
 * its side effects, Update watches for the end and requests the next state (the attacks call
 * FinishAction on the hero instead), and OnExit takes back locks, lunges and running sounds.
 * Damage dealt goes from Strike into the target's ReceiveDamage. Damage taken arrives through
 * PlayerHit::SetHit, which has to come before the change into the hit state, because OnEnter turns
 * the stored knock-back into motion there.
 */
#include "skirmer/world/objects/active_entities/PlayerStates.h"

#include "skirmer/common/ApplicationSettings.h"
#include "skirmer/common/Services.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/io/ScreenIds.h"
#include "skirmer/logic/Perk.h"
#include "skirmer/scene/CollisionObject.h"
#include "skirmer/scene/SkeletonAnim.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/CreatureLinks.h"
#include "skirmer/world/objects/active_entities/Pickup.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "skirmer/world/objects/static_entities/RewardEntity.h"

namespace Skirmer {
namespace World {


namespace {

typedef Pellux::Math::Vector2<float> Vec2;
// At or below this length a vector counts as having no direction, so Strike uses a zero direction
// rather than dividing by almost nothing.
const float TINY = 1.1920929e-7f;
// Screens pushed when the level-up and victory animations end.
const int EVENT_PUSH_SCREEN = 7;

// Falls back to 1 for a setting of zero or less, so lunges and knock-back can neither vanish nor
// turn round.
float Scale()
{
    return ApplicationSettings::s_gameScale > 0 ? ApplicationSettings::s_gameScale : 1.0f;
}

// A missing animation counts as finished; otherwise a state that waits for its end would never be
// left.
bool Finished(Player* owner)
{
    Scene::SkeletonAnim* current = owner->GetCurrentAnimation();
    return !current || current->IsFinished();
}

// Runs up to 1, and is 1 at once without an animation, so an attack then ends on its first Update.
float Progress(Player* owner)
{
    Scene::SkeletonAnim* current = owner->GetCurrentAnimation();
    return current ? current->GetProgress() : 1.0f;
}

void PlayOnce(const std::string& id)
{
    if (Sfx::SoundManager* sounds = Sfx::SoundManager::Instance()) sounds->Play(id, false, true);
}

// The screen id travels as the event's float value.
void PushScreen(float screen)
{
    Io::GameEventDispatcher::SendEvent(EVENT_PUSH_SCREEN, screen);
}

// Hittable and controls off while the hero must not be hurt or steered.
void Lock(Player* owner)
{
    owner->SetHittable(false);
    owner->SetControlsEnabled(false);
}

// Called from the OnExit of every state whose OnEnter called Lock, so the hero gets control back
// whichever way the state is left.
void Unlock(Player* owner)
{
    owner->SetHittable(true);
    owner->SetControlsEnabled(true);
}

} // namespace

void PlayerIdle::OnEnter(Player* owner, Machine&, const int& previous)
{
    // Drawn before the conditions are checked, so each entry uses up one draw whether or not a
    // line is spoken.
    const double r = Player::StateDraw();
    const bool playScreen = Services::CreatureLinks().PlayScreenOnTop();
    // Only a repeated idle may speak: Update requests idle again when the animation ends, and that
    // re-entry has idle as its previous state. Arriving from any other state always plays the
    // animation.
    if (r < 0.3 && previous == Player::STATE_IDLE && playScreen) {
        owner->SayVoiceLine(Player::VOICE_PAUSE);
        return;
    }
    owner->PlayAnimation("idle", false);
}

void PlayerIdle::Update(Player* owner, Machine& machine, int)
{
    if (Finished(owner)) machine.RequestChange(Player::STATE_IDLE);
}

void PlayerTalk::OnEnter(Player* owner, Machine&, const int&)
{
    owner->PlayAnimation("talk", false);
}

void PlayerTalk::Update(Player* owner, Machine& machine, int)
{
    if (Finished(owner)) machine.RequestChange(Player::STATE_IDLE);
}

// Covers a hero destroyed in mid-step, when OnExit may not have run and the sound would go on
// without him.
PlayerMove::~PlayerMove()
{
    StopStep();
}

void PlayerMove::StopStep()
{
    Sfx::SoundManager* sounds = Sfx::SoundManager::Instance();
    if (sounds && sounds->IsPlaying(m_channel)) sounds->Stop(m_channel);
}

void PlayerMove::OnEnter(Player* owner, Machine&, const int&)
{
    // Walking and running name the same animation.
    owner->PlayAnimation("move", true);
    m_stepSound = owner->GetMoveSound();
    if (Sfx::SoundManager* sounds = Sfx::SoundManager::Instance()) m_channel = sounds->Play(m_stepSound, true, true);
}

void PlayerMove::Update(Player* owner, Machine& machine, int)
{
    const std::string step = owner->GetMoveSound();
    // The step sound can change while the hero keeps moving, so it is compared on each Update and
    // the old channel is stopped before its handle is overwritten; after that it could no longer
    // be reached.
    if (step != m_stepSound) {
        StopStep();
        m_stepSound = step;
        if (Sfx::SoundManager* sounds = Sfx::SoundManager::Instance()) m_channel = sounds->Play(step, true, true);
    }
    // The limit is on the squared length, so it means a speed below 0.01. The remainder is then
    // set to exactly zero so that the hero does not creep while idle.
    if (owner->GetVelocity().SquaredLength() < 0.0001f) {
        machine.RequestChange(Player::STATE_IDLE);
        owner->SetVelocity(Vec2(0, 0));
    }
}

void PlayerMove::OnExit(Player*, Machine&, const int&)
{
    StopStep();
}

// Needs two finished attacks and a press soon after the second. With ends at 1000 and 1400 ms, a
// press at 1650 is 250 ms late with a count of 2, so it is due; at 1750 the gap is 350 and it is
// not.
bool PlayerAttack::IsStrongAttackDue() const
{
    return m_owner.Now() - m_lastEndTime <= CHAIN_WINDOW_MS && m_chainCount > 1;
}

void PlayerAttack::OnEnter(Player* owner, Machine&, const int&)
{
    // A pause longer than the window breaks the chain, so counting starts again from this attack.
    if (owner->Now() - m_lastEndTime > CHAIN_WINDOW_MS) m_chainCount = 0;
    // Alternates the two swings; the switch starts at 0, so the first attack plays "attack2".
    if (m_animationSwitch == 0) {
        m_animationSwitch = 1;
        owner->PlayAnimation("attack2", false);
    } else {
        m_animationSwitch = 0;
        owner->PlayAnimation("attack", false);
    }
    PlayOnce(owner->GetSwingSound());
    owner->SetLungeVelocity(Humanoid::s_dirFacingVecs[owner->GetDirection()] * (80 * Scale()));
}

void PlayerAttack::Update(Player* owner, Machine&, int)
{
    if (Progress(owner) == 1.0f) {
        // Count and end time are stored before FinishAction, so a chain check made from there on
        // already includes this attack.
        ++m_chainCount;
        m_lastEndTime = owner->Now();
        owner->FinishAction();
        return;
    }
    Strike(owner);
}

void PlayerAttack::OnExit(Player* owner, Machine&, const int&)
{
    owner->SetLungeVelocity(Vec2(0, 0));
}

// Runs on every Update of an attack until its animation ends and keeps no list of those already
// struck, so a target may be reached on several frames of one swing.
void PlayerAttack::Strike(Player* owner)
{
    WorldMap* world = WorldMap::Instance();
    if (!world || !owner->GetHitArea(m_attackArea)) return;
    // Copied: striking a target can reach code that queries the world again.
    const std::vector<Scene::CollisionObject*> found = world->QueryArea(&m_attackArea).m_results;
    Scene::CollisionObject* own = owner->GetCollisionObject();
    for (Scene::CollisionObject* object : found) {
        // The query also returns the hero's own collision object, which must not be struck.
        if (object == own || object->GetBoundingArea() == own->GetBoundingArea()) continue;
        ActiveEntity* target = dynamic_cast<ActiveEntity*>(object->m_owner);
        if (!target) continue;
        const Vec2 d = target->m_position - owner->m_position;
        const float length = d.Length();
        const Vec2 dir = length > TINY ? d / length : Vec2(0, 0);
        if (target->IsKindOf("Humanoid")) {
            Humanoid* humanoid = static_cast<Humanoid*>(target);
            if (!humanoid->GetBodyArea(m_targetArea)) continue;
            // The world query only finds candidates; the hit itself is decided by the attack box
            // against the target's body box.
            if (!Pellux::Scene::OBB2::Intersects(m_attackArea, m_targetArea)) continue;
            if (d.SquaredLength() <= 0) continue;
            // Life is read before and after because the damage passed in need not be the life
            // lost. Combo, hit effect and healing follow only from a real drop.
            const float before = humanoid->GetStat(Humanoid::CA_LIFE);
            const float damage = owner->TakeHit(humanoid);
            humanoid->ReceiveDamage(dir * owner->GetStat(Humanoid::CA_KNOCKBACK), damage, owner);
            const float after = humanoid->GetStat(Humanoid::CA_LIFE);
            if (after < before) {
                owner->RegisterComboHit();
                owner->ShowHitEffect(humanoid->m_position);
                // The perk's value is a percentage of the life actually taken: with a value of 10
                // and life falling from 50 to 30, the hero heals 10 * 20 * 0.01 = 2.
                if (const Humanoid::PerkPtr vampirism = owner->GetPerk(Logic::Perk::VAMPIRISM))
                    owner->Heal(vampirism->GetValue(0) * (before - after) * 0.01f, false);
            }
        } else if (target->IsKindOf("RewardEntity")) {
            if (d.SquaredLength() <= 0) continue;
            RewardEntity::Strike(target, m_attackArea);
        }
    }
}

void PlayerStrongAttack::OnEnter(Player* owner, Machine&, const int&)
{
    owner->SetControlsEnabled(false);
    owner->PlayAnimation("attack3", false);
    owner->SetVelocity(Vec2(0, 0));
    PlayOnce(owner->GetSwingSound());
    // Twice the plain attack's lunge, with the controls off so that steering cannot bend it.
    owner->SetLungeVelocity(Humanoid::s_dirFacingVecs[owner->GetDirection()] * (160 * Scale()));
}

void PlayerStrongAttack::Update(Player* owner, Machine& machine, int ms)
{
    // The lunge ends after 60 % of the animation while the base Update goes on striking until its
    // end. That Update counts on this object's own chain fields, not on those of the plain attack.
    if (Progress(owner) > 0.6f) owner->SetLungeVelocity(Vec2(0, 0));
    PlayerAttack::Update(owner, machine, ms);
}

void PlayerStrongAttack::OnExit(Player* owner, Machine&, const int&)
{
    owner->SetControlsEnabled(true);
    owner->SetLungeVelocity(Vec2(0, 0));
}

// A private body that only models the knock-back: Update reads back its velocity and whether it
// has come to rest.
PlayerHit::PlayerHit() : m_body(1.0f, 225 * Physics::RigidBodyDef::DEFAULT_FRICTION) {}

// Only stores the hit; nothing moves until OnEnter reads these values.
void PlayerHit::SetHit(const Vec2& knockBack, float damage)
{
    m_knockBack = knockBack;
    m_damage = damage;
}

void PlayerHit::OnEnter(Player* owner, Machine&, const int&)
{
    Lock(owner);
    owner->SetAutomaticFacing(false);
    owner->PlayAnimation("hit", false);
    const Humanoid::PerkPtr unstoppable = owner->GetPerk(Logic::Perk::UNSTOPPABLE);
    // The perk's value is a chance in percent: with 25, a draw of 0.2 gives 20 and cancels the
    // push, while 0.6 gives 60 and does not. The sound and the hit event follow either way.
    if (unstoppable && Player::StateDraw() * 100 <= unstoppable->GetValue(0)) {
        m_body.force = Vec2(0, 0);
        m_body.velocity = Vec2(0, 0);
    } else {
        // Added rather than assigned, so speed left from an interrupted knock-back carries over
        // into the new one.
        m_body.velocity += m_knockBack * m_body.inverseMass;
    }
    // The last knock-back ended with the body at rest; without clearing the flag the new one could
    // count as over before it had moved.
    m_body.flags &= static_cast<unsigned char>(~Physics::BODY_AT_REST);
    PlayOnce(owner->GetRandomHitSound());
    Io::GameEventDispatcher::SendEvent(Player::EVENT_HIT, m_damage);
}

void PlayerHit::Update(Player* owner, Machine& machine, int ms)
{
    // The body steps in seconds, so 16 ms becomes 0.016. Its velocity is unscaled and gets the
    // game scale only on the way to the hero.
    m_body.Step(static_cast<float>(ms) * 0.001f);
    owner->SetVelocity(m_body.velocity * Scale());
    // Death is decided here, after the knock-back has run out, so a fatal blow still throws the
    // hero before he falls.
    if (m_body.IsAtRest())
        machine.RequestChange(owner->GetStat(Humanoid::CA_LIFE) > 0 ? Player::STATE_IDLE : Player::STATE_HIT_SHOCK);
}

void PlayerHit::OnExit(Player* owner, Machine&, const int&)
{
    Unlock(owner);
    owner->SetAutomaticFacing(true);
}

// Update is empty for this state, so the hero lies there until something outside it requests a
// change.
void PlayerHitShock::OnEnter(Player* owner, Machine&, const int&)
{
    Lock(owner);
    owner->SetDirection(Humanoid::FACING_DOWN);
    owner->PlayAnimation("die", false);
}

void PlayerHitShock::OnExit(Player* owner, Machine&, const int&)
{
    Unlock(owner);
}

void PlayerRevive::OnEnter(Player* owner, Machine&, const int&)
{
    Lock(owner);
    owner->SetDirection(Humanoid::FACING_DOWN);
    owner->PlayAnimation("revive", false);
}

void PlayerRevive::Update(Player* owner, Machine& machine, int)
{
    if (Finished(owner)) machine.RequestChange(Player::STATE_IDLE);
}

void PlayerRevive::OnExit(Player* owner, Machine&, const int&)
{
    Unlock(owner);
}

void PlayerLevelUp::OnEnter(Player* owner, Machine&, const int&)
{
    Lock(owner);
    owner->SetVelocity(Vec2(0, 0));
    owner->SetDirection(Humanoid::FACING_DOWN);
    owner->PlayAnimation("levelup", false);
}

void PlayerLevelUp::Update(Player* owner, Machine& machine, int)
{
    // The screen must wait for the animation, so nothing is requested or pushed before its end.
    if (!Finished(owner)) return;
    machine.RequestChange(Player::STATE_IDLE);
    PushScreen(SCREEN_LEVEL_UP);
}

void PlayerLevelUp::OnExit(Player* owner, Machine&, const int&)
{
    Unlock(owner);
}

void PlayerEndLevel::OnEnter(Player* owner, Machine&, const int&)
{
    PlayOnce(Player::GetWinSound());
    Lock(owner);
    owner->SetVelocity(Vec2(0, 0));
    owner->SetDirection(Humanoid::FACING_DOWN);
    owner->PlayAnimation("victory", false);
    // Fixed around the spot where the victory began; Update does not move it.
    m_collectArea = Pellux::Scene::Sphere2(owner->m_position, COLLECT_RADIUS);
    m_done = false;
}

void PlayerEndLevel::Update(Player* owner, Machine& machine, int)
{
    WorldMap* world = WorldMap::Instance();
    if (world) {
        // Asked anew on each Update, so pickups that come into the circle during the animation are
        // gathered too. The search runs before the end check and so also covers the last frame.
        const std::vector<Scene::CollisionObject*> found = world->QueryArea(&m_collectArea).m_results;
        for (Scene::CollisionObject* object : found) {
            ActiveEntity* owned = dynamic_cast<ActiveEntity*>(object->m_owner);
            if (owned && owned->IsKindOf("Pickup"))
                if (Pickup* pickup = dynamic_cast<Pickup*>(owned)) pickup->ScheduleCollect();
        }
    }
    if (!Finished(owner)) return;
    m_done = true;
    machine.RequestChange(Player::STATE_IDLE);
    PushScreen(SCREEN_SUMMARY);
}

void PlayerEndLevel::OnExit(Player* owner, Machine&, const int&)
{
    Unlock(owner);
}

} // namespace World
} // namespace Skirmer

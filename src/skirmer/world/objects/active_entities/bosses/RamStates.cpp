/*
 * Runs a boss's fight as states that act on the ram passed to them. Entering a state usually sets
 * steering, speed, animation and sound; its update then tests a distance, a heading or the end of
 * the animation and asks the machine for the next state. RamChooseAttack is the hub that the roar,
 * the butt and both endings of a charge return to. Values stored on entry, such as the charge's
 * direction, are read by later updates, so an update relies on its OnEnter having run.
 */
#include "skirmer/world/objects/active_entities/bosses/RamStates.h"

#include <cmath>

#include "pellux/NumberTraits.h"
#include "pellux/scene/OBB2.h"
#include "skirmer/common/ApplicationSettings.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/scene/CameraTrace.h"
#include "skirmer/scene/CollisionObject.h"
#include "skirmer/scene/Director.h"
#include "skirmer/scene/SkeletonAnim.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/CommonEnemy.h"
#include "skirmer/world/objects/active_entities/Player.h"

namespace Skirmer {
namespace World {

namespace {

typedef Entity::Vec2 Vec2;

const char* const CAMERA_TRACE = "EFFECT_CAMERA_TRACE";
const float NEAR_ZERO = 1.1920929e-7f;
// The three have to stay in rising order: a ram that backs off from close range then has ground to
// gain, and a charge starts well outside striking range.
const float STRIKE_RANGE_SQR = 100.0f * 100.0f;
const float CLOSE_RANGE_SQR = 200.0f * 200.0f;
const float CHARGE_RANGE_SQR = 350.0f * 350.0f;

// A missing animation counts as finished, so a state that waits for the end moves on instead of
// hanging.
bool AnimationFinished(Ram* owner)
{
    Scene::SkeletonAnim* anim = owner->GetCurrentAnimation();
    return !anim || anim->IsFinished();
}

float AnimationProgress(Ram* owner)
{
    Scene::SkeletonAnim* anim = owner->GetCurrentAnimation();
    return anim ? anim->GetProgress() : 1.0f;
}

// Gives the zero vector for a length near zero, which avoids the division and leaves callers with
// no push.
Vec2 Unit(const Vec2& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length > NEAR_ZERO ? v * (1.0f / length) : Vec2(0, 0);
}

// False when there is no player; d2 is then left alone.
bool PlayerDistanceSqr(Ram* owner, float& d2)
{
    Player* player = Boss::GetPlayer();
    if (!player) return false;
    const Vec2 d = player->m_position - owner->m_position;
    d2 = d.x * d.x + d.y * d.y;
    return true;
}

void Stop(Ram* owner)
{
    owner->ClearSteering();
    owner->SetSpeed(0);
}

void FacePlayer(Ram* owner)
{
    if (Player* player = Boss::GetPlayer())
        owner->SetDirection(Humanoid::DirectionFromVector(player->m_position - owner->m_position));
}

// The ram's blow on the player: pushed away by knockback, hurt by the ram's
// damage against it.
void StrikePlayerDirectly(Ram* owner, float knockback)
{
    Player* player = Boss::GetPlayer();
    if (!player) return;
    const Vec2 push = Unit(player->m_position - owner->m_position) * knockback;
    player->ReceiveDamage(push, owner->TakeHit(player), owner);
}

} // namespace

const char* const RamState::s_introAnimations[4] = {"angry", "attack_ground", "attack_ground", "angry"};
// About 0.7071. Two unit vectors whose dot product reaches it are at most 45 degrees apart.
const float RamState::s_cosHalfRightAngle = std::cos(Pellux::NumberTraits<float>::PI / 4.0f);

bool RamState::HasClearLine(Ram* owner, const Vec2& point)
{
    const Vec2 to = point - owner->m_position;
    const float d2 = to.x * to.x + to.y * to.y;
    // A point closer than about 0.32 units counts as clear, which also keeps the division by d
    // below away from zero.
    if (d2 < 0.1f) return true;
    WorldMap* world = WorldMap::Instance();
    if (!world) return true;
    // Worked out once, on the first call that gets this far, so a later change of the game scale
    // does not reach it.
    static const float width = 20.0f * ApplicationSettings::s_gameScale;
    const float d = std::sqrt(d2);
    WorldMap::RayQuery& query = world->RayCast(owner->m_position, to * (1.0f / d), d, width, 1);
    for (Scene::CollisionObject* hit : query.m_hits)
        if (hit && (hit->m_flags & Scene::CollisionObject::BLOCKING)) return false;
    return true;
}

// Intro ----------------------------------------------------------------------

void RamIntro::OnEnter(Ram* owner, Machine&, const int&)
{
    m_step = 0;
    owner->PlayAnimation(s_introAnimations[0], false);
    m_armored = owner->GetVariant() == Ram::VARIANT_ARMORED;
    m_soundDelay = 0;
    if (m_armored) {
        // Only the armoured ram shows itself: the camera flies to it first.
        Boss::StartCameraTrace(owner->m_position, 2.0f);
        m_soundDelay = 1000;
    } else if (Scene::CameraTrace* trace = Boss::GetCameraTrace()) {
        // The others keep the camera on the player: a trace left aimed
        // elsewhere (or never aimed) would fly it away for the intro.
        if (Player* player = Boss::GetPlayer()) trace->SetTarget(player->m_position);
    }
    if (Scene::Director* director = Scene::Director::Instance()) director->StartEffect(CAMERA_TRACE);
    owner->BeginIntro();
}

void RamIntro::Update(Ram* owner, Machine& machine, int ms)
{
    // Only the armoured ram's intro turned the camera away from the player.
    const bool turnBack = m_armored && Boss::GetPlayer();
    int step = static_cast<int>(m_step);
    const bool done = owner->StepIntro(s_introAnimations, 3, step, m_soundDelay, owner->GetIntroSound(), turnBack, ms);
    m_step = static_cast<unsigned>(step);
    if (done) machine.RequestChange(Ram::STATE_CHOOSE_ATTACK);
}

void RamIntro::OnExit(Ram*, Machine&, const int&)
{
    // Done on exit rather than with the request in Update, so the intro is closed whichever state
    // comes next.
    Boss::EndIntro();
}

// Idle, hit, angry -----------------------------------------------------------

void RamIdle::OnEnter(Ram* owner, Machine&, const int&)
{
    Stop(owner);
    m_waitTime = owner->BeginIdle(1000.0);
}

void RamIdle::Update(Ram*, Machine& machine, int ms)
{
    if (Boss::IdleOver(m_waitTime, ms)) machine.RequestChange(Ram::STATE_ANGRY);
}

void RamHit::OnEnter(Ram* owner, Machine&, const int&)
{
    Stop(owner);
    owner->PlayAnimation("hit", false);
    Boss::PlaySound(owner->GetRandomHitSound());
}

void RamHit::Update(Ram* owner, Machine& machine, int)
{
    // A struck ram goes straight to walking up, without a new draw in RamChooseAttack.
    if (AnimationFinished(owner)) machine.RequestChange(Ram::STATE_SEEK);
}

void RamAngry::OnEnter(Ram* owner, Machine&, const int&)
{
    Stop(owner);
    owner->PlayAnimation("angry", false);
    Boss::PlaySound(owner->GetAttackSound());
}

void RamAngry::Update(Ram* owner, Machine& machine, int)
{
    if (AnimationFinished(owner)) machine.RequestChange(Ram::STATE_CHOOSE_ATTACK);
}

// Choose, seek, attack -------------------------------------------------------

int RamChooseAttack::Choose(Ram* owner, double r)
{
    if (r < 0.1) return Ram::STATE_ANGRY;
    Player* player = Boss::GetPlayer();
    if (player) {
        const Vec2 d = player->m_position - owner->m_position;
        if (d.x * d.x + d.y * d.y <= CLOSE_RANGE_SQR) {
            const Vec2 heading = player->GetHeading();
            const Vec2 unit = Unit(d);
            // The vector d points from the ram to the player, so the minus sign makes facing
            // positive when the player looks towards the ram. With the ram at (0, 0), the player
            // at (100, 0) and a heading of (-1, 0), facing is 1 and the ram walks up; a heading of
            // (0, 1) gives 0 and it backs off.
            const float facing = -(unit.x * heading.x + unit.y * heading.y);
            if (facing >= s_cosHalfRightAngle) return Ram::STATE_SEEK;
        }
    }
    // Reached without a player, with one beyond 200, or with one nearby who is not facing the ram.
    return Ram::STATE_MAKE_DISTANCE;
}

void RamChooseAttack::Update(Ram* owner, Machine& machine, int)
{
    machine.RequestChange(Choose(owner, owner->Random()));
}

void RamSeek::OnEnter(Ram* owner, Machine&, const int&)
{
    owner->SetSpeed(owner->GetStat(Humanoid::CA_WALK_SPEED));
    // Cleared before adding, or the previous state's behaviours would go on steering alongside
    // these.
    owner->ClearSteering();
    owner->AddSteering(new AimAtPlayer(1.0f, 50.0f));
    owner->AddSteering(new AvoidObstaclesCrossBridges(3.0f, 100.0f));
    owner->AddSteering(new AvoidFriends(2.5f, 30.0f));
    owner->PlayAnimation("move", true);
}

void RamSeek::Update(Ram* owner, Machine& machine, int)
{
    Player* player = Boss::GetPlayer();
    float d2 = 0;
    // The ray is cast only once the player is within 100, as the cheaper tests come first. This
    // update has no other way out, so a ram whose line is blocked keeps walking.
    if (player && PlayerDistanceSqr(owner, d2) && d2 <= STRIKE_RANGE_SQR && HasClearLine(owner, player->m_position))
        machine.RequestChange(Ram::STATE_ATTACK);
}

void RamAttack::OnEnter(Ram* owner, Machine&, const int&)
{
    Stop(owner);
    FacePlayer(owner);
    owner->PlayAnimation("attack_ground", false);
    Boss::PlaySound(owner->GetAttackSound());
    // Lets one swing hurt the player at most once, however many updates the two areas overlap.
    m_hitDone = false;
}

void RamAttack::Update(Ram* owner, Machine& machine, int)
{
    // A finished swing ends too: a progress that stops short of 1 must not
    // hold the ram here for ever.
    if (AnimationProgress(owner) >= 1.0f || AnimationFinished(owner)) {
        machine.RequestChange(Ram::STATE_CHOOSE_ATTACK);
        return;
    }
    if (m_hitDone) return;
    Pellux::Scene::OBB2 strike;
    if (!owner->GetHitArea(strike)) return;
    Player* player = Boss::GetPlayer();
    Pellux::Scene::OBB2 body;
    if (!player || !player->GetBodyArea(body) || !Pellux::Scene::OBB2::Intersects(strike, body)) return;
    StrikePlayerDirectly(owner, owner->GetStat(Humanoid::CA_KNOCKBACK));
    m_hitDone = true;
}

// Back off and charge --------------------------------------------------------

void RamMakeDistance::OnEnter(Ram* owner, Machine&, const int&)
{
    owner->ClearSteering();
    owner->AddSteering(new FleeFromPlayer(1.0f));
    owner->AddSteering(new AvoidObstacles(3.0f, 100.0f));
    owner->AddSteering(new AvoidFriends(2.5f, 30.0f));
    owner->SetSpeed(owner->GetStat(Humanoid::CA_WALK_SPEED));
    owner->PlayAnimation("move", true);
}

void RamMakeDistance::Update(Ram* owner, Machine& machine, int)
{
    float d2 = 0;
    // Without a player there is no distance to test, and the ram stays in this state.
    if (PlayerDistanceSqr(owner, d2) && d2 >= CHARGE_RANGE_SQR) machine.RequestChange(Ram::STATE_PREPARE_TO_CHARGE);
}

void RamPrepareToCharge::OnEnter(Ram* owner, Machine&, const int&)
{
    Stop(owner);
    // This turns the ram only. The line of the charge is taken on entering RamCharge, so a player
    // who moves during the wind-up is still aimed at.
    FacePlayer(owner);
    owner->PlayAnimation("attack_begin", false);
    Boss::PlaySound(owner->GetRushSound());
}

void RamPrepareToCharge::Update(Ram* owner, Machine& machine, int)
{
    if (AnimationFinished(owner)) machine.RequestChange(Ram::STATE_CHARGE);
}

void RamCharge::OnEnter(Ram* owner, Machine&, const int&)
{
    owner->ClearSteering();
    owner->AddSteering(new KeepDirection(1.0f));
    owner->AddSteering(new TargetPlayer(0.5f, 50.0f));
    owner->AddSteering(new AvoidObstacles(3.0f, 100.0f));
    owner->AddSteering(new AvoidFriends(0.5f, 30.0f));
    owner->PlayAnimation("attack", true);
    owner->SetSpeed(owner->GetStat(Humanoid::CA_CHASE_SPEED));
    Player* player = Boss::GetPlayer();
    // Kept for the whole charge as the line to measure the heading against. Without a player it is
    // (0, 0), so the dot product is 0 and the first update fails the charge.
    m_direction = player ? Unit(player->m_position - owner->m_position) : Vec2(0, 0);
    owner->SetMoveDirection(m_direction);
}

void RamCharge::Update(Ram* owner, Machine& machine, int)
{
    const Vec2& heading = owner->GetHeading();
    // The charge fails once the heading is 45 degrees or more off its line. Against (1, 0), a
    // heading of (0.8, 0.6) gives 0.8 and runs on, while (0.6, 0.8) gives 0.6 and fails. Tested
    // before the distance, so a ram turned that far does not strike even within reach.
    if (s_cosHalfRightAngle >= m_direction.x * heading.x + m_direction.y * heading.y) {
        machine.RequestChange(Ram::STATE_CHARGE_FAIL);
        return;
    }
    float d2 = 0;
    if (PlayerDistanceSqr(owner, d2) && d2 <= STRIKE_RANGE_SQR) machine.RequestChange(Ram::STATE_CHARGE_SUCCESS);
}

// Both endings have to call this on entry: it resets m_stopped and turns on the collisions that
// OnExit turns off again.
void RamChargeEnd::Begin(Ram* owner, const char* animation)
{
    owner->SetCollideWithStatic(true);
    owner->SetCollideWithMovers(true);
    owner->ClearSteering();
    owner->AddSteering(new KeepDirection(1.0f));
    owner->SetSpeed(owner->GetStat(Humanoid::CA_CHASE_SPEED));
    owner->PlayAnimation(animation, false);
    m_stopped = false;
}

void RamChargeEnd::Update(Ram* owner, Machine& machine, int)
{
    // The flag keeps this to one stop per ending. Without an animation the progress is 1, so the
    // ram stops at once.
    if (!m_stopped && AnimationProgress(owner) > 0.2f) {
        Stop(owner);
        m_stopped = true;
    }
    if (AnimationFinished(owner)) machine.RequestChange(Ram::STATE_CHOOSE_ATTACK);
}

void RamChargeEnd::OnExit(Ram* owner, Machine&, const int&)
{
    owner->SetCollideWithStatic(false);
    owner->SetCollideWithMovers(false);
}

void RamChargeSuccess::OnEnter(Ram* owner, Machine&, const int&)
{
    Begin(owner, "attack_end");
    // The reach is not tested again here, as RamCharge settled it when it asked for this state.
    // The push is 1.8 times that of the standing butt.
    StrikePlayerDirectly(owner, 1.8f * owner->GetStat(Humanoid::CA_KNOCKBACK));
    Boss::PlaySound(owner->GetRandomHitSound());
}

void RamChargeFail::OnEnter(Ram* owner, Machine&, const int&)
{
    Begin(owner, "attack_fail");
    Boss::PlaySound(owner->GetRandomHitSound());
}

// Death ----------------------------------------------------------------------

void RamDie::OnEnter(Ram* owner, Machine&, const int&)
{
    Stop(owner);
    owner->PlayAnimation("die", false);
    Boss::PlaySound(owner->GetDeathSound());
    if (Scene::CollisionObject* collision = owner->GetCollisionObject())
        collision->m_flags &= ~static_cast<unsigned>(Scene::CollisionObject::BLOCKING);
    m_lootTimer = 0;
    m_ending = false;
    Io::GameEventDispatcher::SendEvent(Io::GameEvent::ENEMY_KILLED, static_cast<float>(owner->GetTier()), owner->GetTypeName());
}

void RamDie::Update(Ram* owner, Machine& machine, int ms)
{
    // The loot falls in the order it was prepared.
    owner->ReleaseLoot(m_lootTimer, ms, Vec2(0, 0), Boss::LOOT_FIRST_FIRST);
    // Both the loot and the animation have to be done, whichever takes longer. The flag keeps the
    // request to one, even if further updates arrive before the machine has emptied.
    if (owner->GetDrops().empty() && AnimationFinished(owner) && !m_ending) {
        m_ending = true;
        machine.Request(RamMachine::REQUEST_POP_ALL, Ram::STATE_NONE);
    }
}

void RamDie::OnExit(Ram* owner, Machine&, const int&)
{
    Pellux::Scene::OBB2 body;
    if (owner->GetBodyBox(body)) owner->ReleaseFlies(body);
}

} // namespace World
} // namespace Skirmer

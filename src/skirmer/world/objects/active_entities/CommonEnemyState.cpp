/*
 * Holds the behaviour of an ordinary enemy as states that set speed, steering and animation on
 * entry and then ask the machine for the next state. Wandering turns to anger when the player
 * comes near, and anger to chasing or, for ranged kinds, to lining up a shot. An attack passes
 * through a pause and back to the chase, while a hit throws the enemy until it rests and then
 * resumes the fight or begins its death. A state object is reused on each entry, so per-visit
 * fields must be reset in OnEnter, and values meant for the next state are stored in it before the
 * change is requested.
 */
#include "skirmer/world/objects/active_entities/CommonEnemyState.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "pellux/scene/AABB2.h"
#include "pellux/scene/OBB2.h"
#include "skirmer/common/ApplicationSettings.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/logic/LevelEntities.h"
#include "skirmer/logic/Perk.h"
#include "skirmer/physics/PhysicsWorld.h"
#include "skirmer/scene/Director.h"
#include "skirmer/scene/SkeletonAnim.h"
#include "skirmer/sfx/SoundManager.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/Bug.h"
#include "skirmer/world/objects/active_entities/Player.h"

namespace Skirmer {
namespace World {

namespace {

typedef Entity::Vec2 Vec2;

float Scale()
{
    return ApplicationSettings::s_gameScale;
}

// No animation counts as finished, so a state that waits for the end can't get stuck.
bool AnimationFinished(CommonEnemy* owner)
{
    Scene::SkeletonAnim* anim = owner->GetCurrentAnimation();
    return !anim || anim->IsFinished();
}

// Reports 1, the end, when there is no animation; attacking and shooting then move straight on.
float AnimationProgress(CommonEnemy* owner)
{
    Scene::SkeletonAnim* anim = owner->GetCurrentAnimation();
    return anim ? anim->GetProgress() : 1.0f;
}

// A null name leaves the current animation running.
void PlayOnce(CommonEnemy* owner, const char* name, bool loop)
{
    if (name) owner->PlayAnimation(name, loop);
}

// Shared by the chase and the aiming state, which differ only in the offset: half the attack range
// for one, 275 for the other.
void AddChaseSteering(CommonEnemy* owner, float aimOffset)
{
    owner->AddSteering(new AimAtPlayer(1.0f, aimOffset));
    owner->AddSteering(new AvoidObstaclesCrossBridges(3.0f, 100.0f));
    owner->AddSteering(new AvoidFriends(2.5f, 30.0f));
}

} // namespace

// Returned squared so callers can compare without a root. For a range of 400 at scale 1, a perk
// value of 25 leaves 300 and the result is 90000. States store it on entry, so a perk gained later
// counts from the next entry.
float CommonEnemyState::DetectionRangeSqr(float range)
{
    float r = range * Scale();
    Player* player = CommonEnemy::GetPlayer();
    if (player) {
        Humanoid::PerkPtr ninja = player->GetPerk(Logic::Perk::NINJA);
        if (ninja) r *= 0.01f * (100.0f - ninja->GetValue(0));
    }
    return r * r;
}

// Leaves d2 unset when there is no player, so callers must test the result before reading it.
bool CommonEnemyState::PlayerDistanceSqr(CommonEnemy* owner, float& d2)
{
    Player* player = CommonEnemy::GetPlayer();
    if (!player) return false;
    const Vec2 d = player->m_position - owner->m_position;
    d2 = d.x * d.x + d.y * d.y;
    return true;
}

void CommonEnemyState::Stop(CommonEnemy* owner)
{
    owner->SetSpeed(0);
    owner->ClearSteering();
}

void CommonEnemyState::FacePlayer(CommonEnemy* owner)
{
    if (Player* player = CommonEnemy::GetPlayer())
        owner->SetDirection(Humanoid::DirectionFromVector(player->m_position - owner->m_position));
}

void CommonEnemyState::Play(const char* sound)
{
    if (sound) Sfx::SoundManager::PlayNow(sound);
}

// Tells whether nothing blocking lies between the owner and the point at offset to. Hits without
// the blocking flag are passed over, and without a world the way counts as clear.
bool CommonEnemyState::RayClear(CommonEnemy* owner, const Vec2& to, float width)
{
    const float d2 = to.x * to.x + to.y * to.y;
    // Practically on the spot. Returning here also keeps the division by the distance below away
    // from zero.
    if (d2 < 0.1f) return true;
    WorldMap* world = WorldMap::Instance();
    if (!world) return true;
    const float d = std::sqrt(d2);
    WorldMap::RayQuery& query = world->RayCast(owner->m_position, to * (1.0f / d), d, width, 1);
    for (Scene::CollisionObject* hit : query.m_hits)
        if (hit && (hit->m_flags & Scene::CollisionObject::BLOCKING)) return false;
    return true;
}

// Idle -----------------------------------------------------------------------

void CommonEnemyIdle::OnEnter(CommonEnemy* owner, Machine&, const int&)
{
    Stop(owner);
    PlayOnce(owner, owner->GetIdleAnimation(), true);
    // About half the entries keep the old facing; otherwise a second draw chooses, with 0.5 giving
    // direction 1.
    if (CommonEnemy::Random() < 0.5) owner->SetDirection(static_cast<int>(CommonEnemy::Random() * 3));
    m_rangeSqr = DetectionRangeSqr(400.0f);
}

void CommonEnemyIdle::Update(CommonEnemy* owner, Machine& machine, int)
{
    float d2;
    // The distance is filled in by the first test, so the order of the two matters.
    if (PlayerDistanceSqr(owner, d2) && d2 < m_rangeSqr) machine.RequestChange(NoticedState());
}

// Move -----------------------------------------------------------------------

void CommonEnemyMove::OnEnter(CommonEnemy* owner, Machine&, const int&)
{
    owner->SetSpeed(owner->GetStat(Humanoid::CA_WALK_SPEED));
    owner->ClearSteering();
    owner->AddSteering(new KeepDirection(1.0f));
    owner->AddSteering(new AvoidObstacles(3.0f, 100.0f));
    owner->AddSteering(new AvoidFriends(2.5f, 30.0f));
    PlayOnce(owner, owner->GetMoveAnimation(), true);
    const double pi = 3.14159265358979323846;
    // Spreads the heading over the full circle: a draw of 0.75 gives half of pi, which is the
    // direction (0, 1).
    const float a = static_cast<float>(-pi + CommonEnemy::Random() * 2 * pi);
    owner->SetMoveDirection(Vec2(std::cos(a), std::sin(a)));
    m_rangeSqr = DetectionRangeSqr(400.0f);
}

void CommonEnemyMove::Update(CommonEnemy* owner, Machine& machine, int)
{
    float d2;
    if (PlayerDistanceSqr(owner, d2) && d2 < m_rangeSqr) machine.RequestChange(CommonEnemy::STATE_ANGRY);
}

void CommonEnemyMove::OnExit(CommonEnemy* owner, Machine&, const int&)
{
    // Clears the wandering velocity so that it doesn't carry over into the next state.
    owner->SetVelocity(Vec2(0, 0));
}

// Chat -----------------------------------------------------------------------

void CommonEnemyChat::OnEnter(CommonEnemy* owner, Machine&, const int&)
{
    owner->SetSpeed(owner->GetStat(Humanoid::CA_WALK_SPEED));
    owner->ClearSteering();
    owner->AddSteering(new AvoidObstaclesCrossBridges(7.0f, 20.0f));
    owner->AddSteering(new AvoidFriends(2.5f, 30.0f));
    PlayOnce(owner, owner->GetIdleAnimation(), true);
    // Avoidance may still push the enemy about; with automatic facing off it keeps looking at its
    // partner. OnExit turns it on again.
    owner->SetAutomaticFacing(false);
    CommonEnemy* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (Entity* entity : Logic::LevelEntities::Instance()->GetEntities(owner->GetTypeName())) {
        CommonEnemy* other = dynamic_cast<CommonEnemy*>(entity);
        // The list is kept by type name and includes the owner, which would otherwise be its own
        // nearest partner.
        if (!other || other == owner) continue;
        const Vec2 d = other->m_position - owner->m_position;
        const float d2 = d.x * d.x + d.y * d.y;
        if (d2 < best) {
            best = d2;
            nearest = other;
        }
    }
    // An earlier partner is kept if none was found now; ValidPartner then decides whether it is
    // still there.
    if (nearest) m_partner = nearest;
    if (CommonEnemy* partner = ValidPartner(owner))
        owner->SetDirection(Humanoid::DirectionFromVector(partner->m_position - owner->m_position));
    m_rangeSqr = DetectionRangeSqr(300.0f);
}

// Must be asked before each use of m_partner. Once the partner is no longer listed under the
// owner's type it is forgotten, and Update sends the enemy wandering.
CommonEnemy* CommonEnemyChat::ValidPartner(CommonEnemy* owner)
{
    if (!m_partner) return nullptr;
    // Compared by address only: a partner that has left the level may
    // already be deleted.
    const Logic::LevelEntities::EntityList& list = Logic::LevelEntities::Instance()->GetEntities(owner->GetTypeName());
    for (Entity* entity : list)
        if (entity == static_cast<Entity*>(m_partner)) return m_partner;
    m_partner = nullptr;
    return nullptr;
}

void CommonEnemyChat::Update(CommonEnemy* owner, Machine& machine, int)
{
    CommonEnemy* partner = ValidPartner(owner);
    if (!partner) {
        machine.RequestChange(CommonEnemy::STATE_MOVE);
        return;
    }
    float d2;
    // Anger spreads through a chat: an angry partner sets this enemy off even when the player is
    // outside its own range.
    if (PlayerDistanceSqr(owner, d2) && d2 < m_rangeSqr) machine.RequestChange(CommonEnemy::STATE_ANGRY);
    else if (partner->GetStateId() == CommonEnemy::STATE_ANGRY) machine.RequestChange(CommonEnemy::STATE_ANGRY);
}

void CommonEnemyChat::OnExit(CommonEnemy* owner, Machine&, const int&)
{
    owner->SetAutomaticFacing(true);
}

// Angry ----------------------------------------------------------------------

void CommonEnemyAngry::OnEnter(CommonEnemy* owner, Machine&, const int&)
{
    Stop(owner);
    FacePlayer(owner);
    // Played without looping, because Update waits for its end before the fight begins.
    PlayOnce(owner, owner->GetAngryAnimation(), false);
    Play(owner->GetAngrySound());
}

void CommonEnemyAngry::Update(CommonEnemy* owner, Machine& machine, int)
{
    if (AnimationFinished(owner))
        machine.RequestChange(owner->IsRanged() ? CommonEnemy::STATE_AIM : CommonEnemy::STATE_SEEK);
}

// Seek -----------------------------------------------------------------------

void Seek::OnEnter(CommonEnemy* owner, Machine&, const int&)
{
    owner->SetSpeed(owner->GetStat(Humanoid::CA_CHASE_SPEED));
    owner->ClearSteering();
    AddChaseSteering(owner, owner->GetAttackRange() * 0.5f);
    PlayOnce(owner, owner->GetMoveAnimation(), true);
    // Milliseconds left before giving up, refilled on each entry. The wait time isn't touched
    // here, since it may just have been set for this visit.
    m_countdown = 100;
}

void Seek::Update(CommonEnemy* owner, Machine& machine, int ms)
{
    Player* player = CommonEnemy::GetPlayer();
    if (!player) return;
    // While waiting, the enemy neither strikes nor counts towards giving up, though the steering
    // added on entry stays in place.
    if (m_wait > 0) {
        m_wait -= ms;
        return;
    }
    const Vec2 to = player->m_position - owner->m_position;
    const float d = std::sqrt(to.x * to.x + to.y * to.y);
    // The range is tested first, so the ray is cast only when a strike could reach.
    if (owner->GetAttackRange() >= d && RayClear(owner, to, 10.0f * Scale())) {
        machine.RequestChange(CommonEnemy::STATE_ATTACK);
        return;
    }
    const float big = std::numeric_limits<float>::max();
    const Vec2 u = d > 0 ? to * (1.0f / d) : Vec2(big, big);
    const Vec2& h = owner->GetHeading();
    // With a unit heading this holds up to 135 degrees away from the player. Beyond that the
    // countdown runs: at 16 ms per update it takes 7 updates in a row, and a single better heading
    // refills it.
    if (u.x * h.x + u.y * h.y >= std::cos(0.75f * 3.14159265f)) {
        m_countdown = 100;
    } else {
        m_countdown -= ms;
        if (m_countdown <= 0) GiveUp(owner, machine);
    }
}

void Seek::GiveUp(CommonEnemy*, Machine& machine)
{
    // Wandering checks the detection range anew, so a player still close by makes the enemy angry
    // again.
    machine.RequestChange(CommonEnemy::STATE_MOVE);
}

// Aim ------------------------------------------------------------------------

void Aim::OnEnter(CommonEnemy* owner, Machine&, const int&)
{
    owner->SetSpeed(owner->GetStat(Humanoid::CA_CHASE_SPEED));
    owner->ClearSteering();
    // At a game scale of 1 this is the midpoint of the 150 to 400 band that LineOfFire accepts.
    AddChaseSteering(owner, 275.0f);
    PlayOnce(owner, owner->GetMoveAnimation(), true);
}

bool Aim::LineOfFire(CommonEnemy* owner, const Vec2& d)
{
    const float D = d.x * d.x + d.y * d.y;
    const float s2 = ApplicationSettings::s_gameScaleSqr;
    // Compares squares: at scale 1 the player must be between 150 and 400 away.
    if (D < 22500.0f * s2 || D > 160000.0f * s2) return false;
    // Demands a nearly straight line along one axis. At scale 1 an offset of (300, 15) gives 30
    // and passes, while (300, 25) gives 50 and fails.
    if (2.0f * std::min(std::fabs(d.x), std::fabs(d.y)) > 40.0f * Scale()) return false;
    // The costly ray comes last, and only for a player who passed the cheap tests.
    return RayClear(owner, d, 40.0f * Scale());
}

void Aim::Update(CommonEnemy* owner, Machine& machine, int)
{
    Player* player = CommonEnemy::GetPlayer();
    if (!player) return;
    const Vec2 d = player->m_position - owner->m_position;
    // Too close to shoot, so even a ranged enemy closes in and strikes.
    if (d.x * d.x + d.y * d.y < 22500.0f * ApplicationSettings::s_gameScaleSqr)
        machine.RequestChange(CommonEnemy::STATE_SEEK);
    else if (LineOfFire(owner, d))
        machine.RequestChange(CommonEnemy::STATE_SHOOT);
}

// Attack ---------------------------------------------------------------------

void CommonEnemyAttack::OnEnter(CommonEnemy* owner, Machine&, const int&)
{
    Stop(owner);
    FacePlayer(owner);
    PlayOnce(owner, owner->GetAttackAnimation(), false);
    Play(owner->GetAttackSound());
    // Both flags describe a single swing and must be cleared, as the same object serves the next
    // one.
    m_shake = false;
    m_struck = false;
}

void CommonEnemyAttack::Update(CommonEnemy* owner, Machine& machine, int)
{
    Player* player = CommonEnemy::GetPlayer();
    if (!player) return;
    const float p = AnimationProgress(owner);
    if (p < 1.0f) {
        // Once per swing, past the halfway point, whether or not the blow has landed.
        if (p > 0.5f && !m_shake) {
            if (Scene::Director* director = Scene::Director::Instance()) director->StartEffect("EFFECT_CAMERA_SHAKE");
            m_shake = true;
        }
        // A swing hurts the player once, even if the boxes overlap for several updates.
        if (m_struck) return;
        Pellux::Scene::OBB2 strike, body;
        // Without both boxes there is nothing to compare yet; the next update tries again until
        // the animation ends.
        if (!owner->GetHitArea(strike) || !player->GetBodyArea(body)) return;
        if (!Pellux::Scene::OBB2::Intersects(strike, body)) return;
        Vec2 d = player->m_position - owner->m_position;
        const float length = d.Length();
        // Keeps the direction and replaces the length: an offset of (30, 40) with a knock-back of
        // 100 becomes (60, 80). At almost no distance there is no direction, so the push is zero.
        d = length > 1.1920929e-7f ? d * (owner->GetStat(Humanoid::CA_KNOCKBACK) / length) : Vec2(0, 0);
        player->ReceiveDamage(d, owner->TakeHit(player), owner);
        m_struck = true;
        return;
    }
    // Stored before the change, since the pause doesn't set its own delay on entry.
    static_cast<CommonEnemyPostAttack*>(machine.GetState(CommonEnemy::STATE_POST_ATTACK))
        ->SetDelay(owner->GetStat(Humanoid::CA_ATTACK_DELAY));
    machine.RequestChange(CommonEnemy::STATE_POST_ATTACK);
}

// PostAttack -----------------------------------------------------------------

void CommonEnemyPostAttack::OnEnter(CommonEnemy* owner, Machine&, const int&)
{
    Stop(owner);
    PlayOnce(owner, owner->GetIdleAnimation(), true);
}

void CommonEnemyPostAttack::Update(CommonEnemy* owner, Machine& machine, int ms)
{
    // Counts in milliseconds, so the attack delay must be given in them too.
    m_delay -= static_cast<float>(ms);
    if (m_delay > 0) return;
    if (owner->IsRanged()) {
        machine.RequestChange(CommonEnemy::STATE_AIM);
        return;
    }
    // The attack state keeps the outcome of its last swing until it is entered again, so it can
    // still be asked here.
    const CommonEnemyAttack* attack = static_cast<CommonEnemyAttack*>(machine.GetState(CommonEnemy::STATE_ATTACK));
    if (!attack || !attack->HasStruck()) {
        // After a miss the enemy waits half a second before it strikes again.
        if (Seek* seek = dynamic_cast<Seek*>(machine.GetState(CommonEnemy::STATE_SEEK))) seek->SetWaitTime(500);
    }
    machine.RequestChange(CommonEnemy::STATE_SEEK);
}

// Shoot ----------------------------------------------------------------------

void CommonEnemyShoot::OnEnter(CommonEnemy* owner, Machine&, const int&)
{
    Stop(owner);
    FacePlayer(owner);
    PlayOnce(owner, owner->GetShootAnimation(), false);
    // Stays false until Shoot reports that a shot left, so a refused shot is tried again on later
    // updates of the same animation.
    m_fired = false;
    Play(owner->GetShootSound());
    m_delay = owner->GetStat(Humanoid::CA_ATTACK_DELAY);
}

void CommonEnemyShoot::Update(CommonEnemy* owner, Machine& machine, int ms)
{
    const float p = AnimationProgress(owner);
    if (p < 1.0f) {
        Player* player = CommonEnemy::GetPlayer();
        // The shot waits for 40 percent of the animation.
        if (p > 0.4f && !m_fired && player)
            m_fired = owner->Shoot(owner->TakeHit(player));
        return;
    }
    // Runs only once the animation is over, so the delay adds to its length.
    m_delay -= static_cast<float>(ms);
    if (m_delay <= 0) machine.RequestChange(CommonEnemy::STATE_AIM);
}

// Hit ------------------------------------------------------------------------

CommonEnemyHit::CommonEnemyHit() : m_body(1.0f, 225.0f * Physics::RigidBodyDef::DEFAULT_FRICTION) {}

void CommonEnemyHit::OnEnter(CommonEnemy* owner, Machine&, const int&)
{
    Stop(owner);
    owner->SetAutomaticFacing(false);
    // Death shows from the lethal hit itself: the animation and cry start here, and the Die state
    // later waits for that animation to end.
    if (owner->GetStat(Humanoid::CA_LIFE) > 0) {
        PlayOnce(owner, owner->GetHitAnimation(), false);
    } else {
        PlayOnce(owner, owner->GetDieAnimation(), false);
        // Movers no longer bump into the corpse.
        if (Scene::CollisionObject* collision = owner->GetCollisionObject())
            collision->m_flags &= ~static_cast<unsigned>(Scene::CollisionObject::BLOCKING);
        Play(owner->GetDieSound());
    }
    // A body with no inverse mass can't be moved. Otherwise the push adds to any velocity left,
    // and the rest flag is cleared so that Update doesn't take the body for settled.
    if (m_body.inverseMass > 0) {
        m_body.velocity += m_knockback * m_body.inverseMass;
        m_body.flags &= static_cast<unsigned char>(~Physics::BODY_AT_REST);
    }
    // Steering was cleared by Stop, so nothing steers a thrown enemy around obstacles; OnExit
    // switches this off again.
    owner->SetCollideWithStatic(true);
    // The cry is picked on every hit, played or not: the pick draws from the
    // monsters' generator, and whether the last cry still sounds depends on
    // the audio thread, so a pick made only when it has ended would let the
    // machine's speed move every later draw (a monster's turns and choices).
    const char* cry = owner->GetHitSound();
    Sfx::SoundManager* sounds = Sfx::SoundManager::Instance();
    if (!(sounds && sounds->IsPlaying(m_channel))) m_channel = cry ? Sfx::SoundManager::PlayNow(cry) : Sfx::SoundHandle();
}

void CommonEnemyHit::Update(CommonEnemy* owner, Machine& machine, int ms)
{
    const float dt = static_cast<float>(ms) * 0.001f;
    m_body.Step(dt);
    // The body is simulated in unscaled units and scaled only on the way out.
    owner->SetVelocity(m_body.velocity * Scale());
    // Unlike the other timers this one is in seconds, so a stun of 2 lasts two seconds.
    m_stun -= dt;
    // Nothing is decided while the body still slides. A living enemy must then also outlast its
    // stun, but a dead one moves on at once.
    if (!m_body.IsAtRest()) return;
    if (owner->GetStat(Humanoid::CA_LIFE) > 0) {
        if (m_stun <= 0)
            machine.RequestChange(CommonEnemy::Random() < 0.7 ? CommonEnemy::STATE_SEEK : CommonEnemy::STATE_ANGRY);
    } else {
        machine.RequestChange(CommonEnemy::STATE_DIE);
    }
}

void CommonEnemyHit::OnExit(CommonEnemy* owner, Machine&, const int&)
{
    owner->SetAutomaticFacing(true);
    owner->SetCollideWithStatic(false);
}

// Die ------------------------------------------------------------------------

void Die::OnEnter(CommonEnemy* owner, Machine&, const int&)
{
    Stop(owner);
    // Zero lets the first piece of loot fall on the first update.
    m_dropTimer = 0;
    // A state object serves one enemy, which dies once.
    if (!m_reported) Io::GameEventDispatcher::SendEvent(Io::GameEvent::ENEMY_KILLED, static_cast<float>(owner->GetTier()), owner->GetTypeName());
    m_reported = true;
}

void Die::Update(CommonEnemy* owner, Machine& machine, int ms)
{
    std::vector<Humanoid::Drop>& drops = owner->GetDrops();
    if (!drops.empty()) {
        // Loot falls one piece at a time from the back of the list. The timer is compared with the
        // step in milliseconds and refilled with 3 to 5, so at 16 ms per update one piece falls on
        // each.
        if (m_dropTimer <= static_cast<float>(ms)) {
            Humanoid::DropLoot(drops.back(), owner->m_position);
            drops.pop_back();
            m_dropTimer = static_cast<float>(3.0 + 2.0 * CommonEnemy::Random());
        } else {
            m_dropTimer -= static_cast<float>(ms);
        }
        return;
    }
    // Reached only when the loot is gone. The flag makes sure the machine is asked to empty itself
    // just once.
    if (AnimationFinished(owner) && !m_ending) {
        m_ending = true;
        machine.Request(CommonEnemyMachine::REQUEST_POP_ALL, CommonEnemy::STATE_NONE);
    }
}

void Die::OnExit(CommonEnemy* owner, Machine&, const int&)
{
    const int lo = owner->GetFlyMinimum(), hi = owner->GetFlyMaximum();
    // Between 4 and 6 a draw of 0.5 gives 5 flies; the maximum itself would need a draw of exactly
    // 1.
    const int n = static_cast<int>(lo + CommonEnemy::Random() * (hi - lo));
    if (n <= 0) return;
    Pellux::Scene::OBB2 body;
    // GetBodyArea would refuse here, as a dying enemy can't be hit.
    if (!owner->GetBodyBox(body)) return;
    Pellux::Scene::AABB2 box(body);
    // Halves the half size, so flies start in the middle of the body: a box of 40 by 20 leaves 20
    // by 10.
    const Vec2 centre = box.GetCenter(), half = box.GetHalfSize() * 0.5f;
    Bug::ReleaseFlies(n, Pellux::Scene::AABB2(centre, half));
}

} // namespace World
} // namespace Skirmer

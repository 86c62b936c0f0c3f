/*
 * Runs the ball boss: its body, its states, its contact with the player and its ring of eight
 * spikes. The states registered in the constructor drive the fight, which waits in STATE_NONE
 * until StartFight requests the intro. Each Update counts down the hit cooldown, runs the state
 * machine, then the humanoid update, and last pushes away a player who overlaps the ball. Hits
 * pass through CanBeHit, which the body area for attackers also obeys, and a hit that uses up the
 * life requests the death state.
 */
#include "skirmer/world/objects/active_entities/bosses/Ball.h"

#include <cmath>
#include <memory>

#include "pellux/scene/OBB2.h"
#include "skirmer/common/AnimConstants.h"
#include "skirmer/common/ApplicationSettings.h"
#include "skirmer/common/AtlasConstants.h"
#include "skirmer/logic/CharacterDatabase.h"
#include "skirmer/logic/EntityParamsDb.h"
#include "skirmer/scene/CollisionObject.h"
#include "skirmer/sfx/SoundConstants.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "skirmer/world/objects/active_entities/Projectile.h"
#include "skirmer/world/objects/active_entities/bosses/BallStates.h"
#include "skirmer/world/objects/spawners/MonsterMakers.h"

namespace Skirmer {
namespace World {

namespace {

const char* const TYPE_NAME = "Ball";
const float RADIUS = 90.0f;
const float SPIKE_RADIUS = 20.0f;
const float NEAR_ZERO = 1.1920929e-7f;
const float D = 0.70710677f;

// This table, SPAWNER_LAYERS and SPIKE_DIRECTIONS share one index, clockwise from up; reordering
// one alone would send spikes the wrong way.
const char* const SPIKE_FILES[Ball::SPIKE_COUNT] = {
    "game/characters/ball/u_spike.anm",  "game/characters/ball/ru_spike.anm", "game/characters/ball/r_spike.anm",
    "game/characters/ball/dr_spike.anm", "game/characters/ball/d_spike.anm",  "game/characters/ball/dl_spike.anm",
    "game/characters/ball/l_spike.anm",  "game/characters/ball/lu_spike.anm",
};

const char* const SPAWNER_LAYERS[Ball::SPIKE_COUNT] = {
    "ball_atlas/u_spawner",  "ball_atlas/ru_spawner", "ball_atlas/r_spawner", "ball_atlas/dr_spawner",
    "ball_atlas/d_spawner",  "ball_atlas/dl_spawner", "ball_atlas/l_spawner", "ball_atlas/lu_spawner",
};

ActiveEntity* MakeBall(const Pellux::Math::Vector2<float>& position, int)
{
    return new Ball(position);
}

// Whether the shape moved a unit down would overlap a solid static shape.
bool NudgeBlocked(Scene::CollisionObject& shape)
{
    WorldMap* world = WorldMap::Instance();
    const Pellux::Scene::BoundingArea2* area = shape.GetBoundingArea();
    // Nothing to test against counts as not blocked, so the caller goes ahead with its nudge.
    if (!world || !area) return false;
    // The test moves a copy of the same kind of area, so the real shape stays where it is.
    std::unique_ptr<Pellux::Scene::BoundingArea2> moved(Pellux::Scene::BoundingArea2::Create(area->GetKind()));
    if (!moved) return false;
    moved->SetFrom(*area);
    moved->Translate(Pellux::Math::Vector2<float>(0, 1));
    for (Scene::CollisionObject* hit : world->QueryStatic(moved.get()).m_results)
        if (hit && hit->IsBlocking()) return true;
    return false;
}

} // namespace

// Unit vectors, with y growing downwards. D keeps the diagonals at length 1: at a speed of 400
// each axis gets about 283, which together make 400 again.
const Ball::Vec2 Ball::SPIKE_DIRECTIONS[SPIKE_COUNT] = {
    Vec2(0, -1), Vec2(D, -D), Vec2(1, 0), Vec2(D, D), Vec2(0, 1), Vec2(-D, D), Vec2(-1, 0), Vec2(-D, -D),
};
const float Ball::HIT_COOLDOWN = 0.5f;
const float Ball::SPIKE_SPEED = 400.0f;

void RegisterBall()
{
    MonsterMakers::Register(TYPE_NAME, MakeBall);
}

Ball::Ball(const Vec2& position)
    : Boss(position, AnimConstants::GAME_CHARACTER_BALL_FILES, AtlasConstants::GAME_CHARACTER_BALL_PATH,
           RADIUS * ApplicationSettings::s_gameScale, TYPE_NAME, true),
      m_machine(new BallMachine(STATE_NONE))
{
    SetCollideWithStatic(false);
    SetCollideWithMovers(false);
    if (Scene::CollisionObject* collision = GetCollisionObject()) collision->m_owner = this;
    SetDirection(FACING_DOWN);
    m_machine->Register(STATE_INTRO, new BallIntro());
    m_machine->Register(STATE_IDLE, new BallIdle());
    m_machine->Register(STATE_ANGRY, new BallAngry());
    m_machine->Register(STATE_CHOOSE_ATTACK, new BallChooseAttack());
    m_machine->Register(STATE_BITE, new BallBite());
    m_machine->Register(STATE_SHORT_JUMP, new BallShortJump());
    m_machine->Register(STATE_LONG_JUMP_LAUNCH, new BallLongJumpLaunch());
    m_machine->Register(STATE_LONG_JUMP_LAND, new BallLongJumpLand());
    m_machine->Register(STATE_DIE, new BallDie());
    // Virtual calls made in a constructor do not reach a class derived from this one; the
    // qualified name makes that plain.
    Ball::EquipDefault();
    Humanoid::CreateDrops();
    // Without a world to own them there are no spikes, and SpikeAttack
    // fires nothing.
    if (WorldMap* world = WorldMap::Instance()) {
        for (int i = 0; i < SPIKE_COUNT; ++i) {
            // The world owns the spikes once they are added; the ball keeps plain pointers to
            // launch them again, and its destructor leaves them alone.
            m_spikes[i] = new Projectile(SPIKE_FILES[i], AtlasConstants::GAME_CHARACTER_EARWIG_PATH,
                                         SPIKE_RADIUS * ApplicationSettings::s_gameScale);
            world->AddEntity(m_spikes[i]);
        }
    }
}

Ball::~Ball()
{
    // Relies on the state ids being consecutive, with STATE_INTRO the lowest and STATE_DIE the
    // highest; a new state must get an id between them to be unregistered here.
    for (int id = STATE_INTRO; id <= STATE_DIE; ++id) m_machine->Unregister(id);
    delete m_machine;
}

void Ball::EquipDefault()
{
    // The base set goes on first, so that the script's values are applied after it.
    EquipBaseSet();
    LoadParameters();
}

void Ball::LoadParameters()
{
    // The script decides the stats; no perk modifiers follow.
    Logic::EntityParamsDb::Instance()->SetEntityParams(this, TYPE_NAME);
}

void Ball::StartFight()
{
    m_machine->RequestChange(STATE_INTRO);
}

void Ball::Update(float dt)
{
    if (m_hitCooldown > 0) m_hitCooldown -= dt;
    // The machine counts in whole milliseconds and the fraction is dropped: a frame of 0.0167 s
    // passes 16.
    m_machine->Update(this, static_cast<int>(static_cast<unsigned>(dt * 1000.0f)));
    Humanoid::Update(dt);
    // Comes last, so the overlap is tested after this frame's state and humanoid updates.
    PushPlayer();
}

void Ball::PushPlayer()
{
    Scene::CollisionObject* own = GetCollisionObject();
    // While the ball's shape is not blocking, it neither pushes nor hurts the player.
    if (!own || !own->IsBlocking() || !own->GetBoundingArea()) return;
    Player* player = GetPlayer();
    Scene::CollisionObject* theirs = player ? player->GetCollisionObject() : nullptr;
    if (!theirs || !theirs->GetBoundingArea() || !own->GetBoundingArea()->Intersects(*theirs->GetBoundingArea()))
        return;
    Vec2 d = player->m_position - m_position;
    // Contact hurts during the landing state, at a quarter of a normal hit, so 40 becomes 10; in
    // other states it pushes with zero damage.
    const float damage = GetStateId() == STATE_LONG_JUMP_LAND ? 0.25f * TakeHit(player) : 0.0f;
    const float knockback = GetStat(CA_KNOCKBACK);
    // The push for a player exactly on the centre, where there is no direction to follow.
    Vec2 push(0, knockback);
    const float lengthSqr = d.x * d.x + d.y * d.y;
    if (lengthSqr > 0) {
        const float length = std::sqrt(lengthSqr);
        // The push has the knockback's length whatever the distance: d = (30, 40) with a knockback
        // of 100 gives (60, 80). A tiny length gives no push, as dividing by it would be
        // unreliable.
        push = length > NEAR_ZERO ? d * (knockback / length) : Vec2(0, 0);
    } else if (!NudgeBlocked(*theirs)) {
        // Standing on the centre: nudged a unit down, then pushed down. The
        // nudge bypasses the movement's collision, so it is left out where it
        // would step into a solid obstacle: landing after landing would
        // otherwise walk the player through a wall, one unit at a time.
        player->SetPosition(player->m_position + Vec2(0, 1));
    }
    // Called even with zero damage, because it also carries the push.
    player->ReceiveDamage(push, damage, this);
}

bool Ball::CanBeHit()
{
    const int id = GetStateId();
    // The cooldown may end slightly below zero, so the test is for a positive rest and not for
    // equality.
    if (id == STATE_INTRO || id == STATE_DIE || id == STATE_NONE || m_hitCooldown > 0) return false;
    return GetStat(CA_LIFE) > 0;
}

void Ball::ReceiveDamage(const Vec2& push, float damage, Humanoid* attacker)
{
    if (!CanBeHit()) return;
    Humanoid::ReceiveDamage(push, damage, attacker);
    // Set after the hit is taken; set before it, CanBeHit would already fail for anything that
    // asks during the hit.
    m_hitCooldown = HIT_COOLDOWN;
    PlaySound(SoundConstants::ID_SFX_BEHOLDER_HIT);
    // With the life used up CanBeHit fails, so further hits return early and do not request the
    // death state again.
    if (GetStat(CA_LIFE) <= 0) m_machine->RequestChange(STATE_DIE);
}

bool Ball::GetHitArea(Pellux::Scene::OBB2& box)
{
    return GetLayerBounds("hit_area", box);
}

// Gives no box while the ball cannot be hit; GetBodyBox gives the torso in any state.
bool Ball::GetBodyArea(Pellux::Scene::OBB2& box)
{
    return CanBeHit() && GetBodyBox(box);
}

bool Ball::GetBodyBox(Pellux::Scene::OBB2& box)
{
    return GetLayerBounds("torso", box);
}

// Returns whether the current pose has at least one spawner layer, not whether a projectile left:
// without spikes it can still return true.
bool Ball::SpikeAttack(float damage)
{
    bool fired = false;
    for (int i = 0; i < SPIKE_COUNT; ++i) {
        Pellux::Scene::OBB2 box;
        // Each spike is judged alone, so a pose that shows three spawners launches three spikes.
        if (!GetLayerBounds(SPAWNER_LAYERS[i], box)) continue;
        fired = true;
        if (m_spikes[i]) m_spikes[i]->Launch(box.m_center, SPIKE_DIRECTIONS[i] * SPIKE_SPEED, damage);
    }
    return fired;
}

const char* Ball::GetDeathSound() const
{
    return SoundConstants::ID_SFX_BEHOLDER_DEATH;
}

const char* Ball::GetIntroSound() const
{
    return SoundConstants::ID_SFX_BEHOLDER_INTRO;
}

const char* Ball::GetBounceSound() const
{
    return SoundConstants::ID_SFX_BEHOLDER_BOUNCE;
}

const char* Ball::GetSpikeAttackSound() const
{
    return SoundConstants::ID_SFX_BEHOLDER_SPIKE_ATTACK;
}

// Picks again on each call, so a caller that needs the same sound twice must keep the result.
const char* Ball::GetAttackSound() const
{
    return PickOfTwo(SoundConstants::ID_SFX_BEHOLDER_ATTACK_1, SoundConstants::ID_SFX_BEHOLDER_ATTACK_2);
}

} // namespace World
} // namespace Skirmer

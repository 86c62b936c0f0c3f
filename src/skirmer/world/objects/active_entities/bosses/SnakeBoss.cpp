/*
 * Drives a chain of segments as one creature from its first element, the head. Damage to a segment
 * goes through its head link to ApplyDamage, which shares out the new life, starts a cooldown and
 * then drops segments from the end or kills the whole chain. StartFight sets the links, and loss
 * or death clears them, so a segment without one cannot be hit. The first m_count entries of
 * m_segments are the living chain; entries after them are lost segments.
 */
#include "skirmer/world/objects/active_entities/bosses/SnakeBoss.h"

#include <algorithm>
#include <cmath>

#include "pellux/scene/OBB2.h"
#include "skirmer/common/AnimConstants.h"
#include "skirmer/common/ApplicationSettings.h"
#include "skirmer/common/AtlasConstants.h"
#include "skirmer/common/EntityConstants.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/logic/EntityParamsDb.h"
#include "skirmer/scene/CollisionObject.h"
#include "skirmer/scene/SkeletonAnimDirected.h"
#include "skirmer/sfx/SoundConstants.h"
#include "skirmer/sfx/SoundManager.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/CommonEnemy.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "skirmer/world/objects/active_entities/bosses/SnakeBossStates.h"
#include "skirmer/world/objects/spawners/MonsterMakers.h"

namespace Skirmer {
namespace World {

namespace {

// Indexed by kind, so the order has to match KIND_HEAD, KIND_TORSO and KIND_TAIL.
const char* const BODY_LAYERS[3] = {"head_base", "torso_base", "tail_base"};
const float NEAR_ZERO = 1.1920929e-7f;

float Scale()
{
    return ApplicationSettings::s_gameScale;
}

void SetActive(Humanoid* part, bool on)
{
    Scene::CollisionObject* collision = part->GetCollisionObject();
    if (!collision) return;
    if (on) collision->m_flags |= Scene::CollisionObject::BLOCKING;
    else collision->m_flags &= ~static_cast<unsigned>(Scene::CollisionObject::BLOCKING);
}

ActiveEntity* MakeSnakeBoss(const Pellux::Math::Vector2<float>& position, int)
{
    return new SnakeBoss(position);
}

} // namespace

const float SnakeBossPart::SPACING = 117.0f;
const float SnakeBossPart::WAVE_SPEED = 3.0f;
const float SnakeBossPart::WAVE_AMPLITUDE = 30.0f;
const float SnakeBossPart::DEPTH_SHIFT = 0.1f;
const float SnakeBoss::HIT_COOLDOWN = 0.5f;

const char* const* SnakeBossPart::FilesOf(int kind)
{
    switch (kind) {
    case KIND_TORSO: return AnimConstants::GAME_CHARACTER_SNAKE_TORSO_FILES;
    case KIND_TAIL: return AnimConstants::GAME_CHARACTER_SNAKE_TAIL_FILES;
    default: return AnimConstants::GAME_CHARACTER_SNAKE_HEAD_FILES;
    }
}

// A kind out of range becomes a head, as in FilesOf; m_kind indexes BODY_LAYERS and so must stay
// within 0 to 2.
SnakeBossPart::SnakeBossPart(const Vec2& position, int kind, bool isBoss)
    : Boss(position, FilesOf(kind), AtlasConstants::GAME_CHARACTER_SNAKE_PATH, 130.0f * Scale(),
           EntityConstants::ID_SNAKE, isBoss),
      m_machine(new SnakeBossMachine(STATE_NONE)), m_kind(kind >= KIND_HEAD && kind <= KIND_TAIL ? kind : KIND_HEAD)
{
    m_machine->Register(STATE_INTRO, new SnakeBossIntro());
    m_machine->Register(STATE_FOLLOW, new SnakeBossFollow());
    m_machine->Register(STATE_SEEK, new SnakeBossSeek());
    m_machine->Register(STATE_MOVE_TO, new SnakeBossMoveTo());
    m_machine->Register(STATE_DIE, new SnakeBossDie());
    m_machine->Register(STATE_EXPLODE, new SnakeBossExplode());
    if (Scene::CollisionObject* collision = GetCollisionObject()) collision->m_owner = this;
    SetCollideWithStatic(false);
    SetCollideWithMovers(false);
    SetDirection(FACING_DOWN);
    SetAutomaticFacing(false);
    SnakeBossPart::EquipDefault();
}

SnakeBossPart::~SnakeBossPart()
{
    // Relies on the ids running without a gap from STATE_INTRO to STATE_EXPLODE; one added outside
    // that range would be missed.
    for (int id = STATE_INTRO; id <= STATE_EXPLODE; ++id) m_machine->Unregister(id);
    delete m_machine;
}

// The answer is the head's, so the cooldown after one blow covers the whole chain. Before
// StartFight there is no link and no hit.
bool SnakeBossPart::CanBeHit()
{
    return m_head && m_head->CanTakeDamage();
}

void SnakeBossPart::ReceiveDamage(const Vec2&, float damage, Humanoid*)
{
    if (m_head) m_head->ApplyDamage(damage, this);
}

bool SnakeBossPart::GetBodyArea(Pellux::Scene::OBB2& box)
{
    return CanBeHit() && GetBodyBox(box);
}

bool SnakeBossPart::GetBodyBox(Pellux::Scene::OBB2& box)
{
    return GetLayerBounds(BODY_LAYERS[m_kind], box);
}

void SnakeBossPart::LoadParameters()
{
    Logic::EntityParamsDb::Instance()->SetEntityParams(this, EntityConstants::ID_SNAKE);
}

void SnakeBossPart::EquipDefault()
{
    EquipBaseSet();
    LoadParameters();
}

void SnakeBossPart::SetKind(int kind)
{
    if (kind < KIND_HEAD || kind > KIND_TAIL) return;
    m_kind = kind;
    Scene::SkeletonAnimDirected* skeleton = GetSkeleton();
    if (!skeleton) return;
    skeleton->Load(FilesOf(kind), AtlasConstants::GAME_CHARACTER_SNAKE_PATH);
    skeleton->SetDirection(GetDirection(), false);
}

float SnakeBossPart::GetFollowSpacing() const
{
    return SPACING * Scale();
}

void SnakeBossPart::FollowPart(SnakeBossPart* leader)
{
    // The cast holds because the constructor registers a SnakeBossFollow under this id. The leader
    // is set first, so it is known when the state begins.
    static_cast<SnakeBossFollow*>(m_machine->GetState(STATE_FOLLOW))->SetLeader(leader);
    m_machine->RequestChange(STATE_FOLLOW);
}

void SnakeBossPart::UpdatePart(float dt)
{
    const float ms = dt * 1000.0f;
    // Seconds become whole milliseconds with the fraction dropped: 0.0167 gives 16. A negative
    // step gives 0.
    m_machine->Update(this, ms > 0 ? static_cast<int>(ms) : 0);
    // The class is named on purpose. A virtual Update would do nothing for a body segment, whose
    // override is empty, and would recurse without end for the head, whose override calls
    // UpdatePart.
    Humanoid::Update(dt);
}

bool SnakeBossPart::Waving() const
{
    const int id = m_machine->GetCurrentId();
    return id != STATE_INTRO && id != STATE_DIE && id != STATE_EXPLODE && id != STATE_NONE;
}

SnakeBossPart::Vec2 SnakeBossPart::WaveOffset() const
{
    const Vec2& f = s_dirFacingVecs[GetDirection()];
    // The facing turned by a right angle, so the sway runs across it. With f = (0, 1), a phase of
    // 0.5 and a scale of 1 the offset is (-15, 0).
    return Vec2(-f.y, f.x) * (m_wavePhase * Scale() * WAVE_AMPLITUDE);
}

void SnakeBossPart::ApplyDisplayOffset(float dt)
{
    const int facing = GetDirection();
    const bool sideways = facing == FACING_LEFT || facing == FACING_RIGHT;
    if (sideways) SetPosition(Vec2(m_position.x, m_position.y - DEPTH_SHIFT * m_index));
    if (!Waving()) return;
    if (m_waveRising) {
        // The phase bounces between -1 and 1 and folds any overshoot back: 0.95 + 3 * 0.05 is 1.1,
        // which becomes 0.9 and falling. One fold is enough for steps of up to two thirds of a
        // second.
        m_wavePhase += WAVE_SPEED * dt;
        if (m_wavePhase >= 1) {
            m_wavePhase = 2 - m_wavePhase;
            m_waveRising = false;
        }
    } else {
        m_wavePhase -= WAVE_SPEED * dt;
        if (m_wavePhase <= -1) {
            m_wavePhase = -2 - m_wavePhase;
            m_waveRising = true;
        }
    }
    if (!sideways) SetPosition(m_position + WaveOffset());
}

// Undoes ApplyDisplayOffset without moving the phase on. Facing, state, phase and index have to be
// those the offset was added with, or the position would drift by the difference.
void SnakeBossPart::RemoveDisplayOffset()
{
    const int facing = GetDirection();
    const bool sideways = facing == FACING_LEFT || facing == FACING_RIGHT;
    if (sideways) SetPosition(Vec2(m_position.x, m_position.y + DEPTH_SHIFT * m_index));
    else if (Waving()) SetPosition(m_position - WaveOffset());
}

// The head --------------------------------------------------------------------

void SnakeBoss::RegisterKind()
{
    MonsterMakers::Register(EntityConstants::ID_SNAKE, MakeSnakeBoss);
}

SnakeBoss::SnakeBoss(const Vec2& position) : SnakeBossPart(position, KIND_HEAD, true)
{
    Humanoid::CreateDrops();
    m_segments[0] = this;
    WorldMap* world = WorldMap::Instance();
    // With a world map the segments are handed to it and the head keeps plain pointers; without
    // one the head's destructor deletes them.
    m_ownsSegments = world == nullptr;
    const float spacing = GetFollowSpacing();
    for (int k = 1; k < SEGMENTS; ++k) {
        SnakeBossPart* part = new SnakeBossPart(Vec2(position.x, position.y - k * spacing),
                                                k == SEGMENTS - 1 ? KIND_TAIL : KIND_TORSO);
        m_segments[k] = part;
        if (world) world->AddEntity(part);
    }
}

SnakeBoss::~SnakeBoss()
{
    StopChewing();
    if (m_ownsSegments)
        for (int k = 1; k < SEGMENTS; ++k) delete m_segments[k];
}

void SnakeBoss::StopChewing()
{
    if (m_chewing) Sfx::SoundManager::StopNow(m_chew);
    m_chewing = false;
    m_chew = Sfx::SoundHandle();
}

void SnakeBoss::Update(float dt)
{
    if (m_hitCooldown > 0) m_hitCooldown -= dt;
    // Three separate passes, so each segment moves while the whole chain stands at its true
    // positions. They cover the full array rather than m_count, which keeps lost segments running
    // through their explosion.
    for (SnakeBossPart* part : m_segments) part->RemoveDisplayOffset();
    for (SnakeBossPart* part : m_segments) part->UpdatePart(dt);
    for (SnakeBossPart* part : m_segments) part->ApplyDisplayOffset(dt);
}

void SnakeBoss::UpdatePart(float dt)
{
    SnakeBossPart::UpdatePart(dt);
    Bite();
}

void SnakeBoss::Bite()
{
    Scene::CollisionObject* own = GetCollisionObject();
    if (!own || !own->IsBlocking() || !own->GetBoundingArea()) return;
    Player* player = GetPlayer();
    Scene::CollisionObject* theirs = player ? player->GetCollisionObject() : nullptr;
    if (!theirs || !theirs->GetBoundingArea() || !theirs->GetBoundingArea()->Intersects(*own->GetBoundingArea()))
        return;
    const Vec2 d = player->m_position - m_position;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Scaled to the length of the knockback, or no push when both stand on one spot. No timer
    // applies here: each update with an overlap deals a blow.
    const Vec2 push = length > NEAR_ZERO ? d * (GetStat(CA_KNOCKBACK) / length) : Vec2(0, 0);
    player->ReceiveDamage(push, TakeHit(player), this);
}

void SnakeBoss::StartFight()
{
    GetMachine().RequestChange(STATE_INTRO);
    for (int i = 1; i < m_count; ++i) m_segments[i]->FollowPart(m_segments[i - 1]);
    // Spreads the wave along the chain, folding at 1 and -1 as ApplyDisplayOffset does. The phases
    // come out as 0, 0.7, 0.6, -0.1, -0.8, -0.5, 0.2 and 0.9, and the sign of step tells whether a
    // segment starts rising.
    float phase = 0, step = 0.7f;
    for (int i = 0; i < SEGMENTS; ++i) {
        m_segments[i]->SetWave(phase, step > 0, i);
        m_segments[i]->SetHeadLink(this);
        phase += step;
        if (phase >= 1) {
            phase = 2 - phase;
            step = -step;
        } else if (phase <= -1) {
            phase = -2 - phase;
            step = -step;
        }
    }
    // A restarted fight keeps one chewing loop, not two.
    StopChewing();
    m_chew = Sfx::SoundManager::LoopNow(SoundConstants::ID_SFX_SNAKE_CHEW_LOOP);
    m_chewing = true;
}

bool SnakeBoss::CanTakeDamage() const
{
    const int id = GetStateId();
    return m_hitCooldown <= 0 && id != STATE_INTRO && id != STATE_DIE && id != STATE_NONE;
}

void SnakeBoss::ApplyDamage(float damage, SnakeBossPart* struck)
{
    if (!CanTakeDamage() || !struck) return;
    const float life = std::max(GetStat(CA_LIFE) - damage, 0.0f);
    for (int i = 0; i < m_count; ++i) m_segments[i]->SetStat(CA_LIFE, life);
    // Shared by the chain, so an attack that touches several segments at once counts for the first
    // one only.
    m_hitCooldown = HIT_COOLDOWN;
    const float most = GetStat(CA_LIFE_MAX);
    // Without a maximum the fraction is all or nothing.
    const float fraction = most > 0 ? life / most : (life > 0 ? 1.0f : 0.0f);
    if (fraction <= 0) {
        StopChewing();
        PlaySound(SoundConstants::ID_SFX_SNAKE_DEATH);
        Io::GameEventDispatcher::SendEvent(Io::GameEvent::ENEMY_KILLED, static_cast<float>(GetTier()), GetTypeName());
        for (int i = 0; i < m_count; ++i) {
            SnakeBossPart* part = m_segments[i];
            part->Die();
            part->GetMachine().RequestChange(STATE_DIE);
            part->SetHeadLink(nullptr);
            SetActive(part, false);
        }
        return;
    }
    // Full life gives 9, capped at 8; half gives 3 + 2 = 5; a tenth gives 2, the head and a tail.
    // One heavy blow can therefore take several segments. The loop's own check against 2 matches
    // LoseSegment, which returns there without lowering m_count and would otherwise keep the loop
    // going.
    const int target = std::min(static_cast<int>(7.0f * fraction) + 2, static_cast<int>(SEGMENTS));
    while (m_count > target && m_count > 2) LoseSegment(struck);
}

void SnakeBoss::LoseSegment(SnakeBossPart* struck)
{
    if (m_count <= 2 || !struck) return;
    const Vec2 where = struck->m_position;
    // The last entry is dropped whichever segment was struck, so no remaining one loses its
    // leader. From 8, entry 7 goes and entry 6 becomes the tail. The pointer stays in m_segments,
    // where Update and the destructor still need it.
    --m_count;
    SnakeBossPart* lost = m_segments[m_count];
    lost->SetKind(KIND_TORSO);
    lost->SetPosition(where);
    lost->Die();
    lost->GetMachine().RequestChange(STATE_EXPLODE);
    lost->SetHeadLink(nullptr);
    SetActive(lost, false);
    m_segments[m_count - 1]->SetKind(KIND_TAIL);
    PlaySound(PickOfTwo(SoundConstants::ID_SFX_SNAKE_HIT_1, SoundConstants::ID_SFX_SNAKE_HIT_2));
}

} // namespace World
} // namespace Skirmer

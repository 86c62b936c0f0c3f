/*
 * Runs a boss that fights with its body and with a second entity, its tail. StartFight requests
 * the intro, and each Update counts the hit cooldown down, runs the state machine, then updates
 * the tail and the humanoid. The current state decides what can hurt and be hurt: the spit uses a
 * layer of the body's animation, the attack and the rage use the tail's image. An accepted hit
 * starts the cooldown and may request the hit or death state.
 */
#include "skirmer/world/objects/active_entities/bosses/FishKing.h"

#include <limits>

#include "anime_studio/Animation.h"
#include "pellux/scene/OBB2.h"
#include "skirmer/common/AnimConstants.h"
#include "skirmer/common/ApplicationSettings.h"
#include "skirmer/common/AtlasConstants.h"
#include "skirmer/logic/CharacterDatabase.h"
#include "skirmer/logic/EntityParamsDb.h"
#include "skirmer/scene/CollisionObject.h"
#include "skirmer/scene/SkeletonAnim.h"
#include "skirmer/sfx/SoundConstants.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/bosses/FishKingStates.h"
#include "skirmer/world/objects/spawners/MonsterMakers.h"

namespace Skirmer {
namespace World {

namespace {

const char* const TYPE_NAME = "FishKing";
const char* const TAIL_NAME = "FishKingTail";
const char* const TAIL_KIND = "FishKing::Tail";
const char* const TAIL_IMAGE = "tail_down.png";
const float RADIUS = 220.0f;
const uint32_t TAIL_LAYER = 5;

// Registered in this order.
const int STATE_ORDER[] = {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 4, 12, 13, 14};

ActiveEntity* MakeFishKing(const Pellux::Math::Vector2<float>& position, int)
{
    return new FishKing(position);
}

// An id without its own case becomes the death state, so a new state needs a case here as well as
// a place in STATE_ORDER.
FishKingState* NewState(int id)
{
    switch (id) {
    case FishKing::STATE_INTRO: return new FishKingIntro();
    case FishKing::STATE_IDLE: return new FishKingIdle();
    case FishKing::STATE_TALK: return new FishKingTalk();
    case FishKing::STATE_SEEK: return new FishKingSeek();
    case FishKing::STATE_SPIT: return new FishKingSpit();
    case FishKing::STATE_ATTACK_BEGIN: return new FishKingAttackBegin(FishKing::STATE_ATTACK);
    case FishKing::STATE_ATTACK: return new FishKingAttack(FishKing::STATE_ATTACK_END);
    case FishKing::STATE_ATTACK_END: return new FishKingAttackEnd(FishKing::STATE_IDLE);
    case FishKing::STATE_RAGE_BEGIN: return new FishKingRageBegin();
    case FishKing::STATE_RAGE: return new FishKingRage();
    case FishKing::STATE_RAGE_REPEAT: return new FishKingRageRepeat();
    case FishKing::STATE_RAGE_END: return new FishKingAttackEnd(FishKing::STATE_IDLE);
    case FishKing::STATE_HIT: return new FishKingHit();
    case FishKing::STATE_ANGRY: return new FishKingAngry();
    default: return new FishKingDie();
    }
}

} // namespace

const float FishKing::HIT_COOLDOWN = 0.5f;
const FishKing::Vec2 FishKing::TAIL_HOME_OFFSET(-470.0f, -470.0f);
const FishKing::Vec2 FishKing::STRIKE_MIN(-880.0f, 150.0f);
const FishKing::Vec2 FishKing::STRIKE_MAX(310.0f, 320.0f);

void RegisterFishKing()
{
    MonsterMakers::Register(TYPE_NAME, MakeFishKing);
}

void FishKing::Arm(ActiveEntity* boss)
{
    FishKing* king = dynamic_cast<FishKing*>(boss);
    Logic::Weapon weapon;
    if (king && Logic::CharacterDatabase::Instance()->GetWeapon(TYPE_NAME, "WeaponBase", weapon))
        king->EquipWeapon(weapon);
}

// The tail

FishKing::Tail::Tail(const Vec2& position, const char* animationFile)
    : ActiveEntity(position, TAIL_KIND), m_home(position + TAIL_HOME_OFFSET * ApplicationSettings::s_gameScale),
      m_target(position)
{
    m_anim = new Scene::SkeletonAnim(position, TAIL_LAYER, false);
    m_anim->Load(animationFile, nullptr);
    // The animation was made at the boss's position, so both it and the entity move to the home
    // point. At scale 1 a boss at (1000, 1000) has its tail's home at (530, 530).
    m_anim->SetPosition(m_home);
    m_position = m_home;
}

FishKing::Tail::~Tail()
{
    delete m_anim;
}

Scene::RenderObject* FishKing::Tail::GetRenderObject()
{
    return m_anim;
}

void FishKing::Tail::Draw(Zelk::Surface& target)
{
    m_anim->Draw(target);
}

// The position is kept in the entity and in the animation; setting one alone would draw the tail
// away from where it strikes.
void FishKing::Tail::SetPosition(const Vec2& position)
{
    m_position = position;
    m_anim->SetPosition(position);
}

bool FishKing::Tail::IsHidden() const
{
    return (m_anim->m_flags & Scene::RenderObject::HIDDEN) != 0;
}

void FishKing::Tail::SetHidden(bool hidden)
{
    if (hidden)
        m_anim->m_flags |= Scene::RenderObject::HIDDEN;
    else
        m_anim->m_flags &= ~static_cast<uint32_t>(Scene::RenderObject::HIDDEN);
}

// Moves for the time left at most, so the tail does not overshoot: with 0.01 s left and a dt of
// 0.016 it moves for 0.01 s. The animation gets the same shortened step in that update.
void FishKing::Tail::Update(float dt)
{
    float step = dt;
    const bool moved = m_remaining > 0;
    if (moved) {
        if (m_remaining > dt) {
            m_remaining -= dt;
        } else {
            step = m_remaining;
            m_remaining = 0;
        }
        SetPosition(m_position + m_tailVelocity * step);
    }
    m_anim->Update(moved ? step : dt);
}

void FishKing::Tail::Strike(const Vec2& target, float duration)
{
    m_remaining = duration;
    m_target = target;
    if (duration == 0.0f) {
        const float most = std::numeric_limits<float>::max();
        m_tailVelocity = Vec2(most, most);
    } else {
        // The speed that covers the way in duration seconds: (300, 100) in 0.5 s gives (600, 200).
        m_tailVelocity = (target - m_position) / duration;
    }
    // Stays set after the flight ends, until Retract; ReceiveDamage relies on that to hold the
    // death back.
    m_striking = true;
    m_anim->PlayAnimation("attack", false);
}

void FishKing::Tail::Retract()
{
    // Keeps x and goes only to the home height, so the tail leaves straight up or down. With one
    // second to go, the offset is itself the velocity; another duration would need a division.
    m_target = Vec2(m_position.x, m_home.y);
    m_remaining = 1.0f;
    m_tailVelocity = m_target - m_position;
    m_striking = false;
    m_anim->PlayAnimation("hide", false);
}

bool FishKing::Tail::GetHitArea(Pellux::Scene::OBB2& box)
{
    AnimeStudio::Animation* animation = m_anim->GetAnimation();
    if (!animation) return false;
    AnimeStudio::Animation::Vec2 centre, half;
    float m[4];
    // Fails when the image gives no box, so the tail hurts only while it has one. The box comes
    // relative to the tail, and m holds its two axes.
    if (!animation->GetImageBox(&centre, &half, m, false, Zelk::NarrowString(TAIL_IMAGE), false)) return false;
    box = Pellux::Scene::OBB2(m_position + Vec2(centre.x, centre.y), Vec2(half.x, half.y), Vec2(m[0], m[1]),
                              Vec2(m[2], m[3]));
    return true;
}

// The Fish King

FishKing::FishKing(const Vec2& position)
    : Boss(position, AnimConstants::GAME_CHARACTER_FISH_KING_FILES, AtlasConstants::GAME_CHARACTER_FISH_KING_PATH,
           RADIUS * ApplicationSettings::s_gameScale, TYPE_NAME, true),
      m_machine(new FishKingMachine(STATE_NONE))
{
    SetCollideWithStatic(false);
    SetCollideWithMovers(false);
    if (Scene::CollisionObject* collision = GetCollisionObject()) collision->m_owner = this;
    m_tail = new Tail(position, AnimConstants::GAME_CHARACTER_FISH_KING_TAIL_FILE);
    m_tail->SetHidden(true);
    // A tail the world does not take (no world, or a second Fish King's
    // name clash) stays with this boss and is updated by it alone.
    WorldMap* world = WorldMap::Instance();
    m_ownsTail = !world || !world->AddNamedEntity(TAIL_NAME, m_tail);
    SetAutomaticFacing(false);
    for (int id : STATE_ORDER) m_machine->Register(id, NewState(id));
    FishKing::EquipDefault();
    Humanoid::CreateDrops();
}

FishKing::~FishKing()
{
    for (int id : STATE_ORDER) m_machine->Unregister(id);
    delete m_machine;
    // A tail the world took is not deleted here.
    if (m_ownsTail) delete m_tail;
}

void FishKing::EquipDefault()
{
    EquipBaseSet();
    LoadParameters();
}

void FishKing::LoadParameters()
{
    Logic::EntityParamsDb::Instance()->SetEntityParams(this, TYPE_NAME);
}

void FishKing::StartFight()
{
    m_machine->RequestChange(STATE_INTRO);
}

void FishKing::Update(float dt)
{
    if (m_hitCooldown > 0) m_hitCooldown -= dt;
    // Whole milliseconds, cut off: a dt of 0.0167 counts as 16. The machine runs before the tail,
    // so a strike that a state starts in this call already moves in the same update.
    m_machine->Update(this, static_cast<int>(static_cast<unsigned>(dt * 1000.0f)));
    m_tail->Update(dt);
    Humanoid::Update(dt);
}

bool FishKing::CanBeHit()
{
    const int id = GetStateId();
    if (id == STATE_INTRO || id == STATE_HIT || id == STATE_DIE || id == STATE_NONE || m_hitCooldown > 0)
        return false;
    return GetStat(CA_LIFE) > 0;
}

void FishKing::ReceiveDamage(const Vec2& push, float damage, Humanoid* attacker)
{
    if (!CanBeHit()) return;
    const int before = GetStateId();
    Humanoid::ReceiveDamage(push, damage, attacker);
    // Half a second without further hits: of blows at 0, 0.3 and 0.6 s the second is ignored.
    m_hitCooldown = HIT_COOLDOWN;
    // With life at 0 CanBeHit answers false, so the choice here is made once; when the tail is
    // out, the attack's states have to start the death themselves.
    if (GetStat(CA_LIFE) <= 0) {
        // With the tail out, the attack runs to its end and dies from there.
        if (!m_tail->IsMoving() && !m_tail->IsStriking()) m_machine->RequestChange(STATE_DIE);
    } else if (before == STATE_IDLE) {
        // Only an idle Fish King flinches; in other states the hit costs life without breaking off
        // the action.
        m_machine->RequestChange(STATE_HIT);
    }
}

bool FishKing::GetHitArea(Pellux::Scene::OBB2& box)
{
    switch (GetStateId()) {
    case STATE_SPIT: return GetLayerBounds("spit_", box);
    case STATE_ATTACK:
    case STATE_RAGE: return m_tail->GetHitArea(box);
    default: return false;
    }
}

bool FishKing::GetBodyArea(Pellux::Scene::OBB2& box)
{
    // The cooldown and the protected states give no box at all; GetBodyBox answers without that
    // test.
    return CanBeHit() && GetBodyBox(box);
}

bool FishKing::GetBodyBox(Pellux::Scene::OBB2& box)
{
    return GetLayerBounds("head.png", box);
}

const char* FishKing::GetDeathSound() const
{
    return SoundConstants::ID_SFX_FISHKING_DEATH;
}

const char* FishKing::GetIntroSound() const
{
    return SoundConstants::ID_SFX_FISHKING_INTRO;
}

const char* FishKing::GetHitSound() const
{
    return SoundConstants::ID_SFX_FISHKING_HIT;
}

const char* FishKing::GetSpitSound() const
{
    // Each call spends a draw of the fight's sequence, so asking again may name the other sound.
    return PickOfTwo(SoundConstants::ID_SFX_FISHKING_SPIT_1, SoundConstants::ID_SFX_FISHKING_SPIT_2);
}

const char* FishKing::GetAttackSound() const
{
    return PickOfTwo(SoundConstants::ID_SFX_FISHKING_ATTACK_1, SoundConstants::ID_SFX_FISHKING_ATTACK_2);
}

} // namespace World
} // namespace Skirmer

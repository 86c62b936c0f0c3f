/*
 * Drives an ordinary monster by pairing a state machine with the steered humanoid base. The
 * constructor registers the states, equips by tier and creates the loot; afterwards each update
 * runs the current state first and then the base movement. Outside calls such as Move, Attack and
 * ReceiveDamage don't switch state themselves but queue a request with the machine, after checking
 * its current state. Random choices come from one generator shared by the enemies, so the order of
 * draws affects them all.
 */
#include "skirmer/world/objects/active_entities/CommonEnemy.h"

#include <ctime>
#include <random>

#include "pellux/scene/OBB2.h"
#include "skirmer/logic/CharacterDatabase.h"
#include "skirmer/logic/LevelEntities.h"
#include "skirmer/scene/Director.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/CommonEnemyState.h"
#include "skirmer/world/objects/active_entities/Player.h"

namespace Skirmer {
namespace World {

namespace {

// Created on first use and seeded from the clock; SeedRandom can restart it at a fixed point.
std::mt19937& Generator()
{
    static std::mt19937 generator(static_cast<unsigned>(std::time(nullptr)));
    return generator;
}

// Weapon, helmet, breastplate and boots of each tier.
const char* const TIER_EQUIPMENT[3][4] = {
    {"WeaponBase", "ArmorHelmet_001", "ArmorBrestplate_001", "ArmorBoots_001"},
    {"WeaponTier1", "ArmorHelmet_002", "ArmorBrestplate_002", "ArmorBoots_002"},
    {"WeaponTier2", "ArmorHelmet_003", "ArmorBrestplate_003", "ArmorBoots_003"},
};

// The order in which the common states are registered.
const int REGISTER_ORDER[] = {0, 1, 2, 3, 4, 5, 8, 7, 9, 10, 6};

} // namespace

// Asking for 32 bits takes exactly one number from the generator per call, which keeps seeded
// sequences easy to follow.
double CommonEnemy::Random()
{
    return std::generate_canonical<double, 32>(Generator());
}

void CommonEnemy::SeedRandom(unsigned seed)
{
    Generator().seed(seed);
}

// With 3 names a draw of 0.7 gives 2.1 and so index 2. A draw of exactly 1 would give 3, hence the
// clamp. The count must be at least 1.
const char* CommonEnemy::PickOne(const char* const* names, int count)
{
    int index = static_cast<int>(Random() * count);
    return names[index < count ? index : count - 1];
}

Player* CommonEnemy::GetPlayer()
{
    return WorldMap::CurrentPlayer();
}

CommonEnemy::CommonEnemy(const Vec2& position, const char* const animationFiles[4], const char* atlasPath, int tier,
                         float collisionRadius, const char* typeName, const char* statsId)
    : BoidsHumanoid(position, animationFiles, atlasPath, tier, collisionRadius, typeName, statsId),
      m_machine(new CommonEnemyMachine(STATE_NONE))
{
    SetCollideWithStatic(false);
    SetCollideWithMovers(false);
    if (Scene::CollisionObject* collision = GetCollisionObject()) collision->m_owner = this;
    // Named with the class because virtual calls made here cannot reach a derived kind's
    // overrides.
    CommonEnemy::RegisterStates();
    CommonEnemy::EquipDefault();
    Humanoid::CreateDrops();
    SetTurnDelay(0.1f);
}

CommonEnemy::~CommonEnemy()
{
    for (int id : REGISTER_ORDER) m_machine->Unregister(id);
    // The states a kind added of its own.
    while (!m_machine->GetRegistry().empty()) m_machine->Unregister(m_machine->GetRegistry().begin()->first);
    delete m_machine;
}

// A state already registered under an id is kept and the new one dropped, so a kind may put its
// own in first.
void CommonEnemy::RegisterStates()
{
    for (int id : REGISTER_ORDER) {
        CommonEnemyState* state = nullptr;
        switch (id) {
        case STATE_IDLE: state = new CommonEnemyIdle(); break;
        case STATE_CHAT: state = new CommonEnemyChat(); break;
        case STATE_POST_ATTACK: state = new CommonEnemyPostAttack(); break;
        case STATE_ATTACK: state = new CommonEnemyAttack(); break;
        case STATE_HIT: state = new CommonEnemyHit(); break;
        case STATE_ANGRY: state = new CommonEnemyAngry(); break;
        case STATE_SEEK: state = new Seek(); break;
        case STATE_MOVE: state = new CommonEnemyMove(); break;
        case STATE_AIM: state = new Aim(); break;
        case STATE_SHOOT: state = new CommonEnemyShoot(); break;
        default: state = new World::Die(); break;
        }
        if (m_machine->GetState(id)) delete state;
        else m_machine->Register(id, state);
    }
    m_machine->RequestChange(STATE_MOVE);
}

void CommonEnemy::EquipDefault()
{
    // The records start empty, so equipping them replaces no images.
    EquipBaseSet();
    EquipForTier();
    LoadParameters();
}

void CommonEnemy::EquipForTier()
{
    int t = GetTier();
    // Tiers outside the table use the nearest row: -1 equips row 0 and 5 equips row 2.
    if (t < 0 || t > 2) t = t < 0 ? 0 : 2;
    Logic::CharacterDatabase* db = Logic::CharacterDatabase::Instance();
    Logic::Weapon weapon;
    db->GetWeapon(GetTypeName(), TIER_EQUIPMENT[t][0], weapon);
    EquipWeapon(weapon);
    for (int type = 0; type < 3; ++type) {
        Logic::Armor armor;
        // Column 0 holds the weapon, so armour type 0 reads column 1.
        db->GetArmor(GetTypeName(), TIER_EQUIPMENT[t][type + 1], armor);
        EquipArmor(type, armor);
    }
}

void CommonEnemy::Update(float dt)
{
    // Truncates to whole milliseconds: 0.0167 seconds becomes 16.
    int ms = static_cast<int>(dt * 1000.0f);
    // Runs before the base so that the speed and steering a state sets take effect in the same
    // update.
    m_machine->Update(this, ms);
    BoidsHumanoid::Update(dt);
}

// Honoured only while wandering or idle, so outside direction can't pull the enemy out of a fight
// or a fall.
void CommonEnemy::Move(const Vec2& direction)
{
    int id = m_machine->GetCurrentId();
    if (id == STATE_MOVE) {
        SetVelocity(direction);
    } else if (id == STATE_IDLE) {
        SetVelocity(direction);
        m_machine->RequestChange(STATE_MOVE);
    }
}

void CommonEnemy::Attack()
{
    // The dead do not rise to strike (nor send a second kill notice).
    if (IsDead() || GetStat(CA_LIFE) <= 0) return;
    if (m_machine->GetCurrentId() != STATE_ATTACK) m_machine->RequestChange(STATE_ATTACK);
}

// An enemy still reeling can't be hit again, so one swing that overlaps for several updates
// doesn't hurt it repeatedly.
bool CommonEnemy::CanBeHit()
{
    int id = m_machine->GetCurrentId();
    return id != STATE_HIT && id != STATE_DIE && id != STATE_NONE;
}

void CommonEnemy::ReceiveDamage(const Vec2& knockback, float damage, Humanoid* attacker)
{
    if (!CanBeHit()) return;
    Humanoid::ReceiveDamage(knockback, damage, attacker);
    // A blow that neither pushes nor kills costs life without interrupting the current state. A
    // lethal one goes through the hit state too, which plays the death and then moves on to dying.
    if (knockback.x * knockback.x + knockback.y * knockback.y > 0 || GetStat(CA_LIFE) <= 0) {
        // Handed over before the change, because the state reads the knock-back on entry.
        static_cast<CommonEnemyHit*>(m_machine->GetState(STATE_HIT))->SetParameters(knockback, 0.0f);
        m_machine->RequestChange(STATE_HIT);
    }
}

void CommonEnemy::OnHit(const Vec2& knockback)
{
    int id = m_machine->GetCurrentId();
    // Looser than CanBeHit: an enemy already reeling can be knocked again.
    if (id == STATE_DIE || id == STATE_NONE) return;
    Humanoid::ReceiveDamage(knockback, 0.0f, nullptr);
    static_cast<CommonEnemyHit*>(m_machine->GetState(STATE_HIT))->SetParameters(knockback, 2.0f);
    m_machine->RequestChange(STATE_HIT);
}

int CommonEnemy::GetStateId() const
{
    return m_machine->GetCurrentId();
}

bool CommonEnemy::IsInCombat() const
{
    const CommonEnemyState* top = static_cast<const CommonEnemyState*>(m_machine->GetTop());
    return top && top->IsCombatState();
}

bool CommonEnemy::GetHitArea(Pellux::Scene::OBB2& box)
{
    return GetLayerBounds("hit_area", box);
}

// Refuses while the enemy cannot be hit; GetBodyBox skips that test.
bool CommonEnemy::GetBodyArea(Pellux::Scene::OBB2& box)
{
    return CanBeHit() && GetBodyBox(box);
}

bool CommonEnemy::GetBodyBox(Pellux::Scene::OBB2& box)
{
    return GetLayerBounds("torso_base", box);
}

} // namespace World
} // namespace Skirmer

/*
 * Builds the ram in its three variants and connects its state machine to the game. The constructor
 * registers the states, puts on the armour, loads the parameters and only then applies the
 * variant's bonus. After that StartFight asks for the intro, Update drives the machine and then
 * the movement, and ReceiveDamage turns accepted hits into a hit or death state. The current state
 * and the hit cooldown together decide whether the ram can be hit.
 */
#include "skirmer/world/objects/active_entities/bosses/Ram.h"

#include "skirmer/common/AnimConstants.h"
#include "skirmer/common/ApplicationSettings.h"
#include "skirmer/common/AtlasConstants.h"
#include "skirmer/common/EntityConstants.h"
#include "skirmer/logic/CharacterDatabase.h"
#include "skirmer/logic/EntityParamsDb.h"
#include "skirmer/scene/CollisionObject.h"
#include "skirmer/sfx/SoundConstants.h"
#include "skirmer/world/objects/active_entities/bosses/RamStates.h"
#include "skirmer/world/objects/spawners/MonsterMakers.h"

namespace Skirmer {
namespace World {

namespace {

// Helmet, breastplate and boots of each variant.
const char* const VARIANT_ARMOR[3][3] = {
    {"ArmorHelmet_001", "ArmorBrestplate_001", "ArmorBoots_001"},
    {"ArmorHelmet_002", "ArmorBrestplate_002", "ArmorBoots_002"},
    {"ArmorHelmet_003", "ArmorBrestplate_003", "ArmorBoots_003"},
};

const float VARIANT_FACTOR = 1.5f;

// One function is made per variant, so that a plain function pointer can be registered while the
// variant is fixed at compile time.
template <int VARIANT>
ActiveEntity* MakeRam(const Pellux::Math::Vector2<float>& position, int)
{
    return new Ram(position, VARIANT);
}

} // namespace

const float Ram::HIT_COOLDOWN = 0.5f;
const char* const Ram::KIND_NAMES[3] = {"RamNormal", "RamArmored", "RamStrong"};

void Ram::RegisterKinds()
{
    MonsterMakers::Register(KIND_NAMES[VARIANT_NORMAL], MakeRam<VARIANT_NORMAL>);
    MonsterMakers::Register(KIND_NAMES[VARIANT_ARMORED], MakeRam<VARIANT_ARMORED>);
    MonsterMakers::Register(KIND_NAMES[VARIANT_STRONG], MakeRam<VARIANT_STRONG>);
}

Ram::Ram(const Vec2& position, int variant)
    : Boss(position, AnimConstants::GAME_CHARACTER_RAM_FILES, AtlasConstants::GAME_CHARACTER_RAM_PATH,
           90.0f * ApplicationSettings::s_gameScale, EntityConstants::ID_RAM, true),
      m_machine(new RamMachine(STATE_NONE)), m_variant(variant)
{
    if (Scene::CollisionObject* collision = GetCollisionObject()) collision->m_owner = this;
    SetCollideWithStatic(false);
    SetCollideWithMovers(false);
    SetDirection(FACING_DOWN);
    // Each id from STATE_INTRO up to STATE_COUNT gets its state here. A new one belongs before
    // STATE_COUNT in the enum, or the destructor's loop will not reach it.
    m_machine->Register(STATE_INTRO, new RamIntro());
    m_machine->Register(STATE_IDLE, new RamIdle());
    m_machine->Register(STATE_HIT, new RamHit());
    m_machine->Register(STATE_ANGRY, new RamAngry());
    m_machine->Register(STATE_CHOOSE_ATTACK, new RamChooseAttack());
    m_machine->Register(STATE_SEEK, new RamSeek());
    m_machine->Register(STATE_ATTACK, new RamAttack());
    m_machine->Register(STATE_MAKE_DISTANCE, new RamMakeDistance());
    m_machine->Register(STATE_PREPARE_TO_CHARGE, new RamPrepareToCharge());
    m_machine->Register(STATE_CHARGE, new RamCharge());
    m_machine->Register(STATE_CHARGE_SUCCESS, new RamChargeSuccess());
    m_machine->Register(STATE_CHARGE_FAIL, new RamChargeFail());
    m_machine->Register(STATE_DIE, new RamDie());
    Ram::EquipDefault();
    Humanoid::CreateDrops();
    // Has to follow EquipDefault, which ends by loading the same parameters for all variants and
    // would replace a bonus given earlier. Life and its maximum grow together, so 400 of 400
    // becomes 600 of 600.
    if (m_variant == VARIANT_ARMORED) {
        SetStat(CA_LIFE, GetStat(CA_LIFE) * VARIANT_FACTOR);
        SetStat(CA_LIFE_MAX, GetStat(CA_LIFE_MAX) * VARIANT_FACTOR);
    } else if (m_variant == VARIANT_STRONG) {
        SetStat(CA_BASE_DAMAGE, GetStat(CA_BASE_DAMAGE) * VARIANT_FACTOR);
    }
}

Ram::~Ram()
{
    for (int id = STATE_INTRO; id < STATE_COUNT; ++id) m_machine->Unregister(id);
    delete m_machine;
}

void Ram::EquipDefault()
{
    // Into empty slots first, so that the variant's pieces below replace
    // the images of the normal set.
    EquipBaseSet();
    Logic::CharacterDatabase* db = Logic::CharacterDatabase::Instance();
    // A variant outside the enum wears the normal armour: 5 picks row 0.
    const int row = m_variant >= VARIANT_NORMAL && m_variant <= VARIANT_STRONG ? m_variant : VARIANT_NORMAL;
    for (int type = 0; type < ARMOR_SLOTS; ++type) {
        Logic::Armor armor;
        // The slot number is also the column of VARIANT_ARMOR. A piece the database does not have
        // is skipped, and the base set's piece stays on.
        if (db->GetArmor(GetTypeName(), VARIANT_ARMOR[row][type], armor)) EquipArmor(type, armor);
    }
    LoadParameters();
}

void Ram::LoadParameters()
{
    Logic::EntityParamsDb::Instance()->SetEntityParams(this, EntityConstants::ID_RAM);
}

// Only asks for the change; the machine makes it when Update next runs it.
void Ram::StartFight()
{
    m_machine->RequestChange(STATE_INTRO);
}

void Ram::Update(float dt)
{
    if (m_hitCooldown > 0) m_hitCooldown -= dt;
    const float ms = dt * 1000.0f;
    // The machine counts in whole milliseconds, cut off rather than rounded: a step of 0.0167
    // seconds passes 16. A negative step passes 0.
    m_machine->Update(this, ms > 0 ? static_cast<int>(ms) : 0);
    BoidsHumanoid::Update(dt);
}

bool Ram::CanBeHit()
{
    const int id = m_machine->GetCurrentId();
    // Before the fight, in the intro and while dying the ram takes no hits, nor for half a second
    // after the last one.
    if (id == STATE_INTRO || id == STATE_DIE || id == STATE_NONE || m_hitCooldown > 0) return false;
    return GetStat(CA_LIFE) > 0;
}

void Ram::ReceiveDamage(const Vec2& knockback, float damage, Humanoid* attacker)
{
    // A refused hit has no effect at all, neither damage nor knockback. After a hit at 0 seconds,
    // one at 0.3 is ignored and one at 0.6 counts.
    if (!CanBeHit()) return;
    Humanoid::ReceiveDamage(knockback, damage, attacker);
    m_hitCooldown = HIT_COOLDOWN;
    // Life is read after the base class has applied the damage, so a fatal blow leads straight to
    // dying. The change is requested whatever the ram is doing, which is how a hit breaks off a
    // charge.
    m_machine->RequestChange(GetStat(CA_LIFE) > 0 ? STATE_HIT : STATE_DIE);
}

bool Ram::GetHitArea(Pellux::Scene::OBB2& box)
{
    return GetLayerBounds("hit_area", box);
}

bool Ram::GetBodyArea(Pellux::Scene::OBB2& box)
{
    return CanBeHit() && GetBodyBox(box);
}

bool Ram::GetBodyBox(Pellux::Scene::OBB2& box)
{
    // Record 1 is the breastplate, whose graphics modifier names the layer to measure, so the box
    // follows the armour worn. Without a modifier there is no box and the result is false.
    const Zelk::NarrowString& body = GetArmorRecord(1).GetGfxModifier();
    return !body.empty() && GetLayerBounds(body.c_str(), box);
}

const char* Ram::GetAttackSound() const
{
    return SoundConstants::ID_SFX_RAM_ATTACK;
}

const char* Ram::GetRushSound() const
{
    return SoundConstants::ID_SFX_RAM_RUSH;
}

const char* Ram::GetDeathSound() const
{
    return SoundConstants::ID_SFX_RAM_DEATH;
}

const char* Ram::GetIntroSound() const
{
    return SoundConstants::ID_SFX_RAM_INTRO;
}

const char* Ram::GetRandomHitSound() const
{
    return PickOfTwo(SoundConstants::ID_SFX_RAM_HIT_1, SoundConstants::ID_SFX_RAM_HIT_2);
}

} // namespace World
} // namespace Skirmer

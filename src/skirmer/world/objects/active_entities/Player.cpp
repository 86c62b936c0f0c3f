// The hero's body, controls and combat. Its states are in
// PlayerStates.cpp, its progress in PlayerProgress.cpp.
#include "skirmer/world/objects/active_entities/Player.h"

#include <cfloat>
#include <cmath>

#include "pellux/scene/OBB2.h"
#include "skirmer/common/AnimConstants.h"
#include "skirmer/common/ApplicationSettings.h"
#include "skirmer/common/AtlasConstants.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/io/ProgressManager.h"
#include "skirmer/logic/Armor.h"
#include "skirmer/logic/CharacterDatabase.h"
#include "skirmer/logic/EntityParamsDb.h"
#include "skirmer/logic/LevelEntities.h"
#include "skirmer/logic/Perk.h"
#include "skirmer/logic/Weapon.h"
#include "skirmer/scene/SkeletonAnimDirected.h"
#include "skirmer/sfx/SoundManager.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/CommonEnemy.h"
#include "skirmer/world/objects/active_entities/Marker.h"
#include "skirmer/world/objects/active_entities/PlayerStates.h"
#include "skirmer/world/objects/active_entities/VisualEffect.h"
#include "zelk/application/GameClock.h"
#include "zelk/base/RNG.h"
#include "zelk/base/TextDict.h"

namespace Skirmer {
namespace World {

namespace {

// Steers the hero through a state machine and settles the blows he deals and takes. Attack, Move
// and ReceiveDamage ask the machine for a state; Update runs the current state, then the
// humanoid's own update, then the timers; FinishAction picks what follows an action. With the
// controls off, Move applies only the lunge velocity and Attack only records the time of the
// press. The constructor registers the states and puts on the default gear first, then loads the
// saved progress, and reads the walking speed once the parameters are loaded.
const float TINY = 1.1920929e-7f;

// The hero's rolls and those of his states draw from separate generators, so an extra draw in one
// sequence does not shift the other. Each is built on first use.
Zelk::RNG& PlayerRng()
{
    static Zelk::RNG rng;
    return rng;
}

Zelk::RNG& StatesRng()
{
    static Zelk::RNG rng;
    return rng;
}

// Distances and speeds here are written for a game scale of 1 and multiplied by this. A scale of
// zero or less counts as 1, so that they neither vanish nor turn negative.
float Scale()
{
    return ApplicationSettings::s_gameScale > 0 ? ApplicationSettings::s_gameScale : 1.0f;
}

// One entry of a table indexed by a draw in [0, 1]: a draw of exactly 1
// takes the last entry instead of one past the end.
int TableIndex(double r, int count)
{
    // With a count of 8, a draw of 0.5 gives 4 and 0.99 gives 7, while a draw of 1 gives 8 and is
    // brought back to 7.
    const int i = static_cast<int>(r * count);
    return i < 0 ? 0 : (i >= count ? count - 1 : i);
}

// Indexed by VoiceKind, so the order has to match that enum, and VOICE_COUNT runs parallel to it.
// A line is the prefix plus a number from 1 to the count, as in VO_PLAYER_CHEST_1 to
// VO_PLAYER_CHEST_3.
const char* const VOICE_PREFIX[6] = {"VO_PLAYER_CHEST_", "VO_PLAYER_COMPLETE_", "VO_PLAYER_ENTER_",
                                     "VO_PLAYER_HEALTH_", "VO_PLAYER_LEVEL_", "VO_PLAYER_PAUSE_"};
const int VOICE_COUNT[6] = {3, 5, 5, 7, 5, 7};

const char* const ANIMATIONS[] = {"idle", "talk", "move", "attack", "attack2", "attack3",
                                  "hit", "die", "revive", "levelup", "victory"};

Sfx::SoundHandle PlaySound(const std::string& id, bool loop)
{
    Sfx::SoundManager* sounds = Sfx::SoundManager::Instance();
    return sounds ? sounds->Play(id, loop, true) : Sfx::SoundHandle();
}

void PlayExclusive(const std::string& id)
{
    if (Sfx::SoundManager* sounds = Sfx::SoundManager::Instance()) sounds->PlayExclusive(id, true);
}

} // namespace

void Player::SeedRandom(uint32_t seed)
{
    PlayerRng().Seed(seed);
    // The offset of one keeps the two generators from starting on the same seed, while one seed
    // still restarts both repeatably.
    StatesRng().Seed(seed + 1);
}

double Player::Draw()
{
    return PlayerRng().GetDouble();
}

double Player::StateDraw()
{
    return StatesRng().GetDouble();
}

void Player::SendEvent(int type, float value)
{
    Io::GameEventDispatcher::SendEvent(type, value);
}

Player::Player(const Vec2& position)
    : Player(position, AnimConstants::GAME_CHARACTER_WARRIOR_FILES, AtlasConstants::GAME_CHARACTER_WARRIOR_PATH)
{
}

Player::Player(const Vec2& position, const char* const files[4], const char* atlas)
    : Humanoid(position, files, atlas, 0, 10 * Scale(), "Player", nullptr),
      Io::ProgressObserver(false), m_machine(new Machine(-1)), m_clock(&Zelk::GameClock::NowMs),
      m_walkingSpeed(295 * Scale()),
      m_baseWalkingSpeed(m_walkingSpeed)
{
    // Worlds made without the game around them (tools, tests) have no
    // progress manager to follow.
    if (Io::ProgressManager* progress = Io::ProgressManager::Instance()) m_observing = progress->AddObserver(this);

    // Each id has to be paired with the state class that the rest of the code expects: GetState
    // and its callers use static_cast, so a wrong pairing would not be caught. All ten are in
    // place before the first change is requested.
    m_machine->Register(STATE_IDLE, new PlayerIdle());
    m_machine->Register(STATE_TALK, new PlayerTalk());
    m_machine->Register(STATE_MOVE, new PlayerMove());
    m_machine->Register(STATE_ATTACK, new PlayerAttack(*this));
    m_machine->Register(STATE_STRONG_ATTACK, new PlayerStrongAttack(*this));
    m_machine->Register(STATE_HIT, new PlayerHit());
    m_machine->Register(STATE_HIT_SHOCK, new PlayerHitShock());
    m_machine->Register(STATE_REVIVE, new PlayerRevive());
    m_machine->Register(STATE_LEVEL_UP, new PlayerLevelUp());
    m_machine->Register(STATE_END_LEVEL, new PlayerEndLevel());
    m_machine->RequestChange(STATE_IDLE);

    GetCollisionObject()->m_owner = this;
    for (const char* name : ANIMATIONS) GetSkeleton()->PrepareAnimation(name);

    // Called from a constructor, this runs Player's own version even if a derived class overrides
    // it. It precedes the loading of progress, so saved gear is put on over the defaults and not
    // the other way round.
    EquipDefault();
    SetTurnDelay(0.05f);
    // His states end with his animation, and the strong attack, the
    // level-up, the revive and the victory hold his controls until then: it
    // runs on while he is out of the camera's view (a camera trace away from
    // him), or they would keep the controls for good.
    SetAnimateWhenCulled(true);
    // Inserted before the saved list is read; LoadInventory only adds names, so the starting
    // weapon stays owned whatever the list holds.
    GetOwnedItems(0).insert("Weapon_001");

    Marker* torch = new Marker("game/effects/torch.anm", m_position, 4, true, "game/items/items_atlas.xml@linear");
    torch->GetBehavior().Add(new MarkerBehaviors::AttachToEntity(this, Vec2(0, -5)), "FollowPlayer");
    // The torch is created but not yet added to the world. SetAttachmentVisible does that, and
    // m_torchInWorld tells who has to delete it.
    m_torch = torch;

    WorldMap* world = WorldMap::Instance();
    for (int i = 0; i < HIT_EFFECT_COUNT; ++i) {
        // The modulo starts again from the first file when there are fewer files than the pool's
        // eight effects.
        m_hitEffects[i] = new VisualEffect(AnimConstants::HIT_EFFECT_FILES[i % AnimConstants::HIT_EFFECTS_AMOUNT],
                                           "game/effects/game_effects_atlas.xml@linear", "hit", Vec2(0, 0), 6,
                                           false, true);
        if (world) world->AddEntity(m_hitEffects[i]);
    }

    if (world) world->SetPlayer(this);
    if (Io::ProgressManager* progress = Io::ProgressManager::Instance()) {
        progress->LoadPlayer(this, false);
        progress->LoadEquipment(this, false);
    } else {
        // With no progress manager the hero reads the registry directly.
        LoadInventory();
        LoadPerks();
    }
    LoadParameters();
    // The creature script is asked only once it exists.
    Logic::EntityParamsDb* params = Logic::EntityParamsDb::s_pInstance;
    m_levelCap = params ? params->GetMaxPlayerLevel() : 0;
    // A positive stat replaces the scaled 295 set in the initialiser list. Both speeds change
    // together, because SetTerrain derives the current one from the base one.
    if (GetStat(CA_WALK_SPEED) > 0) m_walkingSpeed = m_baseWalkingSpeed = GetStat(CA_WALK_SPEED);
}

Player::~Player()
{
    for (int id = STATE_COUNT - 1; id >= 0; --id) m_machine->Unregister(id);
    delete m_machine;
    // A torch that is in the world is left to the world map; deleting it here as well would free
    // it twice.
    if (!m_torchInWorld) delete m_torch;
    if (m_observing) {
        if (Io::ProgressManager* progress = Io::ProgressManager::Instance()) progress->RemoveObserver(this);
    }
    WorldMap* world = WorldMap::Instance();
    // The map's pointer is cleared only if it still names this hero, so a successor that has
    // already taken his place stays registered.
    if (world && world->GetPlayer() == this) world->SetPlayer(nullptr);
    // The sparks belong to the world map; without one they are ours.
    if (!world) {
        for (VisualEffect* effect : m_hitEffects) delete effect;
    }
}

PlayerState* Player::GetState(int id) const
{
    return static_cast<PlayerState*>(m_machine->GetState(id));
}

int Player::GetLevel() const
{
    // The level is kept as a float. Adding a half before the cast rounds it, so 4.9999 reads as 5
    // and not 4.
    return static_cast<int>(GetCollectionItem(CI_LEVEL) + 0.5f);
}

void Player::Update(float dt)
{
    Logic::LevelEntities* entities = Logic::LevelEntities::Instance();
    // Counted before the state runs, so that a blow struck during this update sees a fresh number
    // in TakeHit, where two perks depend on it.
    m_enemiesInCombat = entities ? static_cast<int>(entities->CountEnemiesInCombat()) : 0;

    // The machine counts in whole milliseconds: a step of 0.0167 s is passed on as 16.
    m_machine->Update(this, static_cast<int>(static_cast<unsigned>(dt * 1000)));
    Humanoid::Update(dt);
    ResetTimers(dt);
}

void Player::ResetTimers(float dt)
{
    if (m_terrainTime > 0) {
        m_terrainTime -= dt;
        // Water wears off by itself: SetTerrain renews the timer on each call with water, and once
        // the calls stop, this puts the ground speed and step sound back.
        if (m_terrainTime <= 0) SetTerrain(TERRAIN_GROUND);
    }
    // Clamped at zero, the value at which CanBeHit lets blows through again.
    if (m_invulnerabilityTime > 0) m_invulnerabilityTime = std::fmax(0.0f, m_invulnerabilityTime - dt);
    if (m_comboTime > 0) {
        m_comboTime -= dt;
        if (m_comboTime <= 0) EndCombo();
    }
}

void Player::Move(const Vec2& stick)
{
    if (!m_controlsEnabled) {
        // The lunge still applies while the stick is ignored, so a state that holds the controls
        // can carry the hero forward.
        SetVelocity(m_lungeVelocity);
        return;
    }
    const int current = GetCurrentStateId();
    const bool zero = stick.x == 0 && stick.y == 0;
    // Only idling and talking give way to walking. Any other state keeps running, though the
    // velocity set below still follows the stick.
    if ((current == STATE_IDLE || current == STATE_TALK) && !zero) m_machine->RequestChange(STATE_MOVE);
    Vec2 direction(0, 0);
    const float length = stick.Length();
    // Only the direction of the stick counts, not how far it is pushed. A stick of (3, 4) has
    // length 5 and becomes (0.6, 0.8); at a walking speed of 295 and a bonus of 0.2 the speed is
    // 354, giving (212.4, 283.2). The length test avoids dividing by almost nothing.
    if (!zero && length > TINY) direction = stick / length;
    SetVelocity(m_lungeVelocity + direction * (m_walkingSpeed * (1 + m_speedBonus)));
}

void Player::SetClock(Clock clock)
{
    m_clock = clock ? clock : &Zelk::GameClock::NowMs;
}

void Player::Attack()
{
    if (GetCurrentStateId() == STATE_ATTACK || !m_controlsEnabled) {
        // A press that cannot start an attack now is remembered, and FinishAction may still turn
        // it into the next one.
        m_lastAttackPress = Now();
        return;
    }
    m_machine->RequestChange(ChooseAttackState());
}

int Player::ChooseAttackState()
{
    // The ordinary attack state decides whether a strong attack is due, so it is asked even when
    // another state is current.
    PlayerAttack* attack = static_cast<PlayerAttack*>(GetState(STATE_ATTACK));
    return attack && attack->IsStrongAttackDue() ? STATE_STRONG_ATTACK : STATE_ATTACK;
}

void Player::FinishAction()
{
    // When he is already idle there is no action to end, and a recent press must not start an
    // attack from here.
    if (GetCurrentStateId() == STATE_IDLE) return;
    // A press at most 99 ms old chains into another attack. With a press at 5000, an action ending
    // at 5080 gives 80 and attacks again, while one ending at 5100 gives 100 and goes idle.
    const uint64_t d = Now() - m_lastAttackPress;
    m_machine->RequestChange(d <= 99 ? ChooseAttackState() : static_cast<int>(STATE_IDLE));
}

void Player::EndLevel()
{
    m_machine->RequestChange(STATE_END_LEVEL);
}

void Player::OnResume()
{
    const int current = GetCurrentStateId();
    // A level-up or victory already under way is left to run on instead of being restarted.
    if (current == STATE_LEVEL_UP || current == STATE_END_LEVEL) return;
    PlayerEndLevel* endLevel = static_cast<PlayerEndLevel*>(GetState(STATE_END_LEVEL));
    if (endLevel && !endLevel->IsDone()) m_machine->RequestChange(STATE_END_LEVEL);
}

// Works out the damage of the hero's own blow on the target, from the humanoid's figure and his
// multipliers. The bonuses multiply each other: a base of 10 in a strong attack without Ground
// Slam is 15, and Furious with value 5 at a combo of 4 adds 20 percent, making 18.
float Player::TakeHit(Humanoid* target)
{
    float d = Humanoid::TakeHit(target);
    if (GetCurrentStateId() == STATE_STRONG_ATTACK) {
        d *= 1.5f;
        if (PerkPtr slam = GetPerk(Logic::Perk::GROUND_SLAM)) d *= 0.01f * (100 + slam->GetValue(0));
    }
    if (PerkPtr furious = GetPerk(Logic::Perk::FURIOUS)) d *= 0.01f * (100 + furious->GetValue(0) * m_comboCount);
    if (PerkPtr assassin = GetPerk(Logic::Perk::ASSASSIN)) {
        // Having no enemy in combat satisfies this as well as having exactly one.
        if (m_enemiesInCombat <= 1) d *= 0.01f * (100 + assassin->GetValue(0));
    }
    if (PerkPtr brawler = GetPerk(Logic::Perk::BRAWLER)) {
        // The perk's second value is the least number of enemies needed, rounded to a whole
        // number; the first is the percentage.
        if (m_enemiesInCombat >= static_cast<int>(brawler->GetValue(1) + 0.5f)) d *= 0.01f * (100 + brawler->GetValue(0));
    }
    return d;
}

bool Player::CanBeHit()
{
    return m_hittable && m_invulnerabilityTime <= 0;
}

void Player::ReceiveDamage(const Vec2& impulse, float damage, Humanoid* attacker)
{
    if (!CanBeHit()) return;
    // The combo ends and the half second of invulnerability starts before the perks are rolled, so
    // a reflected or blocked blow has both effects too.
    EndCombo();
    m_invulnerabilityTime = 0.5f;

    if (attacker) {
        if (PerkPtr divine = GetPerk(Logic::Perk::DIVINE_ARMOR)) {
            // The value is a chance in percent: at 20, draws up to 0.2 reflect. The attacker then
            // gets the full damage with the impulse reversed, and the hero loses no life.
            if (Draw() * 100 <= divine->GetValue(0)) {
                attacker->ReceiveDamage(-impulse, damage, this);
                if (attacker->GetSkeleton()) attacker->GetSkeleton()->Flash(Zelk::Color(255, 0, 0, 255), 0.3f);
                return;
            }
        }
    }
    if (PerkPtr block = GetPerk(Logic::Perk::BLOCK)) {
        if (Draw() * 100 <= block->GetValue(0)) {
            static const char* const BLOCK_SOUNDS[2] = {"SFX_PLAYER_BLOCK_1", "SFX_PLAYER_BLOCK_2"};
            PlaySound(BLOCK_SOUNDS[TableIndex(Draw(), 2)], false);
            ShowFloatingText(Zelk::g_textDict ? Zelk::g_textDict->Get("IDS_NOTIFY_BLOCK") : Zelk::WideString(U"IDS_NOTIFY_BLOCK"));
            return;
        }
    }

    const float lifeMax = GetStat(CA_LIFE_MAX);
    const float before = lifeMax > 0 ? GetStat(CA_LIFE) / lifeMax : 0;
    Humanoid::ReceiveDamage(impulse, damage, attacker);
    // The hit state is handed the blow before the change to it is requested, so the data is there
    // when it starts.
    static_cast<PlayerHit*>(GetState(STATE_HIT))->SetHit(impulse, damage);
    m_machine->RequestChange(STATE_HIT);
    const float after = lifeMax > 0 ? GetStat(CA_LIFE) / lifeMax : 0;
    // Comparing the shares before and after makes the line sound only on crossing a fifth of full
    // life: going from 25 to 15 of 100 speaks, going from 15 to 10 does not. A maximum of zero
    // gives 0 both times and stays silent.
    if (before > 0.2f && after <= 0.2f) PlayExclusive(GetVoiceLine(VOICE_HEALTH));
}

bool Player::GetHitArea(Pellux::Scene::OBB2& area)
{
    return GetLayerBounds("hit_area", area);
}

bool Player::GetBodyArea(Pellux::Scene::OBB2& area)
{
    if (!CanBeHit()) return false;
    // Slot 1 is the breastplate, as in EquipDefault. Its modifier names the skeleton layer to
    // measure, and armor without one falls back to the bare torso.
    const std::string& torso = GetArmorRecord(1).GetGfxModifier();
    return GetLayerBounds(torso.empty() ? "torso_base" : torso.c_str(), area);
}

void Player::EquipWeapon(const Logic::Weapon& weapon)
{
    // The humanoid swaps the weapon picture in every facing.
    Humanoid::EquipWeapon(weapon);
    LoadParameters();
}

void Player::EquipDefault()
{
    // Copies of the database records; nothing is worn yet, so nothing is
    // re-skinned.
    Logic::CharacterDatabase* db = Logic::CharacterDatabase::Instance();
    Logic::Weapon weapon;
    // The humanoid's version is called directly to skip the LoadParameters in the hero's override;
    // the constructor loads them once everything is in place. A record that is not found leaves
    // its slot alone.
    if (db->GetWeapon(GetTypeName(), "Weapon_001", weapon)) Humanoid::EquipWeapon(weapon);
    static const char* const ARMOR[ARMOR_SLOTS] = {"ArmorHelmet_001", "ArmorBrestplate_001", "ArmorBoots_001"};
    for (int type = 0; type < ARMOR_SLOTS; ++type) {
        Logic::Armor armor;
        if (db->GetArmor(GetTypeName(), ARMOR[type], armor)) Humanoid::EquipArmor(type, armor);
    }
}

std::string Player::GetSwingSound() const
{
    return GetWeaponRecord().GetSwingSoundId();
}

void Player::Heal(float amount, bool showText)
{
    const float before = GetStat(CA_LIFE);
    Humanoid::Heal(amount, showText);
    // Sent only if the life really changed. The event carries the amount asked for, not the
    // difference.
    if (GetStat(CA_LIFE) != before) SendEvent(EVENT_HEALED, amount);
}

void Player::RegisterComboHit()
{
    ++m_comboCount;
    // Every hit restarts the window instead of adding to it. It lasts 2 s, or 3 s with a Combo
    // Master value of 50.
    m_comboTime = 2.0f;
    if (PerkPtr master = GetPerk(Logic::Perk::COMBO_MASTER)) m_comboTime *= 0.01f * (100 + master->GetValue(0));
    SendEvent(EVENT_COMBO_HIT, static_cast<float>(m_comboCount));
}

void Player::EndCombo()
{
    // Without a running combo no event goes out, so a second call has no effect.
    if (m_comboCount == 0) return;
    SendEvent(EVENT_COMBO_END, static_cast<float>(m_comboCount));
    m_comboCount = 0;
    m_comboTime = 0;
}

bool Player::ShowHitEffect(const Vec2& target)
{
    // The search starts at a random effect and goes round the pool once: from 6 it tries 6, 7, 0
    // and so on, and takes the first that is not playing. If all eight are busy, no spark is shown
    // and the result is false.
    const int start = TableIndex(Draw(), HIT_EFFECT_COUNT);
    for (int k = 0; k < HIT_EFFECT_COUNT; ++k) {
        VisualEffect* effect = m_hitEffects[(start + k) % HIT_EFFECT_COUNT];
        if (!effect || effect->IsPlaying()) continue;
        const Vec2 d = target - m_position;
        const float length = d.Length();
        const Vec2 direction = length > TINY ? d / length : Vec2(0, 0);
        // The spark appears a fixed distance from the hero towards the target, not on the target.
        // If both stand on the same spot, it appears on the hero.
        effect->SetPosition(m_position + direction * (120 * Scale()));
        effect->Play();
        return true;
    }
    return false;
}

void Player::PushBackMonsters(float force)
{
    Logic::LevelEntities* entities = Logic::LevelEntities::Instance();
    if (!entities) return;
    const float reach = 400 * Scale();
    for (Entity* entity : entities->GetCommonMonsters()) {
        CommonEnemy* monster = dynamic_cast<CommonEnemy*>(entity);
        if (!monster || monster->IsDead()) continue;
        const Vec2 d = monster->m_position - m_position;
        const float length = d.Length();
        if (length > reach) continue;
        // The push is equally strong anywhere within reach. A monster on the hero's own spot has
        // no direction to go, so it gets a zero push but is still stunned.
        const Vec2 push = length > TINY ? d / length * force : Vec2(0, 0);
        // A knock-back without damage that stuns: the monster reels even
        // when it was already reeling from a blow.
        monster->OnHit(push);
    }
}

void Player::Revive()
{
    RegisterInLevel();
    SetStat(CA_LIFE, GetStat(CA_LIFE_MAX));
    PushBackMonsters(3 * GetStat(CA_KNOCKBACK));
    // This may be called when the revive state is already current, which must not be asked for
    // again.
    if (GetCurrentStateId() != STATE_REVIVE) m_machine->RequestChange(STATE_REVIVE);
}

void Player::SetTerrain(int terrain)
{
    // Any value other than water counts as ground.
    m_terrain = terrain == TERRAIN_WATER ? TERRAIN_WATER : TERRAIN_GROUND;
    if (terrain == TERRAIN_WATER) {
        // Both branches start from the base speed, so repeated calls in water do not halve it
        // again and again.
        m_walkingSpeed = GetPerk(Logic::Perk::SWIMMER) ? m_baseWalkingSpeed : m_baseWalkingSpeed * 0.5f;
        m_terrainTime = 0.2f;
        m_stepSound = "SFX_PLAYER_MOVE_WATER";
        return;
    }
    m_terrainTime = 0;
    m_stepSound = "SFX_PLAYER_MOVE_GRASS";
    m_walkingSpeed = m_baseWalkingSpeed;
}

void Player::SetAttachmentVisible(int index, bool visible)
{
    // The torch is the only attachment.
    if (index != 0 || m_torchInWorld == visible) return;
    WorldMap* world = WorldMap::Instance();
    if (!world) return;
    if (visible) {
        world->AddEntity(m_torch);
    } else {
        // The torch is taken out but kept alive: the hero still holds the pointer, to show it
        // again or to delete it in his destructor.
        world->RemoveEntity(m_torch, false);
    }
    m_torchInWorld = visible;
}

std::string Player::GetRandomHitSound()
{
    return "SFX_PLAYER_HIT_" + std::to_string(TableIndex(Draw(), 6) + 1);
}

std::string Player::GetVoiceLine(int kind)
{
    if (kind < 0 || kind > VOICE_PAUSE) return std::string();
    // Seeded from the clock for this one call: two asks within the same
    // second give the same line (under a run seed, from that seed).
    Zelk::RNG rng;
    // The remainder runs from 0 to one less than the count, so for the three chest lines it
    // becomes 1 to 3.
    return VOICE_PREFIX[kind] + std::to_string(rng.GetInt() % static_cast<uint32_t>(VOICE_COUNT[kind]) + 1);
}

void Player::SayVoiceLine(int kind)
{
    PlayExclusive(GetVoiceLine(kind));
    // If he is already talking, only the sound is played and the state is not asked for again.
    if (GetCurrentStateId() != STATE_TALK) m_machine->RequestChange(STATE_TALK);
}

void Player::PlayForced(const std::string& id)
{
    PlaySound(id, false);
}

} // namespace World
} // namespace Skirmer

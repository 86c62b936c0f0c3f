#pragma once
// The hero: the one humanoid the user steers. To the humanoid it adds a
// ten-state behaviour machine (PlayerStates.h), an attack entry that chains
// a press made late in an attack into the next one, a lunge added to the
// stick-driven velocity, terrain-dependent speed and step sound, the hero's
// own damage multipliers and perk reactions, half a second of
// invulnerability after each hit, block and reflect, combo counting, hit
// sparks, voice lines, a torch for the night and the revive.
//
// Its progress (collection values mirrored from the registry, owned item
// sets, perks, level rules) is in PlayerProgress.cpp.
#include <cstdint>
#include <map>
#include <string>

#include "pellux/patterns/StateMachine.h"
#include "skirmer/common/Collectibles.h"
#include "skirmer/io/ProgressHolder.h"
#include "skirmer/io/ProgressObserver.h"
#include "skirmer/sfx/SoundManager.h"
#include "skirmer/world/objects/active_entities/Humanoid.h"

namespace Zelk {
class RNG;
}

namespace Skirmer {
namespace World {

class PlayerState;
class VisualEffect;

class Player : public Humanoid, public Io::ProgressObserver, public Io::ProgressHolder {
public:
    typedef Pellux::Patterns::StateMachine<Player, int> Machine;

    enum StateId {
        STATE_IDLE = 0, STATE_TALK, STATE_MOVE, STATE_ATTACK, STATE_STRONG_ATTACK, STATE_HIT, STATE_HIT_SHOCK,
        STATE_REVIVE, STATE_LEVEL_UP, STATE_END_LEVEL, STATE_COUNT
    };
    enum Terrain { TERRAIN_GROUND = 0, TERRAIN_WATER = 1 };
    enum VoiceKind { VOICE_CHEST = 0, VOICE_COMPLETE, VOICE_ENTER, VOICE_HEALTH, VOICE_LEVEL, VOICE_PAUSE };
    enum PerkState { PERK_OWNED = 0, PERK_AVAILABLE = 1, PERK_LOCKED = 2 };
    enum { HIT_EFFECT_COUNT = 8 };
    // Game events sent for the hero.
    enum { EVENT_HIT = 15, EVENT_HEALED = 16, EVENT_COMBO_HIT = 29, EVENT_COMBO_END = 30 };

    // A clock in milliseconds; the attack windows are measured on it.
    typedef uint64_t (*Clock)();

    // Becomes the player of the current world map; loads its progress.
    explicit Player(const Vec2& position);
    ~Player() override;

    void Update(float dt) override;
    void Move(const Vec2& stick) override;
    void Attack() override;
    float TakeHit(Humanoid* target) override;
    bool CanBeHit() override;
    void ReceiveDamage(const Vec2& impulse, float damage, Humanoid* attacker) override;
    bool GetHitArea(Pellux::Scene::OBB2& area) override;
    bool GetBodyArea(Pellux::Scene::OBB2& area) override;
    void EquipWeapon(const Logic::Weapon& weapon) override;
    void Heal(float amount, bool showText) override;
    void OnPerkAdded(Logic::Perk* perk) override;
    void OnPerkRemoved(Logic::Perk* perk) override;

    virtual void Revive();
    virtual void SetCollectionItem(int index, float value);
    virtual void AddCollectionItem(int index, float delta);
    virtual void AddOwnedItem(int storeType, const std::string& name);
    void OnResume() override;
    void OnCollectibleChanged(int index, float value) override;
    virtual void EquipDefault();
    // One of the swing sounds of the equipped weapon's trail.
    std::string GetSwingSound() const;
    virtual int ChooseAttackState();

    // The hero's clock: the engine's unless another is set (null puts the
    // engine's back).
    void SetClock(Clock clock);
    uint64_t Now() const { return m_clock(); }

    // Control.
    void FinishAction();
    void SetControlsEnabled(bool on) { m_controlsEnabled = on; }
    bool AreControlsEnabled() const { return m_controlsEnabled; }
    void SetHittable(bool on) { m_hittable = on; }
    bool IsHittable() const { return m_hittable; }
    void SetLungeVelocity(const Vec2& v) { m_lungeVelocity = v; }
    const Vec2& GetLungeVelocity() const { return m_lungeVelocity; }
    void EndLevel();
    void SetTerrain(int terrain);
    int GetTerrain() const { return m_terrain; }
    void SetAttachmentVisible(int index, bool visible);
    bool IsAttachmentVisible(int index) const { return index == 0 && m_torchInWorld; }
    void SetSpeedBonus(float bonus) { m_speedBonus = bonus; }
    float GetSpeedBonus() const { return m_speedBonus; }

    // Queries.
    int GetCurrentStateId() const { return m_machine->GetCurrentId(); }
    Machine& GetMachine() { return *m_machine; }
    PlayerState* GetState(int id) const;
    float GetWalkingSpeed() const { return m_walkingSpeed; }
    std::string GetMoveSound() const { return m_stepSound; }
    static const char* GetLevelUpSound() { return "SFX_PLAYER_LEVELUP"; }
    static const char* GetWinSound() { return "SFX_PLAYER_WIN"; }
    static const char* GetReviveSound() { return "SFX_PLAYER_REVIVE"; }
    std::string GetRandomHitSound();
    // A line of the kind (VoiceKind); empty for other kinds.
    static std::string GetVoiceLine(int kind);
    void SayVoiceLine(int kind);
    uint64_t GetLastAttackPress() const { return m_lastAttackPress; }
    float GetInvulnerabilityTime() const { return m_invulnerabilityTime; }
    int GetComboCount() const { return m_comboCount; }
    float GetComboTime() const { return m_comboTime; }
    int GetEnemiesInCombat() const { return m_enemiesInCombat; }
    VisualEffect* GetHitEffect(int i) const { return i >= 0 && i < HIT_EFFECT_COUNT ? m_hitEffects[i] : nullptr; }
    // The level, as the creature script and the game data read it.
    int GetLevel() const;

    // Combat.
    void RegisterComboHit();
    void EndCombo();
    bool ShowHitEffect(const Vec2& target);
    void PushBackMonsters(float force);

    // Progress (PlayerProgress.cpp).
    void SaveInventory() override;
    void LoadInventory() override;
    void SavePerks() override;
    void LoadPerks() override;
    // The current world map's player as the game data and the screens see
    // it: its level, 0 without a player, and the values of the perks it
    // owns (false without a player or without such a perk).
    static float CurrentLevel();
    static bool CurrentPerkValue(int kind, unsigned int index, float& value);
    // The character database's "Player" pieces.
    void EquipSavedWeapon(const char* id) override;
    void EquipSavedArmor(int type, const char* id) override;
    std::string EquippedWeaponId() const override;
    std::string EquippedArmorId(int type) const override;
    void SaveOwnedItems(int storeType);
    float GetLevelUpRequirement();
    bool HasReachedLevelCap() const;
    bool IsBossFightAvailable();
    int LevelUp();
    int GetPerkState(const Logic::Perk& perk) const;
    int GetLevelCap() const { return m_levelCap; }
    void SetLevelCap(int cap);

    // The random draws of the hero's rolls (block, reflect, sparks) and of
    // its states, restarted for tests.
    static void SeedRandom(uint32_t seed);
    static double Draw();
    static double StateDraw();

protected:
    // The same drawn with another character (up, down, left and right
    // animation files and its atlas) in place of the warrior.
    Player(const Vec2& position, const char* const files[4], const char* atlas);

private:
    void ResetTimers(float dt);
    void PlayForced(const std::string& id);
    static void SendEvent(int type, float value);

    Machine* m_machine;
    Clock m_clock;
    Vec2 m_lungeVelocity = Vec2(0, 0);
    float m_speedBonus = 0;
    float m_walkingSpeed;
    float m_baseWalkingSpeed;
    float m_terrainTime = 0;
    int m_terrain = TERRAIN_GROUND;
    std::string m_stepSound = "SFX_PLAYER_MOVE_GRASS";
    uint64_t m_lastAttackPress = 0;
    bool m_controlsEnabled = true;
    bool m_hittable = true;
    float m_invulnerabilityTime = 0;
    int m_comboCount = 0;
    float m_comboTime = 0;
    int m_levelCap = 0;
    int m_enemiesInCombat = 0;
    ActiveEntity* m_torch = nullptr;
    bool m_torchInWorld = false;
    VisualEffect* m_hitEffects[HIT_EFFECT_COUNT] = {};
    bool m_observing = false;
    Sfx::SoundHandle m_moneySound;
};

} // namespace World
} // namespace Skirmer

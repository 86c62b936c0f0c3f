#pragma once
// The base of every character: a four-facing skeletal animation, a circular
// collision shape, movement with collision and automatic facing, twenty
// numeric stats that the creature script fills, equipment, perks, poison and
// regeneration, a marker over the head, death bookkeeping and loot.
//
// It keeps the level's books (statistics and entity lists), loads its
// parameters from the creature script and rolls its collectible drops
// itself; the daylight setting and whether dropped loot expires, which the
// game above the world keeps, come through Services::CreatureLinks(), which
// tests replace with a Services::Scope. The creature script sees the
// humanoid as its "Humanoid" class.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "skirmer/logic/Armor.h"
#include "skirmer/logic/Perk.h"
#include "skirmer/logic/ScriptHumanoid.h"
#include "skirmer/logic/Weapon.h"
#include "skirmer/world/factories/DropItem.h"
#include "skirmer/world/objects/active_entities/ActiveEntity.h"
#include "zelk/base/NarrowString.h"
#include "zelk/base/RefCounter.h"
#include "zelk/graphics/Color.h"

namespace Zelk {
class Surface;
}

namespace Pellux {
namespace Scene {
class OBB2;
}
} // namespace Pellux

namespace Skirmer {
namespace Scene {
class SkeletonAnim;
class SkeletonAnimDirected;
} // namespace Scene

namespace World {

class Humanoid;
class Marker;

// Updated with its humanoid every frame (the player's user controller).
class HumanoidController {
public:
    virtual ~HumanoidController() {}
    virtual void Update(Humanoid* owner, float dt) = 0;
};

class Humanoid : public ActiveEntity, public Logic::ScriptHumanoid {
public:
    enum CharacterAttrib {
        CA_LIFE = 0, CA_LIFE_MAX, CA_BASE_STRENGTH, CA_STRENGTH, CA_BASE_DEFENSE, CA_DEFENSE, CA_STAMINA,
        CA_WALK_SPEED, CA_CHASE_SPEED, CA_BASE_DAMAGE, CA_KNOCKBACK, CA_ATTACK_DELAY, CA_DAMAGE_MULTIPLIER,
        CA_ARMOR_MULTIPLIER, CA_CASH_IN_COIN, CA_XP_IN_STAR, CA_COINS_DROP, CA_STARS_DROP, CA_REVIVE_COST,
        CA_RESTORE_ENERGY_COST, CA_COUNT
    };
    enum { FACING_UP = 0, FACING_DOWN = 1, FACING_LEFT = 2, FACING_RIGHT = 3 };
    enum { COLLECTION_COUNT = 6, ITEM_KINDS = 6, ARMOR_SLOTS = 3 };
    typedef Zelk::SmartPtr<Logic::Perk> PerkPtr;
    // One item of prepared loot, fixed when the creature is made: a pickup
    // kind, its worth and the drop bonus in force then (a potion bought
    // later changes nothing), or a pickup already made (a collectible).
    struct Drop {
        std::string kind;
        float value;
        float bonus = 0.0f;
        Zelk::SmartPtr<World::DropItem> item;
    };

    static const Vec2 s_dirFacingVecs[4];
    static const Zelk::Color LOW_LIFE_RED;
    static const Zelk::Color CRITICAL_RED;
    static const Zelk::Color POISON_GREEN;

    // files: up, down, left, right (null entries skipped); atlas, typeName
    // and statsId may be null. Registers with the level's books; the
    // parameters are loaded by the subclass with LoadParameters.
    Humanoid(const Vec2& position, const char* const files[4], const char* atlas, int tier, float radius,
             const char* typeName, const char* statsId);
    ~Humanoid() override;

    Scene::RenderObject* GetRenderObject() override;
    Scene::CollisionObject* GetCollisionObject() override { return m_collision; }
    Scene::SkeletonAnimDirected* GetSkeleton() const { return m_skeleton; }

    // Also sets speed, heading and (by the facing rule) the facing.
    void SetVelocity(const Vec2& velocity) override;
    virtual bool IsSolid() const;
    void Update(float dt) override;
    virtual void Render(Zelk::Surface& target);
    virtual void Move(const Vec2&) {}
    virtual void Attack() {}
    // The damage this humanoid deals to the target with one blow.
    virtual float TakeHit(Humanoid* target);
    virtual bool CanBeHit() { return true; }
    virtual bool IgnoresNonSolidObstacles() { return false; }
    virtual void ReceiveDamage(const Vec2& impulse, float damage, Humanoid* attacker);
    virtual bool GetHitArea(Pellux::Scene::OBB2&) { return false; }
    virtual bool GetBodyArea(Pellux::Scene::OBB2&) { return false; }
    virtual float GetSpeed() const { return m_speed; }
    virtual void SetMoveDirection(const Vec2& heading);
    virtual void SetSpeed(float speed);
    virtual void SetTurnDelay(float seconds) { m_turnDelay = seconds; }
    virtual void EquipWeapon(const Logic::Weapon& weapon);
    virtual void EquipArmor(int type, const Logic::Armor& armor);
    virtual void CreateDrops();
    // Puts one item of loot on the ground at the point, in the current
    // world map (nothing without one): the prepared pickup, or a new one of
    // the drop's kind, which expires as usual unless the game keeps dropped
    // loot (CreatureLinks::DropsExpire).
    static void DropLoot(const Drop& drop, const Vec2& at);
    // How far the humanoid can go along the unit direction, at most
    // maximum, before its circle comes within margin of a static shape.
    virtual float GetFreeDistance(const Vec2& direction, float maximum, float margin);
    virtual float GetCollisionRadius() const { return m_radius; }
    virtual void Heal(float amount, bool showText);
    virtual void ApplyPoison(float damage, float period);
    virtual bool IsPoisoned() const { return m_poisonDamage > 0; }
    virtual void CurePoison() { m_poisonDamage = 0; }
    virtual void StartRegeneration(float amount, float period);
    virtual bool IsRegenerating() const { return m_regenAmount > 0; }
    virtual void StopRegeneration() { m_regenAmount = 0; }
    virtual void LoadParameters();
    virtual void ApplyPerkModifiers();
    virtual void Die();
    virtual void OnPerkAdded(Logic::Perk* perk);
    virtual void OnPerkRemoved(Logic::Perk* perk);

    void SetPosition(const Vec2& position);
    // Shows the facing at once, keeping the playback time.
    void SetDirection(int facing);
    int GetDirection() const { return m_facing; }
    bool PlayAnimation(const char* name, bool loop);
    Scene::SkeletonAnim* GetCurrentAnimation() const;
    // The oriented box of the first layer showing the image, moved to the
    // humanoid; false when no layer shows it.
    bool GetLayerBounds(const char* image, Pellux::Scene::OBB2& box);
    static int DirectionFromVector(const Vec2& v);

    const Vec2& GetHeading() const { return m_heading; }
    float GetStat(int index) const { return index >= 0 && index < CA_COUNT ? m_stats[index] : 0.0f; }
    void SetStat(int index, float value)
    {
        if (index >= 0 && index < CA_COUNT) m_stats[index] = value;
    }
    float GetCollectionItem(int index) const
    {
        return index >= 0 && index < COLLECTION_COUNT ? m_collection[index] : 0.0f;
    }
    void SetCollectionItem(int index, float value)
    {
        if (index >= 0 && index < COLLECTION_COUNT) m_collection[index] = value;
    }
    std::set<std::string>& GetOwnedItems(int kind) { return m_owned[kind >= 0 && kind < ITEM_KINDS ? kind : 0]; }
    const Logic::Weapon& GetWeaponRecord() const { return m_weapon; }
    const Logic::Armor& GetArmorRecord(int type) const { return m_armor[type >= 0 && type < ARMOR_SLOTS ? type : 0]; }
    int GetTier() const { return m_tier; }
    const std::string& GetTypeName() const { return m_typeName; }
    const std::string& GetStatsId() const { return m_statsId; }
    bool IsDead() const { return m_dead; }
    const std::vector<Drop>& GetDrops() const { return m_drops; }
    std::vector<Drop>& GetDrops() { return m_drops; }

    // Null when the humanoid has no perk of that kind.
    PerkPtr GetPerk(int type) const;
    const std::map<int, PerkPtr>& GetPerks() const { return m_perks; }
    // Replaces a perk of the same kind; a null perk is ignored.
    void AddPerk(const PerkPtr& perk);

    // Disables and forgets a marker already attached; a new one is placed
    // over the head, shown and handed to the world map. Null detaches.
    void AttachMarker(Marker* marker);
    void DetachMarker();
    Marker* GetMarker() const { return m_marker; }
    // Repeats the constructor's registration with the level (revival).
    void RegisterInLevel();
    // A rising text over the humanoid.
    void ShowFloatingText(const Zelk::WideString& text);

    void AddController(HumanoidController* controller) { m_controllers.push_back(controller); }
    void RemoveController(HumanoidController* controller);

    void SetCollideWithStatic(bool on) { m_collideStatic = on; }
    void SetCollideWithMovers(bool on) { m_collideMovers = on; }
    void SetAnimateWhenCulled(bool on) { m_animateWhenCulled = on; }
    void SetAnimSpeedFromVelocity(bool on) { m_animSpeedFromVelocity = on; }
    void SetAutomaticFacing(bool on) { m_automaticFacing = on; }
    int GetWantedFacing() const { return m_wantedFacing; }

    // The creature script's view.
    float* GetStats() override { return m_stats; }
    const float* GetCollection() override { return m_collection; }
    Logic::ScriptItem* GetArmorItem(int slot) override;
    Logic::ScriptItem* GetWeaponItem() override { return &m_weapon; }
    int GetTierValue() override;

    // Restarts the random sequence of the fight rolls and turn sides (tests).
    static void SeedRandom(unsigned seed);
    static double Random();

protected:
    void Flash(const Zelk::Color& color);
    // Equips the type's base weapon, breastplate, helmet and boots from the
    // character database, each only when the database has it (a missing one
    // leaves its record as it was); the caller loads the parameters after
    // whatever else it equips.
    void EquipBaseSet();

    Vec2 m_heading = Vec2(0, 0);
    float m_speed = 0.0f;

private:
    void ApplyFacingRule();
    void PlaceMarker(bool setHeight);
    void FollowPosition();
    void TickPoisonAndRegeneration(float dt);

    std::vector<HumanoidController*> m_controllers;
    Scene::SkeletonAnimDirected* m_skeleton = nullptr;
    Scene::CollisionObject* m_collision = nullptr;
    std::string m_typeName;
    float m_stats[CA_COUNT] = {};
    std::set<std::string> m_owned[ITEM_KINDS];
    float m_collection[COLLECTION_COUNT] = {};
    Logic::Weapon m_weapon;
    Logic::Armor m_armor[ARMOR_SLOTS];
    std::string m_statsId;
    int m_tier;
    std::map<int, PerkPtr> m_perks;
    float m_poisonDamage = 0, m_poisonTimer = 0, m_poisonPeriod = 0;
    float m_regenAmount = 0, m_regenTimer = 0, m_regenPeriod = 0;
    bool m_collideStatic = true;
    bool m_collideMovers = true;
    bool m_animateWhenCulled = false;
    bool m_animSpeedFromVelocity = false;
    int m_facing = 0;
    int m_wantedFacing = 0;
    float m_turnDelay = 0;
    float m_turnTimer = 0;
    bool m_automaticFacing = true;
    float m_radius;
    Marker* m_marker = nullptr;
    bool m_dead = false;
    std::vector<Drop> m_drops;
};

} // namespace World
} // namespace Skirmer

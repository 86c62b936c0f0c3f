// The hooks of the play flow joined to the services that own them: the
// current world's player (life, level-up, revive, healing, voice lines, the
// end of a level), the mission solver, the quest manager and the potions.
// The collection stays with the registry defaults, which the progress
// manager and the player mirror. Dead monsters' loot becomes pickups from
// the drop factory, and their flies bugs in the current world. The store
// and the quests see the current world's player as their customer. The
// creature script says which common monsters a level may draw.
#include "skirmer/game_states/PlayHooks.h"
#include "skirmer/io/ProgressManager.h"
#include "skirmer/logic/LogicHooks.h"
#include "skirmer/logic/LevelStats.h"
#include "skirmer/logic/DropItemFactory.h"
#include "skirmer/logic/PotionDb.h"
#include "skirmer/logic/QuestManager.h"
#include "skirmer/logic/missions/MissionFactories.h"
#include "skirmer/logic/missions/MissionLinks.h"
#include "skirmer/logic/missions/MissionSolver.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/Bug.h"
#include "skirmer/world/objects/active_entities/CommonEnemy.h"
#include "skirmer/world/objects/active_entities/Player.h"

namespace Skirmer {

namespace {

World::Player* Hero()
{
    World::WorldMap* world = World::WorldMap::Instance();
    return world ? world->GetPlayer() : nullptr;
}

float Stat(int index)
{
    World::Player* hero = Hero();
    return hero ? hero->GetStat(index) : 0.0f;
}

float HeroLife() { return Stat(World::Humanoid::CA_LIFE); }
float HeroMaxLife() { return Stat(World::Humanoid::CA_LIFE_MAX); }

float HeroLevelUpRequirement()
{
    World::Player* hero = Hero();
    const float requirement = hero ? hero->GetLevelUpRequirement() : 1.0f;
    return requirement >= 1.0f ? requirement : 1.0f;
}

void HeroLevelUp()
{
    if (World::Player* hero = Hero()) hero->LevelUp();
}

bool HeroBossFightAvailable()
{
    World::Player* hero = Hero();
    return hero && hero->IsBossFightAvailable();
}

void HeroRevive()
{
    if (World::Player* hero = Hero()) hero->Revive();
}

void HeroEndLevel()
{
    if (World::Player* hero = Hero()) hero->EndLevel();
}

void HeroVoiceLine(int line)
{
    if (World::Player* hero = Hero()) hero->SayVoiceLine(line);
}

void HeroHeal(float amount)
{
    if (World::Player* hero = Hero()) hero->Heal(amount, true);
}

Logic::MissionSolver* Missions() { return Logic::MissionSolver::Instance(); }

void LoadMissions(const std::string& path) { Missions()->LoadFromFile(path.c_str()); }
void LoadMissionsFromStream(Zelk::File* stream) { Missions()->LoadFromStream(stream); }
void RemoveMissionsOfType(int type) { Missions()->RemoveMissionsOfType(type); }

bool IsMissionActive(const std::string& name)
{
    const Logic::Mission* mission = Missions()->FindMission(name);
    return mission && mission->IsActive();
}

void SetMissionActive(const std::string& name, bool active) { Missions()->SetMissionActive(name, active); }
void UpdateMissions(float dt) { Missions()->Update(dt); }

void SetQuestsActive(bool active) { Logic::QuestManager::Instance()->SetQuestsActive(active); }
void UpdateDailyQuests() { Logic::QuestManager::Instance()->UpdateDailyQuests(); }
void UpdateQuests(float dt) { Logic::QuestManager::Instance()->Update(dt); }

// The objectives that count the level's monsters read the level statistics.
void UpdatePotions(Logic::PotionScreen* screen, float dt) { Logic::PotionDb::Instance()->Update(screen, dt); }

// One item of a dead monster's loot, dropped where it died.
void DropLoot(const World::Humanoid::Drop& drop, const World::Entity::Vec2& position)
{
    // The pickup joins the current world map; without one there is nothing to drop into.
    if (!World::WorldMap::Instance()) return;
    if (drop.item) {
        drop.item->Drop(position);
        return;
    }
    Zelk::SmartPtr<Logic::DropItem> item =
        Logic::DropItemFactory::Instance()->SpawnPickup(drop.kind, drop.value, drop.bonus);
    if (item) item->Drop(position);
}

// Flies that swarm over a carcass, on the render layer above the ground.
void ReleaseFlies(int count, const Pellux::Scene::AABB2& box)
{
    const int FLY_LAYER = 5;
    World::WorldMap* world = World::WorldMap::Instance();
    if (!world) return;
    for (int i = 0; i < count; ++i)
        world->AddEntity(new World::Bug(box, World::Bug::S_FLY_BEHAVIOR, World::Bug::DEFAULT_IMAGE, FLY_LAYER, nullptr));
}

// The current world's player as the store sees him: the owned sets and the
// equipment are the player's own, saved through the progress manager.
class HeroCustomer : public Logic::StoreCustomer {
public:
    static Logic::StoreCustomer* Current()
    {
        static HeroCustomer s_customer;
        return Hero() ? &s_customer : nullptr;
    }

    bool Owns(int category, const Zelk::NarrowString& id) const override
    {
        World::Player* hero = Hero();
        return hero && hero->GetOwnedItems(category).count(id) > 0;
    }
    void AddOwnedItem(int category, const Zelk::NarrowString& id) override
    {
        if (World::Player* hero = Hero()) hero->AddOwnedItem(category, id);
    }
    Zelk::NarrowString GetEquippedId(int category) const override
    {
        World::Player* hero = Hero();
        if (!hero || category < 0 || category > World::Humanoid::ARMOR_SLOTS) return Zelk::NarrowString();
        return category == 0 ? hero->GetWeaponRecord().GetId() : hero->GetArmorRecord(category - 1).GetId();
    }
    void EquipWeapon(const Logic::Weapon& weapon) override
    {
        if (World::Player* hero = Hero()) hero->EquipWeapon(weapon);
    }
    void EquipArmor(int slot, const Logic::Armor& armor) override
    {
        if (World::Player* hero = Hero()) hero->EquipArmor(slot, armor);
    }
    void SaveEquipment() override
    {
        if (Io::ProgressManager* progress = Io::ProgressManager::Instance()) progress->SaveEquipment(Hero(), true);
    }
    void SavePlayer() override
    {
        if (Io::ProgressManager* progress = Io::ProgressManager::Instance()) progress->SavePlayer(Hero(), true);
    }
};

} // namespace

void PlayHooks::ConnectGameServices()
{
    life = &HeroLife;
    maxLife = &HeroMaxLife;
    levelUpRequirement = &HeroLevelUpRequirement;
    levelUp = &HeroLevelUp;
    bossFightAvailable = &HeroBossFightAvailable;
    revive = &HeroRevive;
    endLevel = &HeroEndLevel;
    sayVoiceLine = &HeroVoiceLine;
    heal = &HeroHeal;
    loadMissions = &LoadMissions;
    loadMissionsFromStream = &LoadMissionsFromStream;
    removeMissionsOfType = &RemoveMissionsOfType;
    isMissionActive = &IsMissionActive;
    setMissionActive = &SetMissionActive;
    setQuestsActive = &SetQuestsActive;
    updateDailyQuests = &UpdateDailyQuests;
    updateMissions = &UpdateMissions;
    updateQuests = &UpdateQuests;
    updatePotions = &UpdatePotions;
    // Without its kinds a mission file loads missions with no objectives,
    // which count as done at once and never give their awards.
    Logic::Missions::RegisterKinds();
    World::CommonEnemy::s_services.dropItem = &DropLoot;
    World::CommonEnemy::s_services.releaseFlies = &ReleaseFlies;
}

Logic::StoreCustomer* PlayHooks::HeroAsCustomer()
{
    return HeroCustomer::Current();
}

} // namespace Skirmer

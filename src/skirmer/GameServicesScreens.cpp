// The game's answers to the play flow and the screens. The play flow is
// joined to the current world's player (life, level-up, revive, healing,
// voice lines, the end of a level), the mission solver, the quest manager
// and the potions; the collection stays with the registry, which the
// progress manager and the player mirror. Dead monsters' loot becomes
// pickups from the drop factory, and their flies bugs in the current world;
// the creature script says which common monsters a level may draw.
#include "skirmer/GameServicesScreens.h"

#include "skirmer/GameServices.h"
#include "skirmer/SkirmerApplication.h"
#include "skirmer/app_states/AppStateGame.h"
#include "skirmer/common/Services.h"
#include "skirmer/game_states/PlayLinks.h"
#include "skirmer/io/ProgressManager.h"
#include "skirmer/logic/EntityParamsDb.h"
#include "skirmer/logic/LogicHooks.h"
#include "skirmer/logic/PotionDb.h"
#include "skirmer/logic/QuestManager.h"
#include "skirmer/logic/missions/MissionFactories.h"
#include "skirmer/logic/missions/MissionSolver.h"
#include "skirmer/ui/ScreenLinks.h"
#include "skirmer/world/WorldMap.h"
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

Logic::MissionSolver* Missions() { return Logic::MissionSolver::Instance(); }

// The play flow on the current world's hero; without a world each answers
// nothing and does nothing.
class GamePlay : public PlayLinks {
public:
    float Life() override { return Stat(World::Humanoid::CA_LIFE); }
    float MaxLife() override { return Stat(World::Humanoid::CA_LIFE_MAX); }
    float LevelUpRequirement() override
    {
        World::Player* hero = Hero();
        const float requirement = hero ? hero->GetLevelUpRequirement() : 1.0f;
        return requirement >= 1.0f ? requirement : 1.0f;
    }
    void LevelUp() override
    {
        if (World::Player* hero = Hero()) hero->LevelUp();
    }
    bool BossFightAvailable() override
    {
        World::Player* hero = Hero();
        return hero && hero->IsBossFightAvailable();
    }
    void Revive() override
    {
        if (World::Player* hero = Hero()) hero->Revive();
    }
    void EndLevel() override
    {
        if (World::Player* hero = Hero()) hero->EndLevel();
    }
    void SayVoiceLine(int line) override
    {
        if (World::Player* hero = Hero()) hero->SayVoiceLine(line);
    }
    void Heal(float amount) override
    {
        if (World::Player* hero = Hero()) hero->Heal(amount, true);
    }

    void LoadMissions(const std::string& path) override { Missions()->LoadFromFile(path.c_str()); }
    void LoadMissionsFromStream(Zelk::File* stream) override { Missions()->LoadFromStream(stream); }
    void RemoveMissionsOfType(int type) override { Missions()->RemoveMissionsOfType(type); }
    bool IsMissionActive(const std::string& name) override
    {
        const Logic::Mission* mission = Missions()->FindMission(name);
        return mission && mission->IsActive();
    }
    void SetMissionActive(const std::string& name, bool active) override { Missions()->SetMissionActive(name, active); }
    void SetQuestsActive(bool active) override { Logic::QuestManager::Instance()->SetQuestsActive(active); }
    void UpdateDailyQuests() override { Logic::QuestManager::Instance()->UpdateDailyQuests(); }
    void UpdateMissions(float dt) override { Missions()->Update(dt); }
    void UpdateQuests(float dt) override { Logic::QuestManager::Instance()->Update(dt); }
    void UpdatePotions(Logic::PotionScreen* screen, float dt) override
    {
        Logic::PotionDb::Instance()->Update(screen, dt);
    }
};

GamePlay s_play;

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

PlayLinks& GamePlayLinks()
{
    return s_play;
}

Logic::StoreCustomer* HeroAsCustomer()
{
    return HeroCustomer::Current();
}

void JoinLevelHooks()
{
    // Without its kinds a mission file loads missions with no objectives,
    // which count as done at once and never give their awards.
    Logic::Missions::RegisterKinds();
}

void JoinScreenServices()
{
    // The screens' remaining questions (the quest hand-in, the creature
    // load) are answered by the game's own managers, as the interface does.
    static ScreenLinks s_screens;
    Services::Install<PlayLinks>(&s_play);
    Services::Install<ScreenLinks>(&s_screens);
    JoinLevelHooks();
}

AppStateGame* GameAppState()
{
    SkirmerApplication* app = dynamic_cast<SkirmerApplication*>(Zelk::AbstractApp::s_application);
    return app ? dynamic_cast<AppStateGame*>(app->GetMachine().GetState(SkirmerApplication::STATE_GAME)) : nullptr;
}

} // namespace Skirmer

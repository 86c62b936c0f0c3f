// The game's answers for the screens: the store's customer is the current
// world's hero, the application's game state runs the screens, and the
// mission kinds a level's mission file names are registered.
#include "skirmer/GameServicesScreens.h"

#include "skirmer/SkirmerApplication.h"
#include "skirmer/app_states/AppStateGame.h"
#include "skirmer/io/ProgressManager.h"
#include "skirmer/logic/LogicHooks.h"
#include "skirmer/logic/missions/MissionFactories.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/Player.h"

namespace Skirmer {

namespace {

World::Player* Hero()
{
    return World::WorldMap::CurrentPlayer();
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

AppStateGame* GameAppState()
{
    SkirmerApplication* app = dynamic_cast<SkirmerApplication*>(Zelk::AbstractApp::s_application);
    return app ? dynamic_cast<AppStateGame*>(app->GetMachine().GetState(SkirmerApplication::STATE_GAME)) : nullptr;
}

} // namespace Skirmer

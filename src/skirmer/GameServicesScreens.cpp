// The game's answers to the screens. The screens' questions about
// another screen (the map's selected place, an offer screen's goods) are
// asked of the live screen in the game's screen machine, so no screen
// registers itself anywhere. Dead monsters' loot becomes pickups from the
// drop factory, and their flies bugs in the current world; the creature
// script says which common monsters a level may draw.
#include "skirmer/GameServicesScreens.h"

#include "skirmer/GameServices.h"
#include "skirmer/SkirmerApplication.h"
#include "skirmer/app_states/AppStateGame.h"
#include "skirmer/common/Services.h"
#include "skirmer/game_states/GameStateMap.h"
#include "skirmer/game_states/store_states/GameStateNewOffer.h"
#include "skirmer/io/ProgressManager.h"
#include "skirmer/logic/EntityParamsDb.h"
#include "skirmer/logic/LogicHooks.h"
#include "skirmer/logic/missions/MissionFactories.h"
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

// The screens' questions asked of the live screens of a machine.
class MachineScreens : public ScreenLinks {
public:
    explicit MachineScreens(std::function<GameStateMachine*()> machine) : m_machine(std::move(machine)) {}

    bool SelectedLocation(Location& out) override
    {
        const GameStateMap* map = Screen<GameStateMap>(GameStateMap::SCREEN_ID);
        return map && map->SelectedReward(out);
    }
    bool BossRequirement(int mode, int& required) override
    {
        const GameStateMap* map = Screen<GameStateMap>(GameStateMap::SCREEN_ID);
        return map && map->SelectedRequirement(mode, required);
    }
    bool OfferHasItems(int screenId) override
    {
        const GameStateNewOffer* offer = Screen<GameStateNewOffer>(screenId);
        return offer && offer->HasOfferItems();
    }

private:
    template <class T>
    const T* Screen(int id) const
    {
        GameStateMachine* machine = m_machine ? m_machine() : nullptr;
        return machine ? dynamic_cast<const T*>(machine->GetState(id)) : nullptr;
    }

    std::function<GameStateMachine*()> m_machine;
};

// The screens the game application state runs; null before it exists.
GameStateMachine* GameScreens()
{
    AppStateGame* game = GameAppState();
    return game ? &game->GetMachine() : nullptr;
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

std::unique_ptr<ScreenLinks> MakeGameScreenLinks(std::function<GameStateMachine*()> machine)
{
    return std::unique_ptr<ScreenLinks>(new MachineScreens(std::move(machine)));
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
    static MachineScreens s_screens(&GameScreens);
    Services::Install<ScreenLinks>(&s_screens);
    JoinLevelHooks();
}

AppStateGame* GameAppState()
{
    SkirmerApplication* app = dynamic_cast<SkirmerApplication*>(Zelk::AbstractApp::s_application);
    return app ? dynamic_cast<AppStateGame*>(app->GetMachine().GetState(SkirmerApplication::STATE_GAME)) : nullptr;
}

} // namespace Skirmer

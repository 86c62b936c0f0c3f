// The game's implementation of every interface Services holds, joined to the
// subsystem that owns the answer: the world map's player, the level's entity
// lists, the loot factory, the daylight, the play flow's exits, the tutorial
// and the game's screens. The store's customer and the mission kinds are in
// GameServicesScreens.cpp.
#include "skirmer/GameServices.h"

#include <sstream>
#include <string>

#include "skirmer/GameServicesScreens.h"
#include "skirmer/app_states/AppStateGame.h"
#include "skirmer/common/Collectibles.h"
#include "skirmer/common/Services.h"
#include "skirmer/game_states/GameStatePlay.h"
#include "skirmer/game_states/LevelCreators.h"
#include "skirmer/game_states/store_states/GameStateStore.h"
#include "skirmer/game_states/tutorial_states/TutorialState.h"
#include "skirmer/logic/LevelEntities.h"
#include "skirmer/logic/LogicHooks.h"
#include "skirmer/logic/missions/MissionLinks.h"
#include "skirmer/managers/DaylightManager.h"
#include "skirmer/ui/game/HudLinks.h"
#include "skirmer/world/LevelLinks.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/factories/DropItemFactory.h"
#include "skirmer/world/objects/active_entities/CommonEnemy.h"
#include "skirmer/world/objects/active_entities/CreatureLinks.h"
#include "skirmer/world/objects/active_entities/Marker.h"
#include "skirmer/world/objects/active_entities/MonsterKinds.h"
#include "skirmer/world/objects/active_entities/Player.h"

namespace Skirmer {

namespace {

World::Player* Hero()
{
    return World::WorldMap::CurrentPlayer();
}

// Potions ---------------------------------------------------------------------

// What the potions act on: the current world's player, the loot factory's
// bonuses and the level's living common monsters.
class WorldPotionTargets : public Logic::PotionTargets {
public:
    bool GetPlayerLife(float& life, float& maxLife) const override
    {
        World::Player* hero = Hero();
        if (!hero) return false;
        life = hero->GetStat(World::Humanoid::CA_LIFE);
        maxLife = hero->GetStat(World::Humanoid::CA_LIFE_MAX);
        return true;
    }
    void SetPlayerLife(float life) override
    {
        if (World::Player* hero = Hero()) hero->SetStat(World::Humanoid::CA_LIFE, life);
    }
    bool SetPlayerSpeedBonus(float bonus) override
    {
        World::Player* hero = Hero();
        if (!hero) return false;
        hero->SetSpeedBonus(bonus);
        return true;
    }
    void SetDropBonus(const char* pickup, float value, const char* name) override
    {
        if (pickup && name) World::DropItemFactory::Instance()->AddBonus(pickup, value, name);
    }
    void SetMonsterLifeBars(bool on) override
    {
        Logic::LevelEntities* entities = Logic::LevelEntities::Instance();
        if (!entities) return;
        // A copy: attaching a marker may reach code that changes the list.
        const Logic::LevelEntities::EntityList monsters = entities->GetCommonMonsters();
        for (World::Entity* entity : monsters) {
            World::Humanoid* monster = dynamic_cast<World::Humanoid*>(entity);
            if (!monster) continue;
            if (on) monster->AttachMarker(new World::EnergyMarker(monster));
            else monster->DetachMarker();
        }
    }
};

// The store's customer is the world's hero, whose level the creature script
// sees too; the potions act on his world; a common monster answers for
// itself whether it is fighting.
class GameLogicLinks : public Logic::LogicLinks {
public:
    Logic::StoreCustomer* Customer() override { return HeroAsCustomer(); }
    float PlayerLevel() override { return World::Player::CurrentLevel(); }
    float StoredPlayerLevel() override
    {
        World::Player* player = World::WorldMap::CurrentPlayer();
        return player ? player->GetCollectionItem(CI_LEVEL) : 0.0f;
    }
    bool PerkValue(int kind, unsigned int index, float& value) override
    {
        return World::Player::CurrentPerkValue(kind, index, value);
    }
    bool MonsterInCombat(World::Entity* monster) override
    {
        World::CommonEnemy* enemy = dynamic_cast<World::CommonEnemy*>(monster);
        return enemy && enemy->IsInCombat();
    }
    Logic::PotionTargets& Potions() override { return m_potions; }

private:
    WorldPotionTargets m_potions;
};

GameLogicLinks s_logicLinks;

// The missions, the creatures and the notices ---------------------------------

bool HeroBossFightAvailable()
{
    World::Player* hero = Hero();
    return hero && hero->IsBossFightAvailable();
}

int OwnedPerks()
{
    World::Player* hero = Hero();
    return hero ? static_cast<int>(hero->GetPerks().size()) : 0;
}

// What the objectives read of the world's hero.
class GameMissionLinks : public Logic::Missions::MissionLinks {
public:
    bool HasPlayer() override { return Hero() != nullptr; }
    bool BossFightAvailable() override { return HeroBossFightAvailable(); }
    int OwnedPerks() override { return Skirmer::OwnedPerks(); }
};

GameMissionLinks s_missionLinks;

// What the creatures ask of the daylight manager and the play screen.
class GameCreatureLinks : public World::CreatureLinks {
public:
    // The daylight manager's stored mode; the clock's without the manager.
    int DaylightMode() override
    {
        DaylightManager* daylight = DaylightManager::Instance();
        return daylight ? daylight->GetMode() : 0;
    }
    void PlayBossMusic(const char* id, bool loop) override { GameStatePlay::PlayBossMusic(id, loop); }
    bool PlayScreenOnTop() override { return GameStatePlay::IsPlayScreenOnTop(); }
    bool VillageMode() override { return GameStatePlay::IsVillageShown(); }
    // The tutorial waits for the level its snots' stars give, and its
    // village has no other monster: what they drop lies until it is picked
    // up.
    bool DropsExpire() override { return TutorialState::GetTutorialEnemyCount() == 0; }
};

GameCreatureLinks s_creatureLinks;

// The HUD ---------------------------------------------------------------------

// The store's id in the game's screen table.

// The store screen of the game's screen machine, before the HUD pushes it.
void PrepareStore(int kind, bool visit)
{
    AppStateGame* game = GameAppState();
    GameStateStore* store = game ? dynamic_cast<GameStateStore*>(game->GetState(SCREEN_STORE)) : nullptr;
    if (!store) return;
    store->SetStoreKind(kind);
    store->SetPlacementsEnabled(visit);
}

// What the heads-up display asks of the screens: the store.
class GameHudLinks : public Ui::HudLinks {
public:
    void PrepareStore(int kind, bool visit) override
    {
        Skirmer::PrepareStore(kind, visit);
    }
};

GameHudLinks s_hudLinks;

// The level -------------------------------------------------------------------

// The game state while its screens and tutorial are registered; null
// outside it (before the game state first runs, after it is left).
AppStateGame* LiveGame()
{
    AppStateGame* game = GameAppState();
    return game && game->IsRegistered() ? game : nullptr;
}

// An exit leads where the play flow says; the tutorial village's monster and
// exit go to the tutorial of the live game.
class GameLevelLinks : public World::LevelLinks {
public:
    void Leave(const std::string& levelPath) override { LevelCreators::ExitReached(levelPath); }
    void AddTutorialEnemy(World::ActiveEntity* enemy) override
    {
        if (LiveGame()) TutorialState::AddTutorialEnemy(dynamic_cast<World::Humanoid*>(enemy));
    }
    void SetLevelExitSensor(World::Sensor* sensor) override
    {
        if (LiveGame()) TutorialState::SetLevelExitSensor(sensor);
    }
};

GameLevelLinks s_levelLinks;

} // namespace

void GameServices::Join()
{
    JoinLevelHooks();
    // The creature kinds are the same for every level; the level loader
    // registers them again, to the same effect.
    World::RegisterMonsterKinds();

    Services::Install<World::CreatureLinks>(&s_creatureLinks);
    Services::Install<Ui::HudLinks>(&s_hudLinks);

    Services::Install<Logic::LogicLinks>(&s_logicLinks);

    Services::Install<Logic::Missions::MissionLinks>(&s_missionLinks);
    Services::Install<World::LevelLinks>(&s_levelLinks);
}

std::vector<GameServices::Seam> GameServices::Seams()
{
    std::vector<Seam> seams;
    for (const Services::Entry& entry : Services::Entries())
        seams.push_back(Seam{entry.name, entry.installed});
    return seams;
}

std::vector<std::string> GameServices::Unjoined()
{
    std::vector<std::string> names;
    for (const Seam& seam : Seams())
        if (!seam.joined) names.push_back(seam.name);
    return names;
}

std::string GameServices::Summary()
{
    int joined = 0;
    for (const Seam& seam : Seams())
        if (seam.joined) ++joined;
    std::ostringstream line;
    line << "seams joined " << joined << " unjoined";
    const std::vector<std::string> missing = Unjoined();
    if (missing.empty()) line << " none";
    for (const std::string& name : missing) line << ' ' << name;
    return line.str();
}

} // namespace Skirmer

// The game's implementation of every interface Services holds, joined to the
// subsystem that owns the answer: the world map's player, the mission solver,
// the quest manager, the collectibles, the creature script, the level's entity
// lists, the loot factory and the game's screens. The
// creatures' services and the level's questions about them are in
// GameServicesWorld.cpp, the level's makers and machinery in
// GameServicesFactories.cpp, the screens' links in
// GameServicesScreens.cpp.
#include "skirmer/GameServices.h"

#include <functional>
#include <memory>
#include <sstream>

#include "skirmer/GameServicesScreens.h"
#include "skirmer/app_states/AppStateGame.h"
#include "skirmer/common/EntityConstants.h"
#include "skirmer/common/Services.h"
#include "skirmer/game_states/GameStatePlay.h"
#include "skirmer/game_states/store_states/GameStateStore.h"
#include "skirmer/io/AnalyticsManager.h"
#include "skirmer/io/MonetizationManager.h"
#include "skirmer/io/ScreenIds.h"
#include "skirmer/logic/CharacterDatabase.h"
#include "skirmer/logic/CollectibleManager.h"
#include "skirmer/logic/EntityParamsDb.h"
#include "skirmer/logic/LevelEntities.h"
#include "skirmer/logic/LevelStats.h"
#include "skirmer/logic/LogicHooks.h"
#include "skirmer/logic/QuestManager.h"
#include "skirmer/logic/missions/MissionLinks.h"
#include "skirmer/logic/missions/MissionSolver.h"
#include "skirmer/managers/DaylightManager.h"
#include "skirmer/ui/NoticeLinks.h"
#include "skirmer/ui/game/HudLinks.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/factories/DropItemFactory.h"
#include "skirmer/world/objects/PropKinds.h"
#include "skirmer/world/objects/active_entities/CommonEnemy.h"
#include "skirmer/world/objects/active_entities/CreatureLinks.h"
#include "skirmer/world/objects/active_entities/Marker.h"
#include "skirmer/world/objects/active_entities/MonsterKinds.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "skirmer/world/objects/active_entities/PlayerStates.h"
#include "skirmer/world/objects/active_entities/bosses/Boss.h"
#include "zelk_ext/monetization/Tapjoy.h"

namespace Skirmer {

namespace {

World::Player* Hero()
{
    World::WorldMap* world = World::WorldMap::Instance();
    return world ? world->GetPlayer() : nullptr;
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
// itself whether it is fighting; the bonus daily quest's reward follows the
// creature script's table.
class GameLogicLinks : public Logic::LogicLinks {
public:
    Logic::StoreCustomer* Customer() override { return HeroAsCustomer(); }
    float PlayerLevel() override { return World::Player::CurrentLevel(); }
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
    float DailyMultiplier() override { return Logic::EntityParamsDb::Instance()->GetDailyQuestRewardMultiplier(); }

private:
    WorldPotionTargets m_potions;
};

GameLogicLinks s_logicLinks;

// Quests, collectibles and the townsfolk's markers ----------------------------

Logic::Mission* CollectibleMission()
{
    Logic::QuestManager* quests = Logic::QuestManager::Instance();
    Zelk::SmartPtr<Logic::QuestMission> quest = quests->GetCollectibleQuest();
    return quest ? Logic::MissionSolver::Instance()->FindMission(quest->GetId()) : nullptr;
}

bool CollectibleQuestOpen()
{
    Zelk::SmartPtr<Logic::QuestMission> quest = Logic::QuestManager::Instance()->GetCollectibleQuest();
    return quest && quest->UpdateObjectives();
}

// The first open objective of a mission, else its first finished one.
Logic::Mission::Objective* ShownObjective(Logic::Mission* mission)
{
    if (!mission) return nullptr;
    if (!mission->GetPending().empty()) return mission->GetPending().front();
    if (!mission->GetDone().empty()) return mission->GetDone().front();
    return nullptr;
}

Zelk::WideString CollectibleQuestText()
{
    Logic::Mission::Objective* objective = ShownObjective(CollectibleMission());
    return objective ? objective->GetBriefing() : Zelk::WideString();
}

bool CollectibleQuestReady()
{
    Logic::QuestManager* quests = Logic::QuestManager::Instance();
    if (!quests->IsInitialised()) return false;
    Zelk::SmartPtr<Logic::QuestMission> quest = quests->GetCollectibleQuest();
    return !quest || !quest->UpdateObjectives();
}

// A finished quest waits in the solver's map of missions whose objectives
// are done until the quests screen hands it in.
bool QuestWaiting()
{
    std::vector<Logic::MissionSolver::MissionPtr> done;
    Logic::MissionSolver::Instance()->GetMissions(1, done);
    for (const auto& mission : done)
        if (mission && mission->GetType() == Logic::Mission::TYPE_QUEST) return true;
    return false;
}

int UnlockedPerks() { return Logic::CharacterDatabase::Instance()->CountUnlockedPerks(); }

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

int ScriptMaxLevel() { return Logic::EntityParamsDb::Instance()->GetMaxPlayerLevel(); }
float ScriptLevelRequirement(int level) { return Logic::EntityParamsDb::Instance()->GetLevelUpReq(level); }

int ScriptRequiredLevel(const char* monster, int tier)
{
    return monster ? Logic::EntityParamsDb::Instance()->GetEntityRequiredLevel(monster, tier) : 0;
}

// What the objectives read: the level statistics, the creature script's
// level cap and the world's hero.
class GameMissionLinks : public Logic::Missions::MissionLinks {
public:
    int StatCurrent(int category, const std::string& id) override
    {
        Logic::LevelStats* stats = Logic::LevelStats::Instance();
        return stats ? stats->GetCurrent(category, id) : 0;
    }
    int StatTotal(int category, const std::string& id) override
    {
        Logic::LevelStats* stats = Logic::LevelStats::Instance();
        return stats ? stats->GetTotal(category, id) : 0;
    }
    int MaxPlayerLevel() override { return ScriptMaxLevel(); }
    bool BossFightAvailable() override { return HeroBossFightAvailable(); }
    int OwnedPerks() override { return Skirmer::OwnedPerks(); }
};

GameMissionLinks s_missionLinks;

// What the creatures ask of the quest books, the hero, the daylight manager
// and the play screen.
class GameCreatureLinks : public World::CreatureLinks {
public:
    bool CollectibleQuestOpen() override { return Skirmer::CollectibleQuestOpen(); }
    Zelk::WideString CollectibleQuestText() override { return Skirmer::CollectibleQuestText(); }
    bool CollectibleQuestReady() override { return Skirmer::CollectibleQuestReady(); }
    bool QuestWaiting() override { return Skirmer::QuestWaiting(); }
    int UnlockedPerks() override { return Skirmer::UnlockedPerks(); }
    bool BossFightAvailable() override { return HeroBossFightAvailable(); }
    // The daylight manager's stored mode; the clock's without the manager.
    int DaylightMode() override
    {
        DaylightManager* daylight = DaylightManager::Instance();
        return daylight ? daylight->GetMode() : 0;
    }
    void PlayBossMusic(const char* id, bool loop) override { GameStatePlay::PlayBossMusic(id, loop); }
    bool PlayScreenOnTop() override { return GameStatePlay::IsPlayScreenOnTop(); }
    bool VillageMode() override { return GameStatePlay::IsVillageShown(); }
};

GameCreatureLinks s_creatureLinks;

Zelk::NarrowString RankName(int index) { return Logic::QuestManager::Instance()->GetRankName(index); }

// The completed-mission notice names the mission's first open objective, or
// its first finished one.
bool LookUpMission(const std::string& name, Ui::NoticeLinks::MissionNotice* notice)
{
    Logic::Mission* mission = Logic::MissionSolver::Instance()->FindMission(name);
    Logic::Mission::Objective* objective = ShownObjective(mission);
    if (!objective) return false;
    if (notice) {
        notice->missionType = mission->GetType();
        notice->icon = objective->GetIcon();
        const Zelk::WideString text = objective->GetBriefing();
        notice->text.assign(text.begin(), text.end());
    }
    return true;
}

// What the notices and the bestiary read from the mission solver, the quest
// manager's rank table and the creature script.
class GameNoticeLinks : public Ui::NoticeLinks {
public:
    bool LookUpMission(const std::string& name, MissionNotice* notice) override
    {
        return Skirmer::LookUpMission(name, notice);
    }
    Zelk::NarrowString RankName(int index) override { return Skirmer::RankName(index); }
    int RequiredLevel(const char* monster, int tier) override { return ScriptRequiredLevel(monster, tier); }
};

GameNoticeLinks s_noticeLinks;

// The HUD ---------------------------------------------------------------------

// The store's id in the game's screen table.

void LogHudEvent(const std::string& name, const std::string& key, const std::string& value)
{
    if (key.empty()) Io::AnalyticsManager::LogEvent(name.c_str());
    else Io::AnalyticsManager::LogEvent(name.c_str(), key.c_str(), value.c_str());
}

// The store screen of the game's screen machine, before the HUD pushes it.
void PrepareStore(int kind, bool visit, int packCurrency)
{
    AppStateGame* game = GameAppState();
    GameStateStore* store = game ? dynamic_cast<GameStateStore*>(game->GetState(SCREEN_STORE)) : nullptr;
    if (!store) return;
    store->SetStoreKind(kind);
    store->SetPlacementsEnabled(visit);
    store->SetPackCurrency(packCurrency);
}

void ShowOfferWall()
{
    Io::MonetizationManager* monetization = Io::MonetizationManager::Instance();
    if (ZelkExt::Tapjoy* wall = monetization ? monetization->GetOfferWall() : nullptr) wall->ShowOffers();
}

std::string TimeToNextDailyQuests()
{
    return Zelk::NarrowString(Logic::QuestManager::Instance()->GetTimeToNextDailyQuests());
}

bool AllDailyQuestsDone()
{
    Zelk::SmartPtr<Logic::QuestMission> bonus = Logic::QuestManager::Instance()->GetCompleteAllDailyMission();
    if (!bonus) return false;
    Logic::Mission* mission = Logic::MissionSolver::Instance()->FindMission(bonus->GetId());
    return mission && mission->IsCompleted();
}

const std::vector<World::Entity*>& NoEntities()
{
    static const std::vector<World::Entity*> none;
    return none;
}

const std::vector<World::Entity*>& CommonMonsters()
{
    Logic::LevelEntities* entities = Logic::LevelEntities::Instance();
    return entities ? entities->GetCommonMonsters() : NoEntities();
}

const std::vector<World::Entity*>& Rewards()
{
    Logic::LevelEntities* entities = Logic::LevelEntities::Instance();
    return entities ? entities->GetEntities(EntityConstants::ID_REWARD) : NoEntities();
}

// What the heads-up display asks of the analytics log, the store, the daily
// quests, the level's entity lists and the creature script.
class GameHudLinks : public Ui::HudLinks {
public:
    void LogEvent(const std::string& name, const std::string& key, const std::string& value) override
    {
        LogHudEvent(name, key, value);
    }
    void PrepareStore(int kind, bool visit, int packCurrency) override
    {
        Skirmer::PrepareStore(kind, visit, packCurrency);
    }
    void ShowOfferWall() override { Skirmer::ShowOfferWall(); }
    std::string TimeToNextDailyQuests() override { return Skirmer::TimeToNextDailyQuests(); }
    bool AllDailyQuestsDone() override { return Skirmer::AllDailyQuestsDone(); }
    const std::vector<World::Entity*>& CommonMonsters() override { return Skirmer::CommonMonsters(); }
    const std::vector<World::Entity*>& Rewards() override { return Skirmer::Rewards(); }
    float LevelUpRequirement(int level) override { return ScriptLevelRequirement(level); }
    int MaxPlayerLevel() override { return ScriptMaxLevel(); }
};

GameHudLinks s_hudLinks;

} // namespace

void GameServices::Join()
{
    JoinScreenServices();
    // The creature kinds are the same for every level; the level loader
    // registers them again, to the same effect.
    World::RegisterMonsterKinds();
    JoinFactoryServices();

    Services::Install<World::CreatureLinks>(&s_creatureLinks);
    JoinWorldServices();
    Services::Install<Ui::HudLinks>(&s_hudLinks);

    Services::Install<Logic::LogicLinks>(&s_logicLinks);

    Services::Install<Logic::Missions::MissionLinks>(&s_missionLinks);

    Services::Install<Ui::NoticeLinks>(&s_noticeLinks);
}

Logic::LogicLinks& GameServices::GameLogicLinks()
{
    return s_logicLinks;
}

Logic::Missions::MissionLinks& GameServices::GameMissionLinks()
{
    return s_missionLinks;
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

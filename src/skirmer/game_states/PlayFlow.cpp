/*
 * Answers for the hero by asking the world map's player first and falling back to the registry or
 * a fixed value when there is none. The player is looked up afresh at each call and no pointer is
 * kept here, so the answers follow a change of world. Missions, quests and potions are reached
 * through their instance pointers, and a null one makes the call do nothing.
 */
#include "skirmer/game_states/PlayFlow.h"

#include "skirmer/common/Collectibles.h"
#include "skirmer/logic/PotionDb.h"
#include "skirmer/logic/QuestManager.h"
#include "skirmer/logic/StoreManager.h"
#include "skirmer/logic/missions/Mission.h"
#include "skirmer/logic/missions/MissionSolver.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "zelk/base/Registry.h"

namespace Skirmer {
namespace PlayFlow {

namespace {

const float EXPERIENCE_PER_LEVEL = 100.0f;

std::string CollectibleKey(int index) { return Logic::StoreManager::CollectiblePath(index); }

// The solver when one exists: without one no mission is held, and asking
// must not make one.
Logic::MissionSolver* Solver() { return Logic::MissionSolver::s_pInstance; }

} // namespace

World::Player* Hero()
{
    return World::WorldMap::CurrentPlayer();
}

float Collectible(int index)
{
    float value = 0.0f;
    if (Zelk::g_registry) Zelk::g_registry->GetFloat(CollectibleKey(index).c_str(), &value);
    return value;
}

// Reads, adds and writes back without a clamp: -5 on a stored 3 leaves -2, so a caller that spends
// must check the balance first.
void AddCollectible(int index, float delta)
{
    if (Zelk::g_registry) Zelk::g_registry->SetFloat(CollectibleKey(index).c_str(), Collectible(index) + delta);
}

void AddToHero(int index, float delta)
{
    if (World::Player* hero = Hero())
        hero->AddCollectionItem(index, delta);
    else
        AddCollectible(index, delta);
}

float Life()
{
    World::Player* hero = Hero();
    return hero ? hero->GetStat(World::Humanoid::CA_LIFE) : 1.0f;
}

float MaxLife()
{
    World::Player* hero = Hero();
    return hero ? hero->GetStat(World::Humanoid::CA_LIFE_MAX) : 1.0f;
}

float LevelUpRequirement()
{
    float requirement = 0.0f;
    if (World::Player* hero = Hero()) {
        requirement = hero->GetLevelUpRequirement();
    } else {
        const float level = Collectible(CI_LEVEL);
        requirement = level < 1.0f ? EXPERIENCE_PER_LEVEL : level * EXPERIENCE_PER_LEVEL;
    }
    // The hero's own figure passes through this floor too: 0.4 becomes 1, and so does a NaN, which
    // fails the comparison.
    return requirement >= 1.0f ? requirement : 1.0f;
}

void LevelUp()
{
    if (World::Player* hero = Hero()) {
        hero->LevelUp();
        return;
    }
    // Adding the negated value brings the experience to 0, so a surplus is lost: 130 with 100
    // needed leaves 0, not 30.
    AddCollectible(CI_XP, -Collectible(CI_XP));
    const float level = Collectible(CI_LEVEL);
    // A level below 1 counts as level 1, as in LevelUpRequirement, and so ends at 2: 0 gains 2,
    // 0.5 gains 1.5. Level 3 gains 1 and becomes 4.
    AddCollectible(CI_LEVEL, level < 1.0f ? 2.0f - level : 1.0f);
}

bool BossFightAvailable()
{
    World::Player* hero = Hero();
    return hero && hero->IsBossFightAvailable();
}

bool IsMissionActive(const std::string& name)
{
    Logic::MissionSolver* solver = Solver();
    const Logic::Mission* mission = solver ? solver->FindMission(name) : nullptr;
    return mission && mission->IsActive();
}

void SetMissionActive(const std::string& name, bool active)
{
    if (Logic::MissionSolver* solver = Solver()) solver->SetMissionActive(name, active);
}

void UpdateMissions(float dt)
{
    if (Logic::MissionSolver* solver = Solver()) solver->Update(dt);
}

void UpdateQuests(float dt)
{
    if (Logic::QuestManager* quests = Logic::QuestManager::s_pInstance)
        quests->Update(dt);
}

void UpdatePotions(Logic::PotionScreen* screen, float dt)
{
    if (Logic::PotionDb* potions = Logic::PotionDb::s_pInstance)
        potions->Update(screen, dt);
}

} // namespace PlayFlow
} // namespace Skirmer

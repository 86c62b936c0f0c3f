// The game's world factories and level links: the level's creators build the
// real townsfolk, props and critters; the level's sensors reach the play
// flow's exits and the live tutorial.
#include <string>

#include "skirmer/GameServices.h"
#include "skirmer/GameServicesScreens.h"
#include "skirmer/app_states/AppStateGame.h"
#include "skirmer/common/Services.h"
#include "skirmer/game_states/LevelCreators.h"
#include "skirmer/game_states/tutorial_states/TutorialState.h"
#include "skirmer/world/LevelLinks.h"
#include "skirmer/world/factories/WorldFactories.h"
#include "skirmer/world/objects/PropKinds.h"
#include "skirmer/world/objects/active_entities/CommonEnemy.h"
#include "skirmer/world/objects/active_entities/bosses/FishKing.h"

namespace Skirmer {

namespace {

// The real classes behind the creators and the fish king's weapon from the
// character database.
class GameWorldFactories : public World::WorldFactories {
public:
    World::ActiveEntity* MakeCitizen(const World::CitizenCreator::Spec& spec) override
    {
        return World::MakeCitizen(spec);
    }
    World::ActiveEntity* MakeStatue(const Vec2& centre, const Pellux::Scene::Sphere2& reach,
                                    const Pellux::Scene::Sphere2& body) override
    {
        return World::MakeStatue(centre, reach, body);
    }
    World::ActiveEntity* MakePot(const World::DestructibleCreator::Spec& spec) override
    {
        return World::MakePot(spec);
    }
    World::ActiveEntity* MakeCrow(const Vec2& centre, const Pellux::Scene::AABB2& local) override
    {
        return World::MakeCrow(centre, local);
    }
    World::ActiveEntity* MakeBug(const World::BugCreator::Spec& spec) override { return World::MakeBug(spec); }
    World::ActiveEntity* MakeSnake(const Pellux::Scene::AABB2& area) override { return World::MakeSnake(area); }
    World::ActiveEntity* MakeChest(const Vec2& position) override { return World::MakeChest(position); }

    void ArmFishKing(World::ActiveEntity* boss) override { World::FishKing::Arm(boss); }
    void SetDeathFlies(World::ActiveEntity* enemy, int minimum, int maximum) override
    {
        if (World::CommonEnemy* common = dynamic_cast<World::CommonEnemy*>(enemy))
            common->SetFlyCounts(minimum, maximum);
    }
};

GameWorldFactories s_factories;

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

void JoinFactoryServices()
{
    Services::Install<World::WorldFactories>(&s_factories);
    Services::Install<World::LevelLinks>(&s_levelLinks);
}

World::WorldFactories& GameServices::GameWorldFactories()
{
    return s_factories;
}

World::LevelLinks& GameServices::GameLevelLinks()
{
    return s_levelLinks;
}

} // namespace Skirmer

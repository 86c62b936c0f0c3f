// The game's level links: the level's sensors reach the play flow's exits and
// the live tutorial.
#include <string>

#include "skirmer/GameServices.h"
#include "skirmer/GameServicesScreens.h"
#include "skirmer/app_states/AppStateGame.h"
#include "skirmer/common/Services.h"
#include "skirmer/game_states/LevelCreators.h"
#include "skirmer/game_states/tutorial_states/TutorialState.h"
#include "skirmer/world/LevelLinks.h"
#include "skirmer/world/objects/active_entities/Humanoid.h"

namespace Skirmer {

namespace {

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
    Services::Install<World::LevelLinks>(&s_levelLinks);
}

World::LevelLinks& GameServices::GameLevelLinks()
{
    return s_levelLinks;
}

} // namespace Skirmer

#include "skirmer/game_states/LevelCreators.h"

#include "platform/Platform.h"
#include "skirmer/game_states/GameStateMap.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/world/WorldFactory.h"
#include "skirmer/world/factories/CreatureCreators.h"
#include "skirmer/world/factories/EntityFactory.h"
#include "skirmer/world/factories/PropCreators.h"
#include "skirmer/world/factories/SceneCreators.h"
#include "skirmer/world/factories/WorldObjectCreators.h"
#include "skirmer/world/objects/PropKinds.h"
#include "skirmer/world/objects/active_entities/MonsterKinds.h"

namespace Skirmer {

void LevelCreators::ExitReached(const std::string& level)
{
    // A level named by the file is a path into the resource tree.
    const bool named = !level.empty() && World::WorldFactory::IsSafeLevelPath(level);
    if (!level.empty() && !named) return;
    if (Platform::Tracing()) Platform::Trace("play exit-reached " + (named ? level : std::string("-")));
    if (named) {
        Io::GameEventDispatcher::SendEvent(Io::GameEvent::LOAD_LEVEL, 1.0f, level);
    } else {
        // Every exit without a level opens the world map, in the village and
        // in an adventure alike: its GO loads the chosen place (the village
        // stays the world set aside), its BACK puts the hero back at the
        // level's spawn point, from where the HUD's way home leads home.
        Io::GameEventDispatcher::SendEvent(Io::GameEvent::PUSH_SCREEN, static_cast<float>(GameStateMap::SCREEN_ID));
    }
}

void LevelCreators::Register(bool tutorial, bool firstLoad)
{
    World::RegisterSceneCreators();
    World::RegisterWorldObjectCreators(tutorial);
    World::RegisterCreatureCreators(tutorial);
    World::RegisterPropCreators();
    World::EntityFactory* entities = World::EntityFactory::Instance();
    entities->RegisterCreator("Exit", new World::NullCreator());
    // The first level of a game starts without the monsters its file
    // places; the tutorial brings its own.
    if (firstLoad && !tutorial) entities->RegisterCreator("Enemy", new World::NullCreator());
    World::RegisterMonsterKinds();
}

void LevelCreators::Unregister()
{
    World::UnregisterSceneCreators();
    World::EntityFactory::Instance()->UnregisterAll();
}

} // namespace Skirmer

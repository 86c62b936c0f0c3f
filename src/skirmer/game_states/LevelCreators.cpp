#include "skirmer/game_states/LevelCreators.h"

#include "pellux/scene/BoundingArea2.h"
#include "platform/Platform.h"
#include "skirmer/game_states/PlayHooks.h"
#include "skirmer/io/EventDispatchers.h"
#include "skirmer/world/WorldFactory.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/factories/SceneCreators.h"
#include "skirmer/world/objects/active_entities/Player.h"

namespace Skirmer {

namespace {

const char* const NEXT_LEVEL_HANDLER = "NextLevelHandler";

std::string DataText(const Zelk::XmlIterator& element, const char* field)
{
    const char* text = element.Child("data").Child(field).GetText();
    return text ? text : "";
}

// Puts the player on the first spawn point of the level.
class PlayerSpawnerCreator : public World::EntityFactory::Creator {
public:
    bool Create(const Zelk::XmlIterator&, World::WorldMap* world, const World::Transform& transform, int) override
    {
        if (m_placed || !world->GetPlayer()) return true;
        world->GetPlayer()->m_position = transform.m_position;
        m_placed = true;
        return true;
    }

private:
    bool m_placed = false;
};

class ExitSensorCreator : public World::EntityFactory::Creator {
public:
    bool Create(const Zelk::XmlIterator& element, World::WorldMap* world, const World::Transform& transform,
                int) override
    {
        if (DataText(element, "handler") != NEXT_LEVEL_HANDLER) return false;
        // A level named by the file is a path into the resource tree.
        const std::string level = DataText(element, "level");
        if (!level.empty() && !World::WorldFactory::IsSafeLevelPath(level)) return false;
        Pellux::Scene::BoundingArea2* area = World::WorldFactory::ReadShape(element);
        area->Translate(transform.m_position);
        world->AddUpdateObject(new LevelExit(area, level));
        return true;
    }
};

// Level keys with no creator yet: the elements are accepted and skipped.
const char* const NOT_BUILT[] = {"Exit", "Enemy"};

} // namespace

LevelExit::LevelExit(Pellux::Scene::BoundingArea2* area, const std::string& level) : m_area(area), m_level(level) {}

LevelExit::~LevelExit() { delete m_area; }

void LevelExit::Update(float)
{
    World::WorldMap* world = World::WorldMap::Instance();
    World::Player* player = world ? world->GetPlayer() : nullptr;
    const bool inside = player && m_area->Contains(player->m_position);
    const bool entered = inside && !m_inside;
    m_inside = inside;
    if (!entered) return;
    if (Platform::Tracing()) Platform::Trace("play exit-reached " + (m_level.empty() ? std::string("-") : m_level));
    if (!m_level.empty()) {
        Io::GameEventDispatcher::SendEvent(Io::GameEvent::LOAD_LEVEL, 1.0f, m_level);
    } else if (World::WorldMap::KeptWorldCount() > 0) {
        Io::GameEventDispatcher::SendEvent(Io::GameEvent::RETURN_TO_VILLAGE);
    } else if (PlayHooks::nextAdventure) {
        Io::GameEventDispatcher::SendEvent(Io::GameEvent::LOAD_LEVEL, 1.0f, PlayHooks::nextAdventure());
    }
}

void LevelCreators::Register(bool tutorial, bool firstLoad)
{
    (void)tutorial;
    (void)firstLoad;
    World::RegisterSceneCreators();
    World::EntityFactory* entities = World::EntityFactory::Instance();
    entities->RegisterCreator("PlayerSpawner", new PlayerSpawnerCreator());
    entities->RegisterCreator("Sensor", new ExitSensorCreator());
    for (const char* key : NOT_BUILT) entities->RegisterCreator(key, new World::NullCreator());
}

void LevelCreators::Unregister()
{
    World::UnregisterSceneCreators();
    World::EntityFactory* entities = World::EntityFactory::Instance();
    entities->UnregisterCreator("PlayerSpawner");
    entities->UnregisterCreator("Sensor");
    for (const char* key : NOT_BUILT) entities->UnregisterCreator(key);
}

} // namespace Skirmer

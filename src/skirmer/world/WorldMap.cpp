#include "skirmer/world/WorldMap.h"

#include <algorithm>
#include <atomic>

#include "pellux/patterns/Singleton.h"
#include "skirmer/common/EntityConstants.h"
#include "skirmer/logic/EntityParamsDb.h"
#include "skirmer/scene/AnimObject.h"
#include "skirmer/scene/RenderObject.h"
#include "skirmer/scene/RenderQueue.h"
#include "skirmer/scene/Renderer.h"
#include "skirmer/world/WorldFactory.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "zelk/base/RNG.h"

namespace Skirmer {
namespace World {

namespace {
// The world map's own generator; the engine's generator seeds itself from the clock.
Zelk::RNG& Random()
{
    static Zelk::RNG rng;
    return rng;
}

// Whether the creature script lets the monster kind appear; without a
// loaded script every kind may.
bool KindAvailable(const char* kind)
{
    Logic::EntityParamsDb* script = Logic::EntityParamsDb::s_pInstance;
    return !script || !script->IsLoaded() || script->IsEntityAvailable(kind);
}

// A pick trunc(n * r) kept within 0 to n - 1.
size_t Pick(size_t n)
{
    size_t i = static_cast<size_t>(Random().GetDouble() * static_cast<double>(n));
    return std::min(i, n - 1);
}

// How far off the world, at least, a moving shape still takes a cell; the
// world's own larger side when that is more.
const float DYNAMIC_MARGIN = 2048.0f;

// Counts the changes of the current world (the loader thread makes them).
std::atomic<unsigned> s_generation{0};

// Worlds kept aside by PushWorld, the most recent last.
std::vector<WorldMap*>& KeptWorlds()
{
    static std::vector<WorldMap*> kept;
    return kept;
}
} // namespace

void WorldMap::SeedRandom(unsigned seed)
{
    Random().Seed(seed);
}

WorldMap::WorldMap() : m_worldSize(0, 0)
{
    s_pInstance = this;
    ++s_generation;
}

WorldMap::~WorldMap()
{
    Clear();
    m_monsterKinds.clear();
    m_names.clear();
}

void WorldMap::Reset()
{
    // Structures of an earlier level are replaced, not leaked.
    delete m_dynamic;
    delete m_static;
    delete m_areaQuery;
    delete m_rayQuery;
    m_dynamic = new DynamicMap(100, 50, 100, [](Scene::CollisionObject* object) {
        Pellux::Scene::AABB2 box;
        box.MakeEmpty();
        if (object->GetBoundingArea()) box.SetFrom(*object->GetBoundingArea());
        return box;
    });
    m_static = new StaticTree([](Scene::CollisionObject* object) { return object->GetBoundingArea(); });
    m_areaQuery = new AreaQuery();
    m_rayQuery = new RayQuery();

    if (!GetEntityByName("Player")) {
        Player* player = new Player(Vec2(0, 0));
        SetPlayer(player);
        AddNamedEntity("Player", player);
    }
    PickMonsterKinds();
}

// Two different kinds that the creature script allows, drawn alike; with one
// allowed kind that one, with none the first kind, so the draw always ends
// and PickCommonMonster always has an answer.
void WorldMap::PickMonsterKinds()
{
    m_monsterKinds.clear();
    std::vector<const char*> allowed;
    for (int i = 0; i < EntityConstants::NUM_COMMON_MONSTERS; ++i)
        if (KindAvailable(EntityConstants::COMMON_MONSTERS[i])) allowed.push_back(EntityConstants::COMMON_MONSTERS[i]);
    if (allowed.empty()) allowed.push_back(EntityConstants::ID_SNOT);
    while (m_monsterKinds.size() < 2 && !allowed.empty()) {
        size_t i = Pick(allowed.size());
        m_monsterKinds.insert(allowed[i]);
        allowed.erase(allowed.begin() + static_cast<long>(i));
    }
}

const char* WorldMap::PickCommonMonster()
{
    if (m_monsterKinds.empty()) return nullptr;
    MonsterKinds::const_iterator it = m_monsterKinds.begin();
    std::advance(it, static_cast<long>(Pick(m_monsterKinds.size())));
    return *it;
}

void WorldMap::Load(const char* path)
{
    // With a fixed level seed the monster kinds drawn on reset repeat too.
    unsigned seed = 0;
    if (WorldFactory::GetSeed(seed)) Random().Seed(seed);
    Reset();
    if (!WorldFactory::Instance()) new WorldFactory();
    Vec2 size(0, 0);
    WorldFactory::Instance()->Load(size, this, path);
    WorldFactory::DeleteInstance();
    SetWorldSize(size);
}

void WorldMap::SetWorldSize(const Vec2& size)
{
    m_worldSize = size;
    const Pellux::Scene::AABB2& view = Scene::Renderer::s_camera.m_localView;
    float w = view.m_max.x - view.m_min.x, h = view.m_max.y - view.m_min.y;
    m_cameraArea.m_min = Vec2(-w / 2, -h / 2);
    m_cameraArea.m_max = Vec2(size.x + w / 2, size.y + h / 2);
    // Moving shapes far off the world (a spike that flew through a gap in
    // the walls) take no cell: they cannot touch anything there, and cells
    // spread over millions of units would only cost time.
    if (m_dynamic && size.x > 0 && size.y > 0) {
        const float margin = std::max(std::max(size.x, size.y), DYNAMIC_MARGIN);
        m_dynamic->SetBounds(Pellux::Scene::BoxValue(Vec2(-margin, -margin), Vec2(size.x + margin, size.y + margin)));
    }
}

void WorldMap::Clear()
{
    ++s_generation;
    // Each list is taken out first, so destructors that reach back into the
    // world find nothing half deleted.
    std::vector<Entity*> statics;
    statics.swap(m_statics);
    for (Entity* entity : statics) delete entity;
    EntityList entities;
    entities.swap(m_entities);
    m_names.clear();
    for (ActiveEntity* entity : entities) delete entity;
    std::list<UpdateObject*> updates;
    updates.swap(m_updateObjects);
    for (UpdateObject* object : updates) delete object;
    std::list<Scene::RenderObject*> scene;
    scene.swap(m_sceneObjects);
    for (Scene::RenderObject* object : scene) delete object;
    std::list<Scene::AnimObject*> anims;
    anims.swap(m_animObjects);
    for (Scene::AnimObject* object : anims) delete object;
    m_names.clear();
    delete m_dynamic;
    m_dynamic = nullptr;
    delete m_static;
    m_static = nullptr;
    delete m_areaQuery;
    m_areaQuery = nullptr;
    delete m_rayQuery;
    m_rayQuery = nullptr;
    m_player = nullptr;
}

void WorldMap::PushWorld()
{
    WorldMap* current = Instance();
    if (current) {
        current->PauseAll();
        KeptWorlds().push_back(current);
    }
    new WorldMap();
}

void WorldMap::PopWorld()
{
    std::vector<WorldMap*>& kept = KeptWorlds();
    if (kept.empty()) return;
    WorldMap* current = Instance();
    if (current) {
        current->Clear();
        delete current;
    }
    s_pInstance = kept.back();
    kept.pop_back();
    ++s_generation;
    s_pInstance->ResumeAll();
}

size_t WorldMap::KeptWorldCount() { return KeptWorlds().size(); }

unsigned WorldMap::Generation() { return s_generation.load(); }

void WorldMap::AddEntity(ActiveEntity* entity)
{
    if (!entity) return;
    m_entities.push_back(entity);
    AddToCollision(entity->GetCollisionObject(), true);
}

bool WorldMap::AddNamedEntity(const std::string& name, ActiveEntity* entity)
{
    if (!entity || m_names.count(name)) return false;
    m_names[name] = entity;
    AddEntity(entity);
    return true;
}

void WorldMap::AddStatic(Entity* entity)
{
    if (!entity) return;
    m_statics.push_back(entity);
    AddToCollision(entity->GetCollisionObject(), false);
}

void WorldMap::AddUpdateObject(UpdateObject* object)
{
    if (object) m_updateObjects.push_back(object);
}

void WorldMap::AddAnimatedObject(Scene::AnimObject* object)
{
    if (object) m_animObjects.push_back(object);
}

void WorldMap::AddSceneObject(Scene::RenderObject* object)
{
    if (object) m_sceneObjects.push_back(object);
}

Entity* WorldMap::GetEntityByName(const std::string& name) const
{
    std::map<std::string, Entity*>::const_iterator it = m_names.find(name);
    return it == m_names.end() ? nullptr : it->second;
}

bool WorldMap::RemoveEntity(ActiveEntity* entity, bool deleteIt)
{
    EntityList::iterator it = entity ? std::find(m_entities.begin(), m_entities.end(), entity) : m_entities.end();
    if (it == m_entities.end()) return false;
    EmptyQueryResults();
    RemoveFromCollision(entity->GetCollisionObject(), true);
    // During an update pass the node stays, emptied, so the pass can step
    // past it; the pass drops it when it ends.
    if (m_passDepth > 0) {
        *it = nullptr;
        m_emptiedNodes = true;
    } else {
        m_entities.erase(it);
    }
    if (deleteIt) {
        ForgetNames(entity);
        delete entity;
    }
    return true;
}

void WorldMap::RemoveNamedEntity(const std::string& name, bool deleteIt)
{
    std::map<std::string, Entity*>::iterator it = m_names.find(name);
    if (it == m_names.end()) return;
    Entity* entity = it->second;
    m_names.erase(it);
    RemoveEntity(static_cast<ActiveEntity*>(entity), deleteIt);
}

void WorldMap::RemoveSceneObject(Scene::RenderObject* object)
{
    std::list<Scene::RenderObject*>::iterator it = std::find(m_sceneObjects.begin(), m_sceneObjects.end(), object);
    if (object && it != m_sceneObjects.end()) m_sceneObjects.erase(it);
}

void WorldMap::RemoveAnimatedObject(Scene::AnimObject* object)
{
    std::list<Scene::AnimObject*>::iterator it = std::find(m_animObjects.begin(), m_animObjects.end(), object);
    if (object && it != m_animObjects.end()) m_animObjects.erase(it);
}

void WorldMap::UnregisterEntity(Entity* entity)
{
    for (std::map<std::string, Entity*>::iterator it = m_names.begin(); it != m_names.end(); ++it) {
        if (it->second == entity) {
            m_names.erase(it);
            return;
        }
    }
}

void WorldMap::ForgetNames(Entity* entity)
{
    for (std::map<std::string, Entity*>::iterator it = m_names.begin(); it != m_names.end();) {
        if (it->second == entity)
            it = m_names.erase(it);
        else
            ++it;
    }
}

} // namespace World
} // namespace Skirmer

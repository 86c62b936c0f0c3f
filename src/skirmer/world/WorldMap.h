#pragma once
// The container of one level. It owns every entity, update object and scene
// object of the level, the collision structures their shapes live in and the
// level's two common-monster kinds; it updates, culls, draws, pauses and
// resumes them, and answers the collision queries. The current world is the
// singleton instance; PushWorld keeps it aside while a new one is played.
//
// Main thread only, except that the level loader thread loads, clears,
// pushes and pops worlds while the main thread shows only the loading screen.
#include <cstring>
#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "pellux/patterns/Singleton.h"
#include "pellux/scene/AABB2.h"
#include "pellux/scene/CollisionQuery.h"
#include "pellux/scene/QuadTreeNode.h"
#include "pellux/scene/Ray2.h"
#include "pellux/scene/RayTraceQuery.h"
#include "pellux/scene/SpatialMap.h"
#include "pellux/scene/ThickSegment2.h"
#include "skirmer/scene/CollisionObject.h"

namespace Skirmer {
namespace Scene {
class RenderObject;
class AnimObject;
} // namespace Scene

namespace World {

class Entity;
class ActiveEntity;
class UpdateObject;
class Player;

class WorldMap : public Pellux::Patterns::Singleton<WorldMap> {
public:
    typedef Pellux::Math::Vector2<float> Vec2;
    typedef Pellux::Scene::SpatialMap<Scene::CollisionObject> DynamicMap;
    typedef Pellux::Scene::QuadTreeNode<Scene::CollisionObject> StaticTree;
    typedef Pellux::Scene::CollisionQuery<Scene::CollisionObject, Pellux::Scene::BoundingArea2> AreaQuery;
    typedef Pellux::Scene::RayTraceQuery<Scene::CollisionObject, Pellux::Scene::BoundingArea2,
                                         Pellux::Scene::AbstractLine2>
        RayQuery;
    // Becomes the current world.
    WorldMap();
    ~WorldMap() override;

    // Prepares a cleared world for a level: collision structures, the player
    // and the two monster kinds (among those the creature script allows).
    void Reset();
    void SetWorldSize(const Vec2& size);
    // Resets the world and fills it with the level of the map file through
    // the creators registered with the entity and object factories; a level
    // that cannot be read gives an empty world of size (0, 0).
    void Load(const char* path);
    // Deletes everything the world owns and its collision structures.
    void Clear();

    // Pauses the current world and keeps it; a new empty world becomes
    // current. Worlds kept by several pushes come back in reverse order.
    static void PushWorld();
    // Clears and deletes the current world and resumes the last kept one;
    // nothing when none is kept.
    static void PopWorld();
    // How many worlds are kept aside.
    static size_t KeptWorldCount();
    // Changes whenever a world becomes current, or the current one is
    // cleared: what was found by name in the world before may be gone, or
    // another entity of that name. Any thread.
    static unsigned Generation();

    void SetPlayer(Player* player) { m_player = player; }
    Player* GetPlayer() const { return m_player; }
    // The current world's player; null without a world or a player.
    static Player* CurrentPlayer()
    {
        WorldMap* world = Instance();
        return world ? world->m_player : nullptr;
    }

    // The add operations take ownership.
    void AddEntity(ActiveEntity* entity);
    // False, with nothing registered or added, when the name is taken: the
    // entity then stays with the caller, who deletes it.
    bool AddNamedEntity(const std::string& name, ActiveEntity* entity);
    void AddStatic(Entity* entity);
    void AddUpdateObject(UpdateObject* object);
    void AddAnimatedObject(Scene::AnimObject* object);
    void AddSceneObject(Scene::RenderObject* object);
    Entity* GetEntityByName(const std::string& name) const;
    const std::map<std::string, Entity*>& GetNamedEntities() const { return m_names; }
    // False when the entity is not in the entity list. A deleted entity
    // loses its names; one kept alive keeps them.
    bool RemoveEntity(ActiveEntity* entity, bool deleteIt);
    void RemoveNamedEntity(const std::string& name, bool deleteIt);
    void RemoveSceneObject(Scene::RenderObject* object);
    void RemoveAnimatedObject(Scene::AnimObject* object);
    void UnregisterEntity(Entity* entity);
    // One of the level's monster kinds at random; null before Reset.
    const char* PickCommonMonster();
    // The level's monster kinds in name order. Ordered by name, not by where
    // the names lie in memory, so one seed draws the same monsters in every
    // build of the game.
    struct ByName {
        bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
    };
    typedef std::set<const char*, ByName> MonsterKinds;
    const MonsterKinds& GetCommonMonsterKinds() const { return m_monsterKinds; }

    // Updates everything and culls it against the camera's view, each entity
    // right after its own update.
    void Update(float dt);
    void Render();
    // Culls every object and entity against the camera's view.
    void CullToCamera();
    void PauseAll();
    void ResumeAll();

    // Collision structures and queries. The query records are shared: a
    // result is valid until the next query on the same record.
    void AddToCollision(Scene::CollisionObject* object, bool dynamic);
    void RemoveFromCollision(Scene::CollisionObject* object, bool dynamic);
    // Moving shapes that overlap the area; a shape whose world area is the
    // query area itself is left out.
    AreaQuery& QueryArea(const Pellux::Scene::BoundingArea2* area);
    // Static shapes that overlap the area.
    AreaQuery& QueryStatic(const Pellux::Scene::BoundingArea2* area);
    // Static shapes a thick segment crosses. Kind 0 every one; kind 1 stops
    // in each tree node at its first blocking hit (line of sight: passable
    // hits such as water are listed but do not end the search); kind 2 keeps
    // the nearest hit and its contacts.
    RayQuery& RayCast(const Vec2& origin, const Vec2& direction, float length, float width, int kind);
    RayQuery& RayCastSegment(const Vec2& start, const Vec2& direction, float length, int kind, bool contacts);
    RayQuery& RayCastRay(const Vec2& origin, const Vec2& direction, int kind, bool contacts);
    void DebugRender(void* target);

    DynamicMap* GetDynamicMap() const { return m_dynamic; }
    StaticTree* GetStaticTree() const { return m_static; }
    const Vec2& GetWorldSize() const { return m_worldSize; }
    const Pellux::Scene::AABB2& GetCameraArea() const { return m_cameraArea; }
    const std::list<ActiveEntity*>& GetEntities() const { return m_entities; }
    const std::list<UpdateObject*>& GetUpdateObjects() const { return m_updateObjects; }
    const std::list<Scene::RenderObject*>& GetSceneObjects() const { return m_sceneObjects; }
    const std::list<Scene::AnimObject*>& GetAnimatedObjects() const { return m_animObjects; }

    // Restarts the world map's random sequence (tests).
    static void SeedRandom(unsigned seed);

private:
    typedef std::list<ActiveEntity*> EntityList;

    void ForgetNames(Entity* entity);
    void EmptyQueryResults();
    RayQuery& Trace(const Pellux::Scene::AbstractLine2& line, int kind, bool contacts, unsigned flags);
    void PickMonsterKinds();
    void DropRemovedEntities();

    std::vector<Entity*> m_statics;
    EntityList m_entities;
    std::list<UpdateObject*> m_updateObjects;
    std::list<Scene::RenderObject*> m_sceneObjects;
    std::list<Scene::AnimObject*> m_animObjects;
    std::map<std::string, Entity*> m_names;
    MonsterKinds m_monsterKinds;
    DynamicMap* m_dynamic = nullptr;
    StaticTree* m_static = nullptr;
    AreaQuery* m_areaQuery = nullptr;
    RayQuery* m_rayQuery = nullptr;
    Pellux::Scene::Ray2 m_ray;
    Pellux::Scene::Segment2 m_segment;
    Pellux::Scene::ThickSegment2 m_thickSegment;
    Vec2 m_worldSize;
    Pellux::Scene::AABB2 m_cameraArea;
    Player* m_player = nullptr;
    // Entities removed while an update pass runs leave their node null
    // until the pass ends.
    int m_passDepth = 0;
    bool m_emptiedNodes = false; // a pass left null nodes in m_entities
};

} // namespace World
} // namespace Skirmer

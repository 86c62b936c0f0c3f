#pragma once
// Small world objects for the world tests: a mover with a collision shape
// that counts its calls, and a drawable with a fixed box.
#include <string>
#include <vector>

#include "pellux/scene/AABB2.h"
#include "skirmer/scene/CollisionObject.h"
#include "skirmer/scene/RenderObject.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/ActiveEntity.h"
#include "skirmer/world/objects/active_entities/Player.h"

namespace WorldTest {

using Skirmer::World::Entity;
typedef Pellux::Math::Vector2<float> Vec2;

// Calls of tracked objects, in order: "update:<name>", "pause:<name>", ...
inline std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

class Mover : public Skirmer::World::ActiveEntity {
public:
    // A mover with a box shape of the half-size at the position; halfSize 0
    // makes one without a shape.
    Mover(const std::string& name, const Vec2& position, float halfSize = 5)
        : ActiveEntity(position, "Mover"), m_name(name)
    {
        if (halfSize > 0) {
            m_collision = new Skirmer::Scene::CollisionObject(Pellux::Scene::AABB2(Vec2(0, 0), Vec2(halfSize, halfSize)));
            m_collision->m_owner = this;
            m_collision->FollowOwner(position);
        }
        ++s_alive;
    }
    ~Mover() override
    {
        delete m_collision;
        --s_alive;
        Log().push_back("delete:" + m_name);
    }

    void MoveTo(const Vec2& p)
    {
        m_position = p;
        if (m_collision) m_collision->FollowOwner(p);
    }

    void Update(float) override
    {
        Log().push_back("update:" + m_name);
        if (m_disableOnUpdate) Disable();
    }
    void OnPause() override { Log().push_back("pause:" + m_name); }
    void OnResume() override { Log().push_back("resume:" + m_name); }
    Skirmer::Scene::CollisionObject* GetCollisionObject() override { return m_collision; }
    Skirmer::Scene::RenderObject* GetRenderObject() override { return m_render; }

    static inline int s_alive = 0;
    std::string m_name;
    bool m_disableOnUpdate = false;
    Skirmer::Scene::CollisionObject* m_collision = nullptr;
    Skirmer::Scene::RenderObject* m_render = nullptr; // not owned
};

class Drawable : public Skirmer::Scene::RenderObject {
public:
    Drawable(const Vec2& min, const Vec2& max) : RenderObject(0, 0, false)
    {
        m_box.m_min = min;
        m_box.m_max = max;
    }
    Pellux::Scene::AABB2* GetBoundingArea() override { return &m_box; }
    float GetDepth() override { return 0; }
    void Draw(Zelk::Surface&) override {}

    Pellux::Scene::AABB2 m_box;
};

// A fresh current world with its collision structures, deleted at the end.
class WorldFixture {
public:
    WorldFixture()
    {
        Log().clear();
        m_world = new Skirmer::World::WorldMap();
        m_world->Reset();
    }
    ~WorldFixture() { Skirmer::World::WorldMap::DeleteInstance(); }

    // The entities a reset world starts with: the hero and its hit sparks.
    static constexpr size_t HERO_ENTITIES = 1 + Skirmer::World::Player::HIT_EFFECT_COUNT;

    // Takes the hero (and with it its shape at the origin) out of the world,
    // for tests of the collision structures alone.
    void RemoveHero() { m_world->RemoveNamedEntity("Player", true); }

    Skirmer::World::WorldMap* m_world;
};

inline Pellux::Scene::AABB2 Box(float x0, float y0, float x1, float y1)
{
    Pellux::Scene::AABB2 b;
    b.m_min = Vec2(x0, y0);
    b.m_max = Vec2(x1, y1);
    return b;
}

} // namespace WorldTest

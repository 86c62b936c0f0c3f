#pragma once
// A reusable missile aimed at the player: a spit, a thrown knife, a boss's
// spike. Its owner makes it once, adds it to the world map and launches it
// again and again; between flights it stays in the world, inactive and
// hidden. It flies straight, hurts the player when it touches the player's
// body box, stops at the first wall, and plays its "hit" animation where it
// stopped when every facing has one. Other creatures are never hurt, but
// while it flies it is solid: they are held by it as by any body.
#include "skirmer/world/objects/active_entities/ActiveEntity.h"

namespace Zelk {
class Surface;
}

namespace Skirmer {
namespace Scene {
class SkeletonAnimDirected;
}
namespace World {

class Projectile : public ActiveEntity {
public:
    enum State { INACTIVE = 0, FLYING = 1, HIT = 2 };

    // One animation for the up facing; the facing never changes.
    Projectile(const char* animationFile, const char* atlasPath, float radius);
    // Four animations (up, down, left, right); the facing follows the launch
    // velocity.
    Projectile(const char* const animationFiles[4], const char* atlasPath, float radius);
    ~Projectile() override;
    Projectile(const Projectile&) = delete;
    Projectile& operator=(const Projectile&) = delete;

    Scene::RenderObject* GetRenderObject() override;
    Scene::CollisionObject* GetCollisionObject() override { return m_collision; }

    // Starts a flight from the position (also while one is under way).
    virtual void Launch(const Vec2& position, const Vec2& velocity, float damage);
    virtual bool IsActive() const { return m_state != INACTIVE; }
    void Update(float dt) override;
    virtual void Draw(Zelk::Surface& target);

    int GetState() const { return m_state; }
    int GetFacing() const;
    bool HasHitAnimation() const { return m_hasHit; }

    // The contact callback while flying.
    static void OnContact(Scene::CollisionObject* mover, Scene::CollisionObject* touched);

private:
    void Build(const char* const files[4], const char* atlasPath, float radius);
    void SetHidden(bool hidden);
    void HitPlayer();
    void Stop();

    Scene::SkeletonAnimDirected* m_body = nullptr;   // owned
    Scene::CollisionObject* m_collision = nullptr;   // owned
    int m_state = INACTIVE;
    float m_damage = 0;
    bool m_hasHit = false;
    bool m_directional;
};

} // namespace World
} // namespace Skirmer

#pragma once
// Loot lying in the world: a coin, an experience star, a gem or a quest item.
// A pickup is made hidden with its owner's loot and does nothing until it is
// dropped; then it flies out in a small bouncing arc, arms itself after a
// second, and is collected when the player touches it (a magnetic pickup
// first flies to the player). What collecting gives is the subclass's.
// Uncollected pickups that stay out of view for 20 s in all are removed,
// unless something waits for them (a tutorial step, a collectible quest):
// those lie until they are picked up.
//
// Main thread only.
#include "pellux/math/Vector3.h"
#include "skirmer/physics/RigidBody3.h"
#include "skirmer/world/objects/active_entities/ActiveEntity.h"

namespace Zelk {
class Surface;
}

namespace Skirmer {
namespace Scene {
class SkeletonAnim;
}

namespace World {

class Pickup : public ActiveEntity {
public:
    typedef Pellux::Math::Vector3<float> Vec3;

    static const float ARMING_DELAY;     // seconds after the drop
    static const float OFF_SCREEN_LIMIT; // seconds out of view in all
    static const float COLLECT_DELAY;    // seconds from the touch

    Pickup(const Vec2& position, bool magnetic);
    ~Pickup() override;

    Scene::RenderObject* GetRenderObject() override;
    Scene::CollisionObject* GetCollisionObject() override { return m_contact; }
    void Update(float dt) override;
    virtual void Draw(Zelk::Surface& target);
    virtual bool CanDrop() { return true; }

    // Shown at the position when CanDrop agrees; otherwise hidden for ever.
    void Drop(const Vec2& position);
    void SetPosition(const Vec2& position);
    // Starts the collection whatever the distance (the end of a level).
    void ScheduleCollect();
    void Collect();
    static void OnContact(Scene::CollisionObject* other, Scene::CollisionObject* own);

    bool IsDropped() const { return m_dropped; }
    bool IsCollected() const { return m_collected; }
    bool IsArmed() const;
    bool IsMagnetic() const { return m_magnetic; }
    // Whether the pickup is removed after its time out of view (true unless
    // set otherwise).
    bool Expires() const { return m_expires; }
    void SetExpires(bool expires) { m_expires = expires; }
    float GetAttractionRadius() const { return m_attractionRadius; }
    float GetCollectTimer() const { return m_collectTimer; }
    float GetOffScreenTime() const { return m_offScreenTime; }
    Scene::SkeletonAnim* GetAnimation() const { return m_render; }
    Physics::RigidBody3& GetBody() { return m_body; }

    // Restarts the random sequence of launches and animation phases (tests).
    static void SeedRandom(unsigned seed);

protected:
    // Builds the visual, the two circles and the launch; stays hidden.
    void Init(const char* animationFile);
    // What collecting gives; the point is on the ground, in pixels.
    virtual void OnCollected(const Vec3& position) = 0;

private:
    void Fly(float dt);
    void Attract(float dt);
    void StartCollecting();

    Scene::SkeletonAnim* m_render = nullptr;
    Scene::CollisionObject* m_contact = nullptr;
    Scene::CollisionObject* m_bodyObject = nullptr;
    Physics::RigidBody3 m_body;
    float m_armingDelay;
    float m_offScreenTime = 0;
    float m_collectTimer = 0;
    bool m_collected = false;
    bool m_magnetic;
    float m_attractionRadius = 0;
    bool m_dropped = false;
    bool m_expires = true;
};

} // namespace World
} // namespace Skirmer

#pragma once
// Small creatures that make the world look alive. An evanescent creature
// stays in place until a humanoid comes near; then it plays its startled
// animation (flying off) once and is gone. Crows also caw now and then while
// on screen and call out when startled. Out of view they stop animating
// after 2 s; startled ones are then removed.
#include "skirmer/world/objects/active_entities/ActiveEntity.h"

namespace Pellux {
namespace Scene {
class BoundingArea2;
}
} // namespace Pellux

namespace Zelk {
class Surface;
}

namespace Skirmer {
namespace Scene {
class SkeletonAnim;
}

namespace World {

class EvanescentEntity : public ActiveEntity {
public:
    static const float OFF_SCREEN_LIMIT;

    // atlas may be null.
    EvanescentEntity(const Vec2& position, const Pellux::Scene::BoundingArea2& disturbArea, const char* animationFile,
                     const char* atlas = nullptr);
    ~EvanescentEntity() override;

    Scene::RenderObject* GetRenderObject() override;
    Scene::CollisionObject* GetCollisionObject() override { return m_disturbArea; }
    void Update(float dt) override;
    virtual void Draw(Zelk::Surface& target);
    // Startled once only.
    virtual void Disturb();

    bool IsDisturbed() const { return m_disturbed; }
    Scene::SkeletonAnim* GetAnimation() const { return m_render; }
    static void OnContact(Scene::CollisionObject* other, Scene::CollisionObject* own);

    // Restarts the random sequence of idle phases (tests).
    static void SeedRandom(unsigned seed);

protected:
    void RestartIdle();
    bool IsOnScreen() const;

private:
    Scene::SkeletonAnim* m_render = nullptr;
    Scene::CollisionObject* m_disturbArea = nullptr;
    float m_offScreenTime = 0;
    bool m_disturbed = false;
};

class Crow : public EvanescentEntity {
public:
    static const char* const ANIMATION_FILE;

    Crow(const Vec2& position, const Pellux::Scene::BoundingArea2& disturbArea, const char* atlas = nullptr);

    void Update(float dt) override;
    void Disturb() override;
    float GetCawTimer() const { return m_cawTimer; }

private:
    float DrawCawInterval();

    float m_cawTimer;
    float m_cawMin = 8.0f;
    float m_cawMax = 11.0f;
};

} // namespace World
} // namespace Skirmer

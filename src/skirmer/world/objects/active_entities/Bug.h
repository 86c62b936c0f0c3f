#pragma once
// A critter (fly, firefly, ant, spider, lizard) that wanders inside a
// rectangle in legs of random duration, speed and direction, pausing between
// them, by its kind's motion ranges. Bugs given a splat picture can be
// squashed by the player: they turn into a lasting splat. Out of view for
// more than 5 s a bug freezes until it is seen again.
#include "pellux/scene/AABB2.h"
#include "skirmer/world/objects/active_entities/ActiveEntity.h"

namespace Zelk {
class Surface;
}

namespace Skirmer {
namespace Scene {
class AnimObject;
class MovingSprite;
} // namespace Scene

namespace World {

class Bug : public ActiveEntity {
public:
    struct Range {
        float minimum;
        float maximum;
    };
    struct MoveParams {
        Range moveTime;  // seconds
        Range pauseTime; // seconds
        Range speed;     // pixels per second before the game scale
        Range angle;     // radians
        bool relativeTurn;
        bool edgeSteering;
    };
    enum VisualKind { VISUAL_SPRITE = 0, VISUAL_ANIMATION = 1, VISUAL_NONE = -1 };

    static const MoveParams S_FLY_BEHAVIOR;
    static const MoveParams S_FIREFLY_BEHAVIOR;
    static const MoveParams S_ANT_BEHAVIOR;
    static const MoveParams S_SPIDER_BEHAVIOR;
    static const MoveParams S_LIZARD_BEHAVIOR;
    static const char* const DEFAULT_IMAGE;
    static const float OFF_SCREEN_LIMIT;

    // visual: an ".anm" file or a ".png" image (null: a black fly); splat:
    // the image left when squashed (null: not squashable).
    Bug(const Pellux::Scene::AABB2& area, const MoveParams& motion, const char* visual, int layer, const char* splat);
    ~Bug() override;

    Scene::RenderObject* GetRenderObject() override;
    Scene::CollisionObject* GetCollisionObject() override { return m_squashArea; }
    void Update(float dt) override;
    virtual void Draw(Zelk::Surface& target);
    void Squash();

    bool IsSquashable() const { return m_squashable; }
    bool IsSquashed() const { return m_squashed; }
    float GetMoveTimeLeft() const { return m_moveTimeLeft; }
    float GetPauseTimeLeft() const { return m_pauseTimeLeft; }
    const Pellux::Scene::AABB2& GetArea() const { return m_area; }
    // The motion it was made with, its speeds scaled to the game.
    const MoveParams& GetMotion() const { return m_motion; }
    static void OnContact(Scene::CollisionObject* other, Scene::CollisionObject* own);
    // Lets count flies out over a carcass: they swarm in the box, on the
    // render layer above the ground, in the current world map (none
    // without one).
    static void ReleaseFlies(int count, const Pellux::Scene::AABB2& box);
    // The splat sound for a random value in [0, 1]; 1 picks the last.
    static const char* SplatSound(double random);

    // Restarts the random sequence of the bugs' legs (tests).
    static void SeedRandom(unsigned seed);

private:
    void CreateVisual(const char* visual, const char* splat, const Vec2& point, int layer);
    void ChooseLeg();
    void FollowPosition();
    float RandomIn(const Range& range);

    Scene::CollisionObject* m_squashArea = nullptr;
    Scene::AnimObject* m_visual = nullptr;
    int m_visualKind = VISUAL_NONE;
    Scene::MovingSprite* m_splat = nullptr;
    bool m_squashable = false;
    bool m_squashed = false;
    float m_moveTimeLeft = 0;
    float m_pauseTimeLeft = 0;
    float m_offScreenTime = 0;
    Pellux::Scene::AABB2 m_area;
    MoveParams m_motion;
};

} // namespace World
} // namespace Skirmer

#pragma once
// A harmless snake that slithers about inside a rectangle of the level: a
// grey poly-line whose head follows the snake and whose tail is pulled
// along, so that, once grown to five segments, the body keeps its length
// while the path bends. It moves in straight runs, each turned a little from
// the last, with short pauses, and has no collision object. Out of view for
// more than five seconds it freezes until it is seen again.
#include "pellux/scene/AABB2.h"
#include "skirmer/world/objects/active_entities/ActiveEntity.h"

namespace Zelk {
class Surface;
}

namespace Skirmer {
namespace Scene {
class GfxPolyLine;
}
namespace World {

class Snake : public ActiveEntity {
public:
    // Ranges of a run: seconds, units per second (before the game scale),
    // radians of the turn from the last run.
    struct RunRanges {
        float runMin, runMax;
        float pauseMin, pauseMax;
        float speedMin, speedMax;
        float angleMin, angleMax;
        bool relativeTurn;
    };
    static const RunRanges LIZARD_RUNS;

    // Starts at a random point of the area.
    explicit Snake(const Pellux::Scene::AABB2& area);
    // Starts at the centre; the area is centre +- half size.
    Snake(const Vec2& centre, const Vec2& halfSize);
    ~Snake() override;
    Snake(const Snake&) = delete;
    Snake& operator=(const Snake&) = delete;

    Scene::RenderObject* GetRenderObject() override;
    void Update(float dt) override;
    virtual void Draw(Zelk::Surface& target);
    void ChooseRun();

    Scene::GfxPolyLine* GetBody() const { return m_body; }
    const Vec2& GetRunVelocity() const { return m_runVelocity; }
    float GetRunTimeLeft() const { return m_runLeft; }
    const Pellux::Scene::AABB2& GetArea() const { return m_area; }

    // Restarts the snakes' random sequence (tests).
    static void SeedRandom(unsigned seed);

private:
    void Build();

    Scene::GfxPolyLine* m_body = nullptr; // owned
    Vec2 m_runVelocity = Vec2(1, 0);
    float m_runLeft = 0;
    float m_pauseLeft = 0;
    float m_hidden = 0;
    Pellux::Scene::AABB2 m_area;
    RunRanges m_runs;
};

} // namespace World
} // namespace Skirmer

#pragma once
// Daytime bird life: a fixed flock of white skeletal birds flies in straight
// lines up the screen and to one side across the level. A bird that has
// left the area (the level plus a margin) comes back in from an edge; only
// birds inside the camera view are animated, drawn and heard calling.
#include <vector>

#include "pellux/scene/AABB2.h"
#include "skirmer/scene/Effect.h"

namespace Skirmer {
namespace Scene {

class SkeletonAnim;

class BirdsEffect : public Effect {
public:
    struct Bird {
        Vec2 velocity;      // world units per second; y always negative
        Vec2 position;      // where the animation is drawn
        float height = 0.0f;
        SkeletonAnim* animation = nullptr; // owned
        int kind = 0;       // 0 flies left, 1 flies right
        Pellux::Scene::AABB2 box; // world extent, for leaving the area and visibility
        float callTimer = 0.0f;   // seconds to the next call
    };

    // gameScale multiplies the speeds and heights (the game's scale vector).
    // Draws come from random when given, else from a generator seeded from
    // the clock.
    BirdsEffect(const Pellux::Scene::AABB2& area, int count, const Vec2& gameScale = Vec2(1.0f, 1.0f),
                Zelk::SmartPtr<Zelk::RNG> random = Zelk::SmartPtr<Zelk::RNG>());
    ~BirdsEffect() override;

    void Update(const float& dt) override;
    void Draw(Zelk::Surface& target) override;

    const std::vector<Bird>& GetBirds() const { return m_birds; }
    const Pellux::Scene::AABB2& GetArea() const { return m_area; }
    int GetBirdCount() const { return m_birdCount; }
    // Calls made since construction (heard or not).
    int GetCallCount() const { return m_calls; }

private:
    void Spawn(Bird& bird, bool firstPlacement);
    float Between(float lo, float hi);

    std::vector<Bird> m_birds;
    int m_kindCount = 2;
    Pellux::Scene::AABB2 m_area;
    int m_birdCount;
    float m_heightMin, m_heightMax;
    float m_speedXMin, m_speedXMax;
    float m_speedYMin, m_speedYMax;
    float m_callMin = 5.0f, m_callMax = 10.0f;
    int m_calls = 0;
};

} // namespace Scene
} // namespace Skirmer

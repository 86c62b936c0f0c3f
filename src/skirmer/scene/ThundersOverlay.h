#pragma once
// Lightning: at random intervals the area goes dark for an instant, then
// white, fading out over the flash; each flash asks the director for the
// camera shake and, when it comes from the countdown, plays one of the three
// thunder sounds. Now and then a second flash follows before the first has
// faded. Timing draws come from the effect's generator, the sound choice
// from a second one; tests seed both.
#include "pellux/scene/AABB2.h"
#include "skirmer/scene/Effect.h"

namespace Skirmer {
namespace Scene {

class ThundersOverlay : public Effect {
public:
    // Flashes at once (the shake it asks for may not be registered yet).
    explicit ThundersOverlay(const Pellux::Scene::AABB2& area);

    void Draw(Zelk::Surface& target) override;
    void Update(const float& dt) override;
    // A flash at once, without a sound.
    void Start() override { Trigger(); }
    void Trigger();

    // Seconds of quiet between two thunders (the weather manager's setting).
    void SetPause(float min, float max)
    {
        m_pauseMin = min;
        m_pauseMax = max;
    }
    Zelk::RNG& GetSoundRandom() { return *m_soundRandom; }

    float GetIntensity() const { return m_intensity; }
    const Pellux::Scene::AABB2& GetArea() const { return m_area; }
    float GetFlashRemaining() const { return m_flashRemaining; }
    float GetFlashDuration() const { return m_flashDuration; }
    float GetTimeToNext() const { return m_timeToNext; }
    int GetTriggerCount() const { return m_triggers; }

private:
    float Between(float lo, float hi);

    Pellux::Scene::AABB2 m_area;
    float m_intensity = 1.0f;
    float m_fadeFactor1 = 1.0f;
    float m_fadeFactor2 = 1.0f;
    float m_flashRemaining = 0.0f;
    float m_flashDuration = 0.0f;
    float m_flashMin = 0.5f;
    float m_flashMax = 2.0f;
    float m_timeToNext = 0.0f;
    float m_pauseMin = 4.0f;
    float m_pauseMax = 8.0f;
    float m_doubleMin = 0.2f;
    float m_doubleMax = 0.3f;
    int m_triggers = 0;
    Zelk::SmartPtr<Zelk::RNG> m_soundRandom;
};

} // namespace Scene
} // namespace Skirmer
